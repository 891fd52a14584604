// The basic settings page through the real program path: entered from the
// tree over the simulated line, it shows the device's settings; a changed
// value is written in order and reads back; a failed request stops the
// write; a write-protected device leaves only the protection to change.
#include "page_e2e_fixture.h"

namespace {

using pagee2e::PluginPageTest;
using BasicSettingsPage = PluginPageTest;

constexpr int kRead = 12059, kWrite = 12060;

TEST_P(BasicSettingsPage, ShowsWritesAndReadsBackTheDeviceSettings) {
    // These values go into the device before the page opens, so the page's first reading already
    // has to bring them; set later, they would show only after a Read.
    Device([](sim::MakerHartDevice& d) {
        d.state.dampingSeconds = 1.25;
        d.maker.alarmLowMa = 3.65f;
        d.maker.lcd = {1, 2, 3, 2};
        d.maker.settings[0] = {0, 2.5f};
        d.maker.settings[10] = {6, 0.0f};
        return 0;
    });
    sim.SetTimeRunning(false);
    const plat::HWND page = Open(3, 0);
    ASSERT_TRUE(page);
    // The text alone can show while further requests are still running; waiting for Idle as well
    // keeps them out of the request count taken later.
    ASSERT_TRUE(WaitFor([&] { return Text(page, 15006) == "1.250" && Idle(); }));
    EXPECT_EQ(Text(page, 3006), Dict("BASIC_DLG_TITLE") + ":");
    EXPECT_EQ(Text(page, 15010), "kPa");
    EXPECT_EQ(Text(page, 15004), "0.000");
    EXPECT_EQ(Text(page, 15005), "100.000");
    EXPECT_EQ(Text(page, 2014), "3.650");
    EXPECT_EQ(Text(page, 2015), "21.000");
    EXPECT_EQ(Text(page, 19092), Dict("LIST0_1"));
    EXPECT_EQ(Text(page, 19093), "3");
    EXPECT_EQ(Text(page, 19094), Dict("LIST0_2"));
    EXPECT_EQ(Text(page, 12116), Dict("LIST5_2"));
    EXPECT_EQ(Text(page, 2013), "2.500");
    EXPECT_FALSE(plat::IsWindowEnabled(plat::GetDlgItem(page, 19099)));  // linear output
    Screenshot(page, "basic_settings_page");

    // A new damping and the square-root output: only these two go, in order.
    const size_t before = sim.Requests().size();
    Type(page, 15006, "2.5");
    // The choice enables control 19099 at once, before anything is written.
    plat::test::SelectIndex(plat::GetDlgItem(page, 15011), 1);
    EXPECT_TRUE(plat::IsWindowEnabled(plat::GetDlgItem(page, 19099)));
    Click(page, kWrite);
    // Idle may still hold just after the click, so the wait also asks for two commands; the exact
    // comparison then catches a wrong order or an extra one.
    ASSERT_TRUE(WaitFor([&] { return CommandsSince(before).size() >= 2 && Idle(); }));
    // HART command 34 writes the damping, 47 the transfer function.
    EXPECT_EQ(CommandsSince(before), (std::vector<int>{34, 47}));
    EXPECT_EQ(Device([](sim::MakerHartDevice& d) { return d.state.transferFunction; }), 1);
    // The typed "2.5" has to turn into "2.500", so the page must have refreshed the field after
    // the write.
    ASSERT_TRUE(WaitFor([&] { return Text(page, 15006) == "2.500"; }));

    // Read: everything again, from the device.
    Device([](sim::MakerHartDevice& d) {
        // Changed behind the page's back: 4.000 can only come from a fresh reading.
        d.state.dampingSeconds = 4.0;
        return 0;
    });
    Click(page, kRead);
    ASSERT_TRUE(WaitFor([&] { return Text(page, 15006) == "4.000" && Idle(); }));
    EXPECT_TRUE(plat::test::MessageBoxes().empty());
}

TEST_P(BasicSettingsPage, FailedRequestStopsTheWriteAndProtectionDisablesThePage) {
    sim.SetTimeRunning(false);
    const plat::HWND page = Open(3, 0);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return Text(page, 15005) == "100.000" && Idle(); }));

    // The unit is written as soon as it is chosen; the range comes back in it.
    AwaitSettled();
    plat::test::SelectText(plat::GetDlgItem(page, 15010), "psi");
    // 100 kPa / 6.894757 = 14.504 psi. Waiting for it also keeps the unit's own commands out of
    // the count below.
    ASSERT_TRUE(WaitFor([&] { return Text(page, 15005) == "14.504" && Idle(); }));

    const size_t before = sim.Requests().size();
    // Three lost replies use up the first try and both repeats of command 163.
    sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 3, 163));
    // The answer is queued before the click that brings up the box.
    plat::test::AnswerMessageBox(plat::IDOK);
    Type(page, 2014, "3.65");
    plat::test::SelectIndex(plat::GetDlgItem(page, 19100), 1);
    // Typed last but sent first: the order of the write does not follow the order of editing.
    Type(page, 15006, "3");
    Click(page, kWrite);
    ASSERT_TRUE(WaitFor([&] { return !plat::test::MessageBoxes().empty() && Idle(); }));
    EXPECT_EQ(plat::test::MessageBoxes()[0].text, Dict("send_failed"));
    EXPECT_EQ(CommandsSince(before), (std::vector<int>{34, 163, 163, 163}));  // 155 never sent
    // 3.7 is the simulator's starting value, so the typed 3.65 never reached it.
    EXPECT_FLOAT_EQ(Device([](sim::MakerHartDevice& d) { return d.maker.alarmLowMa; }), 3.7f);

    Device([](sim::MakerHartDevice& d) {
        d.state.writeProtect = 1;
        return 0;
    });
    // The page learns of the protection only by reading the device again.
    Click(page, kRead);
    ASSERT_TRUE(WaitFor([&] { return Text(page, 2017) == Dict("LIST1_0") && Idle(); }));
    for (int id : {15010, 15004, 15006, 2014, 19092, 12116, 2013, 19045})
        EXPECT_FALSE(plat::IsWindowEnabled(plat::GetDlgItem(page, id))) << id;
    // Write stays enabled along with the protection list, or the protection could not be lifted
    // from here.
    for (int id : {2017, kWrite, kRead}) EXPECT_TRUE(plat::IsWindowEnabled(plat::GetDlgItem(page, id))) << id;
    Screenshot(page, "basic_settings_page_protected");
}

TEST_P(BasicSettingsPage, BackupAndRestoreButtonsAskAndTalkToTheDevice) {
    sim.SetTimeRunning(false);
    const plat::HWND page = Open(3, 0);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return Text(page, 15005) == "100.000" && Idle(); }));
    plat::test::AnswerMessageBox(plat::IDYES);
    Click(page, 19045);
    ASSERT_TRUE(WaitFor([&] { return Device([](sim::MakerHartDevice& d) { return d.HasBackup(); }) && Idle(); }));
    EXPECT_EQ(plat::test::MessageBoxes().at(0).text, Dict("BASIC_DLG_MSG_S8"));

    Device([](sim::MakerHartDevice& d) {
        // Differs from the backed-up damping, so that a restore that does nothing is noticed.
        d.state.dampingSeconds = 9.0;
        return 0;
    });
    plat::test::AnswerMessageBox(plat::IDYES);
    plat::test::AnswerMessageBox(plat::IDOK);
    Click(page, 19044);
    // The records are not cleared in between: one box from the backup plus two from the restore
    // make three.
    ASSERT_TRUE(WaitFor([&] { return plat::test::MessageBoxes().size() >= 3 && Idle(); }));
    EXPECT_EQ(plat::test::MessageBoxes()[1].text, Dict("BASIC_DLG_MSG_S6"));
    EXPECT_EQ(plat::test::MessageBoxes()[2].text, Dict("BASIC_DLG_MSG_S7"));
    // 0.5 is the damping the simulator started with, in force when the backup was made.
    EXPECT_DOUBLE_EQ(Device([](sim::MakerHartDevice& d) { return d.state.dampingSeconds; }), 0.5);
}

// The parameter is the language: three tests in three languages give nine runs.
INSTANTIATE_TEST_SUITE_P(Languages, BasicSettingsPage, ::testing::Values("CN", "EN", "RU"));

}  // namespace
