// The extension of a short linearisation table on any points: a table the
// extension takes must come out finite, and a refused one leaves the work
// block as it was; the mirror on any points. Input: the form, the count,
// then calibration and sensor value pairs (8 bytes each, any bit pattern).
#include <algorithm>
#include <cmath>
#include <string>

#include "fuzz_support.h"
#include "praxos3vb0/line_extension.h"

using praxos3vb0::LineExtensionContext;

namespace {

// Bit for bit (NaN included), field by field.
template <typename A>
bool Same(const A& a, const A& b) {
    return std::memcmp(a.data(), b.data(), sizeof(a[0]) * a.size()) == 0;
}

bool Same(const LineExtensionContext& a, const LineExtensionContext& b) {
    return Same(a.coeff, b.coeff) && Same(a.outCal, b.outCal) && Same(a.outSensor, b.outSensor) &&
           Same(a.inCal, b.inCal) && Same(a.inSensor, b.inSensor) && a.outCount == b.outCount;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    const uint8_t form = in.U8();
    const int count = in.U8() % 16;
    LineExtensionContext ctx;
    for (int i = 0; i < praxos3vb0::kLineExtensionPoints && in.Left() > 0; ++i) {
        ctx.inCal[i] = in.Double();
        ctx.inSensor[i] = in.Double();
    }
    if (form & 2) {
        LineExtensionContext out;
        const int n = praxos3vb0::MirrorLineTableThroughFirstPoint(ctx.inCal.data(), ctx.inSensor.data(),
                                                                   std::min(count, praxos3vb0::kLineMirrorPoints),
                                                                   out.outCal.data(), out.outSensor.data());
        if (n < 0 || n > praxos3vb0::kLineExtensionPoints) fuzz::Finding("mirror of " + std::to_string(n) + " points");
        return 0;
    }
    const auto mode = form & 1 ? praxos3vb0::LineExtensionMode::PositiveNegative : praxos3vb0::LineExtensionMode::Positive;
    const LineExtensionContext before = ctx;
    const auto result = praxos3vb0::ExtendLineTrimTable(ctx, count, mode);
    if (result != praxos3vb0::LineExtensionResult::Ok) {
        if (!Same(before, ctx)) fuzz::Finding("a refused extension changed the work block");
        return 0;
    }
    if (ctx.outCount < 0 || ctx.outCount > praxos3vb0::kLineExtensionPoints)
        fuzz::Finding("extension of " + std::to_string(ctx.outCount) + " points");
    for (int i = 0; i < ctx.outCount; ++i)
        if (!std::isfinite(ctx.outCal[i]) || !std::isfinite(ctx.outSensor[i]))
            fuzz::Finding("the extension returned Ok with point " + std::to_string(i + 1) + " not finite");
    return 0;
}
