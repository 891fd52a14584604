// The level monitor's trend graph: the first framework's graph with the
// level scales' captions, "PV" and its unit on the left, "SV" and "mA" on
// the right, in every language.
#pragma once

#include "plugincore/trend_graph.h"

namespace pcore2 {

class CLevelPushGraph : public pcore::C2DPushGraph {
public:
    // The first framework's captions instead (by language), for a model
    // that keeps that look.
    void UseFirstFrameworkCaptions(bool on) { firstFrameworkCaptions_ = on; }

protected:
    void DrawPvCaptions(plat::DC& dc, int step) override;
    void DrawCurrentCaptions(plat::DC& dc, int axisX, int step) override;

private:
    bool firstFrameworkCaptions_ = false;
};

}  // namespace pcore2
