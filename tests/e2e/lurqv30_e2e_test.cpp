// The LurqV30 plug-in's assembly end to end: its link-file section, its
// tree of seven groups in every language (groups 5 and 6 titled by the keys
// of families 6 and 7), its pages at their addresses and a second
// initialisation.
#include <algorithm>
#include <string>
#include <vector>

#include "lurqv30_e2e_fixture.h"

namespace pagee2e {
namespace {

class LurqV30Assembly : public LurqV30PageTest {
protected:
    size_t PageWindows() { return plat::GetChildren(ui.view).size(); }
    // Code 168 again, and the tree read back.
    void Reinitialise() {
        marbolt::PluginInitBlock block{};
        block.hostWindow = ui.view;
        block.x = block.y = 30;
        block.width = block.height = -1;
        const std::u16string name = u"LurqV30";
        std::copy(name.begin(), name.end(), block.dictName);
        ASSERT_EQ(host::Global().entry(0, marbolt::PluginInit, &block, 0, nullptr, 0, nullptr), 1);
        ASSERT_EQ(host::ReadPluginTreeMenu(), 1);
    }
};

TEST_P(LurqV30Assembly, TheTreeHasSevenGroupsInEveryLanguage) {
    EXPECT_EQ(host::Global().modelName, "LurqV30");
    const auto dict = [this](const std::string& key) { return Dict(key); };
    e2e::ExpectTree(host::Global().menu, dict, {1, 3, 2, 2, 1, 1, 3}, {0, 1, 2, 3, 4, 6, 7});
    // Every title is the language's own text, never its key.
    const host::HostMenuTables& m = host::Global().menu;
    for (int g = 0; g < m.groupCount; ++g) {
        EXPECT_EQ(plat::Utf16ToUtf8(m.groupTitle[g]).rfind("TREE_MENU", 0), std::string::npos) << g;
        for (int i = 0; i < m.itemCount[g]; ++i)
            EXPECT_EQ(plat::Utf16ToUtf8(m.itemTitle[g][i]).rfind("TREE_MENU", 0), std::string::npos) << g << i;
    }
}

// A second code 168 rewrites the same tree and creates no second page; a
// key the dictionary lacks shows as the key itself.
TEST_P(LurqV30Assembly, ASecondInitialisationKeepsThePagesAndShowsMissingKeys) {
    const host::HostMenuTables first = host::Global().menu;
    const size_t pages = PageWindows();
    ASSERT_GT(pages, 0u);
    Reinitialise();
    const host::HostMenuTables& again = host::Global().menu;
    ASSERT_EQ(again.groupCount, first.groupCount);
    for (int g = 0; g < first.groupCount; ++g) {
        EXPECT_EQ(again.itemCount[g], first.itemCount[g]);
        EXPECT_EQ(again.groupTitle[g], first.groupTitle[g]);
        for (int i = 0; i < first.itemCount[g]; ++i) EXPECT_EQ(again.itemTitle[g][i], first.itemTitle[g][i]);
    }
    EXPECT_EQ(PageWindows(), pages);

    // The dictionary without the clone page's and the tools group's keys.
    std::string dct = ReadBytes(folder.Dir() + "Dict/LurqV30.dct");
    for (const std::string key : {"[TREE_MENU_7]", "[TREE_MENU_7_2]"}) {
        const size_t at = dct.find(key + "\n");
        ASSERT_NE(at, std::string::npos) << key;
        dct.replace(at, key.size(), "[REMOVED" + key.substr(1));
    }
    folder.Write("Dict/LurqV30.dct", dct);
    Reinitialise();
    const host::HostMenuTables& missing = host::Global().menu;
    EXPECT_EQ(plat::Utf16ToUtf8(missing.groupTitle[6]), "TREE_MENU_7");
    EXPECT_EQ(plat::Utf16ToUtf8(missing.itemTitle[6][2]), "TREE_MENU_7_2");
    EXPECT_EQ(missing.itemTitle[6][1], first.itemTitle[6][1]);
    EXPECT_EQ(PageWindows(), pages);
}

// The shared pages this model carries unchanged enter at their addresses
// with LurqV30's values: the information page reads in 7 steps (each of
// its requests) and writes in 5, its long tag at 12087, its module isolator
// list the whole family.
TEST_P(LurqV30Assembly, TheSharedPagesEnterAtTheirAddressesWithThisModelsSteps) {
    const plat::HWND info = Open(3, 1);
    ASSERT_TRUE(info);
    ASSERT_TRUE(WaitFor([&] { return plat::Trim(Text(info, 15004)) == "LT-301" && Settled(); }));
    EXPECT_EQ(ui.Of(host::kMsgProgressStart).back().wParam, 7u);
    EXPECT_EQ(plat::Trim(Text(info, 12087)), "LT-301 SIMULATED V30");
    // The module isolator offers all eight materials of its family.
    EXPECT_EQ(plat::ComboGetCount(plat::GetDlgItem(info, 19095)), 8);
    Type(info, 12087, "LT-301 BENCH");
    const size_t before = sim.Requests().size();
    Click(info, 12060);
    ASSERT_TRUE(WaitFor([&] { return CommandsSince(before).size() >= 1 && Settled(); }, 20000));
    EXPECT_EQ(CommandsSince(before), (std::vector<int>{22}));
    EXPECT_EQ(ui.Of(host::kMsgProgressStart).back().wParam, 5u);
    EXPECT_EQ(Lurq([](sim::LurqV30Device& d) { return d.state.longTag; }), "LT-301 BENCH");
    Screenshot(info, "lurqv30_information_page");

    const plat::HWND current = Open(2, 1);
    ASSERT_TRUE(current);
    ASSERT_TRUE(WaitFor(Settled));
    Screenshot(current, "lurqv30_current_trim_page");
}

INSTANTIATE_TEST_SUITE_P(Languages, LurqV30Assembly, ::testing::Values("CN", "EN", "RU"));

}  // namespace
}  // namespace pagee2e
