// Every screen of every plug-in shows the chosen language and can be used:
// on any page, its tabs, the popups and message boxes its buttons open, and
// the tree, no Chinese character outside Chinese (among the texts the
// controls hold and those the windows paint themselves), no dictionary key
// in place of its text, no visible control of no width or height, no label,
// button or heading too small for its text, no closed list too narrow for
// its longest entry, no text ending so close before a caption that the two
// read as one, and no control reaching out of the page or popup it lies
// in. The
// same holds for the view each page shows when the
// device refuses its entry read.
#include "plugin_screens_fixture.h"

namespace {

using namespace screens;

class PluginScreenTexts : public PluginScreens {
protected:
    void SetUp() override {
        PluginScreens::SetUp();
        closer_.emplace("screens_" + GetParam().model + "_popup_" + GetParam().language);
    }
    void TearDown() override {
        AwaitSettled();
        closer_.reset();
        PluginScreens::TearDown();
    }

    // What a click or a choice showed: its boxes, its popups and the window.
    void ExpectShownAfter(const std::string& what, plat::HWND window) {
        ExpectBoxesShown(what);
        const std::vector<SeenPopup> popups = closer_->TakePopups();
        popupsSeen_ += static_cast<int>(popups.size());
        ExpectPopupsShown(what, popups);
        ExpectWindowTexts(what, window);
    }

    // Clicks each visible, enabled push button of the window once per
    // caption (numbered ones once: "Collect 1" stands for "Collect 21") and
    // checks what it opens; false once a loop it started goes on.
    bool PressButtons(const std::string& where, plat::HWND window, std::set<std::string>& pressed) {
        return ForEachButtonKind(window, pressed, [&](plat::HWND b, const std::string& caption) {
            plat::test::ClearRecords();
            // The compensation page loads the test plan; every other file
            // dialog is cancelled.
            plat::test::AnswerFileDialog(IsPlanLoadButton(b) ? PlanFile() : "");
            plat::test::Click(b);
            const bool settled = AwaitSettled();
            ExpectShownAfter(where + " after \"" + caption + "\"", window);
            return settled;
        });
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
            ExpectShownAfter(where + " after a choice in " + std::to_string(plat::GetDlgCtrlID(c)), window);
            if (!settled) return false;
        }
        return PressButtons(where, window, pressed);
    }

    std::optional<PopupCloser> closer_;
    int popupsSeen_ = 0;
};

TEST_P(PluginScreenTexts, EveryPageTabPopupAndBoxInTheChosenLanguageAndUsable) {
    ExpectShownTexts("tree", plat::test::VisibleTexts(Tree()));
    ForEachPage([&](plat::HTREEITEM item, const std::string& name, plat::HWND page) {
        const std::string shot = ShotName(item);
        Shot(frame->GetSafeHwnd(), shot);
        ExpectWindowTexts(name, page);
        ExpectUsable(name, page);
        const std::vector<plat::HWND> tabs = VisibleTabControls(page);
        const int popupsBefore = popupsSeen_;
        const bool settled = Exercise(name, page);
        // With the plan loaded the compensation page's collect popup opened.
        if (PlanLoadButton(page)) { EXPECT_GT(popupsSeen_, popupsBefore) << name << ": no collect popup"; }
        if (!settled) return;
        for (plat::HWND tab : tabs) {
            for (int i = 0; i < plat::TabGetItemCount(tab); ++i) {
                plat::test::SelectTab(tab, i);
                if (!AwaitSettled()) break;
                const std::string where = name + " tab " + std::to_string(i);
                ExpectWindowTexts(where, page);
                ExpectUsable(where, page);
                Shot(frame->GetSafeHwnd(), shot + "_tab" + std::to_string(i));
                if (!Exercise(where, page)) break;
            }
        }
    });
}

// The device refuses every request once connected: each page shows its
// entry failure (and the boxes that report it) in the chosen language.
TEST_P(PluginScreenTexts, EveryPageWhoseEntryReadFailsInTheChosenLanguageAndUsable) {
    RefuseEveryRequest();
    ForEachPage([&](plat::HTREEITEM item, const std::string& name, plat::HWND page) {
        const std::string where = name + " (entry refused)";
        ExpectBoxesShown(where);
        ExpectPopupsShown(where, closer_->TakePopups());
        plat::test::ClearRecords();
        ExpectWindowTexts(where, page);
        ExpectUsable(where, page);
        Shot(frame->GetSafeHwnd(), ShotName(item) + "_refused");
    });
}

INSTANTIATE_TEST_SUITE_P(EveryPlugin, PluginScreenTexts, ::testing::ValuesIn(Cases({"CN", "EN", "RU"})), CaseName);

}  // namespace
