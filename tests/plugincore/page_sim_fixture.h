// Page routines against the simulated PraxoP transmitter: the host's own
// callback and HART master over a pseudo-terminal, a program folder with a
// test dictionary, and the device data cleared for each test.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "../host/host_fixture.h"
#include "field_simulator.h"
#include "language_guard.h"
#include "host_callback.h"
#include "maker_device.h"
#include "platform/paths.h"
#include "platform/sync.h"
#include "platform/ui_test.h"
#include "platform/ui_window.h"
#include "plugincore/enum_tables.h"
#include "plugincore/hart_decoder.h"
#include "plugincore/host_link.h"
#include "plugincore/language.h"

namespace pagetest {

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class SimPageTest : public hosttest::HostTest {
protected:
    static constexpr int kQueuedAnswers = 16;

    // model: the simulated transmitter (a fieldsim model name).
    explicit SimPageTest(std::string model = "PraxoP") : model_(std::move(model)) {}

    // A dictionary a test loads goes with the test.
    marbolt_test::LanguageGuard languageGuard_;

    void SetUp() override {
        plat::EnsureUiApp();
        HostTest::SetUp();
        // The simulator stores at once: the fixed pauses only cost time.
        plat::test::LimitPauses(0);
        sim.AddModel(model_, 0);
        std::string error;
        ASSERT_TRUE(sim.Start(&error)) << error;
        folder.Write("comports.ini", "[PORTS]\nCOM3=" + sim.PortPath() + "\n");
        ASSERT_EQ(host::Global().serialPort.Open(3, 38400, 8, 0, 1), 1) << hosttest::PortOpenFailure(sim.PortPath());
        pcore::g_HostCallback = host::DispatchHostCallback;
        // What earlier tests left in the one device-data object.
        pcore::g_DeviceData.PollingAddress.SetValue(0);
        // The units a trim write checks, as in a new process (a special unit
        // from an earlier test's device would refuse the write).
        pcore::g_DeviceData.RangeUnit.SetValue(0);
        pcore::g_DeviceData.PvUnit.SetValue(0);
        pcore::g_DeviceData.FixedCurrentActive = 0;
        pcore::g_DeviceData.MarkAllStale();
        pcore::AttachChoiceTables(pcore::g_DeviceData);
        // Message boxes are answered and recorded, never shown.
        plat::test::ClearRecords();
        for (int i = 0; i < kQueuedAnswers; ++i) plat::test::AnswerMessageBox(plat::IDOK);
        // The host learns the device's long address from command 0.
        pcore::HartReplyBuffer reply{};
        uint8_t address = 0;
        ASSERT_EQ(pcore::CallHost(marbolt::HostIdentifyAtAddress, &address, 1, reply, sizeof reply), 1);
        pcore::DecodeReplyFrame(0, reply);
        sim.ClearRequests();
    }
    void TearDown() override {
        pcore::g_HostCallback = nullptr;
        sim.Stop();
        plat::test::LimitPauses(-1);
        HostTest::TearDown();
    }

    // A dictionary in language lang (CN, EN or RU): the test dictionary of
    // tests/data, or another file (the installed one).
    void UseDictionary(const std::string& lang,
                       const std::string& source = std::string(MARBOLT_TEST_DATA_DIR) + "/pages_test.dct") {
        folder.Write("Dict/PraxoP.dct", ReadFile(source));
        folder.Write("config.ini", "[LANGUAGE]\nKEY=" + lang + "\n");
        pcore::LoadLanguageDictionary("PraxoP");
    }

    // Texts of the message boxes shown since SetUp.
    static std::vector<std::string> Messages() {
        std::vector<std::string> texts;
        for (const auto& box : plat::test::MessageBoxes()) texts.push_back(box.text);
        return texts;
    }

    // Commands the device received since the last ClearRequests.
    std::vector<int> SentCommands() {
        std::vector<int> cmds;
        for (const auto& r : sim.Requests()) cmds.push_back(r.command);
        return cmds;
    }

    template <class F>
    auto Device(F&& f) {
        return sim.With<sim::MakerHartDevice>(0, [&](sim::MakerHartDevice& d) { return f(d); });
    }

    const std::string model_;
    sim::FieldSimulator sim;
};

}  // namespace pagetest
