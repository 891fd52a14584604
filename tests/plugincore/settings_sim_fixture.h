// The configuration pages' device routines against the simulated PraxoP
// transmitter (the page fixture), with what the routines sent, announced
// and said.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "page_sim_fixture.h"
#include "platform/ui_test.h"

namespace settingstest {

inline float FloatAt(const std::vector<uint8_t>& d, size_t off) {
    const uint32_t bits = (uint32_t{d.at(off)} << 24) | (uint32_t{d.at(off + 1)} << 16) |
                          (uint32_t{d.at(off + 2)} << 8) | d.at(off + 3);
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

class SettingsSimTest : public pagetest::SimPageTest {
protected:
    void SetUp() override {
        SimPageTest::SetUp();
        sim.SetTimeRunning(false);
        Clear();
    }

    // Forgets what was sent, announced and shown; boxes are answered OK.
    void Clear() { AnswerFirst(); }
    // The next box gets answer (none: OK), every later one OK.
    void AnswerFirst(int answer = plat::IDOK) {
        sim.ClearRequests();
        ui.Clear();
        plat::test::ClearRecords();
        plat::test::AnswerMessageBox(answer);
        for (int i = 0; i < kQueuedAnswers; ++i) plat::test::AnswerMessageBox(plat::IDOK);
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
    static std::vector<std::string> Boxes() { return Messages(); }
    std::vector<int> ProgressTotals() {
        std::vector<int> t;
        for (const auto& e : ui.Of(host::kMsgProgressStart)) t.push_back(static_cast<int>(e.wParam));
        return t;
    }

    // A request the device will not answer (all of the host's attempts).
    void Silence(uint8_t command) { sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 3, command)); }
};

}  // namespace settingstest
