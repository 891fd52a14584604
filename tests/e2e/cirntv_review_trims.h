// The trimmed CirnTV70 and CirnTV60 of the review reports: every trim, a
// 3 x 3 compensation, a Pt1000 element at its high output rate, the
// cut-off switched on.
#pragma once

#include "../plugincore/review_trims.h"
#include "cirntv70_device.h"

namespace pagee2e {

inline void ApplyCirnReviewTrims(sim::CirnTV70Device& d) {
    pagetest::ApplyReviewTrims(d.maker);
    sim::MakerState& m = d.maker;
    m.tempPointCount = 3;
    m.pressurePointCount = 3;
    m.temperature[2] = {85.0f, 3.75f};
    for (int p = 0; p < 3; ++p) {
        m.pressureReference[p] = 50.0f * p;
        for (int t = 0; t < 3; ++t) m.cells[t][p] = 50.0f * p + 0.125f * (t + 1);
    }
    m.trimDirections = 0x10;
    m.workMode = 2;
    m.excitationCode = 18;
    m.gainCode = 1;
    d.outputRate = 90;
    d.t4.cutoffMode = 6;
    d.t4.cutoffPercent = 1.25f;
}

}  // namespace pagee2e
