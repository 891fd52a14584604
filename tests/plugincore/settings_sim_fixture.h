// The configuration pages' device routines against the simulated PraxoP
// transmitter: the host's own callback and HART master over a
// pseudo-terminal, the device data cleared for each test, and what the
// routines sent, announced and said.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../host/host_fixture.h"
#include "field_simulator.h"
#include "host_callback.h"
#include "maker_device.h"
#include "platform/ui_test.h"
#include "plugincore/hart_decoder.h"
#include "plugincore/host_link.h"

namespace settingstest {

inline float FloatAt(const std::vector<uint8_t>& d, size_t off) {
    const uint32_t bits = (uint32_t{d.at(off)} << 24) | (uint32_t{d.at(off + 1)} << 16) |
                          (uint32_t{d.at(off + 2)} << 8) | d.at(off + 3);
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

class SettingsSimTest : public hosttest::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        sim.AddModel("PraxoP", 0);
        std::string error;
        ASSERT_TRUE(sim.Start(&error)) << error;
        sim.SetTimeRunning(false);
        folder.Write("comports.ini", "[PORTS]\nCOM3=" + sim.PortPath() + "\n");
        ASSERT_EQ(host::Global().serialPort.Open(3, 38400, 8, 0, 1), 1) << host::Global().serialPort.LastError();
        pcore::g_HostCallback = host::DispatchHostCallback;
        pcore::g_DeviceData.MarkAllStale();
        plat::test::ClearRecords();
        pcore::HartReplyBuffer reply{};
        uint8_t address = 0;
        ASSERT_EQ(pcore::CallHost(marbolt::HostIdentifyAtAddress, &address, 1, reply, sizeof reply), 1);
        pcore::DecodeReplyFrame(0, reply);
        Clear();
    }
    void TearDown() override {
        pcore::g_HostCallback = nullptr;
        sim.Stop();
        HostTest::TearDown();
    }

    void Clear() {
        sim.ClearRequests();
        ui.Clear();
        plat::test::ClearRecords();
    }
    // The page's own requests (the identity and authenticity exchanges of
    // the device check left out).
    std::vector<sim::ReceivedRequest> Sent() const {
        std::vector<sim::ReceivedRequest> r;
        for (const auto& q : sim.Requests())
            if (q.protocol == sim::Protocol::Hart && q.command != 0 && q.command != 253) r.push_back(q);
        return r;
    }
    std::vector<int> Commands() const {
        std::vector<int> c;
        for (const auto& q : Sent()) c.push_back(q.command);
        return c;
    }
    std::vector<uint8_t> DataOf(int command, int nth = 0) const {
        for (const auto& q : Sent())
            if (q.command == command && nth-- == 0) return q.data;
        ADD_FAILURE() << "no request " << command;
        return {};
    }
    std::vector<std::string> Boxes() const {
        std::vector<std::string> t;
        for (const auto& b : plat::test::MessageBoxes()) t.push_back(b.text);
        return t;
    }
    std::vector<int> ProgressTotals() {
        std::vector<int> t;
        for (const auto& e : ui.Of(host::kMsgProgressStart)) t.push_back(static_cast<int>(e.wParam));
        return t;
    }

    template <class F>
    auto Device(F&& f) {
        return sim.With<sim::MakerHartDevice>(0, [&](sim::MakerHartDevice& d) { return f(d); });
    }
    // A request the device will not answer (all of the host's attempts).
    void Silence(uint8_t command) { sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 3, command)); }

    sim::FieldSimulator sim;
};

}  // namespace settingstest
