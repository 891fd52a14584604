/*
 * Derives the level from the probe's capacitance and takes the maker requests that correct it. The
 * capacitance passes through the gain and offset error, the two-point calibration, the
 * linearisation table or the probe's straight line, and then the limit trims. TavikCalibration
 * does the first two steps and keeps their points; TavikDevice offers it each maker request before
 * the base class sees it. The limit trims and the PV zero each sample the level just ahead of
 * their own step.
 */
#include "tavik_calibration.h"

#include <algorithm>
#include <cmath>

#include "bytes.h"
#include "marbolt/maker_values.h"
#include "tavik_device.h"

namespace sim {

namespace {

namespace mk = marbolt::maker;

constexpr uint8_t kSubCapCount = 0x0F, kSubCapPoint = 0x10;

HartReply Ok(Bytes data) { return HartReply{rc::kSuccess, std::move(data), false}; }
HartReply Fail(uint8_t code) { return HartReply{code, {}, false}; }

// Five bytes are the minimum because Read takes the argument from byte 3 without a length check of
// its own.
bool IsCapSub(const Bytes& r) {
    return r.size() >= 5 && r[0] == mk::kMakerGuard[0] && r[1] == mk::kMakerGuard[1] &&
           (r[2] == kSubCapCount || r[2] == kSubCapPoint);
}

}  // namespace

double TavikCalibration::MeasuredPf(double probePf) const { return probe.gain * probePf + probe.offsetPf; }

double TavikCalibration::SensorPf(double probePf) const {
    const double measured = MeasuredPf(probePf);
    if (probe.capPointCount != 2) return measured;
    const auto [c0, s0] = probe.capPoints[0];
    const auto [c1, s1] = probe.capPoints[1];
    // Both points start as zeros, so a count of 2 written before the points ends here instead of
    // dividing by zero.
    if (c1 == c0) return measured;
    return s0 + (measured - c0) * (s1 - s0) / (c1 - c0);
}

std::optional<HartReply> TavikCalibration::Write(const Bytes& request) {
    if (!IsCapSub(request)) return std::nullopt;
    // Padding to 20 bytes keeps the float reads at 6 and 11 in bounds; the success reply is this
    // padded copy.
    Bytes r(request);
    r.resize(20, 0);
    const uint8_t argument = r[3];
    if (r[2] == kSubCapCount) {
        // A count of 0 bypasses the calibration but keeps the stored points, so a later 2 brings
        // them back.
        if (argument != 0 && argument != 2) return Fail(rc::kInvalidSelection);
        probe.capPointCount = argument;
    } else {
        if (argument > 1) return Fail(rc::kInvalidSelection);
        const float collected = GetFloat(r.data() + 6), standard = GetFloat(r.data() + 11);
        if (!std::isfinite(collected) || !std::isfinite(standard)) return Fail(rc::kInvalidSelection);
        probe.capPoints[argument] = {collected, standard};
    }
    return Ok(r);
}

std::optional<HartReply> TavikCalibration::Read(const Bytes& request) const {
    if (!IsCapSub(request)) return std::nullopt;
    const uint8_t argument = request[3];
    if (request[2] == kSubCapCount) return Ok(MakerReadReply(kSubCapCount, probe.capPointCount, 0, {}));
    if (argument > 1) return Fail(rc::kInvalidSelection);
    const auto [collected, standard] = probe.capPoints[argument];
    return Ok(MakerReadReply(kSubCapPoint, argument, kUnitPf, {collected, standard}));
}

}  // namespace sim

// ---------------------------------------------------------------------------
// The capacitive transmitter's calibration side

namespace sim {

namespace {

constexpr uint8_t kLowerBit = 0x10, kUpperBit = 0x08, kZeroBit = 0x20;

}  // namespace

double TavikDevice::SensorPf() const { return calibration.SensorPf(CapacitancePf()); }

double TavikDevice::UserTrimmedFloat1Mm() const {
    const double sensor = SensorPf();
    if (maker.trimFlags & 0x01)
        return ThroughTable(maker.line.data(), std::min<size_t>(maker.linePointCount, maxLinePoints), sensor);
    // Without calibration the error shows in the level: 860 mm is 54.4 pF, measured as 57.988 pF,
    // which reads about 949.7 mm.
    return (sensor - tavik.emptyPf) / tavik.pfPerMm;
}

double TavikDevice::UnshiftedLevelMm() const { return ThroughLimitTrims(UserTrimmedFloat1Mm()); }

HartReply TavikDevice::MakerWrite(const Bytes& request) {
    // A refused capacitance request is answered here too; the base class gets a request only when
    // the result is empty.
    if (auto r = calibration.Write(request)) {
        if (r->responseCode == rc::kSuccess) MarkChanged();
        return *r;
    }
    return LevelHartDevice::MakerWrite(request);
}

HartReply TavikDevice::MakerRead(const Bytes& request) {
    if (auto r = calibration.Read(request)) return *r;
    return LevelHartDevice::MakerRead(request);
}

void TavikDevice::RegisterCalibration() {
    // Lower (131) and upper (130) trim: the level as the device derives it
    // now shall read the typed value (in the given unit).
    auto limitTrim = [this](bool upper) {
        // Samples the level ahead of the limit trims, so a repeated trim does not build on the
        // previous one. The typed value is stored in mm.
        return [this, upper](const Bytes& r) {
            if (r.size() < 5) return Fail(rc::kTooFewBytes);
            if (!AcceptsPvUnit(r[0])) return Fail(rc::kInvalidUnits);
            const float v = GetFloat(r.data() + 1);
            if (!std::isfinite(v)) return Fail(rc::kInvalidSelection);
            (upper ? maker.upper1 : maker.lower1) = static_cast<float>(UserTrimmedFloat1Mm());
            (upper ? maker.upper2 : maker.lower2) = static_cast<float>(BaseFromUnit(v, r[0]));
            maker.trimFlags |= upper ? kUpperBit : kLowerBit;
            MarkChanged();
            return Ok(Bytes(r.begin(), r.begin() + 5));
        };
    };
    On(130, limitTrim(true), true);
    On(131, limitTrim(false), true);
    // PV zero: the present level becomes the shift.
    On(43, [this](const Bytes&) {
        // The shift pairs a sampled level with a target; clearing the target drops one left by an
        // earlier shift.
        level.pvOffsetTargetMm = 0.0f;
        maker.zeroShift = static_cast<float>(UnshiftedLevelMm());
        maker.trimFlags |= kZeroBit;
        MarkChanged();
        return Ok({});
    }, true);
    // The migration's reading: the level the shift acts on, in mm.
    On(200, [this](const Bytes& r) {
        if (r.empty()) return Fail(rc::kTooFewBytes);
        if (r[0] != 3) return Fail(rc::kInvalidSelection);
        Bytes d{calibration.probe.migrationSelector, kUnitMm};
        PutFloat(d, static_cast<float>(UnshiftedLevelMm()));
        return Ok(d);
    });
}

}  // namespace sim
