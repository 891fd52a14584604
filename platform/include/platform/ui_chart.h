// A line chart control: a plot area with a bottom and a left axis (each
// with its limits, ticks, grid lines and an optional label) and any number
// of series drawn on them.
//
// The window class "ChartCtrl" is known to dialog templates from the
// start: `Control("", 12051, "ChartCtrl", WS_BORDER, x, y, cx, cy)`, then
// `chart.SubclassDlgItem(12051, dialog)` in OnInitDialog. A chart made by
// code uses `Create("ChartCtrl", ...)`.
//
// Every change (limits, label, points, a new series) repaints the chart;
// an axis in automatic mode takes the span of the points at each change.
// The chart's calls run on the UI thread (from another thread the caller
// waits, as for every window call). Points outside the axes' limits are
// clipped to the plot area; a point that is no finite number breaks a line.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui_gdi.h"
#include "platform/ui_window.h"

namespace plat {

inline constexpr const char* kChartClassName = "ChartCtrl";

class ChartCtrl;

// One axis of the chart. Without limits of its own it spans 0 to 10.
class ChartAxis {
public:
    enum Position { Bottom, Left };

    Position GetPosition() const { return position_; }
    // Limits in either order; a limit that is no finite number, or a span
    // too wide for a double, is refused (false, nothing changes). Equal
    // limits give a span of one around them.
    bool SetMinMax(double minimum, double maximum);
    double Min() const { return min_; }
    double Max() const { return max_; }
    // The axis title, beside the left axis (read upwards) or below the
    // bottom one.
    void SetLabel(const std::string& text);
    const std::string& Label() const { return label_; }
    // Automatic mode: the limits span the finite coordinates of every
    // series' points on this axis, renewed at each change (without points
    // the limits stay). Limits set meanwhile hold until the next change.
    void SetAutomatic(bool on);
    bool IsAutomatic() const { return automatic_; }

    // The tick values the axis shows, from its minimum up (at most 11).
    std::vector<double> Ticks() const;

private:
    friend class ChartCtrl;
    ChartAxis(ChartCtrl* chart, Position position) : chart_(chart), position_(position) {}

    ChartCtrl* chart_;
    Position position_;
    double min_ = 0, max_ = 10;
    std::string label_;
    bool automatic_ = false;
};

struct ChartPoint {
    double x = 0, y = 0;
};

// A series of points on the bottom and left axes.
class ChartSeries {
public:
    virtual ~ChartSeries() = default;

    // Drops every point.
    void Clear();
    // Appends count points (x[i], y[i]); null arrays add nothing.
    void AddPoints(const double* x, const double* y, size_t count);
    // Replaces every point by the count points (x[i], y[i]); null arrays
    // leave the series empty.
    void SetPoints(const double* x, const double* y, size_t count);
    const std::vector<ChartPoint>& Points() const { return points_; }

    void SetColor(COLORREF c);
    COLORREF Color() const { return color_; }

    // Draws the series into the plot rectangle of dc; the mapping from
    // values to pixels is the chart's.
    virtual void Draw(DC& dc, const ChartCtrl& chart) const = 0;

protected:
    ChartSeries(ChartCtrl* chart, COLORREF color) : chart_(chart), color_(color) {}

    ChartCtrl* chart_;
    COLORREF color_;
    std::vector<ChartPoint> points_;
};

// The points joined by straight lines in their order.
class ChartLineSeries : public ChartSeries {
public:
    void SetWidth(int pixels);
    int Width() const { return width_; }
    // PS_SOLID (the default), PS_DASH or PS_DOT.
    void SetPenStyle(int style);
    int PenStyle() const { return penStyle_; }
    void Draw(DC& dc, const ChartCtrl& chart) const override;

private:
    friend class ChartCtrl;
    ChartLineSeries(ChartCtrl* chart, COLORREF color) : ChartSeries(chart, color) {}
    int width_ = 1;
    int penStyle_ = PS_SOLID;
};

// Each point a filled mark of its own, not joined; a point that is no
// finite number is not drawn.
class ChartPointsSeries : public ChartSeries {
public:
    enum PointType { Ellipse, Rectangle };
    // The mark's width and height in pixels (at least 1).
    void SetPointSize(int width, int height);
    SIZE PointSize() const { return {width_, height_}; }
    void SetPointType(PointType type);
    PointType GetPointType() const { return type_; }
    void Draw(DC& dc, const ChartCtrl& chart) const override;

private:
    friend class ChartCtrl;
    ChartPointsSeries(ChartCtrl* chart, COLORREF color) : ChartSeries(chart, color) {}
    int width_ = 5, height_ = 5;
    PointType type_ = Ellipse;
};

class ChartCtrl : public Window {
public:
    ChartCtrl();
    ~ChartCtrl() override;

    ChartAxis& BottomAxis() { return bottom_; }
    ChartAxis& LeftAxis() { return left_; }
    const ChartAxis& BottomAxis() const { return bottom_; }
    const ChartAxis& LeftAxis() const { return left_; }

    // A new line series (owned by the chart; colours in turn from a
    // palette).
    ChartLineSeries* CreateLineSeries();
    // A new points series (owned by the chart, colour as above).
    ChartPointsSeries* CreatePointsSeries();
    size_t SeriesCount() const { return series_.size(); }
    ChartSeries* Series(size_t index) const { return index < series_.size() ? series_[index].get() : nullptr; }

    // Repaints the chart (every change does it already).
    void RefreshCtrl();

    // The picture of the chart into dc for a client area of width × height
    // (also the window's painting).
    void Render(DC& dc, int width, int height);
    // The plot area of the last rendering (inside the axes).
    const RECT& PlotRect() const { return plot_; }
    // A value's pixel on the plot area of the last rendering; values out of
    // range map beyond the plot edges (bounded, never overflowing).
    int MapX(double x) const;
    int MapY(double y) const;

    COLORREF BackColor() const { return back_; }
    void SetBackColor(COLORREF c);

    bool OnPaint(DC& dc) override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    friend class ChartAxis;
    friend class ChartSeries;
    friend class ChartLineSeries;
    friend class ChartPointsSeries;
    // Runs a change on the UI thread, renews the automatic axes and
    // repaints.
    template <class F>
    void Change(F&& f);
    void FitAutomaticAxes();
    template <class S>
    S* AddSeries();
    void Layout(DC& dc, int width, int height);
    void DrawAxis(DC& dc, const ChartAxis& axis);

    ChartAxis bottom_{this, ChartAxis::Bottom};
    ChartAxis left_{this, ChartAxis::Left};
    std::vector<std::unique_ptr<ChartSeries>> series_;
    COLORREF back_ = 0xFFFFFF;
    Font font_;
    RECT plot_{};
};

}  // namespace plat
