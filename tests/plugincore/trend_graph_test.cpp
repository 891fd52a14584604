// The trend chart: sample hand-over and cut, curve positions, and a picture
// of the chart with samples.
#include <gtest/gtest.h>

#include <cmath>

#include "language_guard.h"
#include "platform/ui.h"
#include "platform/ui_test.h"
#include "plugincore/language.h"
#include "plugincore/trend_graph.h"

using namespace pcore;

namespace {

class TrendGraph : public ::testing::Test {
protected:
    void SetUp() override {
        plat::EnsureUiApp();
        frame = plat::CreateWindowEx(0, "", "Trend", plat::WS_VISIBLE, 0, 0, 760, 420, nullptr, 0);
        ASSERT_TRUE(graph.Create("", "", plat::WS_CHILD | plat::WS_VISIBLE, {0, 0, 760, 420}, frame, 1));
    }
    void TearDown() override {
        graph.DestroyWindow();
        plat::DestroyWindow(frame);
    }
    // Runs one push through both timers at once.
    void PushNow(float current, float pv) {
        graph.Push(current, pv);
        graph.OnTimer(C2DPushGraph::kTimerCurrent);
        graph.OnTimer(C2DPushGraph::kTimerPv);
    }
    plat::HWND frame = nullptr;
    C2DPushGraph graph;
};

TEST_F(TrendGraph, TheSampleAfterAHundredDropsTheOldestTwenty) {
    for (int i = 0; i < 101; ++i) PushNow(4.0f + i * 0.1f, static_cast<float>(i));
    ASSERT_EQ(graph.PvSamples().size(), 101u);
    PushNow(20.0f, 500.0f);
    ASSERT_EQ(graph.PvSamples().size(), 82u);
    ASSERT_EQ(graph.CurrentSamples().size(), 82u);
    EXPECT_EQ(graph.PvSamples().front(), 20.0f);   // positions 20 to 100 of before
    EXPECT_EQ(graph.PvSamples()[80], 100.0f);
    EXPECT_EQ(graph.PvSamples().back(), 500.0f);
    // A curve never grows past 101 samples.
    for (int i = 0; i < 300; ++i) PushNow(12.0f, 1.0f);
    EXPECT_LE(graph.PvSamples().size(), 101u);
}

TEST_F(TrendGraph, APushWhileThePairIsOnItsWayIsDropped) {
    graph.Push(5.0f, 1.0f);
    EXPECT_TRUE(graph.IsPushBusy());
    graph.Push(6.0f, 2.0f);  // dropped
    graph.OnTimer(C2DPushGraph::kTimerCurrent);
    EXPECT_EQ(graph.CurrentSamples().size(), 1u);
    EXPECT_TRUE(graph.PvSamples().empty());
    graph.Push(7.0f, 3.0f);  // still on its way: dropped
    graph.OnTimer(C2DPushGraph::kTimerPv);
    EXPECT_FALSE(graph.IsPushBusy());
    EXPECT_EQ(graph.CurrentSamples().front(), 5.0f);
    EXPECT_EQ(graph.PvSamples().front(), 1.0f);

    // Through the real timers the pair arrives one curve after the other.
    graph.ClearSamples();
    graph.Push(8.0f, 4.0f);
    for (int i = 0; i < 400 && graph.IsPushBusy(); ++i) plat::PumpMessages(25);
    ASSERT_FALSE(graph.IsPushBusy());
    EXPECT_EQ(graph.CurrentSamples().size(), 1u);
    EXPECT_EQ(graph.PvSamples().size(), 1u);
}

TEST_F(TrendGraph, RangeEndsLieOnTheMarkedGridLines) {
    // A height whose plot divides into twelve whole divisions.
    auto dc = plat::DC::CreateMemory(760, 410);
    graph.Render(*dc, {0, 0, 760, 410});
    const int top = 10, step = (410 - 40 - 10) / 12;
    EXPECT_EQ(graph.SampleY(0.0), top + 11 * step);
    EXPECT_EQ(graph.SampleY(100.0), top + 1 * step);
    EXPECT_EQ(graph.SampleY(50.0), top + 6 * step);  // 12 mA
    EXPECT_EQ(graph.SampleY(1e9), graph.SampleY(110.0));
    EXPECT_GE(graph.SampleY(110.0), top);
    EXPECT_EQ(graph.SampleY(std::nan("")), graph.SampleY(0.0));
}

TEST_F(TrendGraph, ScreenshotWithSamples) {
    const marbolt_test::LanguageGuard language;
    g_LanguageDictionary.languageIndex = kLanguageOther;
    graph.SetPvRange(0.0f, 100.0f);
    graph.SetPvUnitCaption("kPa (gauge)");
    for (int i = 0; i < 100; ++i) {
        const double t = i / 100.0 * 6.283;
        graph.CurrentSamples().push_back(static_cast<float>(12.0 + 6.0 * std::sin(t)));
        graph.PvSamples().push_back(static_cast<float>(50.0 + 40.0 * std::cos(t)));
    }
    graph.Invalidate();
    plat::test::Settle(500);
    const std::string path = plat::test::OutputDir() + "trend_graph.png";
    ASSERT_TRUE(plat::test::SaveScreenshot(frame, path));

    // The picture: background, the red PV and green current curves.
    plat::Bitmap shot;
    ASSERT_TRUE(shot.LoadImageFile(path));
    int red = 0, green = 0, background = 0;
    for (int y = 0; y < shot.Height(); ++y)
        for (int x = 0; x < shot.Width(); ++x) {
            const plat::COLORREF c = shot.GetPixel(x, y);
            red += c == 0x3232FF;
            green += c == 0x00FF00;
            background += c == 0x311C1C;
        }
    EXPECT_GT(red, 100);
    EXPECT_GT(green, 100);
    EXPECT_GT(background, shot.Width() * shot.Height() / 2);
}

// The fixed geometry of a 760 x 410 chart: label columns of 70 and gaps of
// 10 give a grid from x 80 to 680 (600 wide, vertical lines every 120) and
// twelve divisions of 30 from y 10 to 370, the time axis 10 below it.
TEST_F(TrendGraph, AxesGridAndTimeAxisWhereTheLayoutPutsThem) {
    auto dc = plat::DC::CreateMemory(760, 410);
    graph.Render(*dc, {0, 0, 760, 410});
    constexpr plat::COLORREF axis = 0x464646, major = 0x6E6E6E, bg = 0x311C1C;
    struct {
        int x, y;
        plat::COLORREF colour;
        const char* what;
    } pixels[] = {
        {70, 205, axis, "PV axis"},
        {62, 100, axis, "PV major tick (10 long, to the left)"},
        {66, 16, axis, "PV minor tick (5 long)"},
        {62, 16, bg, "minor ticks stop at 65"},
        {690, 205, axis, "current axis at grid right + 10"},
        {698, 100, axis, "current major tick (to the right)"},
        {694, 16, axis, "current minor tick"},
        {150, 40, major, "grid line 1 (100 %)"},
        {150, 190, major, "grid line 6 (50 %)"},
        {150, 340, major, "grid line 11 (0 %)"},
        {150, 70, axis, "grid line 2"},
        {150, 55, bg, "between grid lines"},
        {200, 55, axis, "vertical grid line 1"},
        {560, 55, axis, "vertical grid line 4"},
        {260, 55, bg, "between vertical lines"},
        {150, 380, axis, "time axis"},
        {200, 388, axis, "time major tick (10 long)"},
        {230, 383, axis, "time minor tick (5 long)"},
        {230, 387, bg, "minor time ticks stop at 5"},
    };
    for (const auto& p : pixels) EXPECT_EQ(dc->GetPixel(p.x, p.y), p.colour) << p.what;
    EXPECT_EQ(graph.SampleY(100.0), 40);
    EXPECT_EQ(graph.SampleY(0.0), 340);
}

// Axis captions: a text of more than nine characters is drawn as its first
// eight and "~"; nine characters stand as they are.
TEST_F(TrendGraph, LongCaptionsAreCutToEightCharactersAndATilde) {
    struct Probe : C2DPushGraph {
        using C2DPushGraph::DrawAxisCaption;
    } probe;
    const auto picture = [&](const std::string& text) {
        auto dc = plat::DC::CreateMemory(120, 30, 0);
        probe.DrawAxisCaption(*dc, 0, 5, text);
        return *dc->GetBitmap();
    };
    const auto same = [](const plat::Bitmap& a, const plat::Bitmap& b) {
        for (int y = 0; y < a.Height(); ++y)
            for (int x = 0; x < a.Width(); ++x)
                if (a.GetPixel(x, y) != b.GetPixel(x, y)) return false;
        return true;
    };
    EXPECT_TRUE(same(picture("kPa(gauge)x"), picture("kPa(gaug~")));
    EXPECT_FALSE(same(picture("kPa(gauge)x"), picture("kPa(gauge")));
    EXPECT_FALSE(same(picture("kPa(gaug~"), picture("kPa(gauge")));
}

}  // namespace
