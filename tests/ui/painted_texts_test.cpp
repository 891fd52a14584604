// The texts windows paint themselves, as the test hooks record them: a
// paint handler's text drawing, a picture drawn in memory and copied or
// shown, a chart's axis titles and a segment display's text.

#include <algorithm>

#include "platform/ui_chart.h"
#include "platform/ui_controls.h"
#include "platform/ui_segment_display.h"
#include "ui_fixture.h"

using namespace plat;
using namespace uitest;

namespace {

// A window whose paint draws a word directly and another through a memory
// picture it copies in.
class PaintingWindow : public Window {
public:
    bool OnPaint(DC& dc) override {
        dc.TextOut(2, 2, direct);
        auto memory = DC::CreateMemory(80, 20);
        memory->TextOut(0, 0, copied);
        dc.BitBlt(2, 20, 80, 20, *memory, 0, 0);
        return true;
    }
    std::string direct = "drawn", copied = "copied";
};

bool Has(const std::vector<std::string>& texts, const std::string& entry) {
    return std::find(texts.begin(), texts.end(), entry) != texts.end();
}

class PaintedTexts : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        test::RecordPaintedTexts(true);
        ASSERT_TRUE(page.Create());
        page.ShowWindow(SW_SHOW);
    }
    void TearDown() override {
        page.DestroyWindow();
        test::RecordPaintedTexts(false);
        UiTest::TearDown();
    }
    RecordingDialog page;
};

TEST_F(PaintedTexts, PaintHandlersPicturesChartsAndSegmentDisplaysAreRecorded) {
    RegisterWindowClass("PaintingWindow");
    PaintingWindow painter;
    ASSERT_TRUE(painter.Create("PaintingWindow", "", WS_CHILD | WS_VISIBLE, {0, 0, 100, 50}, page, 701));

    // A picture drawn in memory, shown by a static.
    auto memory = DC::CreateMemory(60, 20);
    memory->TextOut(0, 0, "图片");
    Bitmap picture = *memory->GetBitmap();
    const HWND stat = CreateWindowEx(0, "Static", "", WS_CHILD | WS_VISIBLE | SS_BITMAP, 0, 60, 60, 20, page, 702);
    StaticSetBitmap(stat, &picture);

    CreateWindowEx(0, kChartClassName, "", WS_CHILD | WS_VISIBLE, 0, 90, 300, 200, page, 703);
    ChartCtrl chart;
    ASSERT_TRUE(chart.SubclassDlgItem(703, page));
    chart.LeftAxis().SetLabel("电流值(mA)");
    chart.BottomAxis().SetLabel("time");

    CreateWindowEx(0, "Static", "", WS_CHILD | WS_VISIBLE, 110, 0, 100, 30, page, 704);
    SegmentDisplay segments;
    ASSERT_TRUE(segments.SubclassDlgItem(704, page));
    segments.SetText("12.5");

    const std::vector<std::string> texts = test::PaintedTexts(page);
    EXPECT_TRUE(Has(texts, "701 paintingwindow: drawn")) << ::testing::PrintToString(texts);
    EXPECT_TRUE(Has(texts, "701 paintingwindow: copied")) << ::testing::PrintToString(texts);
    EXPECT_TRUE(Has(texts, "702 static: 图片")) << ::testing::PrintToString(texts);
    EXPECT_TRUE(Has(texts, "703 chartctrl: 电流值(mA)")) << ::testing::PrintToString(texts);
    EXPECT_TRUE(Has(texts, "703 chartctrl: time")) << ::testing::PrintToString(texts);
    EXPECT_TRUE(Has(texts, "704 static: 12.5")) << ::testing::PrintToString(texts);

    // A new paint replaces what the last one drew; a picture painted over
    // whole forgets its texts, a hidden window shows none.
    painter.direct = "again";
    memory->FillSolidRect({0, 0, 60, 20}, 0xFFFFFF);
    picture = *memory->GetBitmap();
    StaticSetBitmap(stat, &picture);
    ShowWindow(chart.GetSafeHwnd(), SW_HIDE);
    const std::vector<std::string> after = test::PaintedTexts(page);
    EXPECT_TRUE(Has(after, "701 paintingwindow: again"));
    EXPECT_FALSE(Has(after, "701 paintingwindow: drawn"));
    EXPECT_FALSE(Has(after, "702 static: 图片"));
    EXPECT_FALSE(Has(after, "703 chartctrl: time"));
    painter.DestroyWindow();
}

TEST_F(PaintedTexts, NothingIsRecordedUnlessAsked) {
    test::RecordPaintedTexts(false);
    auto memory = DC::CreateMemory(60, 20);
    memory->TextOut(0, 0, "x");
    Bitmap picture = *memory->GetBitmap();
    const HWND stat = CreateWindowEx(0, "Static", "", WS_CHILD | WS_VISIBLE | SS_BITMAP, 0, 0, 60, 20, page, 702);
    StaticSetBitmap(stat, &picture);
    EXPECT_EQ(test::PaintedTexts(page), std::vector<std::string>{});
}

}  // namespace
