#include "tavik_calibration.h"

#include <algorithm>
#include <cmath>

#include "bytes.h"
#include "marbolt/maker_values.h"

namespace sim {

namespace {

namespace mk = marbolt::maker;

constexpr uint8_t kSubCapCount = 0x0F, kSubCapPoint = 0x10;

HartReply Ok(Bytes data) { return HartReply{rc::kSuccess, std::move(data), false}; }
HartReply Fail(uint8_t code) { return HartReply{code, {}, false}; }

bool IsCapSub(const Bytes& r) {
    return r.size() >= 5 && r[0] == mk::kMakerGuard[0] && r[1] == mk::kMakerGuard[1] &&
           (r[2] == kSubCapCount || r[2] == kSubCapPoint);
}

}  // namespace

double TavikCalibration::MeasuredPf(double levelMm) const {
    return probe.gain * (probe.emptyPf + probe.pfPerMm * levelMm) + probe.offsetPf;
}

double TavikCalibration::SensorPf(double levelMm) const {
    const double measured = MeasuredPf(levelMm);
    if (probe.capPointCount != 2) return measured;
    const auto [c0, s0] = probe.capPoints[0];
    const auto [c1, s1] = probe.capPoints[1];
    if (c1 == c0) return measured;
    return s0 + (measured - c0) * (s1 - s0) / (c1 - c0);
}

double TavikCalibration::LinearisedMm(const MakerState& m, size_t linePoints, double levelMm) const {
    const double sensor = SensorPf(levelMm);
    if (m.trimFlags & 0x01) return ThroughTable(m.line.data(), std::min<size_t>(m.linePointCount, linePoints), sensor);
    return (sensor - probe.emptyPf) / probe.pfPerMm;
}

std::optional<HartReply> TavikCalibration::Write(const Bytes& request) {
    if (!IsCapSub(request)) return std::nullopt;
    Bytes r(request);
    r.resize(20, 0);
    const uint8_t argument = r[3];
    if (r[2] == kSubCapCount) {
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
