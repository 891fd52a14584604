// The CirnTV70 plug-in end to end: the host connects over a pseudo-terminal
// to the simulated CirnTV70, finds its section in the link file and loads
// CirnTV70.so with the dynamic loader. Its tree has seven groups in every
// language, the last two titled by the keys of groups 6 and 7.
#include <algorithm>

#include "cirntv70_device.h"
#include "models.h"
#include "praxot4_family_fixture.h"

namespace pagee2e {
namespace {

class CirnTV70Pages : public T4FamilyPageTest {
protected:
    CirnTV70Pages() : T4FamilyPageTest("CirnTV70") {}
    template <class F>
    auto Cirn(F&& f) {
        return DeviceAs<sim::CirnTV70Device>(std::forward<F>(f));
    }
    // The pages the host's view holds.
    size_t PageWindows() { return plat::GetChildren(ui.view).size(); }
};

TEST_P(CirnTV70Pages, TheTreeHasSevenGroupsInEveryLanguage) {
    EXPECT_EQ(host::Global().modelName, "CirnTV70");
    const auto dict = [this](const std::string& key) { return Dict(key); };
    e2e::ExpectTree(host::Global().menu, dict, {3, 3, 2, 2, 1, 1, 2}, {0, 1, 2, 3, 4, 6, 7});
}

// Code 168 a second time: the same tree, and no second set of pages.
TEST_P(CirnTV70Pages, ASecondInitialisationCreatesNoSecondPage) {
    const host::HostMenuTables first = host::Global().menu;
    const size_t pages = PageWindows();
    ASSERT_GT(pages, 0u);
    marbolt::PluginInitBlock block{};
    block.hostWindow = ui.view;
    block.x = block.y = 30;
    block.width = block.height = -1;
    const std::u16string name = u"CirnTV70";
    std::copy(name.begin(), name.end(), block.dictName);
    ASSERT_EQ(host::Global().entry(0, marbolt::PluginInit, &block, 0, nullptr, 0, nullptr), 1);
    ASSERT_EQ(host::ReadPluginTreeMenu(), 1);
    const host::HostMenuTables& again = host::Global().menu;
    ASSERT_EQ(again.groupCount, first.groupCount);
    for (int g = 0; g < first.groupCount; ++g) {
        EXPECT_EQ(again.itemCount[g], first.itemCount[g]);
        EXPECT_EQ(again.groupTitle[g], first.groupTitle[g]);
        for (int i = 0; i < first.itemCount[g]; ++i) EXPECT_EQ(again.itemTitle[g][i], first.itemTitle[g][i]);
    }
    EXPECT_EQ(PageWindows(), pages);
    // The pages still answer at their addresses.
    const plat::HWND page = Open(5, 0);
    ASSERT_TRUE(page);
    EXPECT_EQ(Text(page, 3006), Dict("SELFTST_DLG_TITLE") + ":");
}

// Every page there is enters without a message and shows the device's
// values; the slots of the pages this model does not have yet stay empty.
TEST_P(CirnTV70Pages, EveryPageEntersAndShowsTheDevicesValues) {
    for (const PageShot& p : std::initializer_list<PageShot>{{0, 0, "range"},
                                                            {0, 1, "sensor_auto"},
                                                            {0, 2, "sensor_manual"},
                                                            {1, 0, "line_trim"},
                                                            {1, 2, "user_trim"},
                                                            {2, 0, "sensor_trim"},
                                                            {2, 1, "current_trim"},
                                                            {3, 1, "information"},
                                                            {5, 0, "self_test"}}) {
        SCOPED_TRACE(p.shot);
        EnterQuietly({p}, "cirntv70_");
        if (HasFatalFailure()) return;
    }
    const plat::HWND info = Open(3, 1);
    ASSERT_TRUE(info);
    EXPECT_EQ(plat::Trim(Text(info, 15004)), "PT-701");
    for (auto [g, i] : {std::pair{1, 1}, {3, 0}, {6, 0}, {6, 1}}) {
        SCOPED_TRACE(::testing::Message() << g << "," << i);
        EXPECT_EQ(ChooseInTree(g, i), nullptr);
    }
    // The monitor last: its loop runs until another page is chosen.
    const plat::HWND monitor = Open(4, 0);
    ASSERT_TRUE(monitor);
    ASSERT_TRUE(WaitFor([&] { return !Text(monitor, 12085).empty(); }));
    Screenshot(monitor, "cirntv70_monitor_page");
    ASSERT_TRUE(OpenLeavingALoop(3, 1));
}

INSTANTIATE_TEST_SUITE_P(Languages, CirnTV70Pages, ::testing::Values("CN", "EN", "RU"));

}  // namespace
}  // namespace pagee2e
