// The PraxoT2V0B plug-in end to end: the host connects over a
// pseudo-terminal to the simulated PraxoT2V0B, finds its section in the link
// file, loads PraxoT2V0B.so with the dynamic loader and shows the tree of
// its language: eight groups with the inspection page in Chinese, seven
// otherwise, whose last groups keep their title keys.
#include "page_e2e_fixture.h"
#include "praxot2v0b_device.h"

namespace pagee2e {
namespace {

class PraxoT2V0BPages : public PluginPageTest {
protected:
    PraxoT2V0BPages() : PluginPageTest("PraxoT2V0B") {}
    bool Chinese() const { return GetParam() == "CN"; }
    // The self-test page's group: after the inspection group in Chinese.
    int SelfTestGroup() const { return Chinese() ? 6 : 5; }
    // Whether the picture control shows the plug-in's bitmap id (each
    // resource id is a bitmap of its own, even where two pictures look
    // alike).
    static bool ShowsPicture(plat::HWND page, int id) {
        const plat::HBITMAP shown = plat::StaticGetBitmap(plat::GetDlgItem(page, 3008));
        return shown && shown == plat::LoadBitmap(plat::GetWindowModule(page), id);
    }
};

TEST_P(PraxoT2V0BPages, TheTreeHasTheInspectionGroupInChineseOnly) {
    EXPECT_EQ(host::Global().modelName, "PraxoT2V0B");
    const auto dict = [this](const std::string& key) { return Dict(key); };
    if (Chinese())
        e2e::ExpectTree(host::Global().menu, dict, {3, 3, 2, 2, 1, 1, 1, 3});
    else
        e2e::ExpectTree(host::Global().menu, dict, {3, 3, 2, 2, 1, 1, 3}, {0, 1, 2, 3, 4, 6, 7});
    // The dictionary has the model's own texts in every language.
    for (const std::string key : {"TREE_MENU_5_0", "TREE_MENU_6", "BASIC_DLG_STATIC_S35"}) EXPECT_FALSE(Dict(key).empty()) << key;
}

TEST_P(PraxoT2V0BPages, ItsPagesEnterAndReadTheSimulatedDevice) {
    EnterQuietly({{0, 0, "range"}, {3, 1, "information"}, {SelfTestGroup(), 0, "self_test"}}, "praxot2v0b_");
    // The self-test page sits where the language's tree puts it.
    EXPECT_EQ(Text(Open(SelfTestGroup(), 0), 3006), Dict("SELFTST_DLG_TITLE") + ":");
    // The range page shows the device's range.
    const plat::HWND range = Open(0, 0);
    ASSERT_TRUE(range);
    ASSERT_TRUE(WaitFor(Idle));
    const std::vector<int> cmds = CommandsSince(0);
    EXPECT_NE(std::find(cmds.begin(), cmds.end(), 15), cmds.end());
}

// A sensor type's wiring picture is the first of its pair in Chinese and the
// second in every other language, Russian included; before the first read
// the auto page shows the Chinese constant-current picture unless the
// language is English.
TEST_P(PraxoT2V0BPages, SensorPagesShowTheWiringPictureOfTheirLanguage) {
    DeviceAs<sim::PraxoT2V0BDevice>([](sim::PraxoT2V0BDevice& d) {
        d.maker.workMode = 2;  // Pt1000
        return 0;
    });
    const int second = Chinese() ? 0 : 1;
    for (const auto& [item, name] : {std::pair{1, "auto"}, std::pair{2, "manual"}}) {
        SCOPED_TRACE(name);
        const plat::HWND page = Open(0, item);
        ASSERT_TRUE(page);
        ASSERT_TRUE(WaitFor([&] { return plat::IsDlgButtonChecked(page, 25013) == plat::BST_CHECKED && Settled(); }));
        EXPECT_TRUE(ShowsPicture(page, 12101 + second));
        Click(page, 25000);  // pressure: the constant-current sensor
        EXPECT_TRUE(ShowsPicture(page, 12097 + second));
        Click(page, 25011);  // ceramic capacitive
        EXPECT_TRUE(ShowsPicture(page, 12117 + second));
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, PraxoT2V0BPages, ::testing::Values("CN", "EN", "RU"));

}  // namespace
}  // namespace pagee2e
