/*
 * Extends a short table of calibration and sensor values by fitting a polynomial to a window of
 * the measured points and reading extra points off the curve. ExtendLineTrimTable picks a row by
 * point count, fits, lays a grid over the window and has MergePositive put grid points between the
 * measured ones, which keep their own values. In positive-negative mode this gives one side of
 * eight points, which MirrorLineTableThroughFirstPoint turns into 15. The work is done on a copy
 * of the context, so a refusal leaves the caller's unchanged.
 */
#include "praxos3vb0/line_extension.h"

#include <cmath>

namespace praxos3vb0 {

namespace {

// Fills indexes 0 to 2 so that the table index equals the point count; ExtendLineTrimTable refuses
// these counts before it looks up a row.
constexpr LineExtensionRow kPlaceholder{0, 1, 0, 0, 0, {}};

// Measured points plus inserts give the new count: 11 for 3 or 4 points, 15 for 5 to 13. With 9
// points the window starts at index 2, spans 7 points and gets one new point in each of its 6
// intervals, so 9 + 6 = 15. The degree stops at 5, so a window of 7 or 8 points is smoothed, not
// met exactly.
constexpr LineExtensionTable kPositive{{
    kPlaceholder,
    kPlaceholder,
    kPlaceholder,
    {11, 0, 3, 2, 3, {5, 3}},
    {11, 0, 4, 3, 4, {3, 2, 2}},
    {15, 0, 5, 4, 5, {2, 3, 3, 2}},
    {15, 0, 6, 5, 6, {2, 2, 2, 2, 1}},
    {15, 0, 7, 5, 7, {2, 1, 1, 1, 1, 2}},
    {15, 0, 8, 5, 8, {1, 1, 1, 1, 1, 1, 1}},
    {13, 2, 7, 5, 7, {1, 1, 1, 1, 1, 1}},
    {13, 2, 7, 5, 7, {1, 1, 1, 1, 1, 0, 1}},
    {13, 2, 7, 5, 7, {0, 1, 1, 1, 1, 0, 2}},
    {10, 5, 7, 5, 7, {0, 1, 1, 1, 0, 0}},
    {9, 6, 7, 5, 7, {0, 0, 1, 1, 0, 0}},
}};

// Each fitted row must come to exactly eight points, the length the mirror takes: 5 points with
// inserts 1, 1, 1, 0 give 8. A shorter row would leave zeros at the end of the mirrored side.
constexpr LineExtensionTable kPositiveNegative{{
    kPlaceholder,
    kPlaceholder,
    kPlaceholder,
    {8, 0, 3, 2, 3, {3, 2}},
    {8, 0, 4, 3, 4, {2, 1, 1}},
    {8, 0, 5, 4, 5, {1, 1, 1, 0}},
    {8, 0, 6, 5, 6, {0, 1, 1, 0, 0}},
    {8, 0, 7, 5, 7, {0, 0, 1, 0, 0, 0}},
    // Not used: 8 points are mirrored without a fit, more are refused.
    kPositive[8],
    kPositive[9],
    kPositive[10],
    kPositive[11],
    kPositive[12],
    kPositive[13],
}};

using Poly = std::array<double, kLineExtensionMaxDegree + 2>;

double Evaluate(const Poly& p, double x) {
    double v = 0.0;
    for (int i = static_cast<int>(p.size()) - 1; i >= 0; --i) v = v * x + p[i];
    return v;
}

int DistinctValues(const double* v, int n) {
    int distinct = 0;
    for (int i = 0; i < n; ++i) {
        bool seen = false;
        for (int j = 0; j < i && !seen; ++j) seen = v[j] == v[i];
        if (!seen) ++distinct;
    }
    return distinct;
}

bool AllFinite(const double* v, int n) {
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(v[i])) return false;
    return true;
}

// The measured points in order with the grid points of each window interval
// between that interval's two points; returns the number of points.
int MergePositive(const LineExtensionContext& ctx, const LineExtensionRow& row, int count, const double* gridCal,
                  const double* gridSensor, double* outCal, double* outSensor) {
    int out = 0;
    int grid = 1;  // grid[0] falls on the window's first point
    for (int i = 0; i < count; ++i) {
        outCal[out] = ctx.inCal[i];
        outSensor[out] = ctx.inSensor[i];
        ++out;
        // Points before the window give a negative interval and are copied without inserts, as are
        // the window's last point and those after it.
        const int interval = i - row.windowFirst;
        if (interval < 0 || interval >= row.windowCount - 1) continue;
        const int k = row.inserts[interval];
        for (int j = 0; j < k; ++j, ++grid) {
            outCal[out] = gridCal[grid];
            outSensor[out] = gridSensor[grid];
            ++out;
        }
        ++grid;  // the grid value on the interval's upper point is not used
    }
    return out;
}

}  // namespace

const LineExtensionTable& PositiveExtensionTable() { return kPositive; }
const LineExtensionTable& PositiveNegativeExtensionTable() { return kPositiveNegative; }

bool FitPolynomialLeastSquares(LineExtensionContext& ctx, const double* x, const double* y, int degree, int n) {
    ctx.coeff.fill(0.0);
    // A fit of degree 2 needs three different x values: 0, 50, 50 has two and is refused here.
    if (degree < 0 || degree > kLineExtensionMaxDegree || n < 1 || DistinctValues(x, n) < degree + 1) return false;

    // Orthogonal polynomials over the points: P0 = 1, P1 = x - a0,
    // P(j+1) = (x - aj) Pj - bj P(j-1).
    Poly prev{}, cur{}, sum{};
    cur[0] = 1.0;
    double prevNorm = 0.0;
    for (int j = 0; j <= degree; ++j) {
        double norm = 0.0, xNorm = 0.0, yDot = 0.0;
        for (int i = 0; i < n; ++i) {
            const double pj = Evaluate(cur, x[i]);
            norm += pj * pj;
            xNorm += x[i] * pj * pj;
            yDot += y[i] * pj;
        }
        // Negated so that NaN is refused along with zero, by which the lines below would divide.
        if (!(norm > 0.0)) return false;
        const double weight = yDot / norm;
        for (std::size_t c = 0; c < sum.size(); ++c) sum[c] += weight * cur[c];
        if (j == degree) break;
        // For x = 0, 1, 2 the first pass gives a = 3 / 3 = 1 and P1 = x - 1; the second gives a =
        // 1, b = 2 / 3 and P2 = (x - 1)(x - 1) - 2 / 3.
        const double a = xNorm / norm;
        const double b = j == 0 ? 0.0 : norm / prevNorm;
        Poly next{};
        for (std::size_t c = 0; c + 1 < next.size(); ++c) next[c + 1] += cur[c];
        for (std::size_t c = 0; c < next.size(); ++c) next[c] -= a * cur[c] + b * prev[c];
        prev = cur;
        cur = next;
        prevNorm = norm;
    }
    for (int c = 0; c <= degree; ++c) ctx.coeff[c] = sum[c];
    if (!AllFinite(ctx.coeff.data(), degree + 1)) {
        ctx.coeff.fill(0.0);
        return false;
    }
    return true;
}

// Calibration values 0, 10, 20 become -20, -10, 0, 10, 20, with point 1 at index count - 1. The
// outputs need room for 2 * count - 1 values and must not overlap the inputs, which are still read
// while the outputs fill.
int MirrorLineTableThroughFirstPoint(const double* cal, const double* sensor, int count, double* outCal,
                                     double* outSensor) {
    if (count < 1) return 0;
    const int centre = count - 1;
    for (int k = 0; k < count; ++k) {
        outCal[centre + k] = cal[k];
        outSensor[centre + k] = sensor[k];
        outCal[centre - k] = 2.0 * cal[0] - cal[k];
        outSensor[centre - k] = 2.0 * sensor[0] - sensor[k];
    }
    return 2 * count - 1;
}

LineExtensionResult ExtendLineTrimTable(LineExtensionContext& ctx, int count, LineExtensionMode mode) {
    const bool positive = mode == LineExtensionMode::Positive;
    if (positive ? (count < 3 || count > 13) : (count < 3 || count >= kLineMirrorPoints))
        return LineExtensionResult::BadCount;
    const LineExtensionRow& row = (positive ? kPositive : kPositiveNegative)[count];
    const double* x = ctx.inCal.data() + row.windowFirst;
    const double* y = ctx.inSensor.data() + row.windowFirst;

    LineExtensionContext work = ctx;
    if (!FitPolynomialLeastSquares(work, x, y, row.degree, row.fitCount)) return LineExtensionResult::TooFewValues;

    // Grid: a running sum from the window's first calibration value, each
    // interval adding its step k + 1 times.
    std::array<double, kLineExtensionPoints + 1> gridCal{}, gridSensor{};
    // Values 0, 60, 100 with inserts 5 and 3 give a step of 10 in both intervals, so the grid runs
    // from 0 to 100 in 11 entries.
    int grid = 0;
    double running = x[0];
    gridCal[grid++] = running;
    for (int i = 0; i + 1 < row.windowCount; ++i) {
        const int k = row.inserts[i];
        const double step = (x[i + 1] - x[i]) / (k + 1);
        for (int j = 0; j <= k; ++j) {
            running += step;
            gridCal[grid++] = running;
        }
    }
    for (int i = 0; i < grid; ++i) {
        double v = 0.0;
        for (int c = row.degree; c >= 0; --c) v = v * gridCal[i] + work.coeff[c];
        gridSensor[i] = v;
    }
    if (!AllFinite(gridCal.data(), grid) || !AllFinite(gridSensor.data(), grid)) return LineExtensionResult::NotFinite;

    work.outCal.fill(0.0);
    work.outSensor.fill(0.0);
    if (positive) {
        work.outCount = MergePositive(work, row, count, gridCal.data(), gridSensor.data(), work.outCal.data(),
                                      work.outSensor.data());
    } else {
        std::array<double, kLineMirrorPoints> sideCal{}, sideSensor{};
        MergePositive(work, row, count, gridCal.data(), gridSensor.data(), sideCal.data(), sideSensor.data());
        work.outCount = MirrorLineTableThroughFirstPoint(sideCal.data(), sideSensor.data(), kLineMirrorPoints,
                                                         work.outCal.data(), work.outSensor.data());
    }
    // The mirror doubles values and the grid adds them up: either may
    // overflow where the points themselves are finite.
    if (!AllFinite(work.outCal.data(), work.outCount) || !AllFinite(work.outSensor.data(), work.outCount))
        return LineExtensionResult::NotFinite;
    ctx = work;
    return LineExtensionResult::Ok;
}

}  // namespace praxos3vb0
