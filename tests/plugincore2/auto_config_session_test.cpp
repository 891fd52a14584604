// The automatic set-up's procedures against the simulated float on its rod
// and scripted answers of the operator: the transaction routine's tries and
// refusals, the first step's PIN check, the polarity set-up's outcomes, the
// signal check's score, interference and rod length, the rod-length
// detection, and what each failure leaves in the device (the operator's
// settings back and the loop current free).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "../plugincore/sim_host.h"
#include "autoconfig_fake_ui.h"
#include "autoconfig_log_lines.h"
#include "level_device.h"
#include "level_test_model.h"
#include "platform/paths.h"
#include "platform/sync.h"
#include "platform/text.h"
#include "plugincore2/auto_config.h"
#include "plugincore2/level_model.h"
#include "plugincore2/magnet_pages.h"

namespace {

using namespace pcore2;
using autoconfig_test::FakeUi;

class AutoConfig : public autoconfig_test::ProcedureTest {
protected:
    AutoConfig() : ProcedureTest("autoconfig_session") {}
    void SetUp() override {
        ProcedureTest::SetUp();
        session.pollMs = 0;
    }
    sim::LevelHartDevice& Dev() { return dynamic_cast<sim::LevelHartDevice&>(host.Device()); }
    uint16_t Word(size_t at) { return static_cast<uint16_t>(Dev().level.magnetBlock[at] << 8 | Dev().level.magnetBlock[at + 1]); }
    bool Logged(const std::string& line) {
        const auto l = LogLines();
        return std::find(l.begin(), l.end(), line) != l.end();
    }
    // The device as the operator left it.
    void ExpectUserSettings() {
        EXPECT_EQ(Dev().level.magnetBlock[4], 1);
        EXPECT_EQ(Word(6), 500);  // threshold
        EXPECT_EQ(Word(8), 50);   // dead zone
        EXPECT_FALSE(Dev().state.fixedCurrentMa.has_value());
    }

    pcore_test::SimHost host{"Yvrel_UNICODE"};
    FakeUi ui;
    AutoConfigSession session{ui};
};

TEST_F(AutoConfig, SendCommandTriesThreeTimesAndARefusalFailsAtOnce) {
    host.silentCommand = 33;
    host.Clear();
    EXPECT_EQ(session.SignalRead(), 0);
    EXPECT_EQ(host.Commands(), (std::vector<uint8_t>{33, 33, 33}));
    EXPECT_FALSE(ui.receiveLit);
    const auto codes = host.Codes();
    EXPECT_EQ(codes.back(), marbolt::HostSetAttempts);
    host.silentCommand = -1;
    // A write the device refuses (no valid PIN): one try, and no success.
    Dev().level.pinState = sim::kPinInvalid;
    host.Clear();
    EXPECT_EQ(session.WriteFloatNumber(1), 0);
    EXPECT_EQ(host.Commands(), std::vector<uint8_t>{145});
    Dev().level.pinState = sim::kPinValid;
    EXPECT_EQ(session.SignalRead(), 1);
    EXPECT_TRUE(ui.receiveLit);
}

// A version query answered with another sub-command is no answer: the
// sensor's version is not taken from it, and the first step stops there.
TEST_F(AutoConfig, AVersionReplyOfAnotherSubCommandStopsTheFirstStep) {
    Dev().SetSensorVersion(0x80);
    host.changeReply = [](uint8_t command, sim::HartReply& reply) {
        if (command == 202 && !reply.data.empty()) reply.data[0] = 0x00;
    };
    EXPECT_EQ(session.ReadInitialState(), 0);
    EXPECT_FALSE(session.savedValid);
    EXPECT_NE(LevelData().SensorVersion.UInt(), 0x80u);
    host.changeReply = nullptr;
    EXPECT_EQ(session.ReadInitialState(), 1);
    EXPECT_EQ(LevelData().SensorVersion.UInt(), 0x80u);
}

TEST_F(AutoConfig, FirstStepStopsOnAnUnacceptedPinAndSavesTheSettingsOtherwise) {
    Dev().level.pinState = sim::kPinInvalid;
    EXPECT_EQ(session.ReadInitialState(), 0);
    ASSERT_EQ(ui.Texts(), std::vector<std::string>{"pin_invalid"});
    EXPECT_FALSE(session.savedValid);
    Dev().level.pinState = sim::kPinValid;
    Dev().SetSensorVersion(0x80);
    ResetAutoConfigLog();
    EXPECT_EQ(session.ReadInitialState(), 1);
    EXPECT_TRUE(Dev().level.autoConfigMode);
    EXPECT_EQ(session.sensorType, kSensorGuskL20);
    EXPECT_EQ(session.saved.threshold, 500);
    EXPECT_EQ(session.saved.deadZone, 50);
    EXPECT_EQ(LogLines(), (std::vector<std::string>{
                              "Read Pole Type.",
                              "1, Read: NSPolarity=A0(A0=N,A1=S), MagnetNumber=1, DeadZone=50, FloatInterval=100, "
                              "SignalThreshold=500, Magnification=0x01;",
                              "Read Float Number: 1", "2, Read: SENSOR_VERSION=80; TYPE_GuskL20;", "Save User Data"}));
}

TEST_F(AutoConfig, PolarityOutcomesAgainstTheFloat) {
    struct Case {
        const char* name;
        std::function<void(sim::LevelState&)> setUp;
        int32_t result;
        std::string lastBox;
        uint8_t polarity;  // in the device afterwards (0: not checked)
    };
    const Case cases[] = {
        {"N float", [](sim::LevelState&) {}, 1, "MSG_S7 N.", 0xA0},
        {"S float", [](sim::LevelState& l) { l.floatPolarity = 0xA1; }, 1, "MSG_S7 S.", 0xA1},
        {"neither stable", [](sim::LevelState& l) { l.floatPolarity = 0x00; }, 0, "MSG_S6", 0},
        {"both stable, N", [](sim::LevelState& l) { l.bothStableApartMm = 20; }, 1, "MSG_S7 N.", 0xA0},
        {"both stable, S", [](sim::LevelState& l) { l.bothStableApartMm = 20; l.floatPolarity = 0xA1; }, 1, "MSG_S7 S.", 0xA1},
        {"too far", [](sim::LevelState& l) { l.bothStableApartMm = 20; l.float1Mm = 2100; }, 0, "MSG_S3", 0},
        {"weak", [](sim::LevelState& l) { l.bothStableApartMm = 20; l.signal1 = 40; }, 0, "MSG_S5", 0},
        {"too close", [](sim::LevelState& l) { l.bothStableApartMm = 4; }, 0, "MSG_S6", 0},
        {"no signal", [](sim::LevelState& l) { l.signalStatus = 0x30; }, 0, "MSG_S2", 0},
        // The device's echo names neither polarity: no success.
        {"echo neither N nor S", [](sim::LevelState& l) { l.echoedPolarity = 0x00; }, 0, "MSG_S7error", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dev().level = sim::LevelState{};
        Dev().level.magnetBlock[5] = 0xA1;  // the set-up must change it
        c.setUp(Dev().level);
        ui.boxes.clear();
        pcore::g_DeviceData.MarkAllStale();
        ASSERT_EQ(session.ReadInitialState(), 1);
        EXPECT_EQ(session.ConfigurePolarity(), c.result);
        ASSERT_FALSE(ui.boxes.empty());
        EXPECT_EQ(ui.boxes.front().text, "MSG_S0");
        EXPECT_EQ(ui.boxes.back().text, c.lastBox);
        if (c.polarity) {
            EXPECT_EQ(Dev().level.magnetBlock[5], c.polarity);
            // The operator's threshold and dead zone with the polarity found.
            EXPECT_EQ(Word(6), 500);
            EXPECT_EQ(Word(8), 50);
        }
    }
}

TEST_F(AutoConfig, PolarityStopsWhenATestSettingIsNotTakenAndOnNo) {
    ASSERT_EQ(session.ReadInitialState(), 1);
    ui.answers = {plat::IDNO};
    host.Clear();
    EXPECT_EQ(session.ConfigurePolarity(), 0);
    EXPECT_TRUE(host.Commands().empty() || host.Commands() == std::vector<uint8_t>{202});
    host.silentCommand = 147;
    host.Clear();
    EXPECT_NE(session.ConfigurePolarity(), 1);
    const auto c = host.Commands();
    // No reading follows the setting the device did not take.
    EXPECT_EQ(std::count(c.begin(), c.end(), 147), 3);
    EXPECT_EQ(c.back(), 147);
}

TEST_F(AutoConfig, CheckScoresTheInstallationAndSetsTheWorkingThreshold) {
    struct Case {
        float grade;
        int32_t result;
        int32_t score;
        uint16_t threshold;
        uint8_t gain;
    };
    for (const Case& c : {Case{1.9f, 0, 59, 500, 1}, {2.0f, 1, 60, 450, 2}, {2.9f, 1, 69, 450, 2},
                          {3.0f, 1, 70, 400, 1}, {6.5f, 1, 100, 400, 1}}) {
        SCOPED_TRACE(c.grade);
        Dev().level = sim::LevelState{};
        Dev().level.rodMm = 2000;
        Dev().level.signalGrade = c.grade;
        ui.scores.clear();
        ui.boxes.clear();
        pcore::g_DeviceData.MarkAllStale();
        session.RunOperation(kAcCheck);
        ASSERT_EQ(ui.scores.size(), 1u);
        EXPECT_EQ(ui.scores[0][0], c.score);
        EXPECT_EQ(ui.Texts(), std::vector<std::string>{"MSG_S9"});
        if (c.result != 1) {
            EXPECT_LT(ui.scores[0][1], -1);  // nothing measured: unknown lengths
            ExpectUserSettings();
            continue;
        }
        // The working setting stays; the rest is the operator's, the rod
        // length the measured one.
        EXPECT_EQ(Word(6), c.threshold);
        EXPECT_EQ(Dev().level.magnetBlock[14], c.gain);
        EXPECT_EQ(Word(8), 50);
        EXPECT_EQ(Word(18), 2000);
        EXPECT_FLOAT_EQ(ui.scores[0][1], 2000);
        EXPECT_FLOAT_EQ(ui.scores[0][2], 1250);
        EXPECT_FLOAT_EQ(ui.scores[0][3], 750);
        EXPECT_FALSE(Dev().state.fixedCurrentMa.has_value());
        ASSERT_EQ(Dev().level.signalResult.size(), 20u);
        EXPECT_EQ(Dev().level.signalResult[2], 0x50);
        EXPECT_EQ(Dev().level.signalResult[5], static_cast<uint8_t>(c.grade));
        EXPECT_EQ(Dev().level.signalResult[15], c.gain);
        EXPECT_TRUE(Logged("Signal Check OK!"));
    }
}

TEST_F(AutoConfig, CheckStopsOnInterferenceAndStatusAndKeepsTheRodLengthUnchecked) {
    struct Case {
        double offset;
        std::string box;
    };
    for (const Case& c : {Case{4.9, ""}, {5, "MSG_S16"}, {80, "MSG_S15"}}) {
        SCOPED_TRACE(c.offset);
        Dev().level = sim::LevelState{};
        Dev().level.offset300Mm = c.offset;
        ui.boxes.clear();
        pcore::g_DeviceData.MarkAllStale();
        session.RunOperation(kAcCheck);
        EXPECT_EQ(ui.boxes.back().text, c.box.empty() ? "MSG_S9" : c.box);
        if (!c.box.empty()) ExpectUserSettings();
    }
    for (auto [status, box] : {std::pair<uint8_t, const char*>{0x30, "MSG_S11"}, {0x80, "MSG_S10"}}) {
        Dev().level = sim::LevelState{};
        Dev().level.signalStatus = status;
        ui.boxes.clear();
        pcore::g_DeviceData.MarkAllStale();
        session.RunOperation(kAcCheck);
        EXPECT_EQ(ui.boxes.back().text, box);
        ExpectUserSettings();
    }
    // Without the rod box the device's rod length stays; a rod of 3 m with
    // the float at 1250 mm puts F2 3500 mm away: the length shows unknown.
    Dev().level = sim::LevelState{};
    Dev().level.magnetBlock[18] = 0x0B;
    Dev().level.magnetBlock[19] = 0xB8;  // 3000
    Dev().level.rodMm = 3100;
    ui.rodChecked = false;
    ui.scores.clear();
    pcore::g_DeviceData.MarkAllStale();
    session.RunOperation(kAcCheck);
    EXPECT_EQ(Word(18), 3000);
    ASSERT_EQ(ui.scores.size(), 1u);
    EXPECT_LT(ui.scores[0][1], -1);
}

TEST_F(AutoConfig, AFailureWhileTheLoopIsFixedFreesItAndPutsTheSettingsBack) {
    for (int32_t op : {kAcCheck, kAcRodLength, kAcPolarityRodLength}) {
        SCOPED_TRACE(op);
        Dev().level = sim::LevelState{};
        Dev().level.rodMm = 2000;
        pcore::g_DeviceData.MarkAllStale();
        // After the far dead zone has settled the line goes dead for the
        // signal reads: F2 is never read.
        ui.onSignal = [this](int) {
            if (Dev().state.fixedCurrentMa && Word(8) > 1000) host.silentCommand = 33;
        };
        ui.boxes.clear();
        session.RunOperation(op);
        host.silentCommand = -1;
        ui.onSignal = nullptr;
        ExpectUserSettings();
        EXPECT_TRUE(ui.rodLengths.empty());
    }
}

TEST_F(AutoConfig, RodLengthIsMeasuredWrittenAndShown) {
    Dev().level.rodMm = 1600;
    Dev().level.float1Mm = 1200;
    session.RunOperation(kAcRodLength);
    ASSERT_EQ(ui.rodLengths.size(), 1u);
    EXPECT_FLOAT_EQ(ui.rodLengths[0][0], 1600);
    EXPECT_FLOAT_EQ(ui.rodLengths[0][1], 1200);
    EXPECT_FLOAT_EQ(ui.rodLengths[0][2], 400);
    EXPECT_EQ(Word(18), 1600);
    ExpectUserSettings();
    EXPECT_TRUE(Logged("Write: Rob Length = 1600"));
    // No at the question: nothing is measured, the settings come back.
    ui.answers = {plat::IDNO};
    ui.rodLengths.clear();
    session.RunOperation(kAcRodLength);
    EXPECT_TRUE(ui.rodLengths.empty());
    ExpectUserSettings();
    // A status error after F1: the sensor type's limit is written.
    Dev().level.signalStatus = 0x30;
    session.RunOperation(kAcRodLength);
    EXPECT_EQ(ui.boxes.back().text, "MSG_S2");
    EXPECT_EQ(Word(18), 8200);
}

TEST_F(AutoConfig, RodLengthWriteFailureIsReportedWithItsOwnCaptionAndRestored) {
    Dev().level.rodMm = 1600;
    Dev().level.float1Mm = 1200;
    // Refuse the rod length write: the device is write-protected by then.
    ui.onSignal = [this](int) {
        if (!Dev().state.fixedCurrentMa && Dev().level.magnetBlock[14] == 2 && Word(8) > 1000) Dev().state.writeProtect = 1;
    };
    session.RunOperation(kAcRodLength);
    Dev().state.writeProtect = 0;
    ASSERT_FALSE(ui.boxes.empty());
    EXPECT_EQ(ui.boxes.back().text, "MSG_S13");
    EXPECT_EQ(ui.boxes.back().caption, "Error");
    EXPECT_TRUE(ui.rodLengths.empty());
    EXPECT_TRUE(Logged("Write: Rob Length = 1600 Failed!"));
}

// The log of each operation on a float at 1250 mm of a 2 m rod, byte for
// byte (MARBOLT_UPDATE_GOLDEN=1 writes the files anew).
TEST_F(AutoConfig, EachOperationWritesItsGoldenLog) {
    for (int32_t op = kAcPolarity; op <= kAcPolarityRodLength; ++op) {
        SCOPED_TRACE(op);
        Dev().level = sim::LevelState{};
        Dev().level.rodMm = 2000;
        pcore::g_DeviceData.MarkAllStale();
        session.RunOperation(op);
        std::ifstream f(dir_ / "log.txt", std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(f)), {});
        const std::string golden =
            std::string(MARBOLT_TEST_DATA_DIR) + "/yvrel_autoconfig_op" + std::to_string(op) + ".log";
        if (std::getenv("MARBOLT_UPDATE_GOLDEN")) std::ofstream(golden, std::ios::binary) << bytes;
        std::ifstream g(golden, std::ios::binary);
        EXPECT_EQ(bytes, std::string((std::istreambuf_iterator<char>(g)), {})) << golden;
    }
}

}  // namespace

// The top-signal check's polling: each cycle one 33 for float 1 decoded
// into the records; a failed poll waits before the next, and a stop cuts
// that wait short.
TEST_F(AutoConfig, TopSignalPollsAtOnceAfterAnAnswerAndWaitsAfterAFailure) {
    std::atomic<int> samples{0}, failed{0};
    std::atomic<bool> ended{false};
    {
        TopSignalPoller poller([&](int32_t r) { ++samples, failed += r != 1; }, [&] { ended = true; });
        host.Clear();
        poller.Start();
        ASSERT_TRUE(plat::WaitUntil([&] { return samples >= 5; }, 30000));
        poller.StopAndWait();
        EXPECT_TRUE(ended);
        EXPECT_EQ(failed, 0);
        const auto c = host.Commands();
        EXPECT_EQ(static_cast<int>(c.size()), samples.load());
        EXPECT_TRUE(std::all_of(c.begin(), c.end(), [](uint8_t k) { return k == 33; }));
        EXPECT_EQ(TopSignalPoller::Request().WireBytes(), (std::vector<uint8_t>{4, 64, 65, 65}));
        EXPECT_NEAR(LevelData().Float1Sensor.Float(), Dev().SensedFloat1Mm(), 0.01);
        EXPECT_NEAR(LevelData().Float1SignalStrength.Float(), 87.6, 0.01);
    }
    host.silentCommand = 33;
    {
        samples = 0;
        ended = false;
        TopSignalPoller poller([&](int32_t r) { ++samples, failed += r != 1; }, [&] { ended = true; });
        poller.failedPollWaitMs = 100;
        const uint32_t start = plat::GetTickCount();
        poller.Start();
        ASSERT_TRUE(plat::WaitUntil([&] { return failed >= 3; }, 30000));
        // Three failed polls are two waits apart at least: a dead line is
        // not asked again at once.
        EXPECT_GE(plat::GetTickCount() - start, 200u);
        poller.StopAndWait();
        EXPECT_TRUE(ended);
    }
    {
        failed = 0;
        ended = false;
        TopSignalPoller poller([&](int32_t r) { failed += r != 1; }, [&] { ended = true; });
        poller.failedPollWaitMs = 600000;
        poller.Start();
        ASSERT_TRUE(plat::WaitUntil([&] { return failed >= 1; }, 30000));
        poller.Stop();
        EXPECT_TRUE(plat::WaitUntil([&] { return ended.load(); }, 30000));
        EXPECT_EQ(failed, 1);
    }
}
