// The trend chart of the monitor page: two scrolling curves over a fixed
// grid, the primary variable against the device's range on the left axis
// and the loop current against 4 to 20 mA on the right, five minutes of
// time below. The owner pushes sample pairs; the control appends them one
// curve after the other and paints flicker-free through a memory bitmap.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "platform/ui_gdi.h"
#include "platform/ui_window.h"

namespace pcore {

// Registers the graph's window classes for dialog templates (once).
void RegisterGraphWindowClasses();

class C2DPushGraph : public plat::Window {
public:
    static constexpr plat::UINT_PTR kTimerCurrent = 1000;
    static constexpr plat::UINT_PTR kTimerPv = 1001;
    static constexpr plat::UINT kCurrentDelayMs = 30;
    static constexpr plat::UINT kPvDelayMs = 300;
    static constexpr size_t kMaxSamples = 100;  // a longer list is cut before the next sample

    C2DPushGraph();
    ~C2DPushGraph() override;

    // Owner side, UI thread. A push while the previous pair is still on
    // its way is dropped.
    void Push(float current, float pv);
    bool IsPushBusy() const { return pushBusy_ == 1; }
    void SetPvRange(float lower, float upper) {
        pvLower_ = lower;
        pvUpper_ = upper;
    }
    void SetPvUnitCaption(const std::string& caption) { pvUnitCaption_ = caption; }
    void ClearSamples() {
        currentSamples_.clear();
        pvSamples_.clear();
    }
    // A fresh trend at a page's entry: the primary variable's unit and
    // range, no samples, repainted.
    void Restart(const std::string& pvUnit, float lower, float upper) {
        SetPvUnitCaption(pvUnit);
        SetPvRange(lower, upper);
        ClearSamples();
        Invalidate();
    }
    std::deque<float>& CurrentSamples() { return currentSamples_; }
    std::deque<float>& PvSamples() { return pvSamples_; }

    // Drops the oldest 20 of a list that holds more than 100 samples
    // (keeps positions 20 to 100), so that a curve never grows past 101.
    static void TrimSamples(std::deque<float>& samples);

    // Vertical position of a sample on the plot (percentage of the range).
    int SampleY(double percent) const;

    void OnTimer(plat::UINT_PTR id) override;
    bool OnPaint(plat::DC& dc) override;
    plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;

    // The picture of the whole control into dc (client size width × height).
    void Render(plat::DC& dc, const plat::RECT& client);

    virtual void DrawCurrentCurve(plat::DC& dc, const plat::RECT& client);
    virtual void DrawPvCurve(plat::DC& dc, const plat::RECT& client);
    virtual void DrawAxes(plat::DC& dc, const plat::RECT& client);

protected:
    // An axis line at x with its ticks to the left (-1) or right (1);
    // returns the division step.
    int DrawVerticalAxis(plat::DC& dc, const plat::RECT& client, int x, int direction);
    // The two scales, each with its captions (the scale's name and unit)
    // four divisions of step below the top; a later framework writes its
    // own captions.
    void DrawPvAxis(plat::DC& dc, const plat::RECT& client);
    void DrawCurrentAxis(plat::DC& dc, const plat::RECT& client);
    virtual void DrawPvCaptions(plat::DC& dc, int step);
    virtual void DrawCurrentCaptions(plat::DC& dc, int axisX, int step);
    void DrawGrid(plat::DC& dc, const plat::RECT& client);
    void DrawTimeAxis(plat::DC& dc, const plat::RECT& client);
    void DrawAxisCaption(plat::DC& dc, int x, int y, std::string text);
    // The current scale's unit in the chosen language ("mA" without a text).
    static std::string CurrentUnitCaption();
    void DrawCurve(plat::DC& dc, const std::deque<float>& samples, plat::COLORREF color, double lower, double upper);

    // Geometry and look of the last drawing.
    int32_t gridLeft_ = 0, gridRight_ = 0, gridTop_ = 0, gridBottom_ = 0;
    int32_t gap_ = 10;
    int32_t labelColumn_ = 70;
    plat::Font captionFont_;
    plat::Font timeFont_;
    plat::Font axisFont_;
    int32_t plotWidth_ = 20;
    int32_t divisionHeight_ = 20;
    int32_t topMargin_ = 10;
    int32_t bottomMargin_ = 40;
    std::string pvUnitCaption_;
    plat::COLORREF textColor_ = 0x00FFFF;
    plat::COLORREF backgroundColor_ = 0x311C1C;
    plat::COLORREF axisColor_ = 0x464646;
    float pvUpper_ = 100.0f;
    float pvLower_ = 0.0f;
    int16_t pixelsPerSample_ = 2;
    std::deque<float> currentSamples_;
    std::deque<float> pvSamples_;

private:
    float pendingCurrent_ = 0;
    float pendingPv_ = 0;
    int32_t pushBusy_ = 0;
};

}  // namespace pcore
