// The device-parameter controls of the pages. Each remembers the value last
// shown from the device and highlights (yellow) what the user has changed
// since, so a write sends only what was changed and an unchanged edit gives
// back the device's exact value rather than its rounded text.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/text.h"
#include "platform/ui_controls.h"
#include "platform/ui_gdi.h"
#include "plugincore/hart_variables.h"  // EnumEntry

namespace pcore {

inline constexpr plat::COLORREF kHighlightColour = 0x00FFFF;
inline constexpr plat::COLORREF kEditColour = 0xFFFFFF;
inline constexpr plat::COLORREF kReadOnlyColour = 0xF0F0F0;
inline constexpr plat::COLORREF kHoverFrameColour = 0xD47800;
inline constexpr plat::COLORREF kFrameColour = 0xDCDCDC;
inline constexpr plat::COLORREF kComboFrameColour = 0xDEDEDE;
inline constexpr plat::COLORREF kComboHoverColour = 0xFBF1E5;
inline constexpr int kComboButtonWidth = 18;
inline constexpr int kComboItemHeight = 18;

// Where the closed combo box takes its font (the language's font, set by the
// plug-in's initialisation); null: the box's own font.
using ControlFontSource = const plat::Font* (*)();
void SetComboFontSource(ControlFontSource source);

class CDDLEdit : public plat::Edit {
public:
    CDDLEdit();

    // Shows a text from the device: it becomes the stored text, the
    // stored value is forgotten (NaN).
    void SetText(const std::string& text);
    void SetUIntText(uint32_t value);
    void ClearValue();
    // The device value behind the shown text, kept at full precision; the
    // pages set it right after SetText of the formatted number. A value
    // (not NaN) makes the edit one that takes only numbers.
    void SetStoredValue(double value);
    double StoredValue() const { return storedValue_; }
    const std::string& StoredText() const { return storedText_; }
    // The number the device reported behind a value the page converted for
    // display (set after SetStoredValue, which forgets it), and that number
    // while the text is unchanged: what goes back in place of the shown
    // value converted back.
    void SetDeviceValue(double value) { deviceValue_ = value; }
    std::optional<double> UnchangedDeviceValue() const;

    bool IsModified() const;  // the text differs from the stored text
    bool IsEmpty() const;
    // Empty or blanks only: no value typed.
    bool IsBlank() const;
    // Makes the edit one that takes only a number in [min, max]; a page
    // checks it before an operation that uses it starts (IsNumberValid).
    void SetNumberRange(double min = -plat::kTypedNumberLimit, double max = plat::kTypedNumberLimit);
    bool IsNumberField() const { return numberField_; }
    // A number field whose text is unchanged or a number in its range (a
    // blank one is not, emptied or a device value cleared: what a missing
    // value means is the page's).
    bool IsNumberValid() const;
    // Modified: the typed number, nothing when it is no number in the
    // range (plat::ParseTypedNumber). Unchanged: the stored value, or the
    // text as a number when none is stored.
    std::optional<double> TypedNumber() const;

    // Modified: the text as a number (0 for none, +0 for a typed "-0").
    // Unchanged: the stored value, or the text as a number when none is
    // stored (it is then kept).
    double GetDoubleValue();
    // GetDoubleValue rounded to float.
    float GetFloatValue() { return static_cast<float>(GetDoubleValue()); }
    int32_t GetIntValue() const;
    // The text as a whole number in [min, max] (plat::ParseTypedInteger).
    std::optional<int64_t> TypedInteger(int64_t min, int64_t max) const {
        return plat::ParseTypedInteger(GetWindowText(), min, max);
    }
    // "NULL" for an empty text or a value that is not a finite number.
    std::string GetSqlFloatText();
    // The text in the legacy code page padded with spaces to exactly n
    // bytes (no terminator); a longer text is cut after the last whole
    // character that fits.
    void GetPaddedAnsiText(char* buffer, int n) const;
    // The text as Packed ASCII in n / 3 * 3 bytes, space-padded (cut like
    // GetPaddedAnsiText).
    void GetPackedAscii(uint8_t* buffer, int n) const;
    // Shows n Packed ASCII bytes from the device.
    void SetPackedAsciiText(const uint8_t* bytes, int n);

    void SetHighlighting(bool on) { highlighting_ = on; }
    plat::COLORREF BackgroundColour() const { return backgroundColour_; }
    // The background while the text is unchanged (white by default); a
    // grid marks its current cell with it.
    void SetBaseColour(plat::COLORREF colour);
    bool IsHovered() const { return hovered_; }

    // Reflected EN_CHANGE: background yellow while modified.
    void OnChange();
    // Reflected colour request: the brush for the edit's background.
    plat::HBRUSH CtlColor(plat::DC& dc);

    plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;
    bool OnChildNotify(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam, plat::LRESULT* result) override;

private:
    void DrawFrame(plat::DC& dc) const;

    plat::Brush backgroundBrush_{kEditColour};
    plat::Brush readOnlyBrush_{kReadOnlyColour};
    plat::COLORREF backgroundColour_ = kEditColour;
    plat::COLORREF baseColour_ = kEditColour;
    plat::COLORREF readOnlyColour_ = kReadOnlyColour;
    plat::COLORREF highlightColour_ = kHighlightColour;
    double storedValue_;
    double deviceValue_;
    std::string storedText_;
    bool numberField_ = false;
    bool heldValue_ = false;  // a device value was shown in it
    double min_ = -plat::kTypedNumberLimit;
    double max_ = plat::kTypedNumberLimit;
    bool hovered_ = false;
    bool highlighting_ = true;
};

// An owner-drawn drop-down list of enumerated codes: the item data of every
// entry is its code.
class CDDLComboBox : public plat::ComboBoxCtrl {
public:
    // Subclasses the dialog's combo box and makes it owner-drawn (hides the
    // window's own SubclassDlgItem, so pages subclass it the usual way).
    bool SubclassDlgItem(int id, plat::HWND dialog);

    // Selects the first entry whose code is code (none: no selection); that
    // entry is the device value from now on.
    void SelectByCode(int32_t code);
    // The same for a device code the list may lack (a unit the device
    // reports that the page's list does not hold): such a code gets an entry
    // of its own at the end, named by names (the HART unit names) or by its
    // number, so that the box shows it and it goes back to the device
    // unchanged. The entry goes again at the next selection by code.
    void SelectDeviceCode(int32_t code, std::span<const EnumEntry> names = {});
    int DeviceSelection() const { return deviceSelection_; }
    void SetHighlighting(bool on) { highlighting_ = on; }
    // True while the shown entry differs from the device value.
    bool IsHighlighted() const;
    bool IsHovered() const { return hovered_; }

    void DrawItem(const plat::DRAWITEMSTRUCT& item);
    void MeasureItem(plat::MEASUREITEMSTRUCT& item) const;

    plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;
    bool OnPaint(plat::DC& dc) override;
    bool OnChildNotify(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam, plat::LRESULT* result) override;

private:
    void DropUnlistedEntry();

    bool hovered_ = false;
    int deviceSelection_ = -1;
    // The entry SelectDeviceCode added for an unlisted code (-1: none).
    int unlistedEntry_ = -1;
    intptr_t unlistedCode_ = 0;
    std::string unlistedName_;
    bool highlighting_ = true;
};

// A static text that can show Packed ASCII.
class CDDLStatic : public plat::Static {
public:
    void SetPackedAsciiText(const uint8_t* bytes, int n);
};

// A push button that can show a short pushed look when the Enter key
// triggers it: the page sets the counter to 0, pushes the button and starts
// timer 1 at 100 ms (StartPushedLook); the look ends on the third tick.
class CMyButton : public plat::Button {
public:
    static constexpr plat::UINT_PTR kPushedLookTimer = 1;
    static constexpr plat::UINT kPushedLookTickMs = 100;

    void StartPushedLook();
    void OnTimer(plat::UINT_PTR id) override;

    int32_t tickCounter = 0;
};

}  // namespace pcore
