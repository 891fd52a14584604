// In a 1024 x 700 view every control of every page of every plug-in can be
// scrolled fully into sight, and each page starts at the view's top left.
#include "plugin_screens_fixture.h"

namespace {

using namespace screens;

class PluginScreenLayout : public PluginScreens {
protected:
    // Loads the test plan on the compensation page and opens the collect
    // popup of its first cell: every text and control of it fits.
    void ExpectCollectPopupFits(const std::string& name, plat::HWND page, plat::HWND load) {
        PopupCloser closer("screens_" + GetParam().model + "_collect_popup_" + GetParam().language);
        plat::test::ClearRecords();
        plat::test::AnswerFileDialog(PlanFile());
        plat::test::Click(load);
        AwaitSettled();
        plat::test::Click(plat::GetDlgItem(page, kCollectChosenCell));
        AwaitSettled();
        const std::vector<SeenPopup> popups = closer.TakePopups();
        ASSERT_EQ(popups.size(), 1u) << name << ": the collect popup did not open";
        EXPECT_EQ(popups[0].misfits, std::vector<std::string>{}) << name << " collect popup";
    }
};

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
        if (plat::HWND load = PlanLoadButton(page)) ExpectCollectPopupFits(name, page, load);
        // Left at the far right and bottom: the next page starts at the top left.
        plat::SendMessage(view_, plat::WM_HSCROLL, plat::SB_BOTTOM, 0);
        if (plat::GetScrollPos(view_, plat::SB_HORZ) > 0) Shot(frame->GetSafeHwnd(), ShotName(item) + "_scrolled_right");
        plat::SendMessage(view_, plat::WM_VSCROLL, plat::SB_BOTTOM, 0);
    });
}

INSTANTIATE_TEST_SUITE_P(EveryPlugin, PluginScreenLayout, ::testing::ValuesIn(Cases({"CN", "EN", "RU"})), CaseName);

}  // namespace
