// The line chart control.
#include "platform/ui_chart.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

#include "core.h"
#include "gdi_impl.h"
#include "platform/text.h"

namespace plat {

namespace {

// Draws a line chart into a device context and keeps its axes fitted to its data. The axis, series
// and chart setters pass their edit to ChartCtrl::Change, which runs it on the UI thread, refits
// the automatic axes and asks for a repaint. Painting then runs through OnPaint to Render, which
// needs a fixed order: select the font, let Layout measure the text and set plot_, draw both axes,
// then clip and draw the series. MapX and MapY turn values into pixels from plot_ and the axis
// limits, so they depend on Layout having run for the current size.
constexpr COLORREF kAxisColor = 0x000000;
constexpr COLORREF kGridColor = 0xE0E0E0;
constexpr COLORREF kTextColor = 0x000000;
constexpr COLORREF kPalette[] = {0xFF0000, 0x0000FF, 0x008000, 0x800080, 0x008080, 0x808000};
constexpr int kTickLength = 4;
constexpr int kGap = 4;
constexpr int kMaxDivisions = 10;
// Pixel positions stay inside this bound whatever the values are.
constexpr double kPixelBound = 1e6;

// The step of 1, 2 or 5 times a power of ten that divides the span into
// at most kMaxDivisions parts; its decimals for the tick labels.
double TickStep(double span, int* decimals) {
    // The span must be positive and finite, since its logarithm picks the starting power of ten. A
    // span of 37 gives raw 3.7 and exponent 0; 1 and 2 are too small, so the step is 5 with no
    // decimals. A span of 0.9 gives raw 0.09 and exponent -2; 0.05 is still too small, so the
    // search moves to exponent -1 and takes 0.1 with one decimal.
    const double raw = span / kMaxDivisions;
    int exponent = static_cast<int>(std::floor(std::log10(raw)));
    double step = 0;
    for (;; ++exponent) {
        const double power = std::pow(10.0, exponent);
        for (double m : {1.0, 2.0, 5.0})
            if (m * power >= raw * (1 - 1e-9)) {
                step = m * power;
                break;
            }
        // The break above leaves just the inner loop; this one ends the search before the exponent
        // moves on, because the decimals are read from it.
        if (step > 0) break;
    }
    *decimals = std::max(0, -exponent);
    return step;
}

// Zero is rarely hit exactly when ticks are computed as multiples of a step, so a value tiny
// against the step is set to 0; otherwise it could print as "-0.0". The precision is held to 12
// decimals.
std::string TickText(double v, double step, int decimals) {
    if (std::fabs(v) < step * 1e-9) v = 0;
    return FormatDouble(("%." + std::to_string(std::min(decimals, 12)) + "f").c_str(), v);
}

// The clamp comes before the rounding because converting a double beyond the range of int is
// undefined. Callers must keep NaN out, as clamp passes it through; both Draw methods skip such
// points.
int ToPixel(double v) { return static_cast<int>(std::lround(std::clamp(v, -kPixelBound, kPixelBound))); }

}  // namespace

// ---------------------------------------------------------------- axis

bool ChartAxis::SetMinMax(double minimum, double maximum) {
    // The difference is tested as well: two finite limits far apart can overflow to an infinite
    // span, which no tick step could divide.
    if (!std::isfinite(minimum) || !std::isfinite(maximum) || !std::isfinite(maximum - minimum)) return false;
    if (minimum > maximum) std::swap(minimum, maximum);
    // A single value gets a range of one around it, so 5 and 5 become 4.5 to 5.5 and the mapping
    // has a span to divide by.
    if (minimum == maximum) {
        minimum -= 0.5;
        maximum += 0.5;
    }
    // On an axis in automatic mode the fit that follows inside Change replaces these limits as
    // soon as there are finite points, so switch automatic off first to keep them.
    chart_->Change([&] {
        min_ = minimum;
        max_ = maximum;
    });
    return true;
}

void ChartAxis::SetLabel(const std::string& text) {
    chart_->Change([&] { label_ = text; });
}

// Switching on refits at once from the present points; switching off leaves the last limits in
// place.
void ChartAxis::SetAutomatic(bool on) {
    chart_->Change([&] { automatic_ = on; });
}

// Gives the multiples of the step that lie within the limits. For 3 to 47 the step is 5, the first
// tick is ceil(0.6) * 5 = 5 and the last 45. Each value is computed from the first one instead of
// by repeated adding, so rounding errors do not pile up, and the 1e-9 margins keep a tick that
// falls on a limit.
std::vector<double> ChartAxis::Ticks() const {
    int decimals = 0;
    const double step = TickStep(max_ - min_, &decimals);
    std::vector<double> ticks;
    const double first = std::ceil(min_ / step - 1e-9) * step;
    for (int i = 0; i <= kMaxDivisions; ++i) {
        const double v = first + i * step;
        if (v > max_ + step * 1e-9) break;
        ticks.push_back(v);
    }
    return ticks;
}

// ---------------------------------------------------------------- series

void ChartSeries::Clear() {
    chart_->Change([&] { points_.clear(); });
}

void ChartSeries::AddPoints(const double* x, const double* y, size_t count) {
    if (!x || !y || count == 0) return;
    // The whole batch goes in under one Change, so the axes are refitted once and not per point.
    // Values that are not finite are kept; drawing and fitting deal with them.
    chart_->Change([&] {
        for (size_t i = 0; i < count; ++i) points_.push_back({x[i], y[i]});
    });
}

void ChartSeries::SetPoints(const double* x, const double* y, size_t count) {
    chart_->Change([&] {
        points_.clear();
        // Null arrays leave the series empty, whereas AddPoints ignores such a call.
        if (!x || !y) return;
        points_.reserve(count);
        for (size_t i = 0; i < count; ++i) points_.push_back({x[i], y[i]});
    });
}

void ChartSeries::SetColor(COLORREF c) {
    chart_->Change([&] { color_ = c; });
}

void ChartLineSeries::SetWidth(int pixels) {
    chart_->Change([&] { width_ = std::max(1, pixels); });
}

void ChartLineSeries::SetPenStyle(int style) {
    // Dash and dot are kept; other styles fall back to a solid line.
    chart_->Change([&] { penStyle_ = style == PS_DASH || style == PS_DOT ? style : PS_SOLID; });
}

// Joins neighbouring finite points into runs and draws a run as one polyline. A point with a
// non-finite coordinate ends the run, which shows as a gap: two good points, a NaN and one more
// good point give a line and a lone pixel.
void ChartLineSeries::Draw(DC& dc, const ChartCtrl& chart) const {
    dc.SelectPen(Pen(color_, width_, penStyle_));
    std::vector<POINT> run;
    const auto flush = [&] {
        if (run.size() == 1) dc.SetPixel(run[0].x, run[0].y, color_);
        else if (run.size() > 1) dc.Polyline(run);
        run.clear();
    };
    for (const ChartPoint& p : points_) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
            flush();
            continue;
        }
        run.push_back({chart.MapX(p.x), chart.MapY(p.y)});
    }
    // The last run has no gap after it to end it, so it is drawn here.
    flush();
}

void ChartPointsSeries::SetPointSize(int width, int height) {
    chart_->Change([&] {
        width_ = std::max(1, width);
        height_ = std::max(1, height);
    });
}

void ChartPointsSeries::SetPointType(PointType type) {
    chart_->Change([&] { type_ = type; });
}

void ChartPointsSeries::Draw(DC& dc, const ChartCtrl& chart) const {
    dc.SelectPen(Pen(color_));
    dc.SelectBrush(Brush(color_));
    for (const ChartPoint& p : points_) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
        // Halving the size centres the mark on the point: 5 wide at x = 100 it goes from 98 to
        // 103.
        const int l = chart.MapX(p.x) - width_ / 2, t = chart.MapY(p.y) - height_ / 2;
        if (type_ == Ellipse) dc.Ellipse(l, t, l + width_, t + height_);
        else dc.Rectangle(l, t, l + width_, t + height_);
    }
}

// ---------------------------------------------------------------- chart

ChartCtrl::ChartCtrl() : font_(Font::FromPoints("MS Shell Dlg", 8)) {}
ChartCtrl::~ChartCtrl() = default;

// The edits are lambdas that capture their arguments by reference, and AddSeries reads its result
// right after, so the work must be finished when RunOnUiThread returns. Fitting in the same step
// means that a paint does not see new points with old limits.
template <class F>
void ChartCtrl::Change(F&& f) {
    RunOnUiThread([&] {
        f();
        FitAutomaticAxes();
    });
    if (m_hWnd) InvalidateRect(m_hWnd, nullptr, false);
}

// Takes the smallest and largest finite value for an automatic axis. The two coordinates are
// judged apart, so a point with a NaN y still widens the bottom axis. With no finite value, or a
// spread that overflows, the axis keeps its former limits.
void ChartCtrl::FitAutomaticAxes() {
    for (ChartAxis* axis : {&bottom_, &left_}) {
        if (!axis->automatic_) continue;
        const bool bottom = axis == &bottom_;
        double lo = 0, hi = 0;
        bool any = false;
        for (const auto& s : series_)
            for (const ChartPoint& p : s->Points()) {
                const double v = bottom ? p.x : p.y;
                if (!std::isfinite(v)) continue;
                // The flag stands for "nothing seen yet", so the starting zeros do not get into
                // the limits of data that lies far from zero.
                lo = any ? std::min(lo, v) : v;
                hi = any ? std::max(hi, v) : v;
                any = true;
            }
        if (!any || !std::isfinite(hi - lo)) continue;
        if (lo == hi) {
            lo -= 0.5;
            hi += 0.5;
        }
        axis->min_ = lo;
        axis->max_ = hi;
    }
}

// The chart owns the new series; the caller gets a plain pointer that it must not delete. The
// colour follows from the number of series so far, so with six palette entries the seventh series
// has the colour of the first.
template <class S>
S* ChartCtrl::AddSeries() {
    S* made = nullptr;
    Change([&] {
        const COLORREF c = kPalette[series_.size() % std::size(kPalette)];
        series_.push_back(std::unique_ptr<ChartSeries>(made = new S(this, c)));
    });
    return made;
}

ChartLineSeries* ChartCtrl::CreateLineSeries() { return AddSeries<ChartLineSeries>(); }

ChartPointsSeries* ChartCtrl::CreatePointsSeries() { return AddSeries<ChartPointsSeries>(); }

// An empty edit is enough, as Change itself refits the axes and invalidates the window.
void ChartCtrl::RefreshCtrl() {
    Change([] {});
}

void ChartCtrl::SetBackColor(COLORREF c) {
    Change([&] { back_ = c; });
}

// The lower limit lands on plot_.left and the upper on the last column inside, hence Width() - 1.
// With a plot from 40 to 240 and limits 0 to 10, the value 5 gives 40 + 0.5 * 199 = 139.5, rounded
// to 140.
int ChartCtrl::MapX(double x) const {
    const double span = bottom_.max_ - bottom_.min_;
    return ToPixel(plot_.left + (x - bottom_.min_) / span * (plot_.Width() - 1));
}

int ChartCtrl::MapY(double y) const {
    const double span = left_.max_ - left_.min_;
    // Pixel rows count downwards, so the share of the span is taken off the last row.
    return ToPixel(plot_.bottom - 1 - (y - left_.min_) / span * (plot_.Height() - 1));
}

// Reserves room for the texts around the plot, measured with the font selected in dc. With a text
// height of 13, tick labels up to 18 wide on the left and 12 at the right end, and no axis labels,
// the margins are 30 left, 23 bottom, 10 top and 10 right; a 300 by 200 area then gives a plot
// from (30, 10) to (290, 177).
void ChartCtrl::Layout(DC& dc, int width, int height) {
    const int textHeight = dc.GetTextExtent("0").cy;
    int leftTextWidth = 0;
    for (double v : left_.Ticks()) {
        int decimals = 0;
        const double step = TickStep(left_.max_ - left_.min_, &decimals);
        leftTextWidth = std::max(leftTextWidth, static_cast<int>(dc.GetTextExtent(TickText(v, step, decimals)).cx));
    }
    int lastBottomWidth = 0;
    if (!bottom_.Ticks().empty()) {
        int decimals = 0;
        const double step = TickStep(bottom_.max_ - bottom_.min_, &decimals);
        lastBottomWidth = dc.GetTextExtent(TickText(bottom_.Ticks().back(), step, decimals)).cx;
    }
    const int leftMargin = kGap + (left_.label_.empty() ? 0 : textHeight + kGap) + leftTextWidth + kGap + kTickLength;
    const int bottomMargin = kTickLength + 2 + textHeight + (bottom_.label_.empty() ? 0 : textHeight + kGap) + kGap;
    // Tick labels are centred on their ticks, so half a text can stick out above the plot, and
    // half of the last bottom label to its right.
    const int topMargin = textHeight / 2 + kGap;
    const int rightMargin = std::max(lastBottomWidth / 2, kGap) + kGap;
    // At least two pixels remain each way however small the window is, so the mapping keeps a
    // positive width and height to scale by.
    plot_ = {leftMargin, topMargin, std::max(leftMargin + 2, width - rightMargin),
             std::max(topMargin + 2, height - bottomMargin)};
}

// Offsets here must agree with the margins that Layout reserved; change one and the texts run into
// each other or off the window.
void ChartCtrl::DrawAxis(DC& dc, const ChartAxis& axis) {
    const bool bottom = axis.position_ == ChartAxis::Bottom;
    int decimals = 0;
    const double step = TickStep(axis.max_ - axis.min_, &decimals);
    const int textHeight = dc.GetTextExtent("0").cy;
    for (double v : axis.Ticks()) {
        const std::string text = TickText(v, step, decimals);
        const SIZE size = dc.GetTextExtent(text);
        dc.SelectPen(Pen(kGridColor));
        if (bottom) {
            const int x = MapX(v);
            dc.MoveTo(x, plot_.top);
            dc.LineTo(x, plot_.bottom);
            dc.SelectPen(Pen(kAxisColor));
            dc.MoveTo(x, plot_.bottom);
            dc.LineTo(x, plot_.bottom + kTickLength);
            dc.TextOut(x - size.cx / 2, plot_.bottom + kTickLength + 2, text);
        } else {
            const int y = MapY(v);
            dc.MoveTo(plot_.left, y);
            dc.LineTo(plot_.right, y);
            dc.SelectPen(Pen(kAxisColor));
            dc.MoveTo(plot_.left - kTickLength, y);
            dc.LineTo(plot_.left, y);
            dc.TextOut(plot_.left - kTickLength - kGap - size.cx, y - size.cy / 2, text);
        }
    }
    dc.SelectPen(Pen(kAxisColor));
    if (bottom) {
        dc.MoveTo(plot_.left, plot_.bottom - 1);
        dc.LineTo(plot_.right, plot_.bottom - 1);
    } else {
        dc.MoveTo(plot_.left, plot_.top);
        dc.LineTo(plot_.left, plot_.bottom);
    }
    if (axis.label_.empty()) return;
    const SIZE size = dc.GetTextExtent(axis.label_);
    if (bottom) {
        dc.TextOut((plot_.left + plot_.right - size.cx) / 2, plot_.bottom + kTickLength + 2 + textHeight + kGap,
                   axis.label_);
        return;
    }
    // Read upwards, centred on the plot's height.
    const QString text = ui::QStr(axis.label_);
    const int centreY = (plot_.top + plot_.bottom) / 2;
    // The origin moves to the lower end of the centred text and the turn by -90 degrees makes x
    // run upwards. Drawing the baseline one ascent down puts the top of the letters at kGap from
    // the left edge.
    dc.impl().Draw([&](QPainter& p) {
        p.save();
        p.translate(kGap, centreY + size.cx / 2);
        p.rotate(-90);
        p.setPen(ui::ToQColor(kTextColor));
        p.drawText(0, QFontMetrics(p.font()).ascent(), text);
        p.restore();
    });
    // This text went through the painter and not through dc.TextOut, so it is entered in the DC's
    // record separately.
    dc.impl().RecordText(axis.label_);
}

void ChartCtrl::Render(DC& dc, int width, int height) {
    if (width <= 0 || height <= 0) return;
    dc.FillSolidRect({0, 0, width, height}, back_);
    dc.SelectFont(font_);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(kTextColor);
    Layout(dc, width, height);
    DrawAxis(dc, bottom_);
    DrawAxis(dc, left_);
    // Clipping starts after the axes because their ticks and labels lie outside the plot, while
    // points beyond fixed limits must not run over them.
    dc.IntersectClipRect(plot_);
    for (const auto& s : series_) s->Draw(dc, *this);
}

bool ChartCtrl::OnPaint(DC& dc) {
    const RECT client = GetClientRect();
    if (client.Width() <= 0 || client.Height() <= 0) return true;
    // The picture is built in memory and copied in one go, so half-drawn states do not reach the
    // screen.
    auto memory = DC::CreateMemory(client.Width(), client.Height(), back_);
    Render(*memory, client.Width(), client.Height());
    dc.BitBlt(0, 0, client.Width(), client.Height(), *memory, 0, 0);
    return true;
}

LRESULT ChartCtrl::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    // The picture is painted whole; erasing first would flicker.
    if (msg == WM_ERASEBKGND) return 1;
    return Window::WindowProc(msg, wParam, lParam);
}

}  // namespace plat
