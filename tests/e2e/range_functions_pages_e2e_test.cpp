// The range and additional-functions pages through the real program path:
// entered from the tree over the simulated line, they show the device's
// values; Enter and Write send what was changed and the page shows what
// the device took.
#include "page_e2e_fixture.h"

namespace {

using pagee2e::PluginPageTest;
using RangeAndFunctionsPages = PluginPageTest;

constexpr int kRead = 12059, kWrite = 12060;

TEST_P(RangeAndFunctionsPages, RangePageShowsTheSensorAndWritesTheRange) {
    sim.SetTimeRunning(false);
    const plat::HWND page = Open(0, 0);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return Text(page, 15015) != "" && Idle(); }));
    EXPECT_EQ(Text(page, 3006), Dict("RANGE_DLG_TITLE") + ":");
    EXPECT_EQ(Text(page, 15004), "74565");  // 0x012345
    EXPECT_EQ(Text(page, 15005), "kPa");
    EXPECT_EQ(Text(page, 15006), "-100.0000");
    EXPECT_EQ(Text(page, 2013), "250.0000");
    EXPECT_EQ(Text(page, 15010), "kPa");
    EXPECT_EQ(Text(page, 2015), "0.000");
    EXPECT_EQ(Text(page, 15015), "100.0000");
    Screenshot(page, "range_page");

    // A changed sensor limit alone: Enter does nothing.
    size_t before = sim.Requests().size();
    Type(page, 2013, "200");
    PressEnter(page, 2013);
    plat::test::Settle(500);
    EXPECT_TRUE(CommandsSince(before).empty());
    // A changed range value: Enter writes both changes.
    Type(page, 15015, "60");
    PressEnter(page, 15015);
    ASSERT_TRUE(WaitFor([&] { return CommandsSince(before).size() >= 4 && Idle(); }));
    EXPECT_EQ(CommandsSince(before), (std::vector<int>{132, 14, 35, 15}));
    ASSERT_TRUE(WaitFor([&] { return Text(page, 15015) == "60.00000"; }));
    EXPECT_EQ(Text(page, 2013), "200.0000");
    EXPECT_DOUBLE_EQ(Device([](sim::MakerHartDevice& d) { return d.state.upperRange; }), 60.0);

    // Too large a serial number is refused before anything is sent.
    before = sim.Requests().size();
    plat::test::AnswerMessageBox(plat::IDOK);
    Type(page, 15004, "16777216");
    Click(page, kWrite);
    ASSERT_TRUE(WaitFor([&] { return !plat::test::MessageBoxes().empty() && Idle(); }));
    EXPECT_EQ(plat::test::MessageBoxes()[0].text, Dict("RANGE_DLG_MSG_S0"));
    EXPECT_TRUE(CommandsSince(before).empty());

    // A write-protected device: only Read stays.
    Device([](sim::MakerHartDevice& d) {
        d.state.writeProtect = 1;
        return 0;
    });
    Click(page, kRead);
    ASSERT_TRUE(WaitFor([&] { return !plat::IsWindowEnabled(plat::GetDlgItem(page, kWrite)) && Settled(); }));
    for (int id : {15004, 15006, 2013, 15010, 2015, 15015})
        EXPECT_FALSE(plat::IsWindowEnabled(plat::GetDlgItem(page, id))) << id;
    EXPECT_TRUE(plat::IsWindowEnabled(plat::GetDlgItem(page, kRead)));
}

TEST_P(RangeAndFunctionsPages, AdditionalFunctionsPageShowsAndWritesTheDeviceFunctions) {
    Device([](sim::MakerHartDevice& d) {
        d.maker.customUnitText = {'m', 'b', 'a', 'r', ' ', ' '};
        d.maker.customUnitFactor = 0.1f;
        d.maker.settings[1] = {91, 1.2f};
        d.maker.settings[13] = {1, 0.0f};
        return 0;
    });
    sim.SetTimeRunning(false);
    const plat::HWND page = Open(7, 0);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return Text(page, 2015) == "1.200" && Idle(); }));
    EXPECT_EQ(Text(page, 3006), Dict("EXFUNC_DLG_TITLE") + ":");
    EXPECT_EQ(Text(page, 12058), "degC");
    EXPECT_EQ(Text(page, 15026), "degC");
    EXPECT_EQ(Text(page, 2017), Dict("LIST1_0"));
    EXPECT_EQ(Text(page, 15006), "mbar");
    EXPECT_EQ(Text(page, 2013), "0.100");
    EXPECT_EQ(Text(page, 15010), Dict("LIST7_0"));
    Screenshot(page, "additional_functions_page");

    // A new unit and a correction: the correction carries the new unit.
    const size_t before = sim.Requests().size();
    plat::test::SelectText(plat::GetDlgItem(page, 12058), "degF");
    Type(page, 2014, "77");
    PressEnter(page, 2014);
    ASSERT_TRUE(WaitFor([&] { return CommandsSince(before).size() >= 2 && Idle(); }));
    EXPECT_EQ(CommandsSince(before), (std::vector<int>{53, 167}));
    const auto log = sim.Requests();
    EXPECT_EQ(log.back().data.at(1), 33);
    ASSERT_TRUE(WaitFor([&] { return Text(page, 15026) == "degF"; }));
    EXPECT_EQ(Device([](sim::MakerHartDevice& d) { return d.state.temperatureUnit; }), 33);

    // Written once: the next write sends nothing for it.
    const size_t after = sim.Requests().size();
    Click(page, kWrite);
    plat::test::Settle(800);
    ASSERT_TRUE(WaitFor(Idle));
    EXPECT_TRUE(CommandsSince(after).empty());
    EXPECT_TRUE(plat::test::MessageBoxes().empty());
}

TEST_P(RangeAndFunctionsPages, AdditionalFunctionsOfAProtectedDeviceLeaveOnlyTheUnitAndRead) {
    Device([](sim::MakerHartDevice& d) {
        d.state.writeProtect = 1;
        return 0;
    });
    sim.SetTimeRunning(false);
    const plat::HWND page = Open(7, 0);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return Text(page, 2015) == "1.000" && Idle(); }));
    for (int id : {15010, 2017, 2014, 15006, 2013, 2015, kWrite})
        EXPECT_FALSE(plat::IsWindowEnabled(plat::GetDlgItem(page, id))) << id;
    for (int id : {12058, kRead}) EXPECT_TRUE(plat::IsWindowEnabled(plat::GetDlgItem(page, id))) << id;
    // Enter in a locked edit writes nothing.
    const size_t before = sim.Requests().size();
    PressEnter(page, 2015);
    plat::test::Settle(500);
    ASSERT_TRUE(WaitFor(Idle));
    EXPECT_TRUE(CommandsSince(before).empty());
}

INSTANTIATE_TEST_SUITE_P(Languages, RangeAndFunctionsPages, ::testing::Values("CN", "EN", "RU"));

}  // namespace
