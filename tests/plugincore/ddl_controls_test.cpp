// Device-parameter controls on real windows of the window layer.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/ui.h"
#include "platform/ui_test.h"
#include "plugincore/ddl_controls.h"
#include "plugincore/pages/settings_page.h"

using namespace pcore;

namespace {

constexpr int kEditId = 15004;
constexpr int kComboId = 15010;
constexpr int kButtonId = 12060;
constexpr int kStaticId = 15020;

// A page that counts the notifications it is handed.
class RecordingPage : public plat::Window {
public:
    bool OnCommand(int id, plat::UINT code, plat::HWND control) override {
        if (id == kComboId && code == plat::CBN_SELCHANGE) ++selChanges;
        return plat::Window::OnCommand(id, code, control);
    }
    int selChanges = 0;
};

class Controls : public ::testing::Test {
protected:
    void SetUp() override {
        plat::EnsureUiApp();
        ASSERT_TRUE(page.Create("", "page", plat::WS_POPUP | plat::WS_VISIBLE, plat::RECT{0, 0, 320, 200}, nullptr, 0));
        plat::CreateWindowEx(0, "Edit", "", plat::WS_CHILD | plat::WS_VISIBLE | plat::ES_AUTOHSCROLL, 10, 10, 120, 22,
                             page, kEditId);
        plat::CreateWindowEx(0, "ComboBox", "", plat::WS_CHILD | plat::WS_VISIBLE | plat::CBS_DROPDOWNLIST, 10, 50,
                             160, 200, page, kComboId);
        plat::CreateWindowEx(0, "Button", "Write", plat::WS_CHILD | plat::WS_VISIBLE, 10, 90, 80, 24, page, kButtonId);
        plat::CreateWindowEx(0, "Static", "", plat::WS_CHILD | plat::WS_VISIBLE, 10, 130, 160, 20, page, kStaticId);
        ASSERT_TRUE(edit.SubclassDlgItem(kEditId, page));
        ASSERT_TRUE(combo.SubclassDlgItem(kComboId, page));
        ASSERT_TRUE(button.SubclassDlgItem(kButtonId, page));
        ASSERT_TRUE(label.SubclassDlgItem(kStaticId, page));
        plat::test::Settle(200);
    }
    void TearDown() override { page.DestroyWindow(); }

    // The colour the edit paints its background with, as the page asks it.
    plat::COLORREF EditBackground() {
        plat::DC dc;
        plat::HBRUSH brush = edit.CtlColor(dc);
        return brush ? brush->Color() : plat::CLR_INVALID;
    }

    // A pixel of the page as it is drawn on screen.
    plat::COLORREF PixelAt(int x, int y) {
        plat::test::Settle(100);
        plat::Bitmap shot;
        if (!plat::GrabWindow(page, shot)) return plat::CLR_INVALID;
        return shot.GetPixel(x, y);
    }

    void Screenshot(const std::string& name) {
        plat::test::Settle(100);
        plat::test::SaveScreenshot(page, plat::test::OutputDir() + "plugincore_" + name + ".png");
    }

    RecordingPage page;
    CDDLEdit edit;
    CDDLComboBox combo;
    CMyButton button;
    CDDLStatic label;
};

TEST_F(Controls, TypingHighlightsUntilTheDeviceValueIsShownAgain) {
    edit.SetText("1.500");
    edit.SetStoredValue(1.4999);
    EXPECT_FALSE(edit.IsModified());
    EXPECT_EQ(EditBackground(), kEditColour);
    // An unchanged edit gives back the device's value, not its shown text.
    EXPECT_FLOAT_EQ(edit.GetFloatValue(), 1.4999f);

    ASSERT_TRUE(plat::test::TypeText(edit, "2"));
    plat::test::Settle(100);
    EXPECT_TRUE(edit.IsModified());
    EXPECT_EQ(edit.BackgroundColour(), kHighlightColour);
    EXPECT_EQ(EditBackground(), kHighlightColour);
    EXPECT_FLOAT_EQ(edit.GetFloatValue(), 2.0f);
    EXPECT_EQ(PixelAt(100, 20), kHighlightColour);
    Screenshot("edit_highlighted");

    // Only the exact stored text counts as unchanged.
    plat::test::TypeText(edit, "1.50");
    plat::test::Settle(100);
    EXPECT_EQ(edit.BackgroundColour(), kHighlightColour);
    plat::test::TypeText(edit, "1.500");
    plat::test::Settle(100);
    EXPECT_EQ(edit.BackgroundColour(), kEditColour);
    EXPECT_FLOAT_EQ(edit.GetFloatValue(), 1.4999f);

    plat::test::TypeText(edit, "7");
    plat::test::Settle(100);
    edit.SetText("3.250");  // the page shows the device value again
    plat::test::Settle(100);
    EXPECT_EQ(edit.BackgroundColour(), kEditColour);
    EXPECT_EQ(PixelAt(100, 20), kEditColour);
    EXPECT_FLOAT_EQ(edit.GetFloatValue(), 3.25f);  // no stored value: the text, kept from now on
    EXPECT_DOUBLE_EQ(edit.StoredValue(), 3.25);
}

// A blank number field holds no number, whether the operator emptied it or
// the page cleared the device value it showed; an unchanged device value and
// a typed number do, and a field only typed into is left to the page while
// untouched. A text field takes any text.
TEST_F(Controls, ABlankNumberFieldHoldsNoNumber) {
    struct Case {
        const char* what;
        std::function<void(CDDLEdit&)> prepare;
        const char* typed;  // null: left as it is
        bool valid;
    };
    const auto shown = [](CDDLEdit& e) {
        e.SetText("1.5");
        e.SetStoredValue(1.5);
    };
    const auto named = [](CDDLEdit& e) { e.SetNumberRange(); };
    const auto cleared = [&](CDDLEdit& e) {
        shown(e);
        e.ClearValue();
    };
    const auto text = [](CDDLEdit& e) { e.SetText(""); };
    const Case cases[] = {
        {"shown, unchanged", shown, nullptr, true},  {"shown, emptied", shown, "", false},
        {"shown, blanks", shown, "  ", false},       {"shown, typed", shown, "2", true},
        {"named, never filled", named, nullptr, true}, {"named, blanks", named, "   ", false},
        {"named, typed", named, "-3.5", true},       {"cleared, unchanged", cleared, nullptr, false},
        {"cleared, typed", cleared, "0", true},      {"text, empty", text, nullptr, true},
        {"text, typed", text, "abc", true},
    };
    int id = 200;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        plat::CreateWindowEx(0, "Edit", "", plat::WS_CHILD | plat::WS_VISIBLE | plat::ES_AUTOHSCROLL, 180, 10, 120, 22,
                             page, ++id);
        CDDLEdit e;
        ASSERT_TRUE(e.SubclassDlgItem(id, page));
        c.prepare(e);
        if (c.typed) { ASSERT_TRUE(plat::test::TypeText(e, c.typed)); }
        EXPECT_EQ(e.IsNumberValid(), c.valid);
        e.DestroyWindow();
    }
}

TEST_F(Controls, ASettingsFieldKeepsTheTypedNumberInDouble) {
    edit.SetText("5");
    edit.SetStoredValue(5.0);
    plat::test::TypeText(edit, "1.1");
    plat::test::Settle(100);
    const ValueField typed = ValueOf(edit);
    EXPECT_TRUE(typed.changed);
    EXPECT_EQ(typed.value, 1.1);  // not the float nearest 1.1: a conversion rounds only once
    plat::test::TypeText(edit, "-0");
    plat::test::Settle(100);
    EXPECT_EQ(ValueOf(edit).value, 0.0);
    EXPECT_FALSE(std::signbit(ValueOf(edit).value));
}

TEST_F(Controls, HighlightOffAndReadOnlyEdits) {
    edit.SetHighlighting(false);
    edit.SetText("5");
    plat::test::TypeText(edit, "6");
    plat::test::Settle(100);
    EXPECT_EQ(EditBackground(), kEditColour);

    edit.SetHighlighting(true);
    plat::test::TypeText(edit, "8");
    plat::test::Settle(100);
    edit.SetReadOnly(true);
    EXPECT_EQ(EditBackground(), kReadOnlyColour);
    EXPECT_EQ(PixelAt(100, 20), kReadOnlyColour);  // grey although modified
}

TEST_F(Controls, EditTextsForRequestsAndTheDatabase) {
    edit.ClearValue();
    EXPECT_TRUE(edit.IsEmpty());
    EXPECT_EQ(edit.GetSqlFloatText(), "NULL");
    edit.SetText("12.5");
    EXPECT_EQ(edit.GetSqlFloatText(), "12.500000");
    edit.SetText("1e999");  // beyond a float
    EXPECT_EQ(edit.GetSqlFloatText(), "NULL");

    char padded[6];
    edit.SetText("AB");
    edit.GetPaddedAnsiText(padded, 6);
    EXPECT_EQ(std::string(padded, 6), "AB    ");
    edit.SetText("ABCDEFGH");
    edit.GetPaddedAnsiText(padded, 6);
    EXPECT_EQ(std::string(padded, 6), "ABCDEF");

    uint8_t packed[6] = {};
    edit.SetText("tag1");
    edit.GetPackedAscii(packed, 6);
    // T A G 1 and four spaces: 14 01 07 31 20 20 20 20 in six bits each.
    const uint8_t expected[6] = {0x50, 0x11, 0xF1, 0x82, 0x08, 0x20};
    EXPECT_EQ(std::vector<uint8_t>(packed, packed + 6), std::vector<uint8_t>(expected, expected + 6));

    edit.SetPackedAsciiText(expected, 6);
    EXPECT_EQ(edit.GetWindowText(), "TAG1    ");
    EXPECT_FALSE(edit.IsModified());
    label.SetPackedAsciiText(expected, 6);
    EXPECT_EQ(label.GetWindowText(), "TAG1    ");

    edit.SetUIntText(4000000000u);
    EXPECT_EQ(edit.GetWindowText(), "4000000000");
    edit.SetText("-17abc");
    EXPECT_EQ(edit.GetIntValue(), -17);
}

TEST_F(Controls, ComboSelectsByCodeAndHighlightsAChange) {
    const struct {
        const char* text;
        int32_t code;
    } units[] = {{"inH20", 1}, {"kPa", 12}, {"MPa", 237}};
    for (const auto& u : units) combo.SetItemData(combo.AddString(u.text), u.code);

    combo.SelectByCode(12);
    EXPECT_EQ(combo.GetCurSel(), 1);
    EXPECT_EQ(combo.DeviceSelection(), 1);
    EXPECT_FALSE(combo.IsHighlighted());

    ASSERT_TRUE(plat::test::SelectIndex(combo, 2));
    plat::test::Settle(100);
    EXPECT_EQ(page.selChanges, 1);  // the page handles the user's choice once
    EXPECT_TRUE(combo.IsHighlighted());
    EXPECT_EQ(combo.GetItemData(combo.GetCurSel()), 237);
    EXPECT_EQ(PixelAt(120, 60), kHighlightColour);
    Screenshot("combo_highlighted");

    combo.SelectByCode(237);
    EXPECT_FALSE(combo.IsHighlighted());
    EXPECT_EQ(PixelAt(120, 60), kEditColour);
    combo.SelectByCode(99);  // no entry carries it: no selection, no highlight
    EXPECT_EQ(combo.GetCurSel(), -1);
    EXPECT_EQ(combo.DeviceSelection(), -1);
    EXPECT_FALSE(combo.IsHighlighted());

    combo.SelectByCode(1);
    plat::test::SelectIndex(combo, 0);  // the device value chosen again: nothing to highlight
    EXPECT_FALSE(combo.IsHighlighted());
    combo.SelectByCode(12);
    plat::test::SelectIndex(combo, 2);
    combo.EnableWindow(false);
    EXPECT_EQ(PixelAt(120, 60), kReadOnlyColour);  // a disabled box is grey, changed or not

    plat::MEASUREITEMSTRUCT m{};
    combo.MeasureItem(m);
    EXPECT_EQ(m.itemHeight, 18u);
    EXPECT_TRUE(combo.GetStyle() & plat::CBS_OWNERDRAWVARIABLE);
}

// The device's number behind a converted value goes back while the text
// stays as shown; a typed text, a new value or a cleared edit drops it.
TEST_F(Controls, EditKeepsTheDeviceNumberBehindAConvertedValue) {
    edit.SetText("-14.50378");
    edit.SetStoredValue(-14.503775);
    edit.SetDeviceValue(-100.0);
    EXPECT_EQ(edit.UnchangedDeviceValue(), -100.0);
    ASSERT_TRUE(plat::test::TypeText(edit, "-14.5"));
    EXPECT_FALSE(edit.UnchangedDeviceValue());
    ASSERT_TRUE(plat::test::TypeText(edit, "-14.50378"));
    EXPECT_EQ(edit.UnchangedDeviceValue(), -100.0);  // the shown text again
    edit.SetStoredValue(1.0);
    EXPECT_FALSE(edit.UnchangedDeviceValue());
    edit.SetDeviceValue(7.0);
    edit.ClearValue();
    EXPECT_FALSE(edit.UnchangedDeviceValue());
}

// A unit the list lacks: the box shows it by its HART name (or its number
// when the names lack it too), the entry carries the device's code, and it
// goes at the next selection by code.
TEST_F(Controls, ComboShowsADeviceCodeItsListLacks) {
    for (const auto& [text, code] : {std::pair{"kPa", 12}, std::pair{"MPa", 237}})
        combo.SetItemData(combo.AddString(text), code);
    const pcore::EnumEntry names[] = {{35, u"Kelvin"}, {12, u"kPa"}};
    const struct {
        int32_t code;
        const char* shown;
    } cases[] = {{35, "Kelvin"}, {200, "200"}, {12, "kPa"}, {35, "Kelvin"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        combo.SelectDeviceCode(c.code, names);
        ASSERT_GE(combo.GetCurSel(), 0);
        EXPECT_EQ(combo.GetLBText(combo.GetCurSel()), c.shown);
        EXPECT_EQ(combo.GetItemData(combo.GetCurSel()), c.code);
        EXPECT_FALSE(combo.IsHighlighted());
        EXPECT_EQ(combo.GetCount(), c.code == 12 ? 2 : 3);  // one entry of its own at most
    }
    // Another unit chosen is a change; the device's own is none.
    ASSERT_TRUE(plat::test::SelectIndex(combo, 0));
    EXPECT_TRUE(combo.IsHighlighted());
    ASSERT_TRUE(plat::test::SelectIndex(combo, 2));
    EXPECT_FALSE(combo.IsHighlighted());
}

TEST_F(Controls, HoverStateFollowsTheMouse) {
    EXPECT_FALSE(edit.IsHovered());
    EXPECT_EQ(PixelAt(60, 10), kFrameColour);
    edit.SendMessage(plat::WM_MOUSEHOVER);
    EXPECT_TRUE(edit.IsHovered());
    EXPECT_EQ(PixelAt(60, 10), kHoverFrameColour);
    edit.SendMessage(plat::WM_MOUSELEAVE);
    EXPECT_FALSE(edit.IsHovered());
    EXPECT_EQ(PixelAt(60, 10), kFrameColour);
    combo.SendMessage(plat::WM_MOUSEMOVE, 0, plat::MAKELPARAM(5, 5));
    EXPECT_TRUE(combo.IsHovered());
    combo.SendMessage(plat::WM_MOUSELEAVE);
    EXPECT_FALSE(combo.IsHovered());
}

TEST_F(Controls, ButtonPushedLookLastsThreeTicks) {
    button.StartPushedLook();
    EXPECT_TRUE(button.GetState());
    button.SendMessage(plat::WM_TIMER, CMyButton::kPushedLookTimer);
    button.SendMessage(plat::WM_TIMER, CMyButton::kPushedLookTimer);
    EXPECT_TRUE(button.GetState());
    button.SendMessage(plat::WM_TIMER, CMyButton::kPushedLookTimer);
    EXPECT_FALSE(button.GetState());
    EXPECT_EQ(button.tickCounter, 3);
}

// The controls a page's Tab reaches, in their tab order: each shows that it
// holds the focus the keyboard gave it, and looks as before once Tab moves
// on. The device-parameter edit and combo box paint themselves (their frame,
// the whole closed box) over what the style would show.
class FocusSigns : public ::testing::Test {
protected:
    static constexpr int kCheckId = 2021, kRadioId = 25009;

    void SetUp() override {
        plat::EnsureUiApp();
        ASSERT_TRUE(page.Create("", "page", plat::WS_POPUP | plat::WS_VISIBLE, plat::RECT{0, 0, 320, 240}, nullptr, 0));
        const uint32_t child = plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_TABSTOP;
        plat::CreateWindowEx(0, "Edit", "1.500", child | plat::ES_AUTOHSCROLL, 10, 10, 120, 22, page, kEditId);
        plat::CreateWindowEx(0, "ComboBox", "", child | plat::CBS_DROPDOWNLIST, 10, 50, 160, 200, page, kComboId);
        plat::CreateWindowEx(0, "Button", "Write", child, 10, 90, 80, 24, page, kButtonId);
        plat::CreateWindowEx(0, "Button", "Damping", child | plat::BS_AUTOCHECKBOX, 10, 130, 120, 20, page, kCheckId);
        plat::CreateWindowEx(0, "Button", "Ammeter", child | plat::BS_AUTORADIOBUTTON, 10, 170, 120, 20, page,
                             kRadioId);
        ASSERT_TRUE(edit.SubclassDlgItem(kEditId, page));
        ASSERT_TRUE(combo.SubclassDlgItem(kComboId, page));
        ASSERT_TRUE(button.SubclassDlgItem(kButtonId, page));
        for (const char* unit : {"kPa", "torr"}) combo.AddString(unit);
        combo.SetCurSel(0);
        plat::test::Settle(200);
    }
    void TearDown() override { page.DestroyWindow(); }

    static plat::Bitmap Look(plat::HWND control) {
        plat::test::Settle(50);
        plat::Bitmap shot;
        EXPECT_TRUE(plat::GrabWindow(control, shot));
        return shot;
    }
    // Pixels that differ; ringOnly: within 2 px of the edge (an edit's
    // caret, which blinks, is a sign of its own inside).
    static int Changed(const plat::Bitmap& a, const plat::Bitmap& b, bool ringOnly) {
        int n = 0;
        for (int y = 0; y < a.Height(); ++y)
            for (int x = 0; x < a.Width(); ++x) {
                const bool ring = x < 2 || y < 2 || x >= a.Width() - 2 || y >= a.Height() - 2;
                if ((ring || !ringOnly) && a.GetPixel(x, y) != b.GetPixel(x, y)) ++n;
            }
        return n;
    }

    plat::Window page;
    CDDLEdit edit;
    CDDLComboBox combo;
    CMyButton button;
};

TEST_F(FocusSigns, EveryControlTabReachesShowsItHasTheFocus) {
    struct Case {
        const char* name;
        int id;
        bool ringOnly;
    };
    const Case cases[] = {{"device-parameter edit", kEditId, true},
                          {"closed device-parameter combo box", kComboId, false},
                          {"push button", kButtonId, false},
                          {"check box", kCheckId, false},
                          {"radio button", kRadioId, false}};
    const size_t n = std::size(cases);
    for (size_t i = 0; i < n; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const plat::HWND control = page.GetDlgItem(c.id);
        const plat::HWND before = page.GetDlgItem(cases[(i + n - 1) % n].id);
        plat::SetFocus(page.GetDlgItem(cases[(i + 1) % n].id));
        const plat::Bitmap unfocused = Look(control);
        ASSERT_TRUE(plat::test::PressKey(before, plat::VK_TAB));
        ASSERT_EQ(plat::GetFocus(), control);
        const plat::Bitmap focused = Look(control);
        EXPECT_GT(Changed(unfocused, focused, c.ringOnly), 0);
        ASSERT_TRUE(plat::test::PressKey(control, plat::VK_TAB));
        EXPECT_EQ(Changed(unfocused, Look(control), false), 0);
    }
}

}  // namespace
