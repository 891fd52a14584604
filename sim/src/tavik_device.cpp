/*
 * Sets up the capacitive transmitter on top of the level transmitter and answers its identity and
 * cut-off commands. The constructor fills the state first, then registers handlers in three steps,
 * the first of which switches off the device-specific commands this model lacks. Device variables
 * are computed on request from the raw level, which is turned into a capacitance and handed to the
 * calibration.
 */
#include "tavik_device.h"

#include <cmath>
#include <set>

#include "marbolt/maker_values.h"

namespace sim {

namespace mk = marbolt::maker;

namespace {

HartReply Ok(Bytes data) { return HartReply{rc::kSuccess, std::move(data), false}; }
HartReply Fail(uint8_t code) { return HartReply{code, {}, false}; }

bool Guarded(const Bytes& r) {
    return r.size() >= 2 && r[0] == mk::kMakerGuard[0] && r[1] == mk::kMakerGuard[1];
}

constexpr uint8_t kMm = 49;
constexpr uint8_t kPf = 153;
constexpr uint8_t kCutoffParameter = 5;
constexpr float kMaxCutoffPercent = 20.0f;

// The device-specific commands this transmitter has.
const std::set<uint8_t> kOwnCommands = {128, 129, 130, 131, 132, 144, 145, 162, 163, 164,
                                        165, 169, 200, 201, 202, 238, 239, 240, 244};

}  // namespace

TavikDevice::TavikDevice(std::string model, const TavikOptions& o)
    : LevelHartDevice(std::move(model), LevelOptions{o.deviceType, o.deviceId, 0x15, 0x01, o.subDeviceId}) {
    state.tag = "LT-CAP";
    state.descriptor = "CAPACITIVE";
    state.message = "CAPACITIVE LEVEL SIMULATOR";
    state.writeProtect = o.writeProtected ? 1 : 0;
    // A 2 m probe: range and sensor limits in mm.
    state.rangeUnit = kMm;
    state.lowerRange = 0.0;
    state.upperRange = 2000.0;
    // The limit fields are named for kPa, but this device keeps mm in them.
    state.sensorLimitsUnit = kMm;
    state.lowerSensorLimitKpa = 0.0;
    state.upperSensorLimitKpa = 3000.0;
    level.float1Mm = 860.0;
    level.levelWobbleMm = 20.0;
    level.pinSecondWordIsComplement = false;
    maker.installOptions = {2, 1, 3, 1, 4, 2, 1, 0, 3, 1, 2, 0, 0};
    maker.lcd = {2, 1, 2, 1};
    RegisterTavik();
    RegisterCalibration();
    RegisterSettings();
}

// The simulation runs backwards here: a raw level of 860 mm gives 20 + 0.04 * 860 = 54.4 pF.
double TavikDevice::CapacitancePf() const { return tavik.emptyPf + tavik.pfPerMm * RawFloat1Mm(); }

// Codes 7 and 4 are the same capacitance before and after the two-point calibration, so they agree
// while its count is 0.
std::optional<std::pair<uint8_t, float>> TavikDevice::DeviceVariable(uint8_t code) const {
    switch (code) {
    case 4: return std::pair{kPf, static_cast<float>(SensorPf())};
    case 7: return std::pair{kPf, static_cast<float>(calibration.MeasuredPf(CapacitancePf()))};
    case 0: case 1: case 2: return LevelHartDevice::DeviceVariable(code);
    default: return std::nullopt;
    }
}

// 13 option bytes, the unit and two floats make 13 + 1 + 4 + 4 = 22 bytes, the upper trim ahead of
// the lower.
Bytes TavikDevice::SealReply() const {
    Bytes d(maker.installOptions.begin(), maker.installOptions.end());
    if (tavik.shortSealReply) return d;
    d.push_back(state.rangeUnit);
    PutFloat(d, RangeToUnit(maker.upper2));
    PutFloat(d, RangeToUnit(maker.lower2));
    return d;
}

void TavikDevice::RegisterTavik() {
    // The counter is an int because a uint8_t would wrap from 255 to 0 and never end the loop. A
    // code newly given a handler must also be in kOwnCommands, or it is switched off here.
    for (int c = 128; c < 256; ++c)
        if (!kOwnCommands.count(static_cast<uint8_t>(c))) Off(static_cast<uint8_t>(c));
    On(128, [this](const Bytes&) { return Ok(SealReply()); });
    // The cut-off is this transmitter's only parameter.
    On(144, [this](const Bytes& r) {
        if (r.empty()) return Fail(rc::kTooFewBytes);
        if (r[0] != kCutoffParameter) return Fail(rc::kInvalidSelection);
        Bytes d{kCutoffParameter, unit::kPercent};
        PutFloat(d, tavik.cutoffPercent);
        return Ok(d);
    });
    On(145, [this](const Bytes& r) {
        if (!Guarded(r)) return Fail(rc::kAccessRestricted);
        if (r.size() < 8) return Fail(rc::kTooFewBytes);
        if (r[2] != kCutoffParameter) return Fail(rc::kInvalidSelection);
        const float v = GetFloat(r.data() + 4);
        // The negated comparison also refuses a NaN, which would pass a plain v < 0 test.
        if (!(v >= 0.0f)) return Fail(rc::kTooSmall);
        if (!(v <= kMaxCutoffPercent)) return Fail(rc::kTooLarge);
        tavik.cutoffPercent = v;
        MarkChanged();
        Bytes d(mk::kMakerGuard.begin(), mk::kMakerGuard.end());
        d.insert(d.end(), {kCutoffParameter, unit::kPercent});
        PutFloat(d, v);
        return Ok(d);
    }, true);
}

}  // namespace sim
