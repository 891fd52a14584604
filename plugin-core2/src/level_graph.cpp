/*
 * Draws the PV and SV captions beside a level push graph's axes, or leaves both to C2DPushGraph
 * when firstFrameworkCaptions_ is set.
 */
#include "plugincore2/level_graph.h"

namespace pcore2 {

namespace {

// The captions stand four divisions below the top.
constexpr int kCaptionDivision = 4;

}  // namespace

void CLevelPushGraph::DrawPvCaptions(plat::DC& dc, int step) {
    if (firstFrameworkCaptions_) return C2DPushGraph::DrawPvCaptions(dc, step);
    // With a step of 20, y is topMargin_ + 80, which puts PV at topMargin_ + 95 and its unit at
    // topMargin_ + 160.
    const int y = topMargin_ + kCaptionDivision * step;
    dc.SelectFont(axisFont_);
    dc.TextOut(22, y + 15, "PV");
    DrawAxisCaption(dc, 0, y + 80, pvUnitCaption_);
}

void CLevelPushGraph::DrawCurrentCaptions(plat::DC& dc, int axisX, int step) {
    if (firstFrameworkCaptions_) return C2DPushGraph::DrawCurrentCaptions(dc, axisX, step);
    const int y = topMargin_ + kCaptionDivision * step;
    dc.SelectFont(axisFont_);
    dc.TextOut(axisX + 25, y + 35, "SV");
    dc.SelectFont(captionFont_);
    dc.TextOut(axisX + 25, y + 100, CurrentUnitCaption());
}

}  // namespace pcore2
