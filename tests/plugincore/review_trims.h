// The trims of the review reports' golden devices: every trim applied
// (flags 0x3F), a 3-point linearisation, a 2 x 4 compensation, a 2-point
// user trim, lower, upper and zero trims.
#pragma once

#include "maker_device.h"

namespace pagetest {

inline void ApplyReviewTrims(sim::MakerState& m) {
    m.trimFlags = 0x3F;
    m.linePointCount = 3;
    m.line[0] = {0.1f, 0.0f};
    m.line[1] = {0.52f, 50.0f};
    m.line[2] = {1.04f, 100.0f};
    m.tempPointCount = 2;
    m.pressurePointCount = 4;
    m.temperature[0] = {-20.0f, 1.25f};
    m.temperature[1] = {60.0f, 2.5f};
    for (int p = 0; p < 4; ++p) {
        m.pressureReference[p] = 25.0f * p;
        m.cells[0][p] = 25.0f * p + 0.125f;
        m.cells[1][p] = 25.0f * p - 0.25f;
    }
    m.userPointCount = 2;
    m.user[0] = {0.0f, 0.01f};
    m.user[1] = {100.0f, 99.98f};
    m.lower1 = 0.0f;
    m.lower2 = 0.02f;
    m.upper1 = 100.0f;
    m.upper2 = 100.05f;
    m.zeroShift = -0.015f;
}

}  // namespace pagetest
