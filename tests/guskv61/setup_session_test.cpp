// GuskV61's automatic set-up against its simulated transmitter and scripted
// answers: this model's messages and log lines, no service PIN asked (its
// 169 would switch the write protection), the long sensor's texts, the
// golden log of each operation and what a failure leaves in the device.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "../plugincore/sim_host.h"
#include "../plugincore2/autoconfig_fake_ui.h"
#include "../plugincore2/autoconfig_log_lines.h"
#include "guskv61/setup_forms.h"
#include "level_device.h"
#include "platform/paths.h"
#include "platform/sync.h"
#include "plugincore2/auto_config.h"
#include "plugincore2/level_model.h"

namespace {

using namespace pcore2;
using autoconfig_test::FakeUi;

class GuskSetUp : public autoconfig_test::ProcedureTest {
protected:
    GuskSetUp() : ProcedureTest("gusk_setup") {}
    void SetUp() override {
        ProcedureTest::SetUp();
        session.pollMs = 0;
        ResetAutoConfigLog();
    }
    sim::LevelHartDevice& Dev() { return dynamic_cast<sim::LevelHartDevice&>(host.Device()); }
    std::string LogBytes() {
        std::ifstream f(dir_ / "log.txt", std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(f)), {});
    }

    pcore_test::SimHost host{"GuskV61"};
    FakeUi ui;
    AutoConfigSession session{ui, guskv61::SetUpForm()};
};

TEST_F(GuskSetUp, FirstStepAsksNoPinAndPolarityTalksInThisModelsWords) {
    Dev().state.writeProtect = 0;
    host.Clear();
    ASSERT_EQ(session.ReadInitialState(), 1);
    EXPECT_EQ(host.Commands(), (std::vector<uint8_t>{145, 202, 146, 144, 202}));
    ASSERT_FALSE(LogLines().empty());
    EXPECT_EQ(LogLines().front(), "Read Pole Type.");
    Dev().level.floatPolarity = 0xA1;
    EXPECT_EQ(session.ConfigurePolarity(), 1);
    EXPECT_EQ(ui.Texts(), (std::vector<std::string>{"AC_MSG_S0", "AC_MSG_S8 S."}));
    EXPECT_EQ(ui.boxes.front().caption, "note");
    const auto c = host.Commands();
    EXPECT_EQ(std::count(c.begin(), c.end(), 169), 0);
    const auto log = LogLines();
    EXPECT_NE(std::find(log.begin(), log.end(), "设置磁铁极性: A0, 信号阈值=555 mV; 死区=150 mm; 模式=01;"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "延时10s"), log.end());

    // A device whose echo names neither polarity: the error box and 0.
    struct Case {
        const char* name;
        std::function<void(sim::LevelState&)> setUp;
        std::string box;
    };
    const Case cases[] = {
        {"one stable", [](sim::LevelState& l) { l.echoedPolarity = 0x00; }, "AC_MSG_S9"},
        {"both stable", [](sim::LevelState& l) { l.echoedPolarity = 0x5A; l.bothStableApartMm = 20; }, "AC_MSG_S9"},
        {"no S signal", [](sim::LevelState& l) { l.signalStatus = 0x30; l.floatPolarity = 0xA1; }, "AC_MSG_S2"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Dev().level = sim::LevelState{};
        k.setUp(Dev().level);
        ui.boxes.clear();
        pcore::g_DeviceData.MarkAllStale();
        ASSERT_EQ(session.ReadInitialState(), 1);
        EXPECT_EQ(session.ConfigurePolarity(), 0);
        ASSERT_FALSE(ui.boxes.empty());
        EXPECT_EQ(ui.boxes.back().text, k.box);
        EXPECT_EQ(ui.boxes.back().caption, "error");
    }
}

TEST_F(GuskSetUp, TheLongSensorAndTheMeasuringStepsWordTheirOwnSites) {
    // The long sensor: its question, its log line.
    Dev().SetSensorVersion(0x80);
    ASSERT_EQ(session.ReadInitialState(), 1);
    ASSERT_FALSE(LogLines().empty());
    EXPECT_EQ(LogLines().back(), "Save User Data");
    const auto first = LogLines();
    EXPECT_NE(std::find(first.begin(), first.end(), "2, Read: SENSOR_VERSION=80; TYPE_GuskL20;"), first.end());
    ui.answers = {plat::IDNO};
    EXPECT_EQ(session.ConfigurePolarity(), 0);
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{"AC_MSG_S1"});
    Dev().SetSensorVersion(0x7F);

    // The status at each site of the check and of the rod length.
    struct Case {
        const char* name;
        bool rod;
        uint8_t status;
        std::string box;
    };
    for (const Case& k : {Case{"check, first reading", false, 0x80, "AC_MSG_S13"},
                          Case{"check, first reading E30", false, 0x30, "AC_MSG_S14"},
                          Case{"rod, F1", true, 0x80, "AC_MSG_S19"}, Case{"rod, F1 E30", true, 0x30, "AC_MSG_S14"}}) {
        SCOPED_TRACE(k.name);
        Dev().level = sim::LevelState{};
        Dev().level.signalStatus = k.status;
        ui.boxes.clear();
        pcore::g_DeviceData.MarkAllStale();
        ASSERT_EQ(session.ReadInitialState(), 1);
        EXPECT_EQ(k.rod ? session.DetectRodLength() : session.CheckSignal(), 0);
        ASSERT_GE(ui.boxes.size(), 2u);
        EXPECT_EQ(ui.boxes.front().text, k.rod ? "AC_MSG_S12" : "AC_MSG_S11");
        EXPECT_EQ(ui.boxes.back().text, k.box);
        EXPECT_FALSE(Dev().state.fixedCurrentMa.has_value());
    }
}

// The log of each operation on a float at 1250 mm of a 2 m rod, byte for
// byte (MARBOLT_UPDATE_GOLDEN=1 writes the files anew).
TEST_F(GuskSetUp, EachOperationWritesItsGoldenLog) {
    for (int32_t op = kAcPolarity; op <= kAcPolarityRodLength; ++op) {
        SCOPED_TRACE(op);
        Dev().level = sim::LevelState{};
        Dev().level.rodMm = 2000;
        pcore::g_DeviceData.MarkAllStale();
        session.RunOperation(op);
        const std::string bytes = LogBytes();
        const std::string golden =
            std::string(MARBOLT_TEST_DATA_DIR) + "/guskv61_autoconfig_op" + std::to_string(op) + ".log";
        if (std::getenv("MARBOLT_UPDATE_GOLDEN")) std::ofstream(golden, std::ios::binary) << bytes;
        std::ifstream g(golden, std::ios::binary);
        EXPECT_EQ(bytes, std::string((std::istreambuf_iterator<char>(g)), {})) << golden;
    }
}

}  // namespace
