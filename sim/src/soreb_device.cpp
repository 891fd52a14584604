/*
 * Simulates a float meter that works either as a flow meter (work mode 0) or as a level
 * transmitter, on top of LevelHartDevice. SetWorkMode picks the base unit, m3/h or mm, and PvBase,
 * the unit conversions and the totaliser branch on the same mode. Commands 144 and 145 read and
 * write the settings in soreb as numbered groups, while MakerWrite and MakerRead serve the float
 * and display sub-commands. In level mode the zero shift is kept in maker.zeroShift and counts
 * only while bit 5 of maker.trimFlags is set.
 */
#include "soreb_device.h"

#include <cmath>

#include "marbolt/maker_values.h"

namespace sim {

namespace mk = marbolt::maker;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr uint8_t kFlowBaseUnit = 19;   // m3/h
constexpr uint8_t kTotalUnit = 43;      // m3
constexpr uint8_t kLengthBaseUnit = 49;  // mm

HartReply Ok(Bytes data) { return HartReply{rc::kSuccess, std::move(data), false}; }
HartReply Fail(uint8_t code) { return HartReply{code, {}, false}; }

bool Guarded(const Bytes& r) {
    return r.size() >= 2 && r[0] == mk::kMakerGuard[0] && r[1] == mk::kMakerGuard[1];
}

// A flow unit's value per m3/h (a mass flow at 1000 kg/m3); none for
// other codes.
std::optional<double> FlowFactor(uint8_t unit) {
    // Factors that turn an hourly amount into one per second, minute or day. An entry multiplies
    // its volume by one of them: code 17 has 1000 / 60, so 60 m3/h reads as 1000.
    constexpr double perS = 1.0 / 3600, perMin = 1.0 / 60, perD = 24.0;
    struct Entry {
        uint8_t code;
        double volume, time;
    };
    static constexpr Entry kFlow[] = {
        {181, 1, perD},        {121, 1, 1},           {182, 1, perMin},      {183, 1, perS},
        {122, 1000, 1},        {175, 1000, perMin},   {176, 1000, perS},     {29, 1, perD},
        {19, 1, 1},            {131, 1, perMin},      {28, 1, perS},         {138, 1000, 1},
        {17, 1000, perMin},    {24, 1000, perS},      {185, 35.3147, 1},     {123, 35.3147, perMin},
        {186, 35.3147, perS},  {130, 35.3147, 1},     {15, 35.3147, perMin}, {26, 35.3147, perS},
        {136, 264.172, 1},     {16, 264.172, perMin}, {22, 264.172, perS},   {30, 219.969, 1},
        {18, 219.969, perMin}, {137, 219.969, perS},  {135, 6.28981, perD},  {134, 6.28981, 1},
        {133, 6.28981, perMin}, {83, 2204.62, perD},  {82, 2204.62, 1},      {81, 2204.62, perMin},
        {80, 2204.62, perS},   {79, 1, perD},         {78, 1, 1},            {77, 1, perMin},
        {76, 1000, perD},      {75, 1000, 1},         {74, 1000, perMin},    {73, 1000, perS},
        {72, 1e6, 1},          {71, 1e6, perMin},     {70, 1e6, perS},
    };
    for (const Entry& e : kFlow)
        if (e.code == unit) return e.volume * e.time;
    // The empty result is what makes AcceptsPvUnit refuse a unit in flow mode.
    return std::nullopt;
}

// Sub-codes of the characteristic groups.
constexpr uint8_t kLiquid = 0, kGas = 1, kLevelDensity = 2, kWorkMode = 3, kCalibration = 4, kCutoff = 5,
                  kAlarmOutput = 6, kShift = 7, kMedium = 16;

// Appends five bytes, the unit code and then the float, which is the form the group values have in
// requests as well.
void PutUnitFloat(Bytes& d, const std::pair<uint8_t, float>& v) {
    d.push_back(v.first);
    PutFloat(d, v.second);
}

}  // namespace

SorebDevice::SorebDevice(std::string model, const SorebOptions& o)
    : LevelHartDevice(std::move(model), LevelOptions{o.deviceType, o.deviceId, 0x21, 0x10, o.subDeviceId}) {
    state.tag = "FT-300";
    state.descriptor = "FLOAT METER";
    state.message = "FLOAT SIMULATOR";
    level.pinSecondWordIsComplement = false;
    maxUserPoints = 16;
    maker.userPointCount = 5;
    // Comes after the base constructor so that the mode's range, unit and limits replace the ones
    // set there.
    SetWorkMode(o.workMode);
    RegisterSoreb();
}

// Puts the range, unit, limits and minimum span back to the mode's defaults, even if the mode
// stays the same, so a range set earlier is lost. The fields named Kpa hold m3/h or mm here.
// MarkChanged is left to the caller.
void SorebDevice::SetWorkMode(uint8_t mode) {
    soreb.workMode = mode;
    if (mode == 0) {
        state.rangeUnit = kFlowBaseUnit;
        state.lowerRange = 0.0;
        state.upperRange = 100.0;
        state.sensorLimitsUnit = kFlowBaseUnit;
        state.lowerSensorLimitKpa = 0.0;
        state.upperSensorLimitKpa = 160.0;
        state.minimumSpanKpa = 1.0;
    } else {
        state.rangeUnit = kLengthBaseUnit;
        state.lowerRange = 0.0;
        state.upperRange = 3000.0;
        state.sensorLimitsUnit = kLengthBaseUnit;
        state.lowerSensorLimitKpa = 0.0;
        state.upperSensorLimitKpa = 3000.0;
        state.minimumSpanKpa = 10.0;
    }
}

double SorebDevice::PvBase() const {
    if (soreb.workMode != 0) return Float1Mm();
    // The flow swings around its set value with a period of 20 s. At 5 s the sine is 1, so a flow
    // of 50 with a wobble of 0.5 reads 50.5.
    return soreb.flowM3h + soreb.flowWobble * std::sin(2 * kPi * SimulatedSeconds() / 20.0);
}

bool SorebDevice::AcceptsPvUnit(uint8_t unitCode) const {
    return soreb.workMode == 0 ? FlowFactor(unitCode).has_value() : LevelHartDevice::AcceptsPvUnit(unitCode);
}

double SorebDevice::UnitFromBase(double base, uint8_t unitCode) const {
    if (soreb.workMode != 0) return LevelHartDevice::UnitFromBase(base, unitCode);
    // A code without a factor counts as m3/h, so the value passes through unchanged.
    return base * FlowFactor(unitCode).value_or(1.0);
}

double SorebDevice::BaseFromUnit(double value, uint8_t unitCode) const {
    if (soreb.workMode != 0) return LevelHartDevice::BaseFromUnit(value, unitCode);
    // Divides by the factor UnitFromBase multiplies with, so the two undo each other: 1000 in code
    // 17 is 60 m3/h again.
    return value / FlowFactor(unitCode).value_or(1.0);
}

void SorebDevice::Advance(double seconds) {
    LevelHartDevice::Advance(seconds);
    // One flow value stands for the whole step: 36 m3/h over 10 s adds 0.1 m3. Longer steps
    // therefore follow the wobble more coarsely. In level mode the total stands still but is not
    // cleared.
    if (soreb.workMode == 0) soreb.totalM3 += PvBase() * seconds / 3600.0;
}

std::optional<std::pair<uint8_t, float>> SorebDevice::DeviceVariable(uint8_t code) const {
    const bool flow = soreb.workMode == 0;
    switch (code) {
    case 0: return std::pair{unit::kMilliamp, LoopCurrentMa()};
    case 1: return std::pair{unit::kPercent, static_cast<float>(PercentOfRange())};
    case 2: return std::pair{state.rangeUnit, static_cast<float>(PvInRangeUnit())};
    case 3: return std::pair{unit::kDegC, static_cast<float>(TemperatureC())};
    case 4: return std::pair{kLengthBaseUnit, static_cast<float>(RawFloat1Mm())};  // the sensor
    // The total reads 0 in level mode, though the stored one is kept and shows again on return to
    // flow mode.
    case 5: return std::pair{kTotalUnit, flow ? static_cast<float>(soreb.totalM3) : 0.0f};
    case 6: return std::pair{unit::kDegC, static_cast<float>(TemperatureC())};
    case 7: return std::pair{unit::kPercent, static_cast<float>(PercentOfRange())};
    default: return std::nullopt;
    }
}

// Starts with the group's code, followed by the values in the order shown. The handler of 144 has
// already refused unknown codes; the default branch would answer the code alone.
Bytes SorebDevice::GroupReply(uint8_t code) const {
    const SorebState& s = soreb;
    Bytes d{code};
    switch (code) {
    case kLiquid:
        d.push_back(s.medium);
        PutUnitFloat(d, s.liquidDensity);
        PutUnitFloat(d, s.floatDensity);
        break;
    case kGas:
        d.push_back(s.medium);
        PutUnitFloat(d, s.gasDensity);
        PutUnitFloat(d, s.gasPressure);
        PutUnitFloat(d, s.gasTemperature);
        break;
    case kLevelDensity: PutUnitFloat(d, s.levelDensity); break;
    case kWorkMode: d.push_back(s.workMode); break;
    case kCalibration: PutUnitFloat(d, s.calibration); break;
    case kCutoff: PutUnitFloat(d, {unit::kPercent, s.cutoffPercent}); break;
    case kAlarmOutput: d.push_back(s.alarmOutput); break;
    // Reports the migration in effect, converted to the range unit, and not the level typed in the
    // last write, which is what s.shift keeps.
    case kShift: PutUnitFloat(d, {state.rangeUnit, static_cast<float>(UnitFromBase(MigrationMm(), state.rangeUnit))}); break;
    case kMedium: d.push_back(s.medium); break;
    default: break;
    }
    return d;
}

HartReply SorebDevice::WriteGroup(const Bytes& r) {
    if (!Guarded(r)) return Fail(rc::kAccessRestricted);
    // Four bytes are enough for the groups that hold a single byte at r[3]. Groups with floats ask
    // for more in their own branch.
    if (r.size() < 4) return Fail(rc::kTooFewBytes);
    const uint8_t code = r[2];
    // Unit and float at data byte 3 + 5 * i.
    const auto value = [&r](size_t i) { return std::pair<uint8_t, float>{r[3 + 5 * i], GetFloat(r.data() + 4 + 5 * i)}; };
    // A group of n values takes 3 + 5 * n bytes: 8, 13 or 18. This must be checked before value is
    // called, which reads without a test of its own.
    const auto needs = [&r](size_t n) { return r.size() >= n; };
    SorebState& s = soreb;
    switch (code) {
    case kLiquid:
        // The medium is not part of this write, although the read of the group returns it; it is
        // set through group 16. The same holds for the gas group.
        if (!needs(13)) return Fail(rc::kTooFewBytes);
        s.liquidDensity = value(0);
        s.floatDensity = value(1);
        break;
    case kGas:
        if (!needs(18)) return Fail(rc::kTooFewBytes);
        s.gasDensity = value(0);
        s.gasPressure = value(1);
        s.gasTemperature = value(2);
        break;
    case kLevelDensity:
        if (!needs(8)) return Fail(rc::kTooFewBytes);
        s.levelDensity = value(0);
        break;
    case kWorkMode:
        if (r[3] > 1) return Fail(rc::kInvalidSelection);
        // Also resets the range and the limits to the defaults of the mode.
        SetWorkMode(r[3]);
        break;
    case kCalibration:
        if (!needs(8)) return Fail(rc::kTooFewBytes);
        s.calibration = value(0);
        break;
    case kCutoff: {
        if (!needs(8)) return Fail(rc::kTooFewBytes);
        const float v = value(0).second;
        // NaN fails the negated test as well and is answered as kTooLarge.
        if (!(v >= 0.0f && v <= 20.0f)) return Fail(v < 0.0f ? rc::kTooSmall : rc::kTooLarge);
        s.cutoffPercent = v;
        break;
    }
    case kAlarmOutput:
        if (r[3] > 1) return Fail(rc::kInvalidSelection);
        s.alarmOutput = r[3];
        break;
    case kShift: {
        // The typed actual level: the zero shift moves the level onto it.
        if (!needs(8)) return Fail(rc::kTooFewBytes);
        if (s.workMode == 0) return Fail(rc::kWrongMode);
        // The typed level has to be in the range unit, in which the reply gives the migration too.
        if (r[3] != state.rangeUnit) return Fail(rc::kInvalidUnits);
        // How far the typed level lies above the present one. It is taken before the flag and the
        // shift change, so it refers to the level as it stood.
        const double delta = BaseFromUnit(value(0).second, r[3]) - Float1Mm();
        // With the flag clear, the old zeroShift has no meaning. Starting from the offset target
        // makes the migration 0, so the first shift is counted from there. The test has to precede
        // the line that sets the flag.
        if (!(maker.trimFlags & 0x20)) maker.zeroShift = level.pvOffsetTargetMm;
        maker.trimFlags |= 0x20;
        // Lowering zeroShift raises the migration. With a target of 50, no shift yet, a level of
        // 100 and 120 typed in, delta is 20, zeroShift goes from 50 to 30 and MigrationMm returns
        // 50 - 30 = 20.
        maker.zeroShift = static_cast<float>(maker.zeroShift - delta);
        s.shift = value(0);
        MarkChanged();
        Bytes echo(r.begin(), r.begin() + 3);
        PutUnitFloat(echo, {state.rangeUnit, static_cast<float>(UnitFromBase(MigrationMm(), state.rangeUnit))});
        // Returns here because the reply carries the resulting migration instead of an echo of the
        // request.
        return Ok(echo);
    }
    case kMedium:
        if (r[3] > 1) return Fail(rc::kInvalidSelection);
        s.medium = r[3];
        break;
    default: return Fail(rc::kInvalidSelection);
    }
    MarkChanged();
    return Ok(r);
}

HartReply SorebDevice::MakerWrite(const Bytes& r) {
    // Requests without the guard or a sub-command byte are left to the base class to answer.
    if (!Guarded(r) || r.size() < 3) return LevelHartDevice::MakerWrite(r);
    Bytes padded(r);
    // With the padding, every field below can be read from a request of three bytes. An absent
    // selection byte then counts as 0, which is a valid choice, while an absent unit byte is
    // refused.
    padded.resize(20, 0);
    SorebState& s = soreb;
    switch (r[2]) {
    case 0x40:
        if (padded[3] > 1) return Fail(rc::kInvalidSelection);
        s.floatMount = padded[3];
        break;
    case 0x41:
        // Byte 5 holds the unit and bytes 6 to 9 the float. The unit is checked before the pair is
        // stored, so both change together or not at all.
        if (padded[5] != 243 && padded[5] != 244) return Fail(rc::kInvalidUnits);
        s.floatVolume = {padded[5], GetFloat(padded.data() + 6)};
        break;
    case 0x42:
        if (padded[5] != 60 && padded[5] != 61) return Fail(rc::kInvalidUnits);
        s.floatWeight = {padded[5], GetFloat(padded.data() + 6)};
        break;
    case 0xC8:
        if (padded[3] > 1) return Fail(rc::kInvalidSelection);
        s.displayLanguage = padded[3];
        break;
    // Passes the request on as received, without the padding.
    default: return LevelHartDevice::MakerWrite(r);
    }
    MarkChanged();
    return Ok(padded);
}

HartReply SorebDevice::MakerRead(const Bytes& r) {
    if (!Guarded(r) || r.size() < 3) return LevelHartDevice::MakerRead(r);
    const SorebState& s = soreb;
    // Selections go into the reply's second argument, while measured values take the third for
    // their unit and the list for the number.
    switch (r[2]) {
    case 0x40: return Ok(MakerReadReply(0x40, s.floatMount, 0, {}));
    case 0x41: return Ok(MakerReadReply(0x41, 0, s.floatVolume.first, {s.floatVolume.second}));
    case 0x42: return Ok(MakerReadReply(0x42, 0, s.floatWeight.first, {s.floatWeight.second}));
    case 0xC8: return Ok(MakerReadReply(0xC8, s.displayLanguage, 0, {}));
    default: return LevelHartDevice::MakerRead(r);
    }
}

// Runs at the end of the constructor, when the base class has registered its commands, so that Off
// can remove them and On can replace them. The handlers keep a pointer to this device, so it must
// stay where it is for as long as they are used.
void SorebDevice::RegisterSoreb() {
    // The level transmitter's magnet block, second output and custom unit
    // are not on this device.
    for (uint8_t c : {130, 131, 140, 141, 142, 146, 147, 155, 189, 200, 238, 239}) Off(c);
    On(33, [this](const Bytes& r) { return DeviceVariableSlots(r, 24); });
    On(138, [this](const Bytes&) {
        Bytes d;
        PutUnitFloat(d, {unit::kPercent, soreb.alarmUpper});
        PutUnitFloat(d, {unit::kPercent, soreb.alarmLower});
        return Ok(d);
    });
    On(139, [this](const Bytes& r) {
        if (!Guarded(r)) return Fail(rc::kAccessRestricted);
        if (r.size() < 12) return Fail(rc::kTooFewBytes);
        // The floats lie at 3 and 8, each after a byte for its unit. The values are taken as
        // percent, which is also how 138 reports them.
        const float upper = GetFloat(r.data() + 3), lower = GetFloat(r.data() + 8);
        // Accepts 0 <= lower < upper <= 110, so equal limits are refused. NaN fails the
        // comparisons and is refused too.
        if (!(lower >= 0.0f && upper <= 110.0f && lower < upper)) return Fail(rc::kInvalidSelection);
        soreb.alarmUpper = upper;
        soreb.alarmLower = lower;
        MarkChanged();
        return Ok(Bytes(r.begin(), r.begin() + 12));
    }, true);
    On(143, [this](const Bytes& r) {
        if (!Guarded(r)) return Fail(rc::kAccessRestricted);
        // Clears the total in either work mode and leaves the flow itself alone.
        soreb.totalM3 = 0.0;
        return Ok(Bytes(mk::kMakerGuard.begin(), mk::kMakerGuard.end()));
    }, true);
    On(144, [this](const Bytes& r) {
        if (r.empty()) return Fail(rc::kTooFewBytes);
        // Lets through 0 to 7 and 16, the codes GroupReply has a branch for.
        if (r[0] > kShift && r[0] != kMedium) return Fail(rc::kInvalidSelection);
        return Ok(GroupReply(r[0]));
    });
    On(145, [this](const Bytes& r) { return WriteGroup(r); }, true);
    // PV zero: the present level reads as zero (flow: the flag alone).
    On(43, [this](const Bytes&) {
        if (soreb.workMode != 0) {
            // With the bit clear, MigrationMm returns 0, so the next line reads the level without
            // the old shift. Otherwise a second zeroing would start from a level that is already
            // shifted.
            maker.trimFlags &= static_cast<uint8_t>(~0x20);
            // Makes the migration the negative of the level: with a level of 300 and a target of
            // 50, zeroShift is 350 and MigrationMm returns 50 - 350 = -300.
            maker.zeroShift = static_cast<float>(Float1Mm() + level.pvOffsetTargetMm);
        } else {
            // PvBase does not use zeroShift in flow mode, so the flow reading stays as it is.
            maker.zeroShift = static_cast<float>(PvBase());
        }
        maker.trimFlags |= 0x20;
        MarkChanged();
        return Ok({});
    }, true);
}

// The user table turns the raw position into percent of the calibration value, not into a length.
// With a table result of 50 and a calibration of 3000 mm, the trimmed position is 1500 mm. While
// bit 2 is clear, the raw position is returned.
double SorebDevice::UserTrimmedFloat1Mm() const {
    const double raw = RawFloat1Mm();
    if (!(maker.trimFlags & 0x04)) return raw;
    const double percent = ThroughTable(maker.user.data(), std::min<size_t>(maker.userPointCount, maxUserPoints), raw);
    // Names the base class's conversion on purpose: the calibration is a length, and this class's
    // own BaseFromUnit would treat its unit as a flow unit in work mode 0.
    return percent / 100.0 * LevelHartDevice::BaseFromUnit(soreb.calibration.second, soreb.calibration.first);
}

// A positive result raises the level. It is 0 when zeroShift equals the offset target or bit 5 is
// clear, whatever zeroShift then holds.
double SorebDevice::MigrationMm() const {
    return maker.trimFlags & 0x20 ? level.pvOffsetTargetMm - maker.zeroShift : 0.0;
}

}  // namespace sim
