// Device-parameter controls.
#include "plugincore/ddl_controls.h"

#include <cmath>
#include <limits>
#include <vector>

#include "marbolt/plugin_abi.h"
#include "platform/text.h"
#include "plugincore/packed_ascii.h"

namespace pcore {

using namespace plat;

namespace {

// Edit, combo, static and button controls that show device parameters and tell whether the
// operator has changed them. An edit keeps the text last set by code beside the window's own text;
// comparing the two drives the highlight, the number checks and the choice between stored and
// typed value. A combo box does the same with the selection a device code produced. Parent
// notifications come back through OnChildNotify for colours and drawing, while WindowProc handles
// the mouse for the hover frame. A caller with an exact number sets the text first and the number
// after it, because SetText discards the stored number.
ControlFontSource g_ComboFontSource = nullptr;

// NaN compares unequal even to itself, so a field is tested for this marker with std::isnan, not
// with ==.
constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();
// Longest Packed ASCII field a control shows: 96 bytes, 128 characters.
constexpr int kMaxPackedBytes = 96;

// The text of n Packed ASCII bytes.
std::string PackedAsciiToText(const uint8_t* bytes, int n) {
    char chars[128] = {};
    // The cap on n keeps the output inside chars; a longer field loses its tail. At full length
    // there is no room for a terminator, so the returned count sets where the text ends.
    const int count = UnpackPackedAscii(bytes, chars, std::min(n, kMaxPackedBytes));
    return LegacyToUtf8(std::string_view(chars, static_cast<size_t>(count)));
}

// Maps a reflected notification to its plain number, so one case label serves both forms:
// OCM__BASE + WM_COMMAND and WM_COMMAND both give WM_COMMAND.
UINT Reflected(UINT msg) { return msg >= OCM__BASE ? msg - OCM__BASE : msg; }

// RDW_FRAME takes in the non-client area, where the edit draws its border; InvalidateRect alone
// reaches the client area and would leave the old border colour standing.
void Repaint(HWND h, bool frame) {
    RedrawWindow(h, RDW_INVALIDATE | RDW_ERASE | (frame ? RDW_FRAME : 0u));
}

// The hover state of a control from its mouse messages: a move over it or a
// hover sets it, leaving clears it; the frame is redrawn on a change. True
// when the message is consumed (hover and leave); a move still gets the
// control's default handling.
bool TrackHover(HWND h, bool& hovered, UINT msg) {
    if (msg != WM_MOUSEMOVE && msg != WM_MOUSEHOVER && msg != WM_MOUSELEAVE) return false;
    const bool now = msg != WM_MOUSELEAVE;
    if (hovered != now) {
        hovered = now;
        Repaint(h, true);
    }
    InvalidateRect(h, nullptr, true);
    return msg != WM_MOUSEMOVE;
}

}  // namespace

// The source is asked at each paint instead of once here, so a different font shows at the next
// repaint. With no source, or one that returns null, a box uses its own window font.
void SetComboFontSource(ControlFontSource source) { g_ComboFontSource = source; }

// ---------------------------------------------------------------------------
// CDDLEdit

CDDLEdit::CDDLEdit() : storedValue_(kNoValue), deviceValue_(kNoValue) {}

void CDDLEdit::SetText(const std::string& text) {
    // Stored before the window text changes: setting the text can raise EN_CHANGE, and OnChange
    // would then compare the new text with the old reference and colour the field as modified.
    storedText_ = text;
    SetWindowText(text);
    Invalidate(true);
    // The earlier numbers do not belong to the new text. Until SetStoredValue supplies another,
    // the value is parsed from the text.
    storedValue_ = deviceValue_ = kNoValue;
}

void CDDLEdit::SetUIntText(uint32_t value) { SetText(SafeFormat("%u", value)); }

// heldValue_ is left as it was: that is how IsNumberValid tells a field whose device value was
// cleared from one that never had a number.
void CDDLEdit::ClearValue() {
    storedText_.clear();
    SetWindowText("");
    storedValue_ = deviceValue_ = kNoValue;
}

// Compares texts, not numbers or a flag: typing the original text back makes the field unmodified,
// while "1.5" typed over "1.50" counts as a change.
bool CDDLEdit::IsModified() const { return GetWindowText() != storedText_; }

bool CDDLEdit::IsEmpty() const { return GetWindowText().empty(); }

// Spaces alone make a field blank but not empty; IsEmpty looks at the raw text.
bool CDDLEdit::IsBlank() const { return Trim(GetWindowText()).empty(); }

double CDDLEdit::GetDoubleValue() {
    const std::string text = GetWindowText();
    // A typed zero goes out as +0 whatever its sign.
    if (text != storedText_) return ParseDouble(text) + 0.0;
    // The parsed result is kept until the next set or clear, which is why this getter is not
    // const.
    if (std::isnan(storedValue_)) storedValue_ = ParseDouble(text);
    return storedValue_;
}

// Gives nothing when no device number is held or the text was edited; the caller then has to take
// the value from the field's text.
std::optional<double> CDDLEdit::UnchangedDeviceValue() const {
    if (std::isnan(deviceValue_) || IsModified()) return std::nullopt;
    return deviceValue_;
}

// Attaches the exact number to the text already shown without touching that text. It also drops
// the device value, so UnchangedDeviceValue gives nothing afterwards.
void CDDLEdit::SetStoredValue(double value) {
    storedValue_ = value;
    deviceValue_ = kNoValue;
    // NaN leaves both flags as they were. A number turns the number check on even if
    // SetNumberRange was not called.
    if (!std::isnan(value)) numberField_ = heldValue_ = true;
}

// The limits are applied to edited text only; an untouched device value outside them is not
// refused for its range.
void CDDLEdit::SetNumberRange(double min, double max) {
    numberField_ = true;
    min_ = min;
    max_ = max;
}

bool CDDLEdit::IsNumberValid() const {
    // A blank field holds no number, whether the operator emptied it or the
    // page cleared the device value it showed; a field only typed into is
    // the page's to check while untouched.
    return !numberField_ || (!IsModified() && !(IsBlank() && heldValue_)) || TypedNumber().has_value();
}

// Takes the first that fits: edited text parsed with the set limits, untouched text without a
// stored number parsed without them, or else the stored number unparsed.
std::optional<double> CDDLEdit::TypedNumber() const {
    const std::string text = GetWindowText();
    if (text != storedText_) return ParseTypedNumber(text, min_, max_);
    if (std::isnan(storedValue_)) return ParseTypedNumber(text);
    return storedValue_;
}

int32_t CDDLEdit::GetIntValue() const { return ParseInt(GetWindowText()); }

// Returns the bare word NULL for an empty field and for NaN or infinity, which "%f" would print as
// words that are not SQL numbers. Finite values get six decimals: 0.25 becomes "0.250000".
std::string CDDLEdit::GetSqlFloatText() {
    if (IsEmpty()) return "NULL";
    const float v = GetFloatValue();
    if (!std::isfinite(v)) return "NULL";
    return FormatDouble("%f", v);
}

// Writes exactly n bytes and no terminator: "AB" with n = 4 gives "AB" and two spaces. The buffer
// must hold n bytes; n of zero or less leaves it untouched.
void CDDLEdit::GetPaddedAnsiText(char* buffer, int n) const {
    if (n <= 0) return;
    std::string bytes = Utf8ToLegacyCut(GetWindowText(), static_cast<size_t>(n));
    bytes.resize(static_cast<size_t>(n), ' ');
    std::copy_n(bytes.data(), n, buffer);
}

void CDDLEdit::GetPackedAscii(uint8_t* buffer, int n) const {
    if (n < 3) return;
    // Four characters pack into three bytes. Dividing first keeps whole groups: n = 8 gives 8 / 3
    // * 4 = 8 characters, which fill 6 bytes, and the last 2 bytes of the buffer stay unwritten.
    const size_t chars = static_cast<size_t>(n / 3 * 4);
    std::string bytes = Utf8ToLegacyCut(GetWindowText(), chars);
    bytes.resize(chars, ' ');
    PackAscii(reinterpret_cast<const uint8_t*>(bytes.data()), chars, buffer);
}

void CDDLEdit::SetPackedAsciiText(const uint8_t* bytes, int n) { SetText(PackedAsciiToText(bytes, n)); }

void CDDLEdit::SetBaseColour(COLORREF colour) {
    baseColour_ = colour;
    // Going through OnChange keeps the highlight on a modified field; the new base colour appears
    // once the text matches the stored one again.
    OnChange();
}

void CDDLEdit::OnChange() {
    const COLORREF colour = IsModified() && highlighting_ ? highlightColour_ : baseColour_;
    if (colour != backgroundColour_) {
        backgroundColour_ = colour;
        backgroundBrush_.SetColor(colour);
        Repaint(m_hWnd, false);
    }
    InvalidateRect(m_hWnd, nullptr, true);
}

// Null means that this class has no colour to give, and OnChildNotify then reports the message as
// unhandled. Read-only is tested first, so a disabled read-only field keeps its read-only colour.
// The brushes are members because the caller uses the handle after this method has returned.
HBRUSH CDDLEdit::CtlColor(DC& dc) {
    if (GetStyle() & ES_READONLY) {
        dc.SetBkColor(readOnlyColour_);
        return &readOnlyBrush_;
    }
    // Disabled, or on a disabled page: the look of a disabled field.
    if (!plat::IsWindowEnabledOnScreen(m_hWnd)) return nullptr;
    dc.SetBkColor(backgroundColour_);
    return &backgroundBrush_;
}

bool CDDLEdit::OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    switch (Reflected(msg)) {
    case WM_COMMAND:
        if (HIWORD(wParam) == EN_CHANGE) OnChange();
        return false;  // the page sees the change too
    // A read-only or disabled edit asks for its colours with WM_CTLCOLORSTATIC, so both messages
    // have to lead to CtlColor.
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC: {
        auto* dc = reinterpret_cast<DC*>(wParam);
        if (!dc) return false;
        HBRUSH brush = CtlColor(*dc);
        if (!brush) return false;
        if (result) *result = reinterpret_cast<LRESULT>(brush);
        return true;
    }
    default: return Edit::OnChildNotify(msg, wParam, lParam, result);
    }
}

void CDDLEdit::DrawFrame(DC& dc) const {
    const RECT wr = GetWindowRect();
    const Brush frame(hovered_ ? kHoverFrameColour : kFrameColour);
    // GetWindowRect gives screen coordinates, while the frame is drawn from the window's own
    // corner, so just the size is taken from it.
    dc.FrameRect(RECT{0, 0, wr.Width(), wr.Height()}, frame);
}

LRESULT CDDLEdit::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (TrackHover(m_hWnd, hovered_, msg)) return 0;
    if (msg == marbolt::WM_NUMBER_FIELD) return numberField_ ? 1 : 0;
    if (msg == WM_NCPAINT) {
        if (auto* dc = reinterpret_cast<DC*>(wParam)) DrawFrame(*dc);
        // The message ends here; passing it on would let the default border paint over the hover
        // colour.
        return 0;
    }
    return Edit::WindowProc(msg, wParam, lParam);
}

// ---------------------------------------------------------------------------
// CDDLComboBox

bool CDDLComboBox::SubclassDlgItem(int id, HWND dialog) {
    if (!ComboBoxCtrl::SubclassDlgItem(id, dialog)) return false;
    // CBS_HASSTRINGS makes the box keep the entry texts despite owner drawing; DrawItem and
    // DropUnlistedEntry read them back through GetLBText.
    ModifyStyle(0, CBS_OWNERDRAWVARIABLE | CBS_HASSTRINGS);
    ComboSetItemHeight(m_hWnd, kComboItemHeight);
    return true;
}

// Item data holds each entry's code, and the first match wins. An unknown code leaves found at -1,
// which clears the selection, and IsHighlighted reads -1 as having nothing to compare with.
void CDDLComboBox::SelectByCode(int32_t code) {
    int found = -1;
    const int count = GetCount();
    for (int i = 0; i < count; ++i) {
        if (GetItemData(i) == code) {
            found = i;
            break;
        }
    }
    SetCurSel(found);
    deviceSelection_ = GetCurSel();
    Invalidate(true);
}

void CDDLComboBox::DropUnlistedEntry() {
    // A list filled anew since holds the entry no more.
    if (unlistedEntry_ >= 0 && unlistedEntry_ < GetCount() && GetItemData(unlistedEntry_) == unlistedCode_ &&
        GetLBText(unlistedEntry_) == unlistedName_)
        DeleteString(unlistedEntry_);
    // Reset even when nothing was deleted, so a stale index cannot hit an entry of a refilled list
    // later.
    unlistedEntry_ = -1;
}

// A code missing from the list gets an entry of its own, so the box shows it instead of going
// blank: code 9, unknown to names as well, appears as "9". The entry added last time is dropped
// first, which keeps such extras to one.
void CDDLComboBox::SelectDeviceCode(int32_t code, std::span<const EnumEntry> names) {
    DropUnlistedEntry();
    const int count = GetCount();
    for (int i = 0; i < count; ++i)
        if (GetItemData(i) == code) return SelectByCode(code);
    std::string name = std::to_string(code);
    for (const EnumEntry& e : names)
        if (e.code == code) {
            name = e.Text();
            break;
        }
    const int at = AddString(name);
    // A negative result means the entry was not added; SelectByCode then finds no match and clears
    // the selection.
    if (at >= 0) {
        SetItemData(at, code);
        unlistedEntry_ = at;
        unlistedCode_ = code;
        unlistedName_ = name;
    }
    SelectByCode(code);
}

bool CDDLComboBox::IsHighlighted() const {
    return highlighting_ && deviceSelection_ != -1 && GetCurSel() != deviceSelection_;
}

void CDDLComboBox::MeasureItem(MEASUREITEMSTRUCT& item) const { item.itemHeight = kComboItemHeight; }

void CDDLComboBox::DrawItem(const DRAWITEMSTRUCT& item) {
    // An empty combo box can ask for item -1, which has no text to fetch.
    if (item.itemID < 0 || !item.hDC) return;
    DC& dc = *item.hDC;
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    const COLORREF back = selected ? GetSysColor(COLOR_HIGHLIGHT) : GetSysColor(COLOR_WINDOW);
    // Inverts the window text colour for the selected row: black 0x000000 becomes white 0xFFFFFF.
    // The mask keeps the top byte of the COLORREF zero.
    const COLORREF text = selected ? (~GetSysColor(COLOR_WINDOWTEXT) & 0x00FFFFFF) : GetSysColor(COLOR_WINDOWTEXT);
    RECT rc = item.rcItem;
    dc.FillSolidRect(rc, back);
    dc.SetTextColor(text);
    dc.SetBkMode(TRANSPARENT);
    // DT_NOPREFIX shows an ampersand in an entry as itself; without it the next character would be
    // underlined instead.
    dc.DrawText(GetLBText(item.itemID), rc, DT_SINGLELINE | DT_VCENTER | DT_WORD_ELLIPSIS | DT_NOPREFIX);
}

bool CDDLComboBox::OnPaint(DC& dc) {
    const Font* font = g_ComboFontSource ? g_ComboFontSource() : nullptr;
    const Font own = GetWindowFont(m_hWnd);
    dc.SelectFont(font ? *font : own);

    const RECT rc = GetClientRect();
    const bool active = hovered_ || GetDroppedState();
    dc.SelectBrush(Brush::Null());
    dc.SelectPen(Pen(active ? kHoverFrameColour : kComboFrameColour));
    dc.Rectangle(rc);

    // One pixel inside the border, so the fills below do not cover it.
    const RECT inner{rc.left + 1, rc.top + 1, rc.right - 1, rc.bottom - 1};
    const bool enabled = plat::IsWindowEnabledOnScreen(m_hWnd);
    if (!enabled) {
        dc.FillSolidRect(inner, kReadOnlyColour);
        dc.FrameRect(inner, Brush(0xFFFFFF));
    } else {
        dc.FillSolidRect(inner, active ? kComboHoverColour : kEditColour);
        if (IsHighlighted()) {
            // The highlight stops short of the button, so the arrow keeps the normal background.
            const RECT text{inner.left, inner.top, inner.right - kComboButtonWidth, inner.bottom};
            dc.FillSolidRect(text, kHighlightColour);
        }
    }

    dc.SelectPen(Pen(0x6E6E6E));
    // Two strokes set one pixel apart give the arrow its thickness. Points count from the right
    // edge: with right = 100 and top = 0 the first stroke runs (85,9), (90,14), (96,8).
    dc.Polyline({{rc.right - 15, rc.top + 9}, {rc.right - 10, rc.top + 14}, {rc.right - 4, rc.top + 8}});
    dc.Polyline({{rc.right - 14, rc.top + 9}, {rc.right - 10, rc.top + 13}, {rc.right - 5, rc.top + 8}});

    RECT textRect{rc.left + 4, rc.top, rc.right - kComboButtonWidth, rc.bottom};
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(enabled ? 0x000000 : 0x808080);
    dc.DrawText(GetWindowText(), textRect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    return true;
}

bool CDDLComboBox::OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    switch (Reflected(msg)) {
    case WM_DRAWITEM:
        if (lParam) DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        if (result) *result = TRUE;
        return true;
    case WM_MEASUREITEM:
        if (lParam) MeasureItem(*reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
        if (result) *result = TRUE;
        return true;
    case WM_COMMAND:
        // The page handles the selection change once; the box repaints its
        // highlight.
        if (HIWORD(wParam) == CBN_SELCHANGE) Invalidate(true);
        return false;
    default: return ComboBoxCtrl::OnChildNotify(msg, wParam, lParam, result);
    }
}

LRESULT CDDLComboBox::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (TrackHover(m_hWnd, hovered_, msg)) return 0;
    return ComboBoxCtrl::WindowProc(msg, wParam, lParam);
}

// ---------------------------------------------------------------------------
// CDDLStatic and CMyButton

void CDDLStatic::SetPackedAsciiText(const uint8_t* bytes, int n) { SetWindowText(PackedAsciiToText(bytes, n)); }

void CMyButton::StartPushedLook() {
    // A finished run leaves the counter past 2. Without the reset OnTimer would not meet its test
    // for 2 again, and the button would stay pushed.
    tickCounter = 0;
    SetState(true);
    SetTimer(kPushedLookTimer, kPushedLookTickMs);
}

void CMyButton::OnTimer(UINT_PTR id) {
    // Tested before the increment, so the ticks see 0, 1 and 2, and the third one releases the
    // button.
    if (tickCounter == 2) {
        KillTimer(kPushedLookTimer);
        SetState(false);
    }
    ++tickCounter;
    Button::OnTimer(id);
}

}  // namespace pcore
