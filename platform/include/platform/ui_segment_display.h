// A segment display: a row of seven-segment digits on a static control of
// a dialog, as measuring instruments show a number. The owner sets the
// background and the colours of lit and unlit segments and the text; each
// change redraws the control. Digits, a minus sign, blanks and a decimal
// point after a digit are drawn; any other character shows as a blank
// digit with all segments unlit.
#pragma once

#include <string>

#include "platform/ui_window.h"

namespace plat {

class SegmentDisplay : public Window {
public:
    // The lit segments of a character (bit 0 top, 1 upper right, 2 lower
    // right, 3 bottom, 4 lower left, 5 upper left, 6 middle).
    static unsigned SegmentsOf(char c);

    void SetBackColor(COLORREF c);
    void SetColor(COLORREF off, COLORREF on);
    void SetText(const std::string& text);
    const std::string& Text() const { return text_; }
    COLORREF BackColor() const { return back_; }
    COLORREF OnColor() const { return on_; }
    COLORREF OffColor() const { return off_; }

    bool OnPaint(DC& dc) override;

private:
    void Redraw();
    COLORREF back_ = 0x000000;
    COLORREF off_ = 0x404040;
    COLORREF on_ = 0x00FF00;
    std::string text_;
};

}  // namespace plat
