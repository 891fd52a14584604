// In a 1024 x 700 view every control of every page of every plug-in can be
// scrolled fully into sight, and each page starts at the view's top left.
#include "plugin_screens_fixture.h"

namespace {

using namespace screens;

using PluginScreenLayout = PluginScreens;

TEST_P(PluginScreenLayout, EveryControlScrollsIntoViewAndEachPageStartsAtTheTopLeft) {
    ForEachPage([&](plat::HTREEITEM item, const std::string& name, plat::HWND page) {
        EXPECT_EQ(plat::GetScrollPos(view_, plat::SB_HORZ), 0) << name;
        EXPECT_EQ(plat::GetScrollPos(view_, plat::SB_VERT), 0) << name;
        ExpectScrollable(name, page);
        for (plat::HWND tab : VisibleTabControls(page)) {
            for (int i = 1; i < plat::TabGetItemCount(tab); ++i) {
                plat::test::SelectTab(tab, i);
                AwaitSettled();
                ExpectScrollable(name + " tab " + std::to_string(i), page);
            }
        }
        // Left at the far right and bottom: the next page starts at the top left.
        plat::SendMessage(view_, plat::WM_HSCROLL, plat::SB_BOTTOM, 0);
        if (plat::GetScrollPos(view_, plat::SB_HORZ) > 0) Shot(frame->GetSafeHwnd(), ShotName(item) + "_scrolled_right");
        plat::SendMessage(view_, plat::WM_VSCROLL, plat::SB_BOTTOM, 0);
    });
}

INSTANTIATE_TEST_SUITE_P(EveryPlugin, PluginScreenLayout, ::testing::ValuesIn(Cases({"CN", "EN", "RU"})), CaseName);

}  // namespace
