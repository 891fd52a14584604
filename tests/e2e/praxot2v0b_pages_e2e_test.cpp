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

INSTANTIATE_TEST_SUITE_P(Languages, PraxoT2V0BPages, ::testing::Values("CN", "EN", "RU"));

}  // namespace
}  // namespace pagee2e
