/*
 * Paints a text as a row of seven-segment digits, using nothing but filled rectangles. The setters
 * store their value and invalidate the window if there is one; OnPaint then draws everything from
 * the stored text and colours. SegmentsOf turns a character into a bit mask, and its bit order
 * must match the order of the rectangles in OnPaint.
 */
#include "platform/ui_segment_display.h"

#include <algorithm>
#include <vector>

#include "gdi_impl.h"
#include "platform/ui_gdi.h"

namespace plat {

// Bit s lights seg[s] in OnPaint: '-' is 0x40, bit 6, the middle bar. Other characters give 0, an
// unlit cell.
unsigned SegmentDisplay::SegmentsOf(char c) {
    static constexpr unsigned kDigits[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    if (c >= '0' && c <= '9') return kDigits[c - '0'];
    if (c == '-') return 0x40;
    return 0;
}

void SegmentDisplay::SetBackColor(COLORREF c) {
    back_ = c;
    Redraw();
}

void SegmentDisplay::SetColor(COLORREF off, COLORREF on) {
    off_ = off;
    on_ = on;
    Redraw();
}

void SegmentDisplay::SetText(const std::string& text) {
    text_ = text;
    Redraw();
}

void SegmentDisplay::Redraw() {
    if (m_hWnd) InvalidateRect(m_hWnd, nullptr, true);
}

bool SegmentDisplay::OnPaint(DC& dc) {
    const RECT rc = GetClientRect();
    dc.FillSolidRect(rc, back_);
    dc.impl().RecordText(text_);
    // Cells: one per character but the decimal points, which belong to the
    // digit before them.
    struct Cell {
        unsigned segments;
        bool point;
    };
    std::vector<Cell> cells;
    for (char c : text_) {
        // "1.5" makes two cells. A leading point, or a second one in a row, gets a cell of its
        // own.
        if (c == '.' && !cells.empty() && !cells.back().point) {
            cells.back().point = true;
            continue;
        }
        cells.push_back({SegmentsOf(c), c == '.'});
    }
    if (cells.empty()) return true;
    const int width = rc.right - rc.left, height = rc.bottom - rc.top;
    const int cell = width / static_cast<int>(cells.size());
    const int digitW = cell * 3 / 4, digitH = height * 4 / 5;
    // At least one pixel, so that segments do not vanish in a small window. A 100 by 50 window
    // with three cells gives cell 33, digit 24 by 40 and t 3.
    const int t = std::max(1, std::min(digitW, digitH) / 7);
    const int top = (height - digitH) / 2;
    for (size_t i = 0; i < cells.size(); ++i) {
        const int x = rc.left + static_cast<int>(i) * cell + (cell - digitW) / 2;
        const int mid = top + digitH / 2;
        const RECT seg[7] = {
            {x + t, top, x + digitW - t, top + t},                     // top
            {x + digitW - t, top + t, x + digitW, mid},                // upper right
            {x + digitW - t, mid, x + digitW, top + digitH - t},       // lower right
            {x + t, top + digitH - t, x + digitW - t, top + digitH},   // bottom
            {x, mid, x + t, top + digitH - t},                         // lower left
            {x, top + t, x + t, mid},                                  // upper left
            {x + t, mid - t / 2, x + digitW - t, mid - t / 2 + t},     // middle
        };
        for (int s = 0; s < 7; ++s) dc.FillSolidRect(seg[s], (cells[i].segments >> s) & 1 ? on_ : off_);
        const RECT dot = {x + digitW + t / 2, top + digitH - t, x + digitW + t / 2 + t, top + digitH};
        dc.FillSolidRect(dot, cells[i].point ? on_ : off_);
    }
    return true;
}

}  // namespace plat
