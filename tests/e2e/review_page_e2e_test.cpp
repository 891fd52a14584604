// The review page through the real program path: entered from the tree,
// it shows the device's identity; its save button writes the report file.
#include "page_e2e_fixture.h"

namespace {

using pagee2e::PluginPageTest;

TEST_P(PluginPageTest, ReviewPageShowsTheDeviceAndSavesTheReport) {
    Device([](sim::MakerHartDevice& d) {
        d.maker.trimFlags = 0x24;  // user trim and zero trim applied
        d.maker.userPointCount = 2;
        d.maker.user[1] = {100.0f, 100.02f};
        d.maker.zeroShift = 0.01f;
        return 0;
    });
    sim.SetTimeRunning(false);
    const plat::HWND page = Open(7, 1);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return Text(page, 3008) != "------" && Idle(); }));
    EXPECT_EQ(Text(page, 3008), "60A7-60A1-02" "05" "03-0A1B2C");
    EXPECT_EQ(Text(page, 15023), "PT-101  ");
    EXPECT_EQ(Text(page, 17078), "0.000 ~ 100.000 kPa");
    // The damping's unit in the language ("с" in Russian).
    EXPECT_EQ(Text(page, 17079), "0.500 " + Dict("s"));
    EXPECT_EQ(Text(page, 17083), plat::SafeFormat(Dict("REVIEW_DLG_STATIC_S18"), 2));
    EXPECT_EQ(Text(page, 3006), Dict("REVIEW_DLG_TITLE") + ":");
    Screenshot(page, "review_page");

    const std::string path = folder.Dir() + "review";
    plat::test::AnswerFileDialog(path);
    Click(page, 3001);
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(path + ".inf") && Idle(); }));
    const auto dialogs = plat::test::FileDialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].initialName, "60A760A1020A1B2C");
    EXPECT_EQ(dialogs[0].defaultExt, "inf");
    ExpectGoldenReport(pagee2e::ReadBytes(path + ".inf"), "review_report");
    EXPECT_TRUE(plat::test::MessageBoxes().empty());
}

INSTANTIATE_TEST_SUITE_P(Languages, PluginPageTest, ::testing::Values("CN", "EN", "RU"));

}  // namespace
