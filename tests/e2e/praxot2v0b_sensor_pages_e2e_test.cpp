// The PraxoT2V0B sensor pages through the real program: the plug-in loaded
// with the dynamic loader, the simulated PraxoT2V0B on a pseudo-terminal.
// The manual page writes each of the six sensor types; the
// auto-configuration page runs each procedure, the constant-current one
// against bridges that make it end in each window of its three stages.
#include "praxot2v0b_device.h"
#include "sensor_e2e_fixture.h"

namespace pagee2e {
namespace {

constexpr int kExcitationList = 15011, kExcitationMa = 2013, kGainList = 2017, kResistance = 2015;

class PraxoT2V0BSensorPages : public SensorPagesTest {
protected:
    PraxoT2V0BSensorPages() : SensorPagesTest("PraxoT2V0B") {}

    uint8_t Gain() { return Device([](sim::MakerHartDevice& d) { return d.maker.gainCode; }); }
};

TEST_P(PraxoT2V0BSensorPages, ManualPageWritesEachOfTheSixSensorTypes) {
    Set([](sim::MakerHartDevice& d) {
        d.maker.workMode = 4;  // ceramic capacitive
        d.maker.excitationKind = 0;
        d.maker.gainCode = 1;
    });
    sim.SetTimeRunning(false);
    const plat::HWND page = Open(0, 2);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return Checked(page, 25011) && Settled(); }));
    EXPECT_TRUE(Checked(page, 25000));
    EXPECT_EQ(Text(page, 13070), Dict("AUTOCONFIG_DLG_STATIC_S19"));
    EXPECT_EQ(Text(page, 25011), Dict("AUTOCONFIG_DLG_STATIC_S21"));
    EXPECT_EQ(Text(page, 3011), Dict("AUTOCONFIG_DLG_STATIC_S15") + ":");
    EXPECT_EQ(ComboTexts(page, kGainList),
              (std::vector<std::string>{"1 (±5000mV)", "2 (±2500mV)", "4 (±1250mV)"}));
    EXPECT_EQ(Text(page, kGainList), "2 (±2500mV)");
    EXPECT_EQ(Text(page, kExcitationMa), "1.000");
    EXPECT_FALSE(Enabled(page, kExcitationMa));
    for (int id : {25009, 25010, 25011}) EXPECT_TRUE(Enabled(page, id)) << id;
    for (int id : {25012, 25013, 25014}) EXPECT_FALSE(Enabled(page, id)) << id;
    Screenshot(page, "praxot2v0b_sensor_manual_page");

    // Constant voltage from the ceramic mode: the same kind of measurement,
    // no unit change.
    Click(page, 25010);
    EXPECT_EQ(Text(page, kGainList), "2 (±2500mV)");
    size_t before = sim.Requests().size();
    EXPECT_EQ(Write(page, 3), (std::vector<int>{201, 201, 201}));
    EXPECT_EQ(MakerWritesSince(before), (std::vector<std::pair<int, int>>{{0x42, 0}, {0x41, 0}, {0x40, 1}}));

    // Ceramic capacitive from work mode 0: three sub-commands, no HART 44.
    Click(page, 25011);
    Select(page, kGainList, 2);
    before = sim.Requests().size();
    EXPECT_EQ(Write(page, 3), (std::vector<int>{201, 201, 201}));
    EXPECT_EQ(MakerWritesSince(before), (std::vector<std::pair<int, int>>{{0x42, 4}, {0x41, 0}, {0x40, 2}}));
    EXPECT_EQ(WorkMode(), 4);

    // Pt1000 from the ceramic mode: a new measuring kind, so the display
    // settings, the unit and the range follow.
    Click(page, 25001);
    Click(page, 25013);
    EXPECT_FALSE(Enabled(page, kGainList));
    EXPECT_EQ(Text(page, 13070), Dict("AUTOCONFIG_DLG_STATIC_S18"));
    before = sim.Requests().size();
    EXPECT_EQ(Write(page, 9), (std::vector<int>{201, 201, 165, 44, 1, 14, 15, 128, 33}));
    EXPECT_EQ(MakerWritesSince(before), (std::vector<std::pair<int, int>>{{0x42, 2}, {0x41, 2}}));
    EXPECT_EQ(WorkMode(), 2);
    EXPECT_EQ(RangeUnit(), 32);
    ASSERT_TRUE(WaitFor([&] { return Checked(page, 25013) && Checked(page, 25001); }));
    EXPECT_EQ(ComboTexts(page, kGainList).size(), 8u);
    EXPECT_EQ(Text(page, kGainList), "4 (±410mV)");  // the device's gain step

    // Pt100 from Pt1000: only the two sub-commands.
    Click(page, 25012);
    EXPECT_EQ(Write(page, 2), (std::vector<int>{201, 201}));
    EXPECT_EQ(WorkMode(), 1);

    // Magnetic flap: the typed excitation current goes out (1.0 mA, code
    // 36), the gain is always 0, the unit becomes mm.
    Click(page, 25002);
    Click(page, 25014);
    Type(page, kExcitationMa, "1.0");
    before = sim.Requests().size();
    EXPECT_EQ(Write(page, 9), (std::vector<int>{201, 201, 201, 201, 44, 14, 15, 128, 33}));
    EXPECT_EQ(MakerWritesSince(before),
              (std::vector<std::pair<int, int>>{{0x42, 3}, {0x41, 2}, {0x44, 36}, {0x40, 0}}));
    EXPECT_EQ(RangeUnit(), 49);

    // A current outside 0.1..2.0 mA is taken as 2.0 mA.
    ASSERT_TRUE(WaitFor([&] { return Checked(page, 25014); }));
    Type(page, kExcitationMa, "2.5");
    EXPECT_EQ(Write(page, 4), (std::vector<int>{201, 201, 201, 201}));
    EXPECT_EQ(Excitation(), 72);

    // Constant current: the list's current, not the field's, and the gain.
    Click(page, 25000);
    Click(page, 25009);
    plat::test::SelectText(plat::GetDlgItem(page, kExcitationList), "1.2 mA");
    EXPECT_EQ(Text(page, kExcitationMa), "1.200");
    Select(page, kGainList, 3);
    before = sim.Requests().size();
    EXPECT_EQ(Write(page, 9), (std::vector<int>{201, 201, 201, 201, 44, 14, 15, 128, 33}));
    EXPECT_EQ(MakerWritesSince(before),
              (std::vector<std::pair<int, int>>{{0x42, 0}, {0x41, 2}, {0x44, 43}, {0x40, 3}}));
    EXPECT_EQ(Excitation(), 43);
    EXPECT_EQ(Gain(), 3);
    EXPECT_EQ(RangeUnit(), 12);
    EXPECT_TRUE(plat::test::MessageBoxes().empty());

    // A work-mode radio leaves the gain list without a choice: the write
    // asks for one and sends nothing.
    Click(page, 25000);
    plat::test::AnswerMessageBox(plat::IDOK);
    before = sim.Requests().size();
    Click(page, kWrite);
    ASSERT_TRUE(WaitFor([&] { return !plat::test::MessageBoxes().empty() && Settled(); }));
    EXPECT_EQ(plat::test::MessageBoxes()[0].text, Dict("MANUCONFIG_DLG_MSG_S2"));
    EXPECT_TRUE(CommandsSince(before).empty());
}

// Constant current against a bridge whose signal stops at a share of its
// signal at 1.955 mA: each share ends the span test in another window.
struct CurrentWindow {
    const char* name;
    double saturationShare;  // 0: the bridge follows the current
    const char* lastKey;
    int excitationCode;      // after the run
};

TEST_P(PraxoT2V0BSensorPages, ConstantCurrentEndsInEachWindowOfItsThreeStages) {
    sim.SetTimeRunning(false);
    Set([](sim::MakerHartDevice& d) { d.maker.excitationKind = 2; });
    const float full = Device([](sim::MakerHartDevice& d) {
        d.maker.excitationCode = 71;
        return d.SensorSignalMv();
    });
    ASSERT_GT(full, 10.0f);
    const plat::HWND page = Open(0, 1);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return Checked(page, 25009) && Settled(); }));
    EXPECT_EQ(Text(page, 3013), Dict("AUTOCONFIG_DLG_STATIC_S17") + ":");
    EXPECT_EQ(Text(page, 2013), "1.955");
    Screenshot(page, "praxot2v0b_sensor_auto_page");

    const CurrentWindow cases[] = {
        // 1.955 against 0.826 mA in proportion: 0.8 x 1.955 mA.
        {"first stage, proportional", 0, "AUTOCONFIG_MSG_S2", 56},
        // The signal grows by 1.66 instead of 2.37: 0.8 x 0.826 x 1.66 mA.
        {"first stage, between", 0.7, "AUTOCONFIG_MSG_S2", 39},
        // Flat at the first pair, grows by 1.56 at 0.826/0.413 mA.
        {"second stage, between", 0.33, "AUTOCONFIG_MSG_S2", 18},
        // Flat twice, in proportion at 0.413/0.19274 mA: 0.8 x 0.413 mA,
        // code 11.9995 truncated.
        {"third stage, proportional", 0.211, "AUTOCONFIG_MSG_S2", 11},
        {"third stage, between", 0.15, "AUTOCONFIG_MSG_S2", 8},
        // Flat at all three pairs: the sensor's signal is too large.
        {"third stage, flat", 0.05, "AUTOCONFIG_MSG_S22", 7},
    };
    for (const CurrentWindow& c : cases) {
        SCOPED_TRACE(c.name);
        Set([&](sim::MakerHartDevice& d) {
            d.maker.bridgeSaturationMv = c.saturationShare * full;
            d.maker.excitationCode = 36;
        });
        const size_t before = sim.Requests().size();
        EXPECT_EQ(RunProcedure(page, 25009, 3),
                  Keys({"AUTOCONFIG_MSG_S24", "AUTOCONFIG_MSG_S8", c.lastKey}));
        EXPECT_EQ(Excitation(), c.excitationCode);
        EXPECT_EQ(Count(CommandsSince(before), 233), 0u);
        const auto writes = MakerWritesSince(before);
        ASSERT_GE(writes.size(), 4u);
        EXPECT_EQ((std::vector<std::pair<int, int>>(writes.begin(), writes.begin() + 3)),
                  (std::vector<std::pair<int, int>>{{0x42, 0}, {0x41, 2}, {0x40, 2}}));
    }
    Set([](sim::MakerHartDevice& d) { d.maker.bridgeSaturationMv = 0; });
    EXPECT_EQ(RunProcedure(page, 25009, 3).back(), Dict("AUTOCONFIG_MSG_S2"));
    ASSERT_TRUE(WaitFor([&] { return Text(page, 2013) == "1.542" && Settled(); }));
    Screenshot(page, "praxot2v0b_sensor_auto_page_configured");

    // No signal at all at the high current, and an unanswered first write:
    // each says so.
    Set([](sim::MakerHartDevice& d) { d.state.upperSensorLimitKpa = d.state.lowerSensorLimitKpa; });
    EXPECT_EQ(RunProcedure(page, 25009, 3).back(), Dict("AUTOCONFIG_MSG_S13"));
    sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 3, 201));
    EXPECT_EQ(RunProcedure(page, 25009, 3).back(), Dict("AUTOCONFIG_MSG_S3"));
}

TEST_P(PraxoT2V0BSensorPages, OtherProceduresWriteTheirTypesAndUnits) {
    Set([](sim::MakerHartDevice& d) { d.maker.excitationCode = 1; });
    sim.SetTimeRunning(false);
    const plat::HWND page = Open(0, 1);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return Checked(page, 25009) && Settled(); }));

    // Constant voltage from mode 0: an excitation code of 2 or less is
    // raised to 2 after the excitation is read.
    size_t before = sim.Requests().size();
    EXPECT_EQ(RunProcedure(page, 25010, 3), Keys({"AUTOCONFIG_MSG_S7", "AUTOCONFIG_MSG_S8", "AUTOCONFIG_MSG_S2"}));
    EXPECT_EQ(MakerSubsSince(before, 202), std::vector<int>{0x44});
    EXPECT_EQ(Excitation(), 2);
    EXPECT_EQ(Device([](sim::MakerHartDevice& d) { return d.maker.excitationKind; }), 0);
    EXPECT_GE(Gain(), 1);
    EXPECT_EQ(Count(CommandsSince(before), 44), 0u);

    // Ceramic capacitive: nothing to run, nothing sent.
    Click(page, 25011);
    EXPECT_TRUE(Enabled(page, kWrite));
    plat::test::ClearRecords();
    before = sim.Requests().size();
    Click(page, kWrite);
    plat::PumpMessages(500);
    ASSERT_TRUE(WaitFor(Settled));
    EXPECT_TRUE(CommandsSince(before).empty());
    EXPECT_TRUE(plat::test::MessageBoxes().empty());

    // Pt1000 from a pressure mode, then Pt100 from Pt1000.
    Click(page, 25001);
    before = sim.Requests().size();
    EXPECT_EQ(RunProcedure(page, 25013, 2), Keys({"AUTOCONFIG_MSG_S28", "AUTOCONFIG_MSG_S2"}));
    EXPECT_EQ(CommandsSince(before), (std::vector<int>{201, 201, 165, 44, 14, 15, 128, 33}));
    EXPECT_EQ(WorkMode(), 2);
    EXPECT_EQ(RangeUnit(), 32);
    ASSERT_TRUE(WaitFor([&] { return Checked(page, 25013); }));
    before = sim.Requests().size();
    EXPECT_EQ(RunProcedure(page, 25012, 2), Keys({"AUTOCONFIG_MSG_S27", "AUTOCONFIG_MSG_S2"}));
    EXPECT_EQ(CommandsSince(before), (std::vector<int>{201, 201}));
    EXPECT_EQ(WorkMode(), 1);

    // Magnetic flap: the total resistance is asked for and checked first.
    Click(page, 25002);
    EXPECT_TRUE(Enabled(page, kResistance));
    before = sim.Requests().size();
    EXPECT_EQ(RunProcedure(page, 25014, 1), Keys({"AUTOCONFIG_MSG_S0"}));
    Type(page, kResistance, "abc");
    EXPECT_EQ(RunProcedure(page, 25014, 1), Keys({"AUTOCONFIG_MSG_S1"}));
    EXPECT_TRUE(CommandsSince(before).empty());
    // 1200 ohm: 1.0 mA, code 36; then 15000 ohm: below 0.09 mA, code 3.
    Type(page, kResistance, "1200");
    EXPECT_EQ(RunProcedure(page, 25014, 2), Keys({"AUTOCONFIG_MSG_S6", "AUTOCONFIG_MSG_S2"}));
    EXPECT_EQ(MakerWritesSince(before),
              (std::vector<std::pair<int, int>>{{0x42, 3}, {0x41, 2}, {0x40, 0}, {0x44, 36}}));
    EXPECT_EQ(RangeUnit(), 49);
    ASSERT_TRUE(WaitFor([&] { return Checked(page, 25014); }));
    Type(page, kResistance, "15000");
    before = sim.Requests().size();
    EXPECT_EQ(RunProcedure(page, 25014, 2).back(), Dict("AUTOCONFIG_MSG_S2"));
    EXPECT_EQ(CommandsSince(before), (std::vector<int>{201, 201, 201, 201}));
    EXPECT_EQ(Excitation(), 3);

    // A lost reply to the unit change: the failure closes the run.
    Click(page, 25001);
    sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 3, 165));
    EXPECT_EQ(RunProcedure(page, 25012, 2).back(), Dict("AUTOCONFIG_MSG_S3"));
}

INSTANTIATE_TEST_SUITE_P(Languages, PraxoT2V0BSensorPages, ::testing::Values("CN", "EN"));

}  // namespace
}  // namespace pagee2e
