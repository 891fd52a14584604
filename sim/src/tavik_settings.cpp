// The capacitive transmitter's sensor limits written in mm (maker command
// 132: the guard, two zero bytes, the unit byte 49, the upper and the lower
// limit; the reply echoes them) and its user unit with the second value
// (238 / 239; the text travels as the display's character codes).
#include <cmath>

#include "marbolt/maker_values.h"
#include "tavik_device.h"

namespace sim {

namespace {

namespace mk = marbolt::maker;

constexpr uint8_t kMillimetre = 49;

HartReply Ok(Bytes data) { return HartReply{rc::kSuccess, std::move(data), false}; }
HartReply Fail(uint8_t code) { return HartReply{code, {}, false}; }
bool Guarded(const Bytes& r) { return r.size() >= 2 && r[0] == mk::kMakerGuard[0] && r[1] == mk::kMakerGuard[1]; }

}  // namespace

void TavikDevice::RegisterSettings() {
    // "LEV" in the display's codes.
    level.customUnitText = {11, 4, 21, 26, 26};

    On(132, [this](const Bytes& r) {
        if (!Guarded(r)) return Fail(rc::kAccessRestricted);
        if (r.size() < 13) return Fail(rc::kTooFewBytes);
        if (r[4] != kMillimetre) return Fail(rc::kInvalidUnits);
        const float upper = GetFloat(r.data() + 5), lower = GetFloat(r.data() + 9);
        if (!std::isfinite(upper) || !std::isfinite(lower) || lower >= upper) return Fail(rc::kInvalidSelection);
        state.upperSensorLimitKpa = upper;
        state.lowerSensorLimitKpa = lower;
        MarkChanged();
        return Ok(Bytes(r.begin(), r.begin() + 13));
    }, true);

    const auto userUnit = [this](Bytes d) {
        d.insert(d.end(), level.customUnitText.begin(), level.customUnitText.end());
        PutFloat(d, level.customUnitFactor);
        d.push_back(level.customUnitBase);
        PutFloat(d, tavik.userUnitValue2);
        return d;
    };
    On(239, [userUnit](const Bytes&) { return Ok(userUnit(Bytes{0x01})); });
    On(238, [this, userUnit](const Bytes& r) {
        if (!Guarded(r)) return Fail(rc::kAccessRestricted);
        if (r.size() < 16) return Fail(rc::kTooFewBytes);
        const float factor = GetFloat(r.data() + 7), second = GetFloat(r.data() + 12);
        if (!std::isfinite(factor) || !std::isfinite(second)) return Fail(rc::kInvalidSelection);
        std::copy_n(r.begin() + 2, level.customUnitText.size(), level.customUnitText.begin());
        level.customUnitFactor = factor;
        level.customUnitBase = r[11];
        tavik.userUnitValue2 = second;
        MarkChanged();
        return Ok(userUnit(Bytes(mk::kMakerGuard.begin(), mk::kMakerGuard.end())));
    }, true);
}

}  // namespace sim
