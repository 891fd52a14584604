// The sensor front-end routines against the simulated transmitter: the
// manual read and write with the change of measuring kind, and the
// auto-configuration procedures measuring the simulated bridge.
#include "plugincore/pages/sensor_config.h"

#include <cmath>

#include "my_global.h"
#include "plugincore/maker_commands.h"
#include "settings_sim_fixture.h"

using namespace pcore;

namespace {

// Runs the sensor configuration routines against a simulated transmitter and checks the requests
// sent, the boxes and progress totals shown, and the state left in the device. A test puts the
// device in a starting mode with SetDevice, queues a box answer, runs a routine, then looks at the
// recorded traffic and the maker state. The variables in g_DeviceData must match the device before
// a write, which is why SetDevice ends with a read. Recorded traffic builds up until Clear or
// AnswerFirst.
class SensorConfig : public settingstest::SettingsSimTest {
protected:
    void SetUp() override {
        SettingsSimTest::SetUp();
        g_SensorSettleMs = 0;
    }
    void ReadAll() {
        ASSERT_EQ(ReadSensorSettings(kReadAll, nullptr), 1);
        Clear();
    }
    // Changes the simulated device directly, then reads, so that the variables hold the new mode
    // when a write compares the old and new kind. Call AnswerFirst after it, since the Clear in
    // ReadAll would discard a queued IDYES.
    void SetDevice(uint8_t workMode, uint8_t excitationKind) {
        Device([&](sim::MakerHartDevice& d) {
            d.maker.workMode = workMode;
            d.maker.excitationKind = excitationKind;
        });
        ReadAll();
    }
    // The maker sub-commands of the 201 writes sent, in order.
    std::vector<int> MakerWrites() const {
        std::vector<int> subs;
        for (const auto& q : Sent())
            if (q.command == kCmdMakerWrite && q.data.size() > 2) subs.push_back(q.data[2]);
        return subs;
    }
    // Kept apart from MakerWrites: the two lists show the order within each, but not how they
    // interleave.
    std::vector<int> Others() const {
        std::vector<int> c;
        for (int command : Commands())
            if (command != kCmdMakerWrite) c.push_back(command);
        return c;
    }
    sim::MakerState Maker() {
        return Device([](sim::MakerHartDevice& d) { return d.maker; });
    }
};

TEST_F(SensorConfig, EntryReadsStaleMakerValuesAndCommand15OnlyWhenStale) {
    Device([](sim::MakerHartDevice& d) {
        d.maker.gainCode = 3;
        d.maker.excitationCode = 54;
        d.maker.tempSensorSource = 2;
    });
    ASSERT_EQ(ReadSensorSettings(kReadStale, nullptr), 1);
    EXPECT_EQ(Commands(), (std::vector<int>{15, 202, 202, 202, 202, 202}));
    std::vector<int> subs;
    for (const auto& q : Sent())
        if (q.command == kCmdMakerRead) subs.push_back(q.data.at(2));
    EXPECT_EQ(subs, (std::vector<int>{0x0F, 0x40, 0x41, 0x42, 0x44}));
    EXPECT_EQ(ProgressTotals(), std::vector<int>{6});
    EXPECT_EQ(g_DeviceData.SensorGainCode.UInt(), 3u);
    EXPECT_EQ(g_DeviceData.ExcitationCurrentCode.UInt(), 54u);
    EXPECT_EQ(g_DeviceData.TempSensorSource.UInt(), 2u);
    EXPECT_EQ(DeviceSensorKind(), SensorKind::ConstantCurrent);

    // The first read left the variables valid, so a stale read now sends nothing. kReadAll repeats
    // the five maker reads but not command 15, whose values are still valid.
    Clear();
    ASSERT_EQ(ReadSensorSettings(kReadStale, nullptr), 1);
    EXPECT_TRUE(Commands().empty());
    ASSERT_EQ(ReadSensorSettings(kReadAll, nullptr), 1);
    EXPECT_EQ(Commands(), std::vector<int>(5, 202));
}

TEST_F(SensorConfig, WriteChangesTheUnitOnlyWhenTheMeasuringKindChanges) {
    struct Case {
        uint8_t previousMode;
        SensorKind kind;
        std::vector<int> makerWrites;
        std::vector<int> others;
        int steps;
        uint8_t unitAfter;
    };
    // Command 44 writes the unit; the commands after it read values back from the device.
    const std::vector<int> reread = {44, 14, 15, 128, 233};
    // The announced total can exceed the requests sent. From mode 0 to Pt100 there are 3 maker
    // writes and 7 others, 10 steps in all; from mode 2 the same 10 are announced, but the 3 maker
    // writes suffice and the unit stays 12.
    const Case cases[] = {
        {4, SensorKind::ConstantVoltage, {0x42, 0x41, 0x40, 0x0F}, {}, 4, 12},
        {1, SensorKind::ConstantVoltage, {0x42, 0x41, 0x40, 0x0F}, reread, 9, 12},
        {0, SensorKind::ConstantCurrent, {0x42, 0x41, 0x44, 0x40, 0x0F}, {}, 5, 12},
        {0, SensorKind::Pt100, {0x42, 0x41, 0x0F}, {165, 44, 1, 14, 15, 128, 233}, 10, 32},
        {2, SensorKind::Pt100, {0x42, 0x41, 0x0F}, {}, 10, 12},
        {0, SensorKind::MagnetFlap, {0x42, 0x40, 0x0F}, reread, 8, 49},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        // The device lives on through the loop, so the unit goes back to 12 for each row; the
        // first Pt100 row, for example, leaves 32, and the next row expects 12.
        Device([](sim::MakerHartDevice& d) { d.state.rangeUnit = 12; });
        SetDevice(c.previousMode, 2);
        SensorConfigForm f{c.kind, 62, true, 2, 1};
        ASSERT_EQ(WriteSensorConfig(f, nullptr), 1) << (Boxes().empty() ? "" : Boxes()[0]);
        EXPECT_EQ(MakerWrites(), c.makerWrites);
        EXPECT_EQ(Others(), c.others);
        EXPECT_EQ(ProgressTotals(), std::vector<int>{c.steps});
        EXPECT_EQ(Device([](sim::MakerHartDevice& d) { return d.state.rangeUnit; }), c.unitAfter);
        EXPECT_EQ(Maker().tempSensorSource, 1);
        // The write's echoes update the variables without a read.
        EXPECT_EQ(DeviceSensorKind(), c.kind);
    }
    // The state after the last row, MagnetFlap: mode 3, and gain 0 although the form asked for 2.
    const sim::MakerState m = Maker();
    EXPECT_EQ(m.workMode, 3);
    EXPECT_EQ(m.gainCode, 0);
    EXPECT_EQ(Device([](sim::MakerHartDevice& d) { return d.maker.lcd; }), (std::array<uint8_t, 4>{2, 2, 1, 1}));
}

TEST_F(SensorConfig, WriteWithoutGainOrSensorTypeSendsNothing) {
    SetDevice(0, 2);
    EXPECT_EQ(WriteSensorConfig({SensorKind::ConstantCurrent, 77, false, 0, 0}, nullptr), 0);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"MANUCONFIG_DLG_MSG_S2"});
    // There is no Clear in between, so the empty command list below covers both refused forms.
    EXPECT_EQ(WriteSensorConfig({SensorKind::None, 77, true, 0, 0}, nullptr), 0);
    EXPECT_TRUE(Commands().empty());
    // The Pt100 type needs no gain.
    EXPECT_EQ(WriteSensorConfig({SensorKind::Pt100, 0, false, 0, 0}, nullptr), 1);
}

TEST_F(SensorConfig, FailedMakerWriteStopsWithSendFailed) {
    SetDevice(1, 2);
    EXPECT_EQ(WriteSensorConfig({SensorKind::ConstantCurrent, 200, true, 1, 0}, nullptr), 0);  // code refused
    // The refused code goes out with 0x44 and ends the write: 0x40 and 0x0F are not sent, nor the
    // unit change that leaving mode 1 would bring. The two writes before it have already gone out
    // and are not taken back.
    EXPECT_EQ(MakerWrites(), (std::vector<int>{0x42, 0x41, 0x44}));
    EXPECT_TRUE(Others().empty());
    EXPECT_EQ(Boxes(), std::vector<std::string>{"send_failed"});
}

TEST_F(SensorConfig, SpanTestChoosesTheExcitationCurrent) {
    struct Case {
        double high, low;
        const char* failure;
        uint8_t code;
    };
    // What counts is how the signal follows the current: 1500/750 is a ratio of 2 and gives 62,
    // 1500/900 is about 1.67 and gives 46. A ratio of 1 or about 2.17 is refused with S005, and
    // one of 5 with S006.
    for (const Case& c : {Case{1500, 750, nullptr, 62}, Case{1500, 900, nullptr, 46},
                          Case{1000, 1000, "err_constant_current_S005", 0},
                          Case{1950, 900, "err_constant_current_S005", 0}, Case{0, 500, "err_constant_current_S004", 0},
                          // no signal at the low current: no ratio, no division by it
                          Case{500, 0, "err_constant_current_S004", 0},
                          Case{1500, 300, "err_constant_current_S006", 0}}) {
        double target = 0;
        const SensorMessage* failure = CheckConstCurrentSpan(SharedAutoConfigModel(), c.high, c.low, 0, target);
        EXPECT_STREQ(failure ? failure->text : nullptr, c.failure) << c.high << "/" << c.low;
        if (!c.failure) {
            EXPECT_EQ(ExcitationCodeForCurrent(static_cast<float>(target)), c.code);
        }
    }
    // 8388607 is the largest signed 24-bit value; the headroom here is about 6.99, which gives
    // code 2. An infinite headroom takes the highest code, 4.
    EXPECT_EQ(GainCodeForHeadroom(8388607.0f / (1000000.0f * 1.2f)), 2);
    EXPECT_EQ(GainCodeForHeadroom(INFINITY), 4);
    // A code at mid-scale: the highest gain without dividing by its distance.
    EXPECT_EQ(GainCodeForHeadroom(SharedAutoConfigModel().gains, 8388607.0, 0.0), 4);
    // The result does not clamp at the top: 1.5 gives 77, but 1.6 gives 39, the same as 0.4.
    EXPECT_EQ(ExcitationCodeForCurrent(0.4f), 39);
    EXPECT_EQ(ExcitationCodeForCurrent(1.5f), 77);
    EXPECT_EQ(ExcitationCodeForCurrent(1.6f), 39);
}

TEST_F(SensorConfig, ConstantCurrentProcedureMeasuresAndSetsExcitationAndGain) {
    SetDevice(1, 2);  // a Pt100 device becomes a pressure transmitter
    AnswerFirst(plat::IDYES);
    ASSERT_EQ(AutoConfigConstCurrent(nullptr, 2), 1);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"CONSTANT_CURRENT_MSG_S001", "CONSTANT_CURRENT_MSG_S002",
                                                 "note_snsr_config_succeed"}));
    EXPECT_EQ(ProgressTotals(), std::vector<int>{16});
    // 320 mV at 1.0 mA and 160 mV at 0.5 mA follow the current: 0.8 mA;
    // then the converter's headroom chooses gain 1.
    const sim::MakerState m = Maker();
    EXPECT_EQ(m.workMode, 0);
    EXPECT_EQ(m.excitationKind, 2);
    EXPECT_EQ(m.excitationCode, 62);
    EXPECT_EQ(m.gainCode, 1);
    EXPECT_EQ(m.tempSensorSource, 2);
    EXPECT_EQ(Device([](sim::MakerHartDevice& d) { return d.state.rangeUnit; }), 12);
    EXPECT_EQ(g_DeviceData.ExcitationCurrentCode.UInt(), 62u);
    EXPECT_EQ(g_DeviceData.SensorGainCode.UInt(), 1u);
}

TEST_F(SensorConfig, ConstantVoltageProcedureChoosesTheGain) {
    SetDevice(0, 2);
    AnswerFirst(plat::IDYES);
    ASSERT_EQ(AutoConfigConstVoltage(nullptr, 0), 1);
    EXPECT_EQ(Boxes().back(), "note_snsr_config_succeed");
    EXPECT_EQ(ProgressTotals(), std::vector<int>{9});
    // 0x40 goes out twice: gain 1 for the measurement, then the gain chosen from it. The
    // temperature source, 0x0F, comes first here, whereas WriteSensorConfig sends it last.
    EXPECT_EQ(MakerWrites(), (std::vector<int>{0x0F, 0x42, 0x41, 0x40, 0x40}));
    EXPECT_EQ(Others(), (std::vector<int>{233, 233}));
    const sim::MakerState m = Maker();
    EXPECT_EQ(m.excitationKind, 0);
    EXPECT_EQ(m.gainCode, 2);  // 160 mV: headroom 5.2 at gain 1
}

TEST_F(SensorConfig, ConstantVoltageStopsOnASignalTooLargeForTheConverter) {
    SetDevice(0, 0);
    Device([](sim::MakerHartDevice& d) { d.state.pressureKpa = 800.0; });
    AnswerFirst(plat::IDYES);
    EXPECT_EQ(AutoConfigConstVoltage(nullptr, 0), 0);
    EXPECT_EQ(Boxes().back(), "CONSTANT_VOLTAGE_MSG_S003");
    // The second 0x40 is missing: the oversized signal ends the procedure before a gain is chosen.
    EXPECT_EQ(MakerWrites(), (std::vector<int>{0x0F, 0x42, 0x41, 0x40}));
    EXPECT_EQ(host::PeekCommState(), 1);
}

TEST_F(SensorConfig, ConstantCurrentReportsAFailedMeasurement) {
    SetDevice(0, 2);
    Silence(233);
    AnswerFirst(plat::IDYES);
    EXPECT_EQ(AutoConfigConstCurrent(nullptr, 0), 0);
    EXPECT_EQ(Boxes().back(), "err_constant_current_S003");
    EXPECT_EQ(Maker().excitationCode, 77);
}

TEST_F(SensorConfig, Pt100AndMagnetFlapProcedures) {
    SetDevice(1, 2);
    AnswerFirst(plat::IDYES);
    ASSERT_EQ(AutoConfigTempSensor(nullptr, 7), 1);  // a sensor code the device refuses
    // 0x0F carries the refused code 7, yet the next two writes follow and the procedure succeeds,
    // unlike WriteSensorConfig, which stops at a refused excitation code.
    EXPECT_EQ(MakerWrites(), (std::vector<int>{0x0F, 0x42, 0x41}));
    EXPECT_TRUE(Others().empty());
    EXPECT_EQ(ProgressTotals(), std::vector<int>{2});
    EXPECT_EQ(Boxes().back(), "note_snsr_config_succeed");

    Clear();
    AnswerFirst(plat::IDYES);
    ASSERT_EQ(AutoConfigMagnetFlap(nullptr, 1), 1);
    EXPECT_EQ(MakerWrites(), (std::vector<int>{0x0F, 0x42, 0x40}));
    EXPECT_EQ(Others(), (std::vector<int>{44, 14, 15, 128, 233}));
    EXPECT_EQ(ProgressTotals(), std::vector<int>{10});
    EXPECT_EQ(Device([](sim::MakerHartDevice& d) { return d.state.rangeUnit; }), 49);

    Clear();
    // A maker write that times out, by contrast, fails the procedure.
    Silence(201);
    AnswerFirst(plat::IDYES);
    EXPECT_EQ(AutoConfigMagnetFlap(nullptr, 1), 0);
    EXPECT_EQ(Boxes().back(), "note_snsr_config_failed");
}

TEST_F(SensorConfig, CancelledProcedureLeavesTheDeviceAlone) {
    SetDevice(0, 2);
    for (SensorKind kind : {SensorKind::ConstantCurrent, SensorKind::ConstantVoltage, SensorKind::Pt100,
                            SensorKind::MagnetFlap}) {
        // Starts a fresh record for each kind, so the single box counted below is this kind's
        // question, asked before any request or progress start.
        AnswerFirst(plat::IDNO);
        EXPECT_EQ(RunAutoConfigProcedure(kind, nullptr, 0), 0);
        EXPECT_TRUE(Commands().empty());
        EXPECT_TRUE(ProgressTotals().empty());
        EXPECT_EQ(Boxes().size(), 1u);
    }
}

}  // namespace
