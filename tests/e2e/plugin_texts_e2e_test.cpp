// In English and Russian no Chinese character is on screen: on any page of
// any plug-in, its tabs, the popups and message boxes its buttons open,
// and the tree.
#include "plugin_screens_fixture.h"

namespace {

using namespace screens;

class PluginScreenTexts : public PluginScreens {
protected:
    void SetUp() override {
        PluginScreens::SetUp();
        closer_.emplace();
    }
    void TearDown() override {
        AwaitSettled();
        closer_.reset();
        PluginScreens::TearDown();
    }

    // Clicks each visible, enabled push button of the window once per
    // caption (numbered ones once: "Collect 1" stands for "Collect 21") and
    // checks what it opens; false once a loop it started goes on.
    bool PressButtons(const std::string& where, plat::HWND window, std::set<std::string>& pressed) {
        for (plat::HWND b : Descendants(window)) {
            if (!IsPushButton(b) || !plat::IsWindowVisible(b) || !plat::IsWindowEnabled(b)) continue;
            const std::string caption = plat::GetWindowText(b);
            std::string kind = caption;
            std::erase_if(kind, [](char c) { return c >= '0' && c <= '9'; });
            if (!pressed.insert(kind).second) continue;
            plat::test::ClearRecords();
            // The compensation page loads the test plan; every other file
            // dialog is cancelled.
            plat::test::AnswerFileDialog(IsPlanLoadButton(b) ? PlanFile() : "");
            plat::test::Click(b);
            const bool settled = AwaitSettled();
            const std::string what = where + " after \"" + caption + "\"";
            for (const auto& box : plat::test::MessageBoxes()) ExpectNoCjk(what + " box", {box.caption, box.text});
            for (const SeenPopup& popup : closer_->TakePopups()) {
                ++popupsSeen_;
                ExpectNoCjk(what + " popup", {popup.title});
                ExpectNoCjk(what + " popup", popup.texts);
            }
            ExpectNoCjk(what, plat::test::VisibleTexts(window));
            if (!settled) return false;
        }
        return true;
    }
    // The buttons, then a choice in each list nothing is chosen in yet (a
    // table's point count opens its rows and their collect popups), then
    // the buttons that opened.
    bool Exercise(const std::string& where, plat::HWND window) {
        std::set<std::string> pressed;
        if (!PressButtons(where, window, pressed)) return false;
        for (plat::HWND c : Descendants(window)) {
            if (Lower(plat::GetClassName(c)) != "combobox" || !plat::IsWindowVisible(c) || !plat::IsWindowEnabled(c))
                continue;
            if (plat::ComboGetCurSel(c) != -1 || plat::ComboGetCount(c) == 0) continue;
            plat::test::ClearRecords();
            plat::test::SelectIndex(c, plat::ComboGetCount(c) - 1);
            const bool settled = AwaitSettled();
            const std::string what = where + " after a choice in " + std::to_string(plat::GetDlgCtrlID(c));
            for (const auto& box : plat::test::MessageBoxes()) ExpectNoCjk(what + " box", {box.caption, box.text});
            if (!settled) return false;
        }
        return PressButtons(where, window, pressed);
    }

    std::optional<PopupCloser> closer_;
    int popupsSeen_ = 0;
};

TEST_P(PluginScreenTexts, NoChineseOnAnyPageTabPopupOrBox) {
    ExpectNoCjk("tree", plat::test::VisibleTexts(Tree()));
    ForEachPage([&](plat::HTREEITEM item, const std::string& name, plat::HWND page) {
        const std::string shot = ShotName(item);
        Shot(frame->GetSafeHwnd(), shot);
        ExpectNoCjk(name, plat::test::VisibleTexts(page));
        const std::vector<plat::HWND> tabs = VisibleTabControls(page);
        const int popupsBefore = popupsSeen_;
        const bool settled = Exercise(name, page);
        // With the plan loaded the compensation page's collect popup opened.
        if (PlanLoadButton(page)) EXPECT_GT(popupsSeen_, popupsBefore) << name << ": no collect popup";
        if (!settled) return;
        for (plat::HWND tab : tabs) {
            for (int i = 0; i < plat::TabGetItemCount(tab); ++i) {
                plat::test::SelectTab(tab, i);
                if (!AwaitSettled()) break;
                const std::string where = name + " tab " + std::to_string(i);
                ExpectNoCjk(where, plat::test::VisibleTexts(page));
                Shot(frame->GetSafeHwnd(), shot + "_tab" + std::to_string(i));
                if (!Exercise(where, page)) break;
            }
        }
    });
}

INSTANTIATE_TEST_SUITE_P(EveryPlugin, PluginScreenTexts, ::testing::ValuesIn(Cases({"EN", "RU"})), CaseName);

}  // namespace
