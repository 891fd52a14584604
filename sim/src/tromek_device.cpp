/*
 * Models a displacer transmitter on top of the level transmitter, with its own device variables,
 * displacer data, material settings and trims in percent. Maker requests go to the trim functions
 * first, then to the switch for this model's sub-codes, and what neither takes goes to the base
 * class. Handlers and maker writes change the shared state in tromek, trims, maker and level, and
 * reads build their replies from it. Trim values cross between percent and mm through one pair of
 * conversions that depend on the current range.
 */
#include "tromek_device.h"

#include <cmath>

#include "marbolt/maker_values.h"

namespace sim {

namespace mk = marbolt::maker;

namespace {

HartReply Ok(Bytes data) { return HartReply{rc::kSuccess, std::move(data), false}; }
HartReply Fail(uint8_t code) { return HartReply{code, {}, false}; }

bool Guarded(const Bytes& r) {
    return r.size() >= 2 && r[0] == mk::kMakerGuard[0] && r[1] == mk::kMakerGuard[1];
}

constexpr uint8_t kGPerCm3 = 91;
constexpr uint8_t kMm = 49;

}  // namespace

TromekDevice::TromekDevice(std::string model, const TromekOptions& o)
    : LevelHartDevice(std::move(model), LevelOptions{o.deviceType, o.deviceId, 0x13, 0x01, o.subDeviceId}) {
    state.tag = "LT-720";
    state.descriptor = "DISPLACER";
    state.message = "DISPLACER SIMULATOR";
    state.writeProtect = o.writeProtected ? 1 : 0;
    // An 800 mm displacer: range and sensor limits in mm.
    state.upperRange = 800.0;
    // Held in mm despite the field's name.
    state.upperSensorLimitKpa = 800.0;
    level.float1Mm = 420.0;
    level.levelWobbleMm = 25.0;
    level.pinRequired = false;
    maker.lcd = {2, 0, 0, 0};
    maker.installOptions = {1, 3, 1, 0, 2, 0, 1, 0, 0, 0, 0, 0, 0};
    // Exactly eight characters are copied, without a terminator; the model text below carries a
    // trailing space to fill its eight.
    std::copy_n("QC-TR 02", 8, level.qcInspector.begin());
    std::copy_n("DP-800A ", 8, level.floatModel.begin());
    RegisterTromek();
    RegisterTrims();
}

// Materials 1 to 4 use the calibrated modulus corrected for temperature, and other codes use the
// typed value as it is. The correction is zero at 20 degrees: with a coefficient of 0.0002 and a
// tube at 70, the factor is 1 - 0.0002 * 50 = 0.99.
float TromekDevice::WorkingG() const {
    const uint8_t m = tromek.material;
    if (m < 1 || m > 4) return tromek.inputG;
    // The alloy's modulus falls with the tube's temperature.
    const double t = tromek.tubeTempMode ? tromek.tubeTemperature : TemperatureC();
    return static_cast<float>(tromek.calibratedG * (1.0 - tromek.lowTempCoefficient * (t - 20.0)));
}

std::optional<std::pair<uint8_t, float>> TromekDevice::DeviceVariable(uint8_t code) const {
    // Codes 4 to 6 derive from this one level, so they stay in proportion: 420 mm gives 420, 210
    // and 105.
    const float mm = static_cast<float>(Float1Mm());
    switch (code) {
    case 4: return std::pair{kMm, mm};
    case 5: return std::pair{kMm, mm * 0.5f};
    case 6: return std::pair{kMm, mm * 0.25f};
    case 7:
        return std::pair{unit::kDegC, tromek.tubeTempMode ? tromek.tubeTemperature
                                                          : static_cast<float>(TemperatureC() + 1.5)};
    case 8: return std::pair{unit::kNotUsed, WorkingG()};
    case 15: return std::pair{unit::kNotUsed, 0.0f};
    case 0: case 1: case 2: case 3: return LevelHartDevice::DeviceVariable(code);
    default: return std::nullopt;
    }
}

// The 16 bytes have the order in which 145 receives them after its guard, so a change of layout
// must be made in both places.
Bytes TromekDevice::DisplacerBlock() const {
    const TromekState& s = tromek;
    Bytes d{s.heightUnit};
    PutFloat(d, s.heightCm);
    d.push_back(s.lightUnit);
    PutFloat(d, s.workingLight);
    d.push_back(s.heavyUnit);
    PutFloat(d, s.workingHeavy);
    d.push_back(s.measurementType);
    return d;
}

HartReply TromekDevice::MakerWrite(const Bytes& r) {
    if (!Guarded(r) || r.size() < 3) return LevelHartDevice::MakerWrite(r);
    Bytes p(r);
    // Values sit five bytes apart from byte 6, so the third one ends at byte 19 and needs the full
    // 20. The base class is still given the unpadded request, with the length that was sent.
    p.resize(20, 0);
    const auto f = [&p](size_t i) { return GetFloat(p.data() + 6 + 5 * i); };
    if (auto trim = TrimWrite(p)) return *trim;
    TromekState& s = tromek;
    switch (p[2]) {
    case 0x0A: {
        const float v = f(0);
        // A NaN fails the range test as well and is answered as too large.
        if (!(v >= 0.0f && v <= 3.0f)) return Fail(v < 0.0f ? rc::kTooSmall : rc::kTooLarge);
        s.cutoffPercent = v;
        break;
    }
    case 0x11: s.lowTempCoefficient = f(0); break;
    case 0x12: s.highTempCoefficient = f(0); break;
    case 0x13: s.calibratedG = f(0); break;
    // Only the third value is taken; the read of this sub-code returns zeros in the first two
    // places.
    case 0x14:
        s.material = p[3];
        s.inputG = f(2);
        break;
    case 0x15:
        s.zeroWeight = f(0);
        s.fullScaleWeight = f(1);
        break;
    case 0x16: s.sub16 = {f(0), f(1)}; break;
    // The user table's count: an empty table, as its read reports it, is
    // a count the device takes back.
    case 0x03:
        if (p[3] != 0) return LevelHartDevice::MakerWrite(r);
        maker.userPointCount = 0;
        break;
    case 0x17:
        s.designLight = f(0);
        s.designHeavy = f(1);
        break;
    case 0x18: s.tubeTemperature = f(0); break;
    case 0x19:
        if (p[3] > 1) return Fail(rc::kInvalidSelection);
        s.tubeTempMode = p[3];
        break;
    default: return LevelHartDevice::MakerWrite(r);
    }
    // Reached only by sub-codes accepted above; refusals and base class requests have already
    // returned.
    MarkChanged();
    return Ok(p);
}

HartReply TromekDevice::MakerRead(const Bytes& r) {
    if (!Guarded(r) || r.size() < 3) return LevelHartDevice::MakerRead(r);
    // Asked first, so the limit trims' sub-codes 0x06 and 0x07 are reported in percent here and do
    // not reach the base class.
    if (auto trim = TrimRead(r[2])) return *trim;
    const TromekState& s = tromek;
    switch (r[2]) {
    case 0x0A: return Ok(MakerReadReply(0x0A, 0, unit::kPercent, {s.cutoffPercent}));
    case 0x11: return Ok(MakerReadReply(0x11, 0, 0, {s.lowTempCoefficient}));
    case 0x12: return Ok(MakerReadReply(0x12, 0, 0, {s.highTempCoefficient}));
    case 0x13: return Ok(MakerReadReply(0x13, 0, 0, {s.calibratedG}));
    case 0x14: {
        Bytes d = MakerReadReply(0x14, s.material, 1, {0.0f, 0.0f, s.inputG});
        // MakerReadReply was given just the first such byte, 1, so the two for the later values
        // are set afterwards.
        d[8] = 2;
        d[13] = 3;
        return Ok(d);
    }
    case 0x15: {
        Bytes d = MakerReadReply(0x15, 0, 1, {s.zeroWeight, s.fullScaleWeight, 0.0f});
        d[8] = 2;
        return Ok(d);
    }
    case 0x16: return Ok(MakerReadReply(0x16, 0, 0, {s.sub16[0], s.sub16[1]}));
    case 0x17: return Ok(MakerReadReply(0x17, 0, kGPerCm3, {s.designLight, s.designHeavy, 0.0f}));
    case 0x18: return Ok(MakerReadReply(0x18, 0, unit::kDegC, {s.tubeTemperature}));
    case 0x19: return Ok(MakerReadReply(0x19, s.tubeTempMode, 0, {}));
    case 0x1A: return Ok(MakerReadReply(0x1A, 0, 0, {s.sub1A}));
    // After a unit change: the device takes the new unit into its display.
    case 0x37: return Ok(MakerReadReply(0x37, 0, 0, {}));
    default: return LevelHartDevice::MakerRead(r);
    }
}

void TromekDevice::RegisterTromek() {
    // What the displacer has not of the level transmitter's set.
    for (uint8_t c : {140, 141, 142, 146, 147, 169, 238, 239}) Off(c);
    On(33, [this](const Bytes& r) { return DeviceVariableSlots(r, 24); });
    On(144, [this](const Bytes&) { return Ok(DisplacerBlock()); });
    On(145, [this](const Bytes& r) {
        if (!Guarded(r)) return Fail(rc::kAccessRestricted);
        if (r.size() < 18) return Fail(rc::kTooFewBytes);
        // Tested before the first assignment, so a refused request leaves the whole block as it
        // was. The 18 bytes are the guard's 2 and the block's 16.
        if (r[17] > 2) return Fail(rc::kInvalidSelection);
        TromekState& s = tromek;
        s.heightUnit = r[2];
        s.heightCm = GetFloat(r.data() + 3);
        s.lightUnit = r[7];
        s.workingLight = GetFloat(r.data() + 8);
        s.heavyUnit = r[12];
        s.workingHeavy = GetFloat(r.data() + 13);
        s.measurementType = r[17];
        MarkChanged();
        Bytes d(mk::kMakerGuard.begin(), mk::kMakerGuard.end());
        const Bytes block = DisplacerBlock();
        d.insert(d.end(), block.begin(), block.end());
        return Ok(d);
    }, true);
}

// ---------------------------------------------------------------------------
// Trims in percent of the range. The limit trims (131 lower, 130 upper)
// carry the unit byte 0x57 and the standard value in percent; the fixed
// point (201/0x09) the collected and the calibration value in percent. The
// device keeps them in mm, where they act on the level, and reports them in
// percent, as it does its raw level sample (200 selector 3).

namespace {
constexpr uint8_t kTrimUnitByte = 0x57;
}  // namespace

// Both range ends are converted to mm first, so the range unit does not matter. With 0 to 800 mm,
// 25 % gives 200 mm; percentages beyond 0 to 100 extrapolate.
double TromekDevice::MmFromPercent(double percent) const {
    const double lrv = BaseFromUnit(state.lowerRange, state.rangeUnit);
    const double urv = BaseFromUnit(state.upperRange, state.rangeUnit);
    return lrv + (urv - lrv) * percent / 100.0;
}

// The inverse of MmFromPercent: 420 mm in 0 to 800 mm gives 52.5 %. A range with equal ends yields
// 0 instead of a division by zero.
float TromekDevice::PercentFromMm(double mm) const {
    const double lrv = BaseFromUnit(state.lowerRange, state.rangeUnit);
    const double urv = BaseFromUnit(state.upperRange, state.rangeUnit);
    return urv == lrv ? 0.0f : static_cast<float>((mm - lrv) / (urv - lrv) * 100.0);
}

void TromekDevice::RegisterTrims() {
    auto limitTrim = [this](bool upper) {
        // Pairs the raw level with the typed one, both in mm. At a raw 420 mm and a range of 0 to
        // 800 mm, a typed 50 % stores 420 and 400.
        return [this, upper](const Bytes& r) {
            if (r.size() < 5) return Fail(rc::kTooFewBytes);
            if (r[0] != kTrimUnitByte) return Fail(rc::kInvalidUnits);
            const float v = GetFloat(r.data() + 1);
            if (!std::isfinite(v)) return Fail(rc::kInvalidSelection);
            (upper ? maker.upper1 : maker.lower1) = static_cast<float>(RawFloat1Mm());
            (upper ? maker.upper2 : maker.lower2) = static_cast<float>(MmFromPercent(v));
            maker.trimFlags |= upper ? 0x08 : 0x10;
            MarkChanged();
            return Ok(Bytes(r.begin(), r.begin() + 5));
        };
    };
    On(130, limitTrim(true), true);
    On(131, limitTrim(false), true);
    On(200, [this](const Bytes& r) {
        if (r.empty()) return Fail(rc::kTooFewBytes);
        if (r[0] != 3) return Fail(rc::kInvalidSelection);
        Bytes d{trims.sampleSelector, unit::kPercent};
        PutFloat(d, PercentFromMm(RawFloat1Mm()));
        return Ok(d);
    });
}

// Expects the copy padded by MakerWrite, since it reads up to byte 14 unchecked. The percentages
// are kept as typed and also converted to mm: 10 and 12 % of 0 to 800 mm become a shift of 80 mm
// and a target of 96 mm.
std::optional<HartReply> TromekDevice::TrimWrite(const Bytes& p) {
    if (p[2] != 0x09) return std::nullopt;
    trims.fixedCollected = GetFloat(p.data() + 6);
    trims.fixedCalibration = GetFloat(p.data() + 11);
    maker.zeroShift = static_cast<float>(MmFromPercent(trims.fixedCollected));
    level.pvOffsetTargetMm = MmFromPercent(trims.fixedCalibration);
    MarkChanged();
    return Ok(p);
}

// The limit trims are converted from mm with the range as it is now, so their percentages move
// when the range changes. The fixed point returns the percentages as they were typed.
std::optional<HartReply> TromekDevice::TrimRead(uint8_t sub) const {
    const MakerState& m = maker;
    switch (sub) {
    case 0x06: return Ok(MakerReadReply(sub, 0, unit::kPercent, {PercentFromMm(m.lower1), PercentFromMm(m.lower2)}));
    case 0x07: return Ok(MakerReadReply(sub, 0, unit::kPercent, {PercentFromMm(m.upper1), PercentFromMm(m.upper2)}));
    case 0x09: return Ok(MakerReadReply(sub, 0, unit::kPercent, {trims.fixedCollected, trims.fixedCalibration}));
    default: return std::nullopt;
    }
}

}  // namespace sim
