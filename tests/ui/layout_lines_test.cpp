// The fit check's lines and captions: a control across a group's frame or
// a divider, one running past the end of the divider of its part, and a
// box ending too close before a caption on its line, each found on the
// sample dialog with one control moved there (and none just short of it).
#include <functional>

#include "platform/text.h"

#include "ui_fixture.h"

namespace uitest {
namespace {

using namespace plat;

// The sample dialog's group box and its divider across, in the dialog.
struct SampleLines {
    RECT group, divider;
};

SampleLines LinesOf(HWND dlg) {
    SampleLines l{};
    for (HWND c : GetChildren(dlg)) {
        const uint32_t style = GetWindowStyle(c);
        if (ToLower(GetClassName(c)) == "button" && (style & 0x0F) == BS_GROUPBOX) l.group = GetWindowRectInParent(c);
        if (ToLower(GetClassName(c)) == "static" && (style & SS_TYPEMASK) == SS_ETCHEDHORZ)
            l.divider = GetWindowRectInParent(c);
    }
    return l;
}

bool Mentions(const std::vector<std::string>& found, int id, const std::string& what) {
    for (const std::string& f : found)
        if (f.rfind(std::to_string(id) + " ", 0) == 0 && f.find(what) != std::string::npos) return true;
    return false;
}

TEST_F(UiTest, ControlsAcrossFramesDividersAndTooCloseBeforeCaptionsAreFound) {
    struct Case {
        const char* name;
        int control;
        std::function<RECT(const SampleLines&)> place;
        const char* finding;  // what the check says of the control
        bool found;
    };
    const Case cases[] = {
        {"button on the group's bottom line", IDC_READ,
         [](const SampleLines& l) { return RECT{l.group.left + 20, l.group.bottom - 8, l.group.left + 80, l.group.bottom + 12}; },
         "crosses the frame of", true},
        {"button just inside the group's bottom line", IDC_READ,
         [](const SampleLines& l) { return RECT{l.group.left + 20, l.group.bottom - 24, l.group.left + 80, l.group.bottom - 2}; },
         "crosses the frame of", false},
        {"edit across the group's right side", IDC_VALUE,
         [](const SampleLines& l) { return RECT{l.group.right - 12, l.group.top + 40, l.group.right + 8, l.group.top + 58}; },
         "crosses the frame of", true},
        {"button on the divider", IDC_READ,
         [](const SampleLines& l) { return RECT{l.divider.left + 20, l.divider.top - 6, l.divider.left + 80, l.divider.top + 8}; },
         "crosses divider", true},
        {"button running past the divider's end", IDC_READ,
         [](const SampleLines& l) {
             return RECT{l.divider.right - 40, l.divider.top - 24, l.divider.right + 20, l.divider.top - 8};
         },
         "runs 20 px past divider", true},
        {"button a few pixels past the divider's end", IDC_READ,
         [](const SampleLines& l) {
             return RECT{l.divider.right - 40, l.divider.top - 24, l.divider.right + 8, l.divider.top - 8};
         },
         "px past divider", false},
    };
    for (const Case& c : cases) {
        RecordingDialog dlg;
        ASSERT_TRUE(dlg.Create());
        ShowWindow(dlg, SW_SHOW);
        EXPECT_EQ(test::CrossedLines(dlg), std::vector<std::string>{}) << "the sample as laid out";
        const RECT r = c.place(LinesOf(dlg));
        MoveWindow(GetDlgItem(dlg, c.control), r.left, r.top, r.right - r.left, r.bottom - r.top);
        const std::vector<std::string> found = test::CrossedLines(dlg);
        EXPECT_EQ(Mentions(found, c.control, c.finding), c.found) << c.name << ": " << ::testing::PrintToString(found);
    }
}

TEST_F(UiTest, BoxesEndingLessThanSixPixelsBeforeACaptionAreFound) {
    for (const auto& [gap, found] : {std::pair{3, true}, {5, true}, {6, false}}) {
        RecordingDialog dlg;
        ASSERT_TRUE(dlg.Create());
        ShowWindow(dlg, SW_SHOW);
        const RECT combo = GetWindowRectInParent(GetDlgItem(dlg, IDC_COMBO));
        // A caption on the list's line, gap pixels after its box.
        const HWND caption = GetDlgItem(dlg, IDC_STATE);
        SetWindowText(caption, "State:");
        MoveWindow(caption, combo.right + gap, combo.top + 2, 60, 14);
        const std::vector<std::string> crossing = test::CrossingTexts(dlg);
        EXPECT_EQ(Mentions(crossing, IDC_COMBO, "ends " + std::to_string(gap) + " px before " + std::to_string(IDC_STATE)),
                  found)
            << gap << ": " << ::testing::PrintToString(crossing);
    }
}

}  // namespace
}  // namespace uitest
