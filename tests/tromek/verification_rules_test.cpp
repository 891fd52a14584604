// The verification page's arithmetic: a row's theoretical value, current
// and error from its percentage and the measured current, and the pass
// rule over the errors.
#include <gtest/gtest.h>

#include "tromek/verification_page.h"

namespace {

using tromek::ComputeInspectionPoint;
using tromek::JudgeErrors;

TEST(TromekInspectionRules, APointFromItsPercentageAndItsCurrent) {
    struct Case {
        double percent;
        float lower, upper;
        double current;
        double value, theoretical, error;
    };
    const Case cases[] = {
        {0.0, 0.0f, 800.0f, 4.0, 0.0, 4.0, 0.0},
        {25.0, 0.0f, 800.0f, 8.016, 200.0, 8.0, 0.1},
        {100.0, 100.0f, 900.0f, 19.9, 900.0, 20.0, -0.625},
        {50.0, 900.0f, 100.0f, 12.0, 500.0, 12.0, 0.0},  // a falling range
    };
    for (const Case& c : cases) {
        const tromek::InspectionPoint p = ComputeInspectionPoint(c.percent, c.lower, c.upper, c.current);
        EXPECT_NEAR(p.theoreticalValue, c.value, 1e-9) << c.percent;
        EXPECT_NEAR(p.theoreticalCurrent, c.theoretical, 1e-12) << c.percent;
        EXPECT_NEAR(p.error, c.error, 1e-9) << c.percent;
    }
}

TEST(TromekInspectionRules, TheLargestErrorAgainstTheAccuracy) {
    struct Case {
        std::vector<double> errors;
        double accuracy;
        double largest;
        bool pass;
    };
    const Case cases[] = {
        {{0.1, -0.3, 0.2}, 0.3, -0.3, true},    // equal to the accuracy passes
        {{0.1, -0.3, 0.2}, -0.3, -0.3, true},   // the accuracy's sign does not count
        {{0.1, -0.31, 0.2}, 0.3, -0.31, false},
        {{0.2, -0.2}, 0.1, 0.2, false},         // the first of equal magnitudes
        {{0.0, 0.0, 0.0}, 0.0, 0.0, true},
        {{}, 0.5, 0.0, true},
    };
    for (const Case& c : cases) {
        const tromek::InspectionVerdict v = JudgeErrors(c.errors, c.accuracy);
        EXPECT_DOUBLE_EQ(v.largest, c.largest);
        EXPECT_EQ(v.pass, c.pass) << c.accuracy;
    }
}

}  // namespace
