// The basic settings routines against the simulated transmitter: what the
// entry and the Read button send, the order of a write, the exact device
// values of unchanged edits, the stop at the first failure, the damping
// service codes, the cut-off check, the unit change, backup and restore.
#include "plugincore/pages/basic_settings.h"

#include "marbolt/maker_values.h"
#include "plugincore/hart_variables.h"
#include "settings_sim_fixture.h"

using namespace pcore;
using settingstest::FloatAt;

namespace {

class BasicSettings : public settingstest::SettingsSimTest {
protected:
    // A form as the page hands it over right after a read: nothing
    // changed, every value the device's.
    BasicSettingsForm Unchanged() {
        const HartDeviceData& d = g_DeviceData;
        BasicSettingsForm f;
        f.writeProtect.code = d.WriteProtect.Int();
        f.rangeUnit.code = d.RangeUnit.Int();
        f.lowerRange.value = d.LowerRangeValue.Float();
        f.upperRange.value = d.UpperRangeValue.Float();
        f.damping.value = d.Damping.Float();
        f.alarmHigh.value = d.AlarmHighCurrent.Float();
        f.alarmLow.value = d.AlarmLowCurrent.Float();
        f.saturationHigh.value = d.SaturationHighCurrent.Float();
        f.saturationLow.value = d.SaturationLowCurrent.Float();
        f.cutoffValue.value = d.CutoffValue.Float();
        f.transferFunction.code = d.TransferFunction.Int();
        f.sqrtMode.code = d.SqrtMode.Int();
        f.faultDirection.code = d.FaultCurrentDirection.Int();
        f.lcd = {{{false, d.LcdVariable1.Int()}, {false, d.LcdVariable2.Int()}, {false, d.LcdDecimals1.Int()},
                  {false, d.LcdDecimals2.Int()}}};
        f.cutoffMode.code = d.CutoffMode.Int();
        return f;
    }
    void ReadAll() {
        ASSERT_EQ(ReadBasicSettings(kReadAll, nullptr), 1);
        Clear();
    }
};

TEST_F(BasicSettings, EntryReadsWhatIsStaleAndReadButtonEverything) {
    Device([](sim::MakerHartDevice& d) {
        d.maker.alarmLowMa = 3.65f;
        d.maker.lcd = {1, 2, 3, 0};
        d.maker.settings[0] = {7, 12.5f};
        d.maker.settings[10] = {6, 0.0f};
    });
    ASSERT_EQ(ReadBasicSettings(kReadStale, nullptr), 1);
    EXPECT_EQ(Commands(), (std::vector<int>{15, 162, 164, 166, 166, 166, 189}));
    EXPECT_EQ(DataOf(166, 0), std::vector<uint8_t>{12});
    EXPECT_EQ(DataOf(166, 1), std::vector<uint8_t>{0});
    EXPECT_EQ(DataOf(166, 2), std::vector<uint8_t>{10});
    EXPECT_EQ(ProgressTotals(), std::vector<int>{8});
    const HartDeviceData& d = g_DeviceData;
    EXPECT_FLOAT_EQ(d.AlarmLowCurrent.Float(), 3.65f);
    EXPECT_EQ(d.LcdDecimals1.UInt(), 3u);
    EXPECT_FLOAT_EQ(d.CutoffValue.Float(), 12.5f);
    EXPECT_EQ(d.CutoffByte.UInt(), 7u);
    EXPECT_EQ(d.CutoffMode.UInt(), 6u);

    Clear();
    ASSERT_EQ(ReadBasicSettings(kReadStale, nullptr), 1);
    EXPECT_TRUE(Commands().empty());
    g_DeviceData.FaultCurrentDirection.status = kVariableStale;
    ASSERT_EQ(ReadBasicSettings(kReadStale, nullptr), 1);
    EXPECT_EQ(Commands(), std::vector<int>{162});

    Clear();
    ASSERT_EQ(ReadBasicSettings(kReadAll, nullptr), 1);
    EXPECT_EQ(Commands().size(), 7u);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(BasicSettings, WriteSendsOnlyChangesInOrderWithProtectionLiftedFirst) {
    Device([](sim::MakerHartDevice& d) { d.state.writeProtect = 1; });
    ReadAll();
    BasicSettingsForm f = Unchanged();
    f.writeProtect = {true, 0};
    f.upperRange = {true, 150.0f};
    f.damping = {true, 2.0f};
    f.transferFunction = {true, 1};
    f.sqrtMode = {true, 1};
    f.faultDirection = {true, 1};
    f.alarmLow = {true, 3.62f};
    f.lcd[2] = {true, 2};
    f.cutoffMode = {true, 1};
    f.cutoffValue = {true, 5.0f};
    ASSERT_EQ(WriteBasicSettings(f, nullptr), 1);
    EXPECT_EQ(Commands(), (std::vector<int>{169, 35, 34, 47, 167, 163, 155, 165, 167, 167}));
    EXPECT_EQ(ProgressTotals(), std::vector<int>{11});
    EXPECT_EQ(DataOf(169), std::vector<uint8_t>{0});
    // Unchanged values go out as the device reported them, not as shown.
    const std::vector<uint8_t> range = DataOf(35);
    EXPECT_EQ(range.at(0), 12);
    EXPECT_FLOAT_EQ(FloatAt(range, 1), 150.0f);
    EXPECT_EQ(FloatAt(range, 5), g_DeviceData.LowerRangeValue.Float());
    const std::vector<uint8_t> currents = DataOf(155);
    EXPECT_EQ(FloatAt(currents, 0), 21.0f);
    EXPECT_FLOAT_EQ(FloatAt(currents, 4), 3.62f);
    EXPECT_EQ(FloatAt(currents, 8), 20.5f);
    EXPECT_EQ(FloatAt(currents, 12), 3.8f);
    EXPECT_EQ(DataOf(165), (std::vector<uint8_t>{2, 2, 2, 1}));
    EXPECT_EQ(DataOf(167, 0), (std::vector<uint8_t>{12, 1}));
    EXPECT_EQ(DataOf(167, 1), (std::vector<uint8_t>{10, 1}));
    const std::vector<uint8_t> cutoff = DataOf(167, 2);
    ASSERT_EQ(cutoff.size(), 6u);
    EXPECT_EQ(cutoff[0], 0);
    EXPECT_EQ(cutoff[1], 0);  // the leading byte as read
    EXPECT_FLOAT_EQ(FloatAt(cutoff, 2), 5.0f);

    // Everything reads back as written.
    g_DeviceData.MarkAllStale();
    ASSERT_EQ(ReadBasicSettings(kReadAll, nullptr), 1);
    const HartDeviceData& d = g_DeviceData;
    EXPECT_EQ(d.WriteProtect.UInt(), 0u);
    EXPECT_FLOAT_EQ(d.UpperRangeValue.Float(), 150.0f);
    EXPECT_FLOAT_EQ(d.Damping.Float(), 2.0f);
    EXPECT_EQ(d.TransferFunction.UInt(), 1u);
    EXPECT_EQ(d.SqrtMode.UInt(), 1u);
    EXPECT_EQ(d.FaultCurrentDirection.UInt(), 1u);
    EXPECT_FLOAT_EQ(d.AlarmLowCurrent.Float(), 3.62f);
    EXPECT_EQ(d.LcdDecimals1.UInt(), 2u);
    EXPECT_EQ(d.CutoffMode.UInt(), 1u);
    EXPECT_FLOAT_EQ(d.CutoffValue.Float(), 5.0f);
}

TEST_F(BasicSettings, ProtectionIsSetAfterEveryOtherWriteAndNothingChangedSendsNothing) {
    ReadAll();
    ASSERT_EQ(WriteBasicSettings(Unchanged(), nullptr), 1);
    EXPECT_TRUE(Commands().empty());

    BasicSettingsForm f = Unchanged();
    f.writeProtect = {true, 1};
    f.faultDirection = {true, 1};
    ASSERT_EQ(WriteBasicSettings(f, nullptr), 1);
    EXPECT_EQ(Commands(), (std::vector<int>{163, 169}));
    EXPECT_EQ(DataOf(169), std::vector<uint8_t>{1});
    EXPECT_EQ(Device([](sim::MakerHartDevice& d) { return d.state.writeProtect; }), 1);
}

TEST_F(BasicSettings, FirstFailedRequestEndsTheWriteWithSendFailed) {
    ReadAll();
    BasicSettingsForm f = Unchanged();
    f.damping = {true, 1.5f};
    f.transferFunction = {true, 1};
    f.faultDirection = {true, 1};
    Silence(47);
    EXPECT_EQ(WriteBasicSettings(f, nullptr), 0);
    EXPECT_EQ(Commands(), (std::vector<int>{34, 47, 47, 47}));  // the host's three attempts
    EXPECT_EQ(Boxes(), std::vector<std::string>{"send_failed"});
    // What came before stays in the device.
    EXPECT_DOUBLE_EQ(Device([](sim::MakerHartDevice& d) { return d.state.dampingSeconds; }), 1.5);
    EXPECT_EQ(Device([](sim::MakerHartDevice& d) { return d.maker.faultDirection; }), 0);
}

TEST_F(BasicSettings, RefusedWriteIsAFailure) {
    ReadAll();
    BasicSettingsForm f = Unchanged();
    f.alarmHigh = {true, 25.0f};  // outside what the device accepts
    f.cutoffMode = {true, 1};
    EXPECT_EQ(WriteBasicSettings(f, nullptr), 0);
    EXPECT_EQ(Commands(), std::vector<int>{155});
    EXPECT_EQ(Boxes(), std::vector<std::string>{"send_failed"});
}

TEST_F(BasicSettings, CutoffValueIsCheckedOnlyWhenTheCutoffIsWritten) {
    ReadAll();
    struct Case {
        bool modeChanged, valueChanged;
        float value;
        int32_t allowed;
    };
    for (const Case& c : {Case{false, true, 0.0f, 1}, Case{false, true, 20.0f, 1}, Case{false, true, 20.001f, 0},
                          Case{false, true, -0.5f, 0}, Case{true, false, 25.0f, 0}, Case{false, false, 25.0f, 1}}) {
        Clear();
        BasicSettingsForm f = Unchanged();
        f.cutoffMode.changed = c.modeChanged;
        f.cutoffValue = {c.valueChanged, c.value};
        EXPECT_EQ(CheckCutoffValue(f, nullptr), c.allowed) << c.value;
        EXPECT_EQ(Boxes().size(), c.allowed ? 0u : 1u);
        if (!c.allowed) {
            EXPECT_EQ(Boxes()[0], "BASIC_DLG_MSG_S2");
        }
    }
    // A refused value sends nothing and starts no progress.
    BasicSettingsForm f = Unchanged();
    f.cutoffValue = {true, 21.0f};
    f.damping = {true, 3.0f};
    EXPECT_EQ(WriteBasicSettings(f, nullptr), 0);
    EXPECT_TRUE(Commands().empty());
    EXPECT_TRUE(ProgressTotals().empty());
}

TEST_F(BasicSettings, UnansweredServiceDampingGivesItsNoteAndTheWriteGoesOn) {
    ReadAll();
    BasicSettingsForm f = Unchanged();
    f.damping = {true, 2863.4f};
    f.faultDirection = {true, 1};
    ASSERT_EQ(WriteBasicSettings(f, nullptr), 1);
    EXPECT_EQ(Commands(), (std::vector<int>{34, 163}));  // one attempt only
    EXPECT_EQ(Boxes(), std::vector<std::string>{"BASIC_DLG_MSG_S4"});
    EXPECT_EQ(Device([](sim::MakerHartDevice& d) { return d.identity.universalRevision; }), 7);
    EXPECT_EQ(host::Global().hart.attempts, 3);
}

TEST_F(BasicSettings, ServiceDampingRefusedByAProtectedDeviceIsAFailure) {
    ReadAll();
    Device([](sim::MakerHartDevice& d) { d.state.writeProtect = 1; });
    BasicSettingsForm f = Unchanged();
    f.damping = {true, 3917.9f};
    f.faultDirection = {true, 1};
    EXPECT_EQ(WriteBasicSettings(f, nullptr), 0);
    EXPECT_EQ(Commands(), std::vector<int>{34});
    EXPECT_EQ(Boxes(), std::vector<std::string>{"send_failed"});
}

TEST_F(BasicSettings, UnitChangeWritesTheUnitAndReadsTheRangeBackInIt) {
    ReadAll();
    ASSERT_EQ(WritePvUnitRoutine(6, nullptr), 1);  // psi
    EXPECT_EQ(Commands(), (std::vector<int>{44, 14, 15}));
    EXPECT_EQ(ProgressTotals(), std::vector<int>{3});
    EXPECT_EQ(g_DeviceData.RangeUnit.UInt(), 6u);
    EXPECT_NEAR(g_DeviceData.UpperRangeValue.Float(), 14.50377f, 1e-4);

    Clear();
    bool cleared = false;
    EXPECT_EQ(WritePvUnitRoutine(250, nullptr, [&] { cleared = Boxes().empty(); }), 0);
    EXPECT_TRUE(cleared);  // before the message
    EXPECT_EQ(Boxes(), std::vector<std::string>{"send_failed"});
    EXPECT_EQ(Commands(), std::vector<int>{44});
}

TEST_F(BasicSettings, BackupAndRestoreAfterConfirmation) {
    g_RestorePauseMs = 0;
    ReadAll();
    AnswerFirst(plat::IDNO);
    EXPECT_EQ(RunDataBackup(nullptr), 0);
    EXPECT_TRUE(Commands().empty());

    Clear();
    AnswerFirst(plat::IDYES);
    ASSERT_EQ(RunDataBackup(nullptr), 1);
    EXPECT_EQ(Commands(), std::vector<int>{240});
    EXPECT_EQ(DataOf(240), std::vector<uint8_t>(marbolt::maker::kGuard240.begin(), marbolt::maker::kGuard240.end()));
    EXPECT_EQ(Boxes(), std::vector<std::string>{"BASIC_DLG_MSG_S8"});
    EXPECT_TRUE(Device([](sim::MakerHartDevice& d) { return d.HasBackup(); }));

    Device([](sim::MakerHartDevice& d) { d.state.dampingSeconds = 7.0; });
    Clear();
    AnswerFirst(plat::IDYES);
    ASSERT_EQ(RunDataRestore(nullptr), 1);
    EXPECT_EQ(Commands(), std::vector<int>{34});  // one attempt: the device restarts
    EXPECT_FLOAT_EQ(FloatAt(DataOf(34), 0), 3917.0f);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"BASIC_DLG_MSG_S6", "BASIC_DLG_MSG_S7"}));
    EXPECT_DOUBLE_EQ(Device([](sim::MakerHartDevice& d) { return d.state.dampingSeconds; }), 0.5);
    EXPECT_EQ(host::Global().hart.attempts, 3);
}

TEST_F(BasicSettings, RestoreRefusedByTheDeviceIsNotReportedAsDone) {
    g_RestorePauseMs = 0;
    ReadAll();
    Device([](sim::MakerHartDevice& d) { d.state.writeProtect = 1; });
    AnswerFirst(plat::IDYES);
    EXPECT_EQ(RunDataRestore(nullptr), 0);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"BASIC_DLG_MSG_S6", "send_failed"}));

    Clear();
    Silence(240);
    AnswerFirst(plat::IDYES);
    EXPECT_EQ(RunDataBackup(nullptr), 0);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"BASIC_DLG_MSG_S8", "send_failed"}));
}

}  // namespace
