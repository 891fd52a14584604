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
    uint16_t Word(size_t at) { return static_cast<uint16_t>(Dev().level.magnetBlock[at] << 8 | Dev().level.magnetBlock[at + 1]); }
    bool Logged(const std::string& line) {
        const auto l = LogLines();
        return std::find(l.begin(), l.end(), line) != l.end();
    }
    // A fresh float at 1250 mm of a 2 m rod, a fresh log, every record stale.
    void Fresh() {
        Dev().level = sim::LevelState{};
        Dev().level.rodMm = 2000;
        host.silentCommand = -1;
        host.silentResult = 0;
        ui.onSignal = nullptr;
        ui.boxes.clear();
        ResetAutoConfigLog();
        pcore::g_DeviceData.MarkAllStale();
    }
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

// Where the check stops in this model's words: F2 at E30 as at F1, a host
// error code as a failure with its line and box, the position moving by
// 5 mm at 300 mV logged with its box.
TEST_F(GuskSetUp, TheCheckStopsOnE30AtF2AndEndsAHostErrorAsAFailure) {
    const std::string err6 = "AC_MSG_S23";  // the text of the key, no dictionary here
    struct Case {
        const char* name;
        std::function<void()> arrange;
        int32_t result;
        std::string box;
        bool failedLine;  // "Signal Check Failed!"
        std::string logged;
        bool measured = false;  // the rod length worked out from F1 and F2
    };
    const Case cases[] = {
        {"F2 at E30",
         [this] {
             // After the far dead zone has settled the float is lost.
             ui.onSignal = [this](int) {
                 if (Dev().state.fixedCurrentMa && Word(8) > 1000) Dev().level.signalStatus = 0x30;
             };
         },
         0, "AC_MSG_S14", false, ""},
        {"host error code at the result write", [this] {
             host.silentCommand = 201;
             host.silentResult = 7;
         }, 7,
         "AC_MSG_S20", true, "Signal Check Failed!", true},
        {"host error code at F2, the loop fixed",
         [this] {
             host.silentResult = 7;
             ui.onSignal = [this](int) {
                 if (Dev().state.fixedCurrentMa && Word(8) > 1000) host.silentCommand = 33;
             };
         },
         7, "AC_MSG_S20", true, ""},
        {"moves 5 mm", [this] { Dev().level.offset300Mm = 5; }, 0, "AC_MSG_S23", false, err6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        ASSERT_EQ(session.ReadInitialState(), 1);
        c.arrange();
        EXPECT_EQ(session.CheckSignal(), c.result);
        host.silentCommand = -1;
        ASSERT_FALSE(ui.boxes.empty());
        EXPECT_EQ(ui.boxes.back().text, c.box);
        EXPECT_EQ(Logged("Signal Check Failed!"), c.failedLine);
        EXPECT_FALSE(Logged("Signal Check OK!"));
        if (!c.logged.empty()) {
            EXPECT_TRUE(Logged(c.logged)) << c.logged;
        }
        const auto lines = LogLines();
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("L=", 0) == 0; }),
                  c.measured ? 1 : 0)
            << "a rod length only from both readings";
        EXPECT_FALSE(Dev().state.fixedCurrentMa.has_value());
    }
}

// The polarity set-up's two Err_2 stops in their own words, and a pass
// whose reading ends with a host error code ends the set-up with it.
TEST_F(GuskSetUp, PolarityWordsItsTwoErr2StopsApartAndAPassWithAHostErrorFails) {
    const std::string err2Line = "Err_2:信号异常，无法配置！可能是测量杆存在残留磁性，或者磁铁结构不合理！";
    struct Case {
        const char* name;
        std::function<void(sim::LevelState&)> setUp;
        std::string box;
        bool err2Logged;
    };
    for (const Case& k : {Case{"neither polarity stable", [](sim::LevelState& l) { l.floatPolarity = 0x00; }, "AC_MSG_S25", false},
                          Case{"N and S too close", [](sim::LevelState& l) { l.bothStableApartMm = 4; }, "AC_MSG_S7", true}}) {
        SCOPED_TRACE(k.name);
        Fresh();
        k.setUp(Dev().level);
        ASSERT_EQ(session.ReadInitialState(), 1);
        EXPECT_EQ(session.ConfigurePolarity(), 0);
        ASSERT_FALSE(ui.boxes.empty());
        EXPECT_EQ(ui.boxes.back().text, k.box);
        EXPECT_EQ(ui.boxes.back().caption, "error");
        EXPECT_EQ(Logged(err2Line), k.err2Logged);
    }

    Fresh();
    ASSERT_EQ(session.ReadInitialState(), 1);
    host.silentCommand = 33;
    host.silentResult = 7;
    host.Clear();
    EXPECT_EQ(session.ConfigurePolarity(), 7);
    host.silentCommand = -1;
    const auto c = host.Commands();
    EXPECT_EQ(std::count(c.begin(), c.end(), 147), 1) << "no pass after the failed reading";
    EXPECT_FALSE(Logged("读取浮子1的传感器值N555: 1250.0;"));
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
