// The line chart control: its class in templates, axes and ticks, the
// drawing of a series and its clipping, changes from another thread.

#include <cmath>
#include <limits>

#include "platform/ui_chart.h"
#include "ui_fixture.h"

using namespace plat;
using namespace uitest;

namespace {

// Both the control and the memory picture use this size, so plot positions taken after a render
// hold for the pixels of that picture.
constexpr int kWidth = 420, kHeight = 260;

// A chart window on a visible page, with the axes of a current trend.
struct ChartOnPage {
    // The page is declared before the chart, so it is destroyed after it. The series pointer comes
    // from the chart and is never deleted here.
    RecordingDialog page;
    ChartCtrl chart;
    ChartLineSeries* line = nullptr;

    // Checks in a constructor can only be EXPECT, as gtest's ASSERT needs a function returning
    // void. A failed step is therefore reported, but the test goes on.
    ChartOnPage() {
        EXPECT_TRUE(page.Create());
        const HWND h = CreateWindowEx(0, kChartClassName, "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, kWidth,
                                      kHeight, page, 12051);
        // The window was made by class name alone. This ties the chart object to it through the
        // shared id 12051, and the next check proves it is the same window.
        EXPECT_TRUE(chart.SubclassDlgItem(12051, page));
        EXPECT_EQ(chart.GetSafeHwnd(), h);
        chart.BottomAxis().SetMinMax(0, 100);
        chart.LeftAxis().SetMinMax(0, 25);
        line = chart.CreateLineSeries();
        page.ShowWindow(SW_SHOW);
    }
    // Renders straight into memory, so pixels can be checked without a paint on screen. Take
    // PlotRect, MapX and MapY after this call, as a changed label or axis can move the layout.
    std::unique_ptr<DC> Picture() {
        auto dc = DC::CreateMemory(kWidth, kHeight);
        chart.Render(*dc, kWidth, kHeight);
        return dc;
    }
};

// Searches a square around the pixel: radius 1 covers 3 by 3 pixels and forgives rounding, radius
// 0 demands the exact pixel.
bool HasColourNear(const DC& dc, int x, int y, COLORREF c, int radius = 1) {
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx)
            if (dc.GetPixel(x + dx, y + dy) == c) return true;
    return false;
}

// Pixels of dark (text) colour in the area.
int CountDark(const DC& dc, const RECT& area) {
    int n = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            const COLORREF c = dc.GetPixel(x, y);
            // The comparison adds 0 or 1. All three channels must be below 0x80, so pale grey and
            // strongly coloured pixels are not counted.
            n += GetRValue(c) < 0x80 && GetGValue(c) < 0x80 && GetBValue(c) < 0x80;
        }
    return n;
}

}  // namespace

TEST_F(UiTest, ChartClassIsKnownToTemplatesAndCannotBeTakenAgain) {
    EXPECT_FALSE(RegisterWindowClass("ChartCtrl"));
    RecordingDialog page;
    ASSERT_TRUE(page.Create());
    // The class is found although the case differs from the registered name, and the window
    // reports the spelling it was created with.
    const HWND h = CreateWindowEx(0, "chartctrl", "", WS_CHILD, 0, 0, 50, 50, page, 7);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GetClassName(h), "chartctrl");
}

TEST_F(UiTest, ChartAxisTicksAndRefusedLimits) {
    ChartOnPage c;
    struct Case {
        double min, max;
        std::vector<double> ticks;
    };
    // The step follows the span: 0 to 100 goes by 10, 0 to 25 by 5, and 4 to 20 by 2, which gives
    // nine ticks.
    const Case cases[] = {
        {0, 100, {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}},
        {0, 25, {0, 5, 10, 15, 20, 25}},
        {25, 0, {0, 5, 10, 15, 20, 25}},  // limits in either order
        {-0.3, 0.3, {-0.3, -0.2, -0.1, 0, 0.1, 0.2, 0.3}},
        {4, 20, {4, 6, 8, 10, 12, 14, 16, 18, 20}},
        {5, 5, {4.5, 4.6, 4.7, 4.8, 4.9, 5.0, 5.1, 5.2, 5.3, 5.4, 5.5}},  // a span of one around equal limits
    };
    for (const Case& k : cases) {
        ASSERT_TRUE(c.chart.LeftAxis().SetMinMax(k.min, k.max));
        const std::vector<double> t = c.chart.LeftAxis().Ticks();
        // A fatal check, because the loop below indexes the expected ticks by the size of the
        // actual ones.
        ASSERT_EQ(t.size(), k.ticks.size()) << k.min << ".." << k.max;
        for (size_t i = 0; i < t.size(); ++i) EXPECT_NEAR(t[i], k.ticks[i], 1e-9) << k.min << ".." << k.max;
    }
    // The loop left the limits of its last case. Known ones are set so that the end of the test
    // can show refused calls change nothing.
    c.chart.LeftAxis().SetMinMax(0, 25);
    EXPECT_FALSE(c.chart.LeftAxis().SetMinMax(std::nan(""), 10));
    EXPECT_FALSE(c.chart.LeftAxis().SetMinMax(0, std::numeric_limits<double>::infinity()));
    // Each limit is finite, but their span of 2e308 overflows a double to infinity.
    EXPECT_FALSE(c.chart.LeftAxis().SetMinMax(-1e308, 1e308));
    EXPECT_EQ(c.chart.LeftAxis().Min(), 0);
    EXPECT_EQ(c.chart.LeftAxis().Max(), 25);
}

TEST_F(UiTest, ChartDrawsTheLineInsideThePlotAndBreaksItAtGaps) {
    ChartOnPage c;
    c.chart.LeftAxis().SetLabel("电流值(mA)");
    const double x[] = {0, 50, 100};
    const double y[] = {4, 12, 20};
    c.line->AddPoints(x, y, 3);
    ASSERT_EQ(c.line->Points().size(), 3u);
    auto dc = c.Picture();
    const RECT plot = c.chart.PlotRect();
    ASSERT_GT(plot.Width(), 200);
    ASSERT_GT(plot.Height(), 150);
    // The axis limits are the plot's edges.
    EXPECT_EQ(c.chart.MapX(0), plot.left);
    // The rectangle's right and bottom are exclusive, so the last pixel is one less. Y runs
    // downwards, which puts the lowest value at the bottom.
    EXPECT_EQ(c.chart.MapX(100), plot.right - 1);
    EXPECT_EQ(c.chart.MapY(0), plot.bottom - 1);
    EXPECT_EQ(c.chart.MapY(25), plot.top);
    const COLORREF colour = c.line->Color();
    for (double px : {25.0, 50.0, 75.0}) {
        // The points rise from 4 to 20 over 100, or 0.16 per unit: 8 at 25 and 16 at 75. Those two
        // lie between data points, so they test the joining line.
        const double py = 4 + px * 0.16;
        EXPECT_TRUE(HasColourNear(*dc, c.chart.MapX(px), c.chart.MapY(py), colour)) << px;
    }
    // The left axis' label stands left of the plot with the tick labels.
    const int withLabel = CountDark(*dc, {0, plot.top, plot.left, plot.bottom});
    c.chart.LeftAxis().SetLabel("");
    auto plain = c.Picture();
    // The plot's left edge is read again because it can move once the label is gone. The margin of
    // 20 pixels keeps small differences in the tick labels from passing as a label.
    EXPECT_GT(withLabel, CountDark(*plain, {0, plot.top, c.chart.PlotRect().left, plot.bottom}) + 20);

    // A point far out is clipped; a NaN breaks the line.
    c.line->Clear();
    EXPECT_TRUE(c.line->Points().empty());
    const double nan = std::nan("");
    const double x2[] = {0, 20, 40, 60, 80, 100};
    // The NaN at x = 40 removes both segments touching it, 20 to 40 and 40 to 60. Hence 30 and 50
    // are blank while 10 and 70 are drawn.
    const double y2[] = {10, 10, nan, 10, 10, 1e300};
    c.line->AddPoints(x2, y2, 6);
    dc = c.Picture();
    EXPECT_TRUE(HasColourNear(*dc, c.chart.MapX(10), c.chart.MapY(10), colour));
    EXPECT_TRUE(HasColourNear(*dc, c.chart.MapX(70), c.chart.MapY(10), colour));
    EXPECT_FALSE(HasColourNear(*dc, c.chart.MapX(30), c.chart.MapY(10), colour, 0));
    EXPECT_FALSE(HasColourNear(*dc, c.chart.MapX(50), c.chart.MapY(10), colour, 0));
    const RECT area = c.chart.PlotRect();
    int outside = 0;
    for (int yy = 0; yy < kHeight; ++yy)
        for (int xx = 0; xx < kWidth; ++xx)
            if (!area.Contains({xx, yy}) && dc->GetPixel(xx, yy) == colour) ++outside;
    EXPECT_EQ(outside, 0);
    // Null arrays add nothing.
    c.line->AddPoints(nullptr, y2, 6);
    // The six are those added before, so the point with the NaN is kept in the series although it
    // is not drawn.
    EXPECT_EQ(c.line->Points().size(), 6u);
}

TEST_F(UiTest, ChartTakesChangesFromAWorkerAndPaintsOnScreen) {
    ChartOnPage c;
    c.chart.LeftAxis().SetLabel("电流值(mA)");
    c.chart.BottomAxis().SetLabel("n");
    std::atomic<bool> done{false};
    std::thread worker([&] {
        std::vector<double> x, y;
        for (int i = 0; i <= 100; ++i) {
            x.push_back(i);
            // Values stay between 6 and 18, inside the axis of 0 to 25, so nothing is clipped.
            y.push_back(12 + 6 * std::sin(i / 8.0));
        }
        c.line->Clear();
        c.line->AddPoints(x.data(), y.data(), x.size());
        done = true;
    });
    // The bounded wait comes before the join, so a stuck worker is reported before the join can
    // block.
    EXPECT_TRUE(WaitUntil([&] { return done.load(); }, 30000));
    worker.join();
    EXPECT_EQ(c.line->Points().size(), 101u);
    test::Settle();
    Bitmap shot;
    ASSERT_TRUE(GrabWindow(c.chart, shot));
    const RECT plot = c.chart.PlotRect();
    // Sample 50 is a data point: sin(6.25) is about -0.033, so y is about 11.8. The search below
    // allows one pixel either way.
    const double y50 = 12 + 6 * std::sin(50 / 8.0);
    bool seen = false;
    for (int d = -1; d <= 1 && !seen; ++d)
        for (int e = -1; e <= 1 && !seen; ++e)
            seen = shot.GetPixel(c.chart.MapX(50) + d, c.chart.MapY(y50) + e) == c.line->Color();
    EXPECT_TRUE(seen) << "plot " << plot.left << "," << plot.top;
    ASSERT_TRUE(test::SaveScreenshot(c.page, test::OutputDir() + "chart_control.png"));
}

TEST_F(UiTest, ChartPointsSeriesMarksEachPointAndAutomaticAxisSpansThePoints) {
    ChartOnPage c;
    ChartPointsSeries* points = c.chart.CreatePointsSeries();
    ASSERT_NE(points, nullptr);
    EXPECT_EQ(c.chart.SeriesCount(), 2u);
    // A mark 7 pixels wide reaches 3 pixels from its centre, so the pixel 2 to the right checked
    // below is still inside.
    points->SetPointSize(7, 7);
    points->SetPointType(ChartPointsSeries::Ellipse);
    const double x[] = {20, 80};
    const double y[] = {5, 20};
    points->SetPoints(x, y, 2);
    points->SetPoints(x, y, 2);  // replaces, never appends
    ASSERT_EQ(points->Points().size(), 2u);
    auto dc = c.Picture();
    const COLORREF colour = points->Color();
    for (int i = 0; i < 2; ++i) {
        // The mark's centre and a pixel off it are its colour; between the
        // marks nothing joins them.
        EXPECT_TRUE(HasColourNear(*dc, c.chart.MapX(x[i]), c.chart.MapY(y[i]), colour, 0)) << i;
        EXPECT_EQ(dc->GetPixel(c.chart.MapX(x[i]) + 2, c.chart.MapY(y[i])), colour) << i;
    }
    // (50, 12.5) is the midpoint of the two marks, where a joining line would pass.
    EXPECT_FALSE(HasColourNear(*dc, c.chart.MapX(50), c.chart.MapY(12.5), colour, 2));
    // A null array empties the series here, whereas AddPoints with one leaves the points as they
    // were.
    points->SetPoints(nullptr, y, 2);
    EXPECT_TRUE(points->Points().empty());

    // Automatic mode: the limits span every series' finite coordinates and
    // follow later points; without it the limits set stay.
    const double lx[] = {100, 101, std::nan(""), 140};
    const double ly[] = {3, 4, 5, 9};
    // The points series is empty by now, so only these points count. The third has no finite x and
    // is passed over, leaving 100 to 140.
    c.line->SetPoints(lx, ly, 4);
    EXPECT_EQ(c.chart.BottomAxis().Max(), 100);
    c.chart.BottomAxis().SetAutomatic(true);
    EXPECT_EQ(c.chart.BottomAxis().Min(), 100);
    EXPECT_EQ(c.chart.BottomAxis().Max(), 140);
    // Automatic mode belongs to one axis: the left one keeps its 25 although the values reach only
    // 9.
    EXPECT_EQ(c.chart.LeftAxis().Max(), 25);
    const double more[] = {150};
    c.line->AddPoints(more, ly, 1);
    EXPECT_EQ(c.chart.BottomAxis().Max(), 150);
    dc = c.Picture();
    EXPECT_EQ(c.chart.MapX(150), c.chart.PlotRect().right - 1);
    // A dashed line leaves gaps along its way; a solid one none.
    c.chart.BottomAxis().SetAutomatic(false);
    c.chart.BottomAxis().SetMinMax(0, 100);
    const double hx[] = {0, 100}, hy[] = {12, 12};
    c.line->SetPoints(hx, hy, 2);
    // Counts line pixels in the single row of value 12, from x = 10 up to but not including x =
    // 90. A solid line must therefore give exactly the difference of the two positions.
    const auto lit = [&](const DC& d) {
        int n = 0;
        for (int px = c.chart.MapX(10); px < c.chart.MapX(90); ++px) n += d.GetPixel(px, c.chart.MapY(12)) == c.line->Color();
        return n;
    };
    const int solid = lit(*c.Picture());
    c.line->SetPenStyle(PS_DASH);
    EXPECT_EQ(c.line->PenStyle(), PS_DASH);
    const int dashed = lit(*c.Picture());
    EXPECT_EQ(solid, c.chart.MapX(90) - c.chart.MapX(10));
    // At least a tenth of the pixels must be missing, so a few stray gaps would not pass as
    // dashes.
    EXPECT_LT(dashed, solid * 9 / 10);
    EXPECT_GT(dashed, 0);
}
