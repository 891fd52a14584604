// The PraxoT4 sensor pages through the real program: the plug-in loaded
// with the dynamic loader, the simulated PraxoT4 on a pseudo-terminal. The
// manual page shows and writes the front end without a temperature sensor
// and reads the range back with HART 33; the auto-configuration page runs
// each procedure against the simulated bridge and says what came of it in
// the procedures' own words.
#include "praxot4_device.h"
#include "sensor_e2e_fixture.h"

namespace pagee2e {
namespace {

class PraxoT4SensorPages : public SensorPagesTest {
protected:
    PraxoT4SensorPages() : SensorPagesTest("PraxoT4") {}
};

TEST_P(PraxoT4SensorPages, ManualPageShowsWritesAndReadsBackWithoutATemperatureSensor) {
    Set([](sim::MakerHartDevice& d) {
        d.maker.excitationCode = 39;  // 0.5 mA
        d.maker.gainCode = 2;
    });
    sim.SetTimeRunning(false);
    const size_t entry = sim.Requests().size();
    const plat::HWND page = Open(0, 2);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return Checked(page, 25009) && Settled(); }));
    // The entry read: the four front-end sub-commands, no 0x0F.
    EXPECT_EQ(MakerSubsSince(entry, 202), (std::vector<int>{0x40, 0x41, 0x42, 0x44}));
    EXPECT_FALSE(plat::GetDlgItem(page, 12087));
    EXPECT_FALSE(plat::GetDlgItem(page, 3011));
    EXPECT_EQ(Text(page, 3006), Dict("MANUCONFIG_DLG_TITLE"));
    EXPECT_TRUE(Checked(page, 25000));
    EXPECT_EQ(Text(page, 13070), Dict("AUTOCONFIG_DLG_STATIC_S9"));
    EXPECT_EQ(Text(page, 15011), "0.5 mA");
    EXPECT_EQ(Text(page, 2017), "4 (±250.0mV)");
    Screenshot(page, "praxot4_sensor_manual_page");

    // A Pt100: a new measuring kind, so the display, the unit and the range
    // follow, read back with 33.
    Click(page, 25001);
    EXPECT_TRUE(Checked(page, 25012));
    size_t before = sim.Requests().size();
    Click(page, kWrite);
    ASSERT_TRUE(WaitFor([&] { return CommandsSince(before).size() >= 9 && Settled(); }));
    EXPECT_EQ(CommandsSince(before), (std::vector<int>{201, 201, 165, 44, 1, 14, 15, 128, 33}));
    EXPECT_EQ(MakerSubsSince(before, 201), (std::vector<int>{0x42, 0x41}));
    EXPECT_EQ(WorkMode(), 1);
    EXPECT_EQ(RangeUnit(), 32);
    EXPECT_TRUE(Checked(page, 25001));
    EXPECT_FALSE(Enabled(page, 2017));
    EXPECT_TRUE(plat::test::MessageBoxes().empty());

    // Back to a constant-current bridge, the reply to the unit change lost:
    // the sub-commands stay written, the reload stops, the page says so.
    Click(page, 25000);
    plat::test::SelectText(plat::GetDlgItem(page, 15011), "0.8 mA");
    Select(page, 2017, 1);
    sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 3, 44));
    plat::test::AnswerMessageBox(plat::IDOK);
    before = sim.Requests().size();
    Click(page, kWrite);
    ASSERT_TRUE(WaitFor([&] { return !plat::test::MessageBoxes().empty() && Settled(); }));
    EXPECT_EQ(plat::test::MessageBoxes()[0].text, Dict("send_failed"));
    EXPECT_EQ(MakerSubsSince(before, 201), (std::vector<int>{0x42, 0x41, 0x44, 0x40}));
    EXPECT_EQ(Count(CommandsSince(before), 14), 0u);
    EXPECT_EQ(Device([](sim::MakerHartDevice& d) { return d.maker.excitationCode; }), 62);
    EXPECT_EQ(WorkMode(), 0);
}

TEST_P(PraxoT4SensorPages, PagesOfAProtectedDeviceOfferOnlyTheRead) {
    Set([](sim::MakerHartDevice& d) { d.state.writeProtect = 1; });
    sim.SetTimeRunning(false);
    const plat::HWND manual = Open(0, 2);
    ASSERT_TRUE(manual);
    ASSERT_TRUE(WaitFor([&] { return Checked(manual, 25009) && Settled(); }));
    for (int id : {25000, 25009, 15011, 2017, kWrite}) EXPECT_FALSE(Enabled(manual, id)) << id;
    EXPECT_TRUE(Enabled(manual, kRead));
    const plat::HWND automatic = Open(0, 1);
    ASSERT_TRUE(automatic);
    ASSERT_TRUE(WaitFor([&] { return Checked(automatic, 25009) && Settled(); }));
    for (int id : {25000, 25002, 25009, 25010, kWrite}) EXPECT_FALSE(Enabled(automatic, id)) << id;
    EXPECT_TRUE(Enabled(automatic, kRead));
}

TEST_P(PraxoT4SensorPages, AutoConfigurationSetsTheBridgesFromTheirReadings) {
    sim.SetTimeRunning(false);
    const plat::HWND page = Open(0, 1);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return Checked(page, 25009) && Settled(); }));
    EXPECT_FALSE(plat::GetDlgItem(page, 12087));
    EXPECT_EQ(Text(page, 3006), Dict("AUTOCONFIG_DLG_TITLE"));
    EXPECT_EQ(Text(page, 2013), "1.000");
    EXPECT_EQ(Text(page, 2014), "1 (±2000.0mV)");
    Screenshot(page, "praxot4_sensor_auto_page");

    // Constant current: 320 mV at 1.0 mA, 162 mV at 0.5 mA follow the
    // current: 0.8 mA, then the converter's headroom gives gain 1.
    size_t before = sim.Requests().size();
    EXPECT_EQ(RunProcedure(page, 25009, 3), (std::vector<std::string>{Dict("提示: 确定要进行扩散硅(恒流)自动配置吗?"),
                                                                       Dict("提示: 请给变送器施加最大压力!"),
                                                                       Dict("提示: 配置成功!")}));
    EXPECT_EQ(Device([](sim::MakerHartDevice& d) { return d.maker.excitationCode; }), 62);
    EXPECT_EQ(Device([](sim::MakerHartDevice& d) { return d.maker.gainCode; }), 1);
    EXPECT_EQ(Count(CommandsSince(before), 33), 4u);
    EXPECT_EQ(Count(CommandsSince(0), 233), 0u);
    ASSERT_TRUE(WaitFor([&] { return Text(page, 2013) == "0.800"; }));
    EXPECT_EQ(Text(page, 2014), "2 (±800.0mV)");
    Screenshot(page, "praxot4_sensor_auto_page_configured");

    // Constant voltage with no signal at all: the converter sits at
    // mid-scale, which gives the highest gain.
    Set([](sim::MakerHartDevice& d) { d.state.pressureKpa = d.state.lowerSensorLimitKpa; });
    EXPECT_EQ(RunProcedure(page, 25010, 3).back(), Dict("提示: 配置成功!"));
    EXPECT_EQ(Device([](sim::MakerHartDevice& d) { return d.maker.excitationKind; }), 0);
    EXPECT_EQ(Device([](sim::MakerHartDevice& d) { return d.maker.gainCode; }), 4);
    ASSERT_TRUE(WaitFor([&] { return Checked(page, 25010); }));
    EXPECT_EQ(Text(page, 2014), "16 (±62.5mV)");
}

TEST_P(PraxoT4SensorPages, AutoConfigurationRefusesABridgeThatDoesNotFollowTheCurrent) {
    // The bridge's signal stops at 100 mV: the same at both currents.
    Set([](sim::MakerHartDevice& d) { d.maker.bridgeSaturationMv = 100.0; });
    sim.SetTimeRunning(false);
    const plat::HWND page = Open(0, 1);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return Checked(page, 25009) && Settled(); }));
    EXPECT_EQ(RunProcedure(page, 25009, 3).back(), Dict("错误代号0293: 桥路阻抗过大，或传感器有故障，请检查!"));
    EXPECT_EQ(Device([](sim::MakerHartDevice& d) { return d.maker.excitationCode; }), 39);
    EXPECT_EQ(Device([](sim::MakerHartDevice& d) { return d.maker.gainCode; }), 0);

    // Declined: nothing goes to the device.
    const size_t before = sim.Requests().size();
    EXPECT_EQ(RunProcedure(page, 25010, 1, plat::IDNO), std::vector<std::string>{Dict("提示: 确定要进行恒压传感器自动配置吗?")});
    EXPECT_EQ(Count(CommandsSince(before), 201), 0u);
    EXPECT_EQ(Device([](sim::MakerHartDevice& d) { return d.maker.excitationKind; }), 2);
}

TEST_P(PraxoT4SensorPages, AutoConfigurationOfAMagnetFlapAndAPt100ChangesTheUnit) {
    sim.SetTimeRunning(false);
    const plat::HWND page = Open(0, 1);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return Checked(page, 25009) && Settled(); }));

    size_t before = sim.Requests().size();
    EXPECT_EQ(RunProcedure(page, 25002, 2), (std::vector<std::string>{Dict("note_auto_config_magn_flap"),
                                                                       Dict("note_snsr_config_succeed")}));
    EXPECT_EQ(CommandsSince(before), (std::vector<int>{201, 201, 44, 14, 15, 128, 33}));
    EXPECT_EQ(WorkMode(), 3);
    EXPECT_EQ(RangeUnit(), 49);
    ASSERT_TRUE(WaitFor([&] { return Checked(page, 25014); }));
    EXPECT_EQ(Text(page, 13070), Dict("AUTOCONFIG_DLG_STATIC_S13"));

    before = sim.Requests().size();
    EXPECT_EQ(RunProcedure(page, 25001, 2).front(), Dict("note_auto_config_pt100_4"));
    EXPECT_EQ(CommandsSince(before), (std::vector<int>{201, 201, 165, 44, 14, 15, 128, 33}));
    EXPECT_EQ(WorkMode(), 1);
    EXPECT_EQ(RangeUnit(), 32);
    ASSERT_TRUE(WaitFor([&] { return Checked(page, 25012); }));

    // The reply to the first maker write lost: the procedure stops there
    // and says so.
    sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 3, 201));
    before = sim.Requests().size();
    EXPECT_EQ(RunProcedure(page, 25002, 2).back(), Dict("note_snsr_config_failed"));
    EXPECT_EQ(CommandsSince(before), (std::vector<int>{201, 201, 201}));  // the host's three attempts
    EXPECT_EQ(MakerSubsSince(before, 201), (std::vector<int>{0x42, 0x42, 0x42}));
    EXPECT_EQ(RangeUnit(), 32);
}

INSTANTIATE_TEST_SUITE_P(Languages, PraxoT4SensorPages, ::testing::Values("CN", "EN"));

}  // namespace
}  // namespace pagee2e
