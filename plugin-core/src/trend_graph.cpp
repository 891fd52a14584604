// The trend chart control.
#include "plugincore/trend_graph.h"

#include <algorithm>
#include <cmath>

#include "platform/text.h"
#include "plugincore/language.h"

namespace pcore {

namespace {

// Plots two series, current and PV, against time in a window. Push holds one pair of values and
// starts a timer; OnTimer stores the current, then after a second timer the PV, repainting each
// time, and until then further pairs are dropped. Painting goes through Render into a memory
// picture that is copied to the window. DrawAxes must run before the curves, since it and DrawGrid
// set the plot measures that SampleY and DrawCurve read.
constexpr plat::COLORREF kPvColor = 0x3232FF;
// COLORREF holds its bytes as 0x00BBGGRR, so the 0x3232FF above is a light red (255, 50, 50), not
// a blue.
constexpr plat::COLORREF kCurrentColor = 0x00FF00;
constexpr plat::COLORREF kMajorGridColor = 0x6E6E6E;
constexpr plat::COLORREF kTimeTextColor = 0xFFFFFF;
// Ten divisions span 0 to 100 %; the one above and the one below leave room for values from -10 to
// 110 %. Captions, major grid lines and SampleY count on this split.
constexpr int kDivisions = 12;
constexpr int kCaptionWidth = 68;

struct AxisNames {
    std::string names[3];
};

// A vertical axis name in the chosen language (its dictionary text, else
// the Chinese or the English default): in Chinese its characters one under
// another, otherwise one word in the middle.
AxisNames AxisNamesOf(const char* key, const char* chinese, const char* other) {
    std::string text = FindDictText(key);
    const bool stacked = g_LanguageDictionary.languageIndex == kLanguageChinese;
    if (text.empty()) text = stacked ? chinese : other;
    if (!stacked) return {{"", text, ""}};
    AxisNames names;
    const std::u16string t = plat::Utf8ToUtf16(text);
    for (size_t k = 0; k < t.size(); ++k) {
        const std::string c = plat::Utf16ToUtf8(t.substr(k, 1));
        // A name longer than three characters puts the rest on the last line: four characters fall
        // as 1, 1 and 2.
        names.names[std::min<size_t>(k, 2)] += c;
    }
    return names;
}

AxisNames PvAxisNames() { return AxisNamesOf("TREND_PV_AXIS", "主变量", "PV"); }
AxisNames CurrentAxisNames() { return AxisNamesOf("TREND_CURRENT_AXIS", "电流值", "SV"); }

}  // namespace

void RegisterGraphWindowClasses() {
    plat::RegisterWindowClass("C2DPushGraph");
    plat::RegisterWindowClass("CMonitorGraph");
}

C2DPushGraph::C2DPushGraph()
    : captionFont_(plat::Font::FromHeight("Arial", 16, plat::FW_THIN)),
      timeFont_(plat::Font::FromHeight("Arial", 14, plat::FW_THIN)),
      axisFont_(plat::Font::FromHeight("Arial", 20, plat::FW_NORMAL)) {}

C2DPushGraph::~C2DPushGraph() = default;

void C2DPushGraph::TrimSamples(std::deque<float>& samples) {
    // Trimming comes before the new sample is added, so a list can reach kMaxSamples + 1 points.
    // The next call then keeps 81 of them and the curve moves left by 20 places. The copy reads up
    // to position 100, so kMaxSamples must not be below 100.
    if (samples.size() <= kMaxSamples) return;
    // Positions 20 to 100 stay, in order.
    std::deque<float> kept(samples.begin() + 20, samples.begin() + 101);
    samples.swap(kept);
}

void C2DPushGraph::Push(float current, float pv) {
    // The pending values must not change between the two timers, or one stored pair would mix two
    // pushes.
    if (pushBusy_ == 1) return;
    pushBusy_ = 1;
    pendingCurrent_ = current;
    pendingPv_ = pv;
    SetTimer(kTimerCurrent, kCurrentDelayMs);
}

void C2DPushGraph::OnTimer(plat::UINT_PTR id) {
    // Window timers repeat until they are killed, and a repeat would store the same value again.
    KillTimer(id);
    if (id == kTimerCurrent) {
        TrimSamples(currentSamples_);
        currentSamples_.push_back(pendingCurrent_);
        plat::RedrawWindow(m_hWnd);
        SetTimer(kTimerPv, kPvDelayMs);
    } else if (id == kTimerPv) {
        TrimSamples(pvSamples_);
        pvSamples_.push_back(pendingPv_);
        plat::RedrawWindow(m_hWnd);
        pushBusy_ = 0;
    }
    plat::Window::OnTimer(id);
}

plat::LRESULT C2DPushGraph::WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) {
    // The whole picture is painted in one block; erasing first would flicker.
    if (msg == plat::WM_ERASEBKGND) return 1;
    return plat::Window::WindowProc(msg, wParam, lParam);
}

bool C2DPushGraph::OnPaint(plat::DC& dc) {
    const plat::RECT client = GetClientRect();
    // A window of no size has nothing to paint and gives no size for the memory picture.
    if (client.Width() <= 0 || client.Height() <= 0) return true;
    auto memory = plat::DC::CreateMemory(client.Width(), client.Height(), backgroundColor_);
    Render(*memory, client);
    dc.BitBlt(0, 0, client.Width(), client.Height(), *memory, 0, 0);
    return true;
}

void C2DPushGraph::Render(plat::DC& dc, const plat::RECT& client) {
    dc.IntersectClipRect(client);
    dc.FillSolidRect(client, backgroundColor_);
    dc.SetBkMode(plat::TRANSPARENT);
    DrawAxes(dc, client);
    DrawCurrentCurve(dc, client);
    DrawPvCurve(dc, client);
}

void C2DPushGraph::DrawAxes(plat::DC& dc, const plat::RECT& client) {
    dc.SetTextColor(textColor_);
    plotWidth_ = client.Width() - 2 * (labelColumn_ + gap_);
    divisionHeight_ = (client.Height() - bottomMargin_ - topMargin_) / kDivisions;
    // Whole pixels per sample: a plot of 550 pixels for 100 samples would give 5, so a full curve
    // would end at 500, short of the right edge.
    pixelsPerSample_ = static_cast<int16_t>(plotWidth_ / static_cast<int32_t>(kMaxSamples));
    DrawPvAxis(dc, client);
    // The grid has to come before the time axis and the current axis: they take their place from
    // gridLeft_, gridRight_ and gridBottom_, which it sets.
    DrawGrid(dc, client);
    DrawTimeAxis(dc, client);
    DrawCurrentAxis(dc, client);
}

int C2DPushGraph::DrawVerticalAxis(plat::DC& dc, const plat::RECT& client, int x, int direction) {
    dc.SelectPen(plat::Pen(axisColor_));
    const int top = topMargin_;
    const int bottom = client.Height() - bottomMargin_;
    // Cut to whole pixels, so the last tick can lie above the end of the line: a height of 250
    // gives steps of 20 and a last tick at 240.
    const int step = (bottom - top) / kDivisions;
    dc.MoveTo(x, top);
    dc.LineTo(x, bottom);
    for (int i = 0; i <= kDivisions; ++i) {
        const int y = top + i * step;
        dc.MoveTo(x, y);
        dc.LineTo(x + 10 * direction, y);
        if (i == kDivisions) break;
        for (int k = 1; k <= 4; ++k) {
            dc.MoveTo(x, y + k * (step / 5));
            dc.LineTo(x + 5 * direction, y + k * (step / 5));
        }
    }
    return step;
}

void C2DPushGraph::DrawPvAxis(plat::DC& dc, const plat::RECT& client) {
    dc.SetTextColor(kPvColor);
    const int step = DrawVerticalAxis(dc, client, labelColumn_, -1);
    const int top = topMargin_;
    // Divisions 1 and 11 are the 100 % and the 0 % line; the 7 pixels lift the text so that its
    // middle is about on the line.
    DrawAxisCaption(dc, 0, top + step - 7, plat::FormatDouble("%.03f", pvUpper_));
    DrawAxisCaption(dc, 0, top + 11 * step - 7, plat::FormatDouble("%.03f", pvLower_));
    DrawPvCaptions(dc, step);
}

void C2DPushGraph::DrawPvCaptions(plat::DC& dc, int step) {
    dc.SelectFont(axisFont_);
    const int y0 = topMargin_ + 4 * step - 20;
    const AxisNames names = PvAxisNames();
    for (int k = 0; k < 3; ++k) dc.TextOut(22, y0 + 35 * k, names.names[k]);
    DrawAxisCaption(dc, 0, y0 + 100, pvUnitCaption_);
}

void C2DPushGraph::DrawCurrentAxis(plat::DC& dc, const plat::RECT& client) {
    dc.SetTextColor(kCurrentColor);
    const int x = gridRight_ + gap_;
    const int step = DrawVerticalAxis(dc, client, x, 1);
    const int top = topMargin_;
    // These fixed texts have to agree with the limits 4 and 20 in DrawCurrentCurve.
    DrawAxisCaption(dc, x, top + step - 7, "20.000");
    DrawAxisCaption(dc, x, top + 11 * step - 7, "4.000");
    DrawCurrentCaptions(dc, x, step);
}

void C2DPushGraph::DrawCurrentCaptions(plat::DC& dc, int axisX, int step) {
    dc.SelectFont(axisFont_);
    const int y0 = topMargin_ + 4 * step - 20;
    const AxisNames names = CurrentAxisNames();
    for (int k = 0; k < 3; ++k) dc.TextOut(axisX + 25, y0 + 35 * k, names.names[k]);
    dc.SelectFont(captionFont_);
    dc.TextOut(axisX + 25, y0 + 100, CurrentUnitCaption());
}

std::string C2DPushGraph::CurrentUnitCaption() {
    const std::string text = FindDictText("mA");
    return text.empty() ? "mA" : text;
}

void C2DPushGraph::DrawAxisCaption(plat::DC& dc, int x, int y, std::string text) {
    std::u16string t = plat::Utf8ToUtf16(text);
    // At most nine characters are kept: -12345.678 has ten and becomes -12345.6~.
    if (t.size() > 9) {
        t.resize(8);
        t += u'~';
    }
    // Measured in the font selected when the caption is drawn; the first
    // test allows one pixel more than the later ones.
    int limit = kCaptionWidth + 1;
    int width = dc.GetTextExtent(plat::Utf16ToUtf8(t)).cx;
    while (!t.empty() && width >= limit) {
        t.pop_back();
        width = dc.GetTextExtent(plat::Utf16ToUtf8(t)).cx;
        limit = kCaptionWidth;
    }
    dc.SelectFont(captionFont_);
    const int offset = (kCaptionWidth - width) / 2;
    dc.TextOut(offset >= 1 ? x + offset : x, y, plat::Utf16ToUtf8(t));
}

void C2DPushGraph::DrawGrid(plat::DC& dc, const plat::RECT& client) {
    gridLeft_ = labelColumn_ + gap_;
    gridRight_ = client.Width() - labelColumn_ - gap_;
    gridTop_ = topMargin_;
    gridBottom_ = client.Height() - bottomMargin_;
    const int step = (gridBottom_ - gridTop_) / kDivisions;
    for (int i = 0; i <= kDivisions; ++i) {
        const bool major = i == 1 || i == 6 || i == 11;  // 100 %, 50 %, 0 %
        dc.SelectPen(plat::Pen(major ? kMajorGridColor : axisColor_));
        const int y = gridTop_ + i * step;
        dc.MoveTo(gridLeft_, y);
        dc.LineTo(gridLeft_ + plotWidth_, y);
    }
    dc.SelectPen(plat::Pen(axisColor_));
    for (int g = 0; g <= 5; ++g) {
        const int x = gridLeft_ + g * (plotWidth_ / 5);
        dc.MoveTo(x, gridTop_);
        dc.LineTo(x, gridBottom_);
    }
}

void C2DPushGraph::DrawTimeAxis(plat::DC& dc, const plat::RECT&) {
    // The minutes in the chosen language ("%d min" where the dictionary
    // has none).
    std::string label = FindDictText("TREND_TIME_AXIS");
    if (label.empty()) label = "%d min";
    dc.SelectPen(plat::Pen(axisColor_));
    dc.SetTextColor(kTimeTextColor);
    dc.SelectFont(timeFont_);
    const int y = gridBottom_ + 10;
    dc.MoveTo(gridLeft_, y);
    dc.LineTo(gridRight_, y);
    const int step = (gridRight_ - gridLeft_) / 5;
    for (int i = 0; i <= 5; ++i) {
        const int x = gridLeft_ + i * step;
        dc.MoveTo(x, y);
        dc.LineTo(x, y + 10);
        // The dictionary text serves as the format here, with the minute as its one argument, so a
        // translation has to keep the %d.
        dc.TextOut(x - 3, y + 10, plat::SafeFormat(label, i));
        // The last minute mark has no span after it. Within a span the short marks stand a quarter
        // of a minute apart, the first on the minute mark itself.
        if (i < 5)
            for (int j = 0; j <= 3; ++j) {
                dc.MoveTo(x + j * (step / 4), y);
                dc.LineTo(x + j * (step / 4), y + 5);
            }
    }
}

int C2DPushGraph::SampleY(double percent) const {
    // This test must come before the clamp, which lets NaN through, and converting NaN to int is
    // undefined.
    if (!std::isfinite(percent)) percent = 0;
    percent = std::clamp(percent, -10.0, 110.0);
    // With gridBottom_ = 250 and a division of 20, 0 % falls at 230, 50 % at 130 and 100 % at 30;
    // the limits -10 and 110 % fall at 250 and 10.
    const int y = static_cast<int>(gridBottom_ - divisionHeight_ - percent / 100.0 * 10.0 * divisionHeight_);
    return std::clamp(y, gridTop_, gridBottom_);
}

void C2DPushGraph::DrawCurve(plat::DC& dc, const std::deque<float>& samples, plat::COLORREF color, double lower,
                             double upper) {
    if (samples.empty()) return;
    dc.SelectPen(plat::Pen(color));
    // A range of no width draws the curve on the 0 % line.
    const double span = upper - lower;
    for (size_t i = 0; i < samples.size(); ++i) {
        // A sample of 12 in a range of 4 to 20 gives 8 / 16 * 100 = 50 %. The oldest sample is
        // drawn at the left edge.
        const double p = span != 0 ? (samples[i] - lower) / span * 100.0 : 0.0;
        const int y = SampleY(p);
        if (i == 0) dc.MoveTo(gridLeft_, y);
        dc.LineTo(gridLeft_ + static_cast<int>(i) * pixelsPerSample_, y);
    }
}

void C2DPushGraph::DrawCurrentCurve(plat::DC& dc, const plat::RECT&) {
    // 4 to 20 mA: (v - 4) * 0.0625 * 100 percent.
    DrawCurve(dc, currentSamples_, kCurrentColor, 4.0, 20.0);
}

void C2DPushGraph::DrawPvCurve(plat::DC& dc, const plat::RECT&) {
    // The limits are those at the time of painting, so changing them rescales the samples already
    // stored.
    DrawCurve(dc, pvSamples_, kPvColor, pvLower_, pvUpper_);
}

}  // namespace pcore
