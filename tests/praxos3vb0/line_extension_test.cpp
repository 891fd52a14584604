// The linearisation extension against values worked out from its formulas:
// linear interpolation of the grid between measured points, the polynomial
// the points lie on, or a least-squares solve done here.
#include "praxos3vb0/line_extension.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

using praxos3vb0::ExtendLineTrimTable;
using praxos3vb0::LineExtensionContext;
using praxos3vb0::LineExtensionMode;
using praxos3vb0::LineExtensionResult;

constexpr double kTol = 1e-9;

LineExtensionContext Context(const std::vector<double>& cal, const std::function<double(double)>& f) {
    LineExtensionContext ctx;
    for (std::size_t i = 0; i < cal.size(); ++i) {
        ctx.inCal[i] = cal[i];
        ctx.inSensor[i] = f(cal[i]);
    }
    return ctx;
}

double Quadratic(double x) { return 0.5 + 0.02 * x + 0.0003 * x * x; }

// Uneven calibration values, so a wrong grid step shows.
std::vector<double> Calibration(int n) {
    std::vector<double> v;
    double x = 0.0;
    for (int i = 0; i < n; ++i) {
        v.push_back(x);
        x += 5.0 + 1.5 * i;
    }
    return v;
}

struct RowCase {
    LineExtensionMode mode;
    int points;
    int outCount;
    std::vector<int> measuredAt;  // output index of each measured point (positive side for the mirror form)
};

class ExtensionRows : public ::testing::TestWithParam<RowCase> {};

// Every row: the output count, the measured points where the row puts them
// and untouched, the inserted calibration values evenly between their
// neighbours and their sensor values on the polynomial the points lie on.
TEST_P(ExtensionRows, MeasuredPointsStayAndInsertedPointsInterpolate) {
    const RowCase& c = GetParam();
    const std::vector<double> cal = Calibration(c.points);
    LineExtensionContext ctx = Context(cal, Quadratic);
    ASSERT_EQ(ExtendLineTrimTable(ctx, c.points, c.mode), LineExtensionResult::Ok);
    ASSERT_EQ(ctx.outCount, c.outCount);

    const bool mirror = c.mode == LineExtensionMode::PositiveNegative;
    const int base = mirror ? 7 : 0;
    ASSERT_EQ(c.measuredAt.size(), static_cast<std::size_t>(c.points));
    for (int i = 0; i < c.points; ++i) {
        EXPECT_EQ(ctx.outCal[base + c.measuredAt[i]], cal[i]) << "point " << i + 1;
        EXPECT_EQ(ctx.outSensor[base + c.measuredAt[i]], Quadratic(cal[i])) << "point " << i + 1;
    }
    for (int i = 0; i + 1 < c.points; ++i) {
        const int a = c.measuredAt[i], b = c.measuredAt[i + 1];
        for (int j = a + 1; j < b; ++j) {
            const double x = cal[i] + (cal[i + 1] - cal[i]) * (j - a) / (b - a);
            EXPECT_NEAR(ctx.outCal[base + j], x, kTol) << "output " << base + j;
            EXPECT_NEAR(ctx.outSensor[base + j], Quadratic(x), kTol) << "output " << base + j;
        }
    }
    if (mirror) {
        for (int k = 1; k <= 7; ++k) {
            EXPECT_NEAR(ctx.outCal[7 - k], 2 * cal[0] - ctx.outCal[7 + k], kTol);
            EXPECT_NEAR(ctx.outSensor[7 - k], 2 * Quadratic(cal[0]) - ctx.outSensor[7 + k], kTol);
        }
    }
    for (int i = ctx.outCount; i < praxos3vb0::kLineExtensionPoints; ++i) EXPECT_EQ(ctx.outCal[i], 0.0);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, ExtensionRows,
    ::testing::Values(RowCase{LineExtensionMode::Positive, 3, 11, {0, 6, 10}},
                      RowCase{LineExtensionMode::Positive, 4, 11, {0, 4, 7, 10}},
                      RowCase{LineExtensionMode::Positive, 5, 15, {0, 3, 7, 11, 14}},
                      RowCase{LineExtensionMode::Positive, 6, 15, {0, 3, 6, 9, 12, 14}},
                      RowCase{LineExtensionMode::Positive, 7, 15, {0, 3, 5, 7, 9, 11, 14}},
                      RowCase{LineExtensionMode::Positive, 8, 15, {0, 2, 4, 6, 8, 10, 12, 14}},
                      RowCase{LineExtensionMode::Positive, 9, 15, {0, 1, 2, 4, 6, 8, 10, 12, 14}},
                      RowCase{LineExtensionMode::Positive, 10, 15, {0, 1, 2, 4, 6, 8, 10, 12, 13, 14}},
                      RowCase{LineExtensionMode::Positive, 11, 15, {0, 1, 2, 3, 5, 7, 9, 11, 12, 13, 14}},
                      RowCase{LineExtensionMode::Positive, 12, 15, {0, 1, 2, 3, 4, 5, 6, 8, 10, 12, 13, 14}},
                      RowCase{LineExtensionMode::Positive, 13, 15, {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 12, 13, 14}},
                      RowCase{LineExtensionMode::PositiveNegative, 3, 15, {0, 4, 7}},
                      RowCase{LineExtensionMode::PositiveNegative, 4, 15, {0, 3, 5, 7}},
                      RowCase{LineExtensionMode::PositiveNegative, 5, 15, {0, 2, 4, 6, 7}},
                      RowCase{LineExtensionMode::PositiveNegative, 6, 15, {0, 1, 3, 5, 6, 7}},
                      RowCase{LineExtensionMode::PositiveNegative, 7, 15, {0, 1, 2, 4, 5, 6, 7}}));

TEST(LineExtension, ThreePointsOnAQuadraticGiveElevenPointsOnIt) {
    // s = 1 + 0.01 x + 0.0002 x^2 through (0, 1), (50, 2), (100, 4).
    LineExtensionContext ctx;
    ctx.inCal = {0, 50, 100};
    ctx.inSensor = {1, 2, 4};
    ASSERT_EQ(ExtendLineTrimTable(ctx, 3, LineExtensionMode::Positive), LineExtensionResult::Ok);
    ASSERT_EQ(ctx.outCount, 11);
    // Five points between 0 and 50 (step 50/6), three between 50 and 100.
    const double cal[11] = {0,         50.0 / 6,  100.0 / 6, 25, 200.0 / 6, 250.0 / 6,
                            50,        62.5,      75,        87.5, 100};
    for (int i = 0; i < 11; ++i) {
        const double x = cal[i];
        EXPECT_NEAR(ctx.outCal[i], x, kTol) << i;
        EXPECT_NEAR(ctx.outSensor[i], 1 + 0.01 * x + 0.0002 * x * x, kTol) << i;
    }
    EXPECT_NEAR(ctx.outSensor[3], 1.375, kTol);
    EXPECT_NEAR(ctx.outSensor[8], 2.875, kTol);
    EXPECT_NEAR(ctx.coeff[0], 1.0, kTol);
    EXPECT_NEAR(ctx.coeff[1], 0.01, kTol);
    EXPECT_NEAR(ctx.coeff[2], 0.0002, kTol);
    for (int c = 3; c <= 5; ++c) EXPECT_EQ(ctx.coeff[c], 0.0);
}

TEST(LineExtension, NinePointsFitTheWindowOnlyAndLeaveTheFirstTwo) {
    // Points 3 to 9 lie on a cubic; points 1 and 2 lie far off it, so a fit
    // that took them in would move the inserted points.
    auto cubic = [](double x) { return 2.0 - 0.03 * x + 0.001 * x * x + 2e-6 * x * x * x; };
    const double cal[9] = {0, 5, 10, 20, 30, 40, 50, 60, 70};
    LineExtensionContext ctx;
    for (int i = 0; i < 9; ++i) {
        ctx.inCal[i] = cal[i];
        ctx.inSensor[i] = i < 2 ? 50.0 + i : cubic(cal[i]);
    }
    ASSERT_EQ(ExtendLineTrimTable(ctx, 9, LineExtensionMode::Positive), LineExtensionResult::Ok);
    ASSERT_EQ(ctx.outCount, 15);
    EXPECT_EQ(ctx.outSensor[0], 50.0);
    EXPECT_EQ(ctx.outSensor[1], 51.0);
    EXPECT_EQ(ctx.outCal[1], 5.0);
    EXPECT_EQ(ctx.outCal[2], 10.0);  // point 3, no point inserted before it
    const double inserted[6] = {15, 25, 35, 45, 55, 65};
    for (int j = 0; j < 6; ++j) {
        EXPECT_NEAR(ctx.outCal[3 + 2 * j], inserted[j], kTol);
        EXPECT_NEAR(ctx.outSensor[3 + 2 * j], cubic(inserted[j]), kTol);
    }
    EXPECT_NEAR(ctx.coeff[3], 2e-6, 1e-10);
}

// Least squares by the normal equations, solved here in long double.
std::vector<long double> NormalEquations(const double* x, const double* y, int n, int degree) {
    const int m = degree + 1;
    std::vector<std::vector<long double>> a(m, std::vector<long double>(m + 1, 0.0L));
    for (int r = 0; r < m; ++r) {
        for (int c = 0; c < m; ++c)
            for (int i = 0; i < n; ++i) a[r][c] += std::pow(static_cast<long double>(x[i]), r + c);
        for (int i = 0; i < n; ++i) a[r][m] += y[i] * std::pow(static_cast<long double>(x[i]), r);
    }
    for (int p = 0; p < m; ++p) {
        int best = p;
        for (int r = p + 1; r < m; ++r)
            if (std::fabs(a[r][p]) > std::fabs(a[best][p])) best = r;
        std::swap(a[p], a[best]);
        for (int r = 0; r < m; ++r) {
            if (r == p) continue;
            const long double f = a[r][p] / a[p][p];
            for (int c = p; c <= m; ++c) a[r][c] -= f * a[p][c];
        }
    }
    std::vector<long double> coeff(m);
    for (int r = 0; r < m; ++r) coeff[r] = a[r][m] / a[r][r];
    return coeff;
}

TEST(LineExtension, SevenPointsGetTheLeastSquaresQuinticAtTheInsertedPoints) {
    const double x[7] = {0, 0.5, 1, 1.5, 2, 2.5, 3};
    const double y[7] = {1.0, 1.31, 1.52, 1.8, 1.93, 2.3, 2.41};
    LineExtensionContext ctx;
    for (int i = 0; i < 7; ++i) {
        ctx.inCal[i] = x[i];
        ctx.inSensor[i] = y[i];
    }
    ASSERT_EQ(ExtendLineTrimTable(ctx, 7, LineExtensionMode::Positive), LineExtensionResult::Ok);
    const std::vector<long double> c = NormalEquations(x, y, 7, 5);
    auto fit = [&](double v) {
        long double s = 0;
        for (int k = 5; k >= 0; --k) s = s * v + c[k];
        return static_cast<double>(s);
    };
    for (int k = 0; k <= 5; ++k) EXPECT_NEAR(ctx.coeff[k], static_cast<double>(c[k]), kTol) << "c" << k;
    // Inserts 2, 1, 1, 1, 1, 2: points 1 at 0, 2 at 3, 3 at 5, ... 7 at 14.
    const int measured[7] = {0, 3, 5, 7, 9, 11, 14};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(ctx.outSensor[measured[i]], y[i]);
    const double inserted[8] = {1.0 / 6, 2.0 / 6, 0.75, 1.25, 1.75, 2.25, 2.5 + 0.5 / 3, 2.5 + 1.0 / 3};
    const int at[8] = {1, 2, 4, 6, 8, 10, 12, 13};
    for (int j = 0; j < 8; ++j) {
        EXPECT_NEAR(ctx.outCal[at[j]], inserted[j], kTol);
        EXPECT_NEAR(ctx.outSensor[at[j]], fit(inserted[j]), kTol);
    }
}

TEST(LineExtension, PositiveNegativeMirrorsThroughTheFirstPoint) {
    // Rising: (0, 1), (50, 2), (100, 4) on s = 1 + 0.01 x + 0.0002 x^2; the
    // positive side has 3 points between 0 and 50 and 2 between 50 and 100.
    LineExtensionContext ctx;
    ctx.inCal = {0, 50, 100};
    ctx.inSensor = {1, 2, 4};
    ASSERT_EQ(ExtendLineTrimTable(ctx, 3, LineExtensionMode::PositiveNegative), LineExtensionResult::Ok);
    ASSERT_EQ(ctx.outCount, 15);
    const double side[8] = {0, 12.5, 25, 37.5, 50, 50 + 50.0 / 3, 50 + 100.0 / 3, 100};
    for (int k = 0; k < 8; ++k) {
        const double s = 1 + 0.01 * side[k] + 0.0002 * side[k] * side[k];
        EXPECT_NEAR(ctx.outCal[7 + k], side[k], kTol);
        EXPECT_NEAR(ctx.outSensor[7 + k], s, kTol);
        // Point 1 reads 0: the mirror is the negated calibration value, and the
        // sensor value lies as far below the first point's as it lies above.
        EXPECT_NEAR(ctx.outCal[7 - k], -side[k], kTol);
        EXPECT_NEAR(ctx.outSensor[7 - k], 2.0 - s, kTol);
    }

    // Falling sensor values go on falling through the first point (mirrored
    // by absolute distances they would fall below it on both sides and give
    // a table whose sensor values turn back).
    ctx = LineExtensionContext{};
    ctx.inCal = {0, 50, 100};
    ctx.inSensor = {10, 8, 4};
    ASSERT_EQ(ExtendLineTrimTable(ctx, 3, LineExtensionMode::PositiveNegative), LineExtensionResult::Ok);
    for (int i = 0; i + 1 < 15; ++i) {
        EXPECT_LT(ctx.outCal[i], ctx.outCal[i + 1]) << i;
        EXPECT_GT(ctx.outSensor[i], ctx.outSensor[i + 1]) << i;
    }
    EXPECT_NEAR(ctx.outSensor[0], 16.0, kTol);  // 2 x 10 - 4
    EXPECT_NEAR(ctx.outSensor[14], 4.0, kTol);
}

TEST(LineExtension, EightPointMirrorKeepsTheTableStraightThroughANonZeroFirstSensorValue) {
    const double cal[8] = {0, 10, 20, 30, 40, 50, 60, 70};
    const double sensor[8] = {0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0, 1.1};
    double outCal[15], outSensor[15];
    ASSERT_EQ(praxos3vb0::MirrorLineTableThroughFirstPoint(cal, sensor, 8, outCal, outSensor), 15);
    for (int i = 0; i < 15; ++i) {
        EXPECT_NEAR(outCal[i], -70 + 10.0 * i, kTol) << i;
        EXPECT_NEAR(outSensor[i], -0.3 + 0.1 * i, kTol) << i;  // one straight line, no kink at point 8
    }
}

TEST(LineExtension, RefusesCountsWithoutARow) {
    for (int n : {0, 1, 2, 14, 21}) {
        LineExtensionContext ctx = Context(Calibration(13), Quadratic);
        EXPECT_EQ(ExtendLineTrimTable(ctx, n, LineExtensionMode::Positive), LineExtensionResult::BadCount) << n;
    }
    for (int n : {0, 1, 2, 8, 9}) {
        LineExtensionContext ctx = Context(Calibration(13), Quadratic);
        EXPECT_EQ(ExtendLineTrimTable(ctx, n, LineExtensionMode::PositiveNegative), LineExtensionResult::BadCount)
            << n;
    }
}

TEST(LineExtension, RefusesAWindowWithTooFewDistinctCalibrationValues) {
    struct Case {
        std::vector<double> cal;
        LineExtensionMode mode;
    };
    const Case cases[] = {
        {{0, 0, 0}, LineExtensionMode::Positive},
        {{0, 50, 50}, LineExtensionMode::Positive},
        {{0, 50, 100, 0, 0}, LineExtensionMode::Positive},       // two empty rows: 3 values, degree 4
        {{0, 10, 20, 30, 40, 0, 0}, LineExtensionMode::Positive},  // 5 values, degree 5
        {{0, 0, 0, 0}, LineExtensionMode::PositiveNegative},
    };
    for (const Case& c : cases) {
        LineExtensionContext ctx = Context(c.cal, Quadratic);
        ctx.outCal.fill(7.0);
        ctx.outSensor.fill(7.0);
        ctx.outCount = 5;
        const LineExtensionContext before = ctx;
        EXPECT_EQ(ExtendLineTrimTable(ctx, static_cast<int>(c.cal.size()), c.mode), LineExtensionResult::TooFewValues);
        EXPECT_EQ(ctx.outCal, before.outCal);
        EXPECT_EQ(ctx.outSensor, before.outSensor);
        EXPECT_EQ(ctx.outCount, 5);
        for (double v : ctx.coeff) EXPECT_FALSE(std::isnan(v));
    }
}

}  // namespace

namespace {

// Finite points whose extended table would not be: a fit over a tiny
// calibration step, or a mirror through a first sensor value so large that
// its double overflows. Nothing of it reaches the outputs.
TEST(LineExtension, RefusesATableThatIsNotFinite) {
    struct Case {
        const char* name;
        std::vector<double> cal, sensor;
        LineExtensionMode mode;
        LineExtensionResult result;
    };
    const Case cases[] = {
        {"mirror of an overflowing fit", {1, -1, 4.9e-324}, {-1.498e308, 2, 4}, LineExtensionMode::PositiveNegative,
         LineExtensionResult::NotFinite},
        {"mirror beyond a double", {0, 1, 2}, {-8e307, 0, 8e307}, LineExtensionMode::PositiveNegative,
         LineExtensionResult::NotFinite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LineExtensionContext ctx;
        for (std::size_t i = 0; i < c.cal.size(); ++i) {
            ctx.inCal[i] = c.cal[i];
            ctx.inSensor[i] = c.sensor[i];
        }
        ctx.outCal.fill(7.0);
        ctx.outSensor.fill(7.0);
        ctx.outCount = 5;
        EXPECT_EQ(ExtendLineTrimTable(ctx, static_cast<int>(c.cal.size()), c.mode), c.result);
        EXPECT_EQ(ctx.outCount, 5);
        for (int i = 0; i < praxos3vb0::kLineExtensionPoints; ++i) {
            EXPECT_EQ(ctx.outCal[i], 7.0) << i;
            EXPECT_EQ(ctx.outSensor[i], 7.0) << i;
        }
    }
}

}  // namespace
