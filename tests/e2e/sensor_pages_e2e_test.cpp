// The sensor manual and auto-configuration pages through the real program
// path: entered from the tree over the simulated line, they show the
// device's front end; a manual write changes it and reads the range back;
// the auto-configuration measures the simulated bridge and says what came
// of it.
#include "page_e2e_fixture.h"

namespace {

using pagee2e::PluginPageTest;
using SensorPages = PluginPageTest;

constexpr int kRead = 12059, kWrite = 12060;

bool Checked(plat::HWND page, int id) { return plat::IsDlgButtonChecked(page, id) == plat::BST_CHECKED; }
bool Enabled(plat::HWND page, int id) { return plat::IsWindowEnabled(plat::GetDlgItem(page, id)); }

TEST_P(SensorPages, ManualPageShowsAndWritesTheFrontEnd) {
    Device([](sim::MakerHartDevice& d) {
        d.maker.excitationCode = 39;  // 0.5 mA
        d.maker.gainCode = 2;
        d.maker.tempSensorSource = 1;
        return 0;
    });
    sim.SetTimeRunning(false);
    const plat::HWND page = Open(0, 2);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return Checked(page, 25009) && Idle(); }));
    EXPECT_EQ(Text(page, 3006), Dict("MANUCONFIG_DLG_TITLE"));
    EXPECT_TRUE(Checked(page, 25000));
    EXPECT_TRUE(Enabled(page, 25010));
    EXPECT_FALSE(Enabled(page, 25012));
    EXPECT_EQ(Text(page, 13070), Dict("AUTOCONFIG_DLG_STATIC_S9"));
    EXPECT_TRUE(plat::StaticGetBitmap(plat::GetDlgItem(page, 3008)));
    EXPECT_EQ(Text(page, 15011), "0.5 " + Dict("mA"));
    EXPECT_EQ(Text(page, 2017), "4 (±250.0" + Dict("mV") + ")");  // the span follows 0.5 mA
    EXPECT_EQ(Text(page, 12087), Dict("LIST6_1"));
    Screenshot(page, "sensor_manual_page");

    // 1.0 mA doubles every millivolt figure of the gain list.
    plat::test::SelectText(plat::GetDlgItem(page, 15011), "1.0 " + Dict("mA"));
    EXPECT_EQ(Text(page, 2017), "4 (±500.0" + Dict("mV") + ")");
    // The temperature type: a new measuring kind, so the unit and range follow.
    Click(page, 25001);
    EXPECT_TRUE(Checked(page, 25012));
    EXPECT_FALSE(Enabled(page, 15011));
    EXPECT_FALSE(Enabled(page, 2017));
    const size_t before = sim.Requests().size();
    Click(page, kWrite);
    ASSERT_TRUE(WaitFor([&] { return CommandsSince(before).size() >= 10 && Idle(); }));
    EXPECT_EQ(CommandsSince(before), (std::vector<int>{201, 201, 201, 165, 44, 1, 14, 15, 128, 233}));
    EXPECT_EQ(Device([](sim::MakerHartDevice& d) { return d.maker.workMode; }), 1);
    EXPECT_EQ(Device([](sim::MakerHartDevice& d) { return d.state.rangeUnit; }), 32);
    ASSERT_TRUE(WaitFor([&] { return Checked(page, 25001) && !Enabled(page, 12087); }));
    EXPECT_TRUE(plat::test::MessageBoxes().empty());
}

TEST_P(SensorPages, ManualPageOfAProtectedDeviceWritesNothing) {
    Device([](sim::MakerHartDevice& d) {
        d.state.writeProtect = 1;
        return 0;
    });
    sim.SetTimeRunning(false);
    const plat::HWND page = Open(0, 2);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return Checked(page, 25009) && Idle(); }));
    for (int id : {25000, 25009, 15011, 2017, 12087, kWrite}) EXPECT_FALSE(Enabled(page, id)) << id;
    EXPECT_TRUE(Enabled(page, kRead));
}

TEST_P(SensorPages, AutoConfigurationMeasuresTheBridgeAndReportsTheOutcome) {
    sim.SetTimeRunning(false);
    const plat::HWND page = Open(0, 1);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return Checked(page, 25009) && Idle(); }));
    EXPECT_EQ(Text(page, 3006), Dict("AUTOCONFIG_DLG_TITLE"));
    EXPECT_EQ(Text(page, 2013), "1.000");
    EXPECT_EQ(Text(page, 2014), "1 (±2000.0" + Dict("mV") + ")");
    EXPECT_TRUE(Enabled(page, 2013));
    Screenshot(page, "sensor_auto_page");

    // Constant current: the confirmation, the pressure note, the outcome.
    plat::test::AnswerMessageBox(plat::IDYES);
    plat::test::AnswerMessageBox(plat::IDOK);
    plat::test::AnswerMessageBox(plat::IDOK);
    Click(page, kWrite);
    ASSERT_TRUE(WaitFor([&] { return plat::test::MessageBoxes().size() >= 3 && Idle(); }, 90000));
    const auto boxes = plat::test::MessageBoxes();
    EXPECT_EQ(boxes[0].text, Dict("CONSTANT_CURRENT_MSG_S001"));
    EXPECT_EQ(boxes[1].text, Dict("CONSTANT_CURRENT_MSG_S002"));
    EXPECT_EQ(boxes[2].text, Dict("note_snsr_config_succeed"));
    // 320 mV at 1.0 mA and 160 mV at 0.5 mA: 0.8 mA; then gain 1.
    EXPECT_EQ(Device([](sim::MakerHartDevice& d) { return d.maker.excitationCode; }), 62);
    EXPECT_EQ(Device([](sim::MakerHartDevice& d) { return d.maker.gainCode; }), 1);
    ASSERT_TRUE(WaitFor([&] { return Text(page, 2013) == "0.800"; }));
    EXPECT_EQ(Text(page, 2014), "2 (±800.0" + Dict("mV") + ")");
    Screenshot(page, "sensor_auto_page_configured");

    // A device that stops answering: the procedure says so.
    plat::test::ClearRecords();
    Click(page, 25010);
    EXPECT_FALSE(Enabled(page, 2013));
    sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 3, 233));
    plat::test::AnswerMessageBox(plat::IDYES);
    plat::test::AnswerMessageBox(plat::IDOK);
    plat::test::AnswerMessageBox(plat::IDOK);
    Click(page, kWrite);
    ASSERT_TRUE(WaitFor([&] { return plat::test::MessageBoxes().size() >= 3 && Idle(); }, 90000));
    EXPECT_EQ(plat::test::MessageBoxes()[2].text, Dict("note_snsr_config_failed"));
}

INSTANTIATE_TEST_SUITE_P(Languages, SensorPages, ::testing::Values("CN", "EN", "RU"));

}  // namespace
