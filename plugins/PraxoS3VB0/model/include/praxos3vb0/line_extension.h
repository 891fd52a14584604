// Extension of a short linearisation table by calculation: a polynomial of
// the sensor value over the calibration value is fitted to the measured
// points and computed points are inserted between them. The positive form
// turns 3 to 13 measured points into 11 or 15; the positive-negative form
// turns 3 to 7 points that start at zero pressure into 8 and mirrors them
// through the first point into 15. Values are taken as they stand on the
// page (calibration values in the range unit, sensor values in the sensor's
// unit); nothing here knows a unit, a window or a device.
#pragma once

#include <array>
#include <cstdint>

namespace praxos3vb0 {

inline constexpr int kLineExtensionPoints = 21;
inline constexpr int kLineExtensionMaxDegree = 5;
// The page mirrors a table of exactly this many points without a fit.
inline constexpr int kLineMirrorPoints = 8;

// The work block of one extension.
struct LineExtensionContext {
    std::array<double, kLineExtensionMaxDegree + 1> coeff{};  // c0 constant term
    std::array<double, kLineExtensionPoints> outCal{};
    std::array<double, kLineExtensionPoints> outSensor{};
    std::array<double, kLineExtensionPoints> inCal{};
    std::array<double, kLineExtensionPoints> inSensor{};
    std::int32_t outCount = 0;
};

enum class LineExtensionMode { Positive = 1, PositiveNegative = 2 };

// One row of an extension table, indexed by the number of measured points.
struct LineExtensionRow {
    std::uint8_t gridSize;     // never changes the result
    std::uint8_t windowFirst;  // first point of the fit window, 0 = point 1
    std::uint8_t windowCount;  // points in the window
    std::uint8_t degree;
    std::uint8_t fitCount;     // points given to the fit (= windowCount)
    std::array<std::uint8_t, 15> inserts;  // points inserted per interval of the window
};

inline constexpr int kLineExtensionRows = 14;
using LineExtensionTable = std::array<LineExtensionRow, kLineExtensionRows>;

const LineExtensionTable& PositiveExtensionTable();
const LineExtensionTable& PositiveNegativeExtensionTable();

enum class LineExtensionResult {
    Ok,
    BadCount,       // no row of the table for this number of points
    TooFewValues,   // fewer distinct calibration values in the window than the fit needs
    NotFinite,      // a value of the extended table overflowed (not a finite number)
};

// Extends inCal/inSensor[0 .. count-1] into outCal/outSensor/outCount and
// the coefficients. On a refusal the context's outputs are left as they were.
// Every value of the result is finite.
LineExtensionResult ExtendLineTrimTable(LineExtensionContext& ctx, int count, LineExtensionMode mode);

// Least-squares polynomial y(x) of the given degree (at most 5) over n points,
// by orthogonal polynomials; writes ctx.coeff. Returns false (coefficients
// zero) when the points hold fewer than degree + 1 distinct x values or the
// fit is not finite.
bool FitPolynomialLeastSquares(LineExtensionContext& ctx, const double* x, const double* y, int degree, int n);

// Mirrors a rising (or falling) table of `count` points through its first
// point: the output holds 2 * count - 1 points, point `count` (1-based) being
// the old first point, the points above it the old points in order and the
// points below it their mirror images 2 * P1 - P, for both values.
int MirrorLineTableThroughFirstPoint(const double* cal, const double* sensor, int count, double* outCal,
                                     double* outSensor);

}  // namespace praxos3vb0
