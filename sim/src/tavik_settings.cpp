// The capacitive transmitter's settings and information commands: the
// seal and construction codes (128 answers 22 bytes: the 11 codes, two
// further bytes, the range unit and the upper and lower trim's standard
// values; 129 writes the 11 codes), the sensor limits written in mm
// (132), the small-signal cut-off as parameter 5 in percent (144 / 145)
// and the user unit with its second value (238 / 239; the text travels as
// the display's character codes).
#include <cmath>

#include "marbolt/maker_values.h"
#include "tavik_device.h"

namespace sim {

namespace {

namespace mk = marbolt::maker;

constexpr uint8_t kCutoffParameter = 5;
constexpr uint8_t kPercent = 57;
constexpr uint8_t kMillimetre = 49;
constexpr float kCutoffMax = 20.0f;

HartReply Ok(Bytes data) { return HartReply{rc::kSuccess, std::move(data), false}; }
HartReply Fail(uint8_t code) { return HartReply{code, {}, false}; }
bool Guarded(const Bytes& r) { return r.size() >= 2 && r[0] == mk::kMakerGuard[0] && r[1] == mk::kMakerGuard[1]; }

}  // namespace

void TavikDevice::RegisterSettings() {
    // "LEV" in the display's codes; display lines the capacitive display
    // has (primary variable with 2 decimals, percent with 1).
    level.customUnitText = {11, 4, 21, 26, 26};
    maker.lcd = {2, 1, 2, 1};

    On(128, [this](const Bytes&) {
        Bytes d(settings.sealCodes.begin(), settings.sealCodes.end());
        if (settings.shortConstruction) return Ok(d);
        d.insert(d.end(), settings.constructionTail.begin(), settings.constructionTail.end());
        d.push_back(state.rangeUnit);
        PutFloat(d, maker.upper2);
        PutFloat(d, maker.lower2);
        return Ok(d);
    });
    On(129, [this](const Bytes& r) {
        if (r.size() < settings.sealCodes.size()) return Fail(rc::kTooFewBytes);
        std::copy_n(r.begin(), settings.sealCodes.size(), settings.sealCodes.begin());
        MarkChanged();
        return Ok(Bytes(settings.sealCodes.begin(), settings.sealCodes.end()));
    }, true);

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

    const Handler parameterRead = HandlerOf(144), parameterWrite = HandlerOf(145);
    On(144, [this, parameterRead](const Bytes& r) {
        if (r.empty() || r[0] != kCutoffParameter) return parameterRead(r);
        Bytes d{kCutoffParameter, kPercent};
        PutFloat(d, settings.cutoffPercent);
        return Ok(d);
    });
    On(145, [this, parameterWrite](const Bytes& r) {
        if (r.size() < 3 || r[2] != kCutoffParameter) return parameterWrite(r);
        if (!Guarded(r)) return Fail(rc::kAccessRestricted);
        if (r.size() < 8) return Fail(rc::kTooFewBytes);
        const float v = GetFloat(r.data() + 4);
        if (!(v >= 0.0f && v <= kCutoffMax)) return Fail(rc::kInvalidSelection);
        settings.cutoffPercent = v;
        MarkChanged();
        Bytes d(mk::kMakerGuard.begin(), mk::kMakerGuard.end());
        d.push_back(kCutoffParameter);
        d.push_back(kPercent);
        PutFloat(d, v);
        return Ok(d);
    }, true);

    const auto userUnit = [this](Bytes d) {
        d.insert(d.end(), level.customUnitText.begin(), level.customUnitText.end());
        PutFloat(d, level.customUnitFactor);
        d.push_back(level.customUnitBase);
        PutFloat(d, settings.userUnitValue2);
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
        settings.userUnitValue2 = second;
        MarkChanged();
        return Ok(userUnit(Bytes(mk::kMakerGuard.begin(), mk::kMakerGuard.end())));
    }, true);
}

}  // namespace sim
