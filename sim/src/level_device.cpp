#include "level_device.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "marbolt/maker_values.h"

namespace sim {

namespace mk = marbolt::maker;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kLevelPeriodS = 30.0;
constexpr uint8_t kOhm = 37;
constexpr uint8_t kUserTrimPoints = 11;

HartReply Ok(Bytes data) { return HartReply{rc::kSuccess, std::move(data), false}; }
HartReply Fail(uint8_t code) { return HartReply{code, {}, false}; }
HartReply Silent() { return HartReply{rc::kSuccess, {}, true}; }

bool Guarded(const Bytes& r) {
    return r.size() >= 2 && r[0] == mk::kMakerGuard[0] && r[1] == mk::kMakerGuard[1];
}

// mm per length unit; none for other codes.
std::optional<double> MillimetresPer(uint8_t unit) {
    switch (unit) {
    case 44: return 304.8;   // ft
    case 45: return 1000.0;  // m
    case 47: return 25.4;    // in
    case 48: return 10.0;    // cm
    case 49: return 1.0;     // mm
    default: return std::nullopt;
    }
}

// Parameters held in mm and answered in the range unit.
bool IsLengthParameter(uint8_t code) { return (code >= 1 && code <= 2) || (code >= 5 && code <= 11); }
bool IsTemperatureParameter(uint8_t code) { return (code >= 12 && code <= 15) || code == 31; }
bool IsSettingParameter(uint8_t code) {
    return code == levelcode::kMagnetNumber || code == levelcode::kPvOutputMode ||
           code == levelcode::kSoundVelocityTrimState || code == levelcode::kCh2OutputSource ||
           code == levelcode::kExternalTemperatureState || code == mk::kAutoConfigModeParameter ||
           code == levelcode::kFloatFaultOutput;
}
uint8_t SettingMax(uint8_t code) { return code == levelcode::kMagnetNumber ? 2 : 1; }

HartIdentity LevelIdentity(const LevelOptions& o) {
    auto id = HartIdentity::Make(mk::kOwnManufacturer, o.deviceType, 7, 1, 5, o.deviceId);
    id.maxDeviceVariables = 5;
    id.privateLabel = mk::kOwnManufacturer;
    return id;
}

}  // namespace

LevelHartDevice::LevelHartDevice(std::string model, const LevelOptions& options)
    : MakerHartDevice(std::move(model), LevelIdentity(options)) {
    maker.versions = {options.embeddedSoftwareVersion, options.sensorVersion, options.subDeviceId, 0};
    state.tag = "LT-100";
    state.longTag = "LEVEL TRANSMITTER";
    state.descriptor = "LEVEL GAUGE";
    state.message = "LEVEL SIMULATOR";
    // A 3 m rod: range and sensor limits in mm.
    state.rangeUnit = 49;
    state.lowerRange = 0.0;
    state.upperRange = 3000.0;
    state.sensorLimitsUnit = 49;
    state.lowerSensorLimitKpa = 0.0;
    state.upperSensorLimitKpa = 3000.0;
    state.minimumSpanKpa = 10.0;
    state.dampingSeconds = 1.0;
    state.pressureWobbleKpa = 0.0;
    maker.installOptions = {1, 2, 1, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0};
    maker.lcd = {2, 3, 3, 1};
    maker.customUnitFactor = 1.0f;
    level.pin = options.servicePin;
    level.parameters = {
        {1, {49, 0.0f}},     {2, {49, 50.0f}},    {5, {49, 100.0f}},  {6, {49, 2900.0f}},
        {7, {49, 0.0f}},     {8, {49, 2000.0f}},  {9, {49, 50.0f}},   {10, {49, 1950.0f}},
        {11, {49, 0.0f}},    {12, {32, -40.0f}},  {13, {32, 85.0f}},  {14, {32, -30.0f}},
        {15, {32, 80.0f}},   {16, {251, 0.0f}},   {31, {32, 0.0f}},
        {levelcode::kPvOutputMode, {0, 0.0f}},    {levelcode::kSoundVelocityTrimState, {0, 0.0f}},
        {levelcode::kCh2OutputSource, {0, 0.0f}}, {levelcode::kExternalTemperatureState, {0, 0.0f}},
    };
    level.pointParameters = {{65, {{{kOhm, 100.0f}, {kOhm, 100.0f}}}}, {66, {{{kOhm, 138.5f}, {kOhm, 138.5f}}}}};
    // The user calibration's table holds up to 11 points.
    maxUserPoints = maker.userPointCount = kUserTrimPoints;
    RegisterLevel();
}

double LevelHartDevice::RawFloat1Mm() const {
    return level.float1Mm + level.levelWobbleMm * std::sin(2 * kPi * SimulatedSeconds() / kLevelPeriodS);
}

double LevelHartDevice::UserTrimmedFloat1Mm() const {
    const double raw = RawFloat1Mm();
    if (!(maker.trimFlags & 0x04)) return raw;
    return ThroughTable(maker.user.data(), std::min<size_t>(maker.userPointCount, maxUserPoints), raw);
}

double LevelHartDevice::SensorOhm() const {
    // A Pt100 at the device's temperature.
    return 100.0 * (1.0 + 0.00385 * TemperatureC());
}

double LevelHartDevice::Float1Mm() const {
    // The user calibration's table (201 sub-command 0x05, flag 0x04), then
    // the limit trims (130, 131) and the PV offset (201 sub-command 0x09)
    // act on the raw level, in mm.
    double v = ThroughLimitTrims(UserTrimmedFloat1Mm());
    if (maker.trimFlags & 0x20) v += level.pvOffsetTargetMm - maker.zeroShift;
    return v;
}

double LevelHartDevice::SensedFloat1Mm() const {
    const auto& b = level.magnetBlock;
    const double threshold = (b[6] << 8) | b[7], deadZone = (b[8] << 8) | b[9];
    double x = RawFloat1Mm();
    if (b[5] != level.floatPolarity)
        x += level.bothStableApartMm > 0 ? -level.bothStableApartMm : (threshold - 555) * level.wrongPolarityMmPerMv;
    if (threshold == 300) x += level.offset300Mm;
    if (deadZone > x) x = 2 * level.rodMm - x;
    return x;
}

double LevelHartDevice::Float2Mm() const {
    return level.float2Mm + level.levelWobbleMm / 2 * std::cos(2 * kPi * SimulatedSeconds() / kLevelPeriodS);
}

uint8_t LevelHartDevice::Setting(uint8_t code) const {
    if (code == levelcode::kMagnetNumber) return MagnetNumber();
    if (code == mk::kAutoConfigModeParameter) return level.autoConfigMode ? 1 : 0;
    const auto it = level.parameters.find(code);
    return it == level.parameters.end() ? 0 : it->second.first;
}

float LevelHartDevice::Parameter(uint8_t code) const {
    const auto it = level.parameters.find(code);
    return it == level.parameters.end() ? 0.0f : it->second.second;
}

bool LevelHartDevice::AcceptsPvUnit(uint8_t unitCode) const { return MillimetresPer(unitCode).has_value(); }

double LevelHartDevice::UnitFromBase(double mm, uint8_t unitCode) const {
    return mm / MillimetresPer(unitCode).value_or(1.0);
}

double LevelHartDevice::BaseFromUnit(double value, uint8_t unitCode) const {
    return value * MillimetresPer(unitCode).value_or(1.0);
}

double LevelHartDevice::Ch2Percent() const {
    const bool temperature = Setting(levelcode::kCh2OutputSource) == 1;
    const double lower = Parameter(temperature ? 12 : 7), upper = Parameter(temperature ? 13 : 8);
    const double x = temperature ? TemperatureC() : Float2Mm();
    return upper == lower ? 0.0 : (x - lower) / (upper - lower) * 100.0;
}

float LevelHartDevice::Ch2CurrentMa() const {
    const double nominal =
        level.ch2FixedMa ? *level.ch2FixedMa : std::clamp(4.0 + 16.0 * Ch2Percent() / 100.0, 3.8, 20.5);
    return static_cast<float>(nominal * level.ch2GainTrim + level.ch2ZeroTrimMa);
}

void LevelHartDevice::Advance(double seconds) {
    MakerHartDevice::Advance(seconds);
    if (level.pinState == kPinValid) {
        level.pinSecondsLeft -= seconds;
        if (level.pinSecondsLeft <= 0) level.pinState = kPinInvalid;
    }
}

HartReply LevelHartDevice::Handle(uint8_t command, const Bytes& request) {
    // Write protection first, then the service PIN: a write of a locked
    // device is refused as restricted.
    // The automatic-configuration mode needs no PIN.
    const bool modeRequest = command == 145 && request.size() >= 3 && Guarded(request) &&
                             request[2] == mk::kAutoConfigModeParameter;
    if (Implements(command) && IsWriteCommand(command) && !modeRequest) {
        if (state.writeProtect) return Fail(rc::kWriteProtected);
        if (level.pinRequired && level.pinState != kPinValid) return Fail(rc::kAccessRestricted);
    }
    return MakerHartDevice::Handle(command, request);
}

std::optional<std::pair<uint8_t, float>> LevelHartDevice::DeviceVariable(uint8_t code) const {
    const uint8_t mm = 49;
    switch (code) {
    // The sensor's level (the user calibration's input) as the magnet
    // block's setting lets the sensor see it.
    case 4: return std::pair{mm, static_cast<float>(SensedFloat1Mm())};
    case 65: {
        // The status in the unit byte; the value bytes are the polarities
        // the sensor sees and the signal quality.
        const uint32_t bits = static_cast<uint32_t>(level.floatPolarity) << 24 | 0xA0u << 16 | 0xA0u << 8 |
                              static_cast<uint32_t>(std::clamp(level.signal1, 0.0, 100.0));
        float v = 0;
        std::memcpy(&v, &bits, 4);
        return std::pair{level.signalStatus, v};
    }
    case 74: return std::pair{unit::kNotUsed, level.signalGrade};
    case 7: return std::pair{unit::kMilliamp, Ch2CurrentMa()};
    case 8: return std::pair{unit::kPercent, static_cast<float>(Ch2Percent())};
    case 9: return std::pair{state.rangeUnit, static_cast<float>(UnitFromBase(Float2Mm(), state.rangeUnit))};
    case 11: return std::pair{mm, static_cast<float>(Float2Mm())};
    case 19: return std::pair{kOhm, static_cast<float>(SensorOhm())};
    case 63: return std::pair{unit::kPercent, static_cast<float>(level.signal2)};
    case 64: return std::pair{unit::kPercent, static_cast<float>(level.signal1)};
    case 0: case 1: case 2: case 3: return MakerHartDevice::DeviceVariable(code);
    default: return std::nullopt;
    }
}

Bytes LevelHartDevice::ParameterReply(uint8_t code) const {
    Bytes d{code};
    if (const auto p = level.pointParameters.find(code); p != level.pointParameters.end()) {
        for (const auto& [u, v] : p->second) {
            d.push_back(u);
            PutFloat(d, v);
        }
        return d;
    }
    if (IsSettingParameter(code)) {
        d.push_back(Setting(code));
        PutFloat(d, 0.0f);
        return d;
    }
    const float v = Parameter(code);
    if (IsLengthParameter(code)) {
        d.push_back(state.rangeUnit);
        PutFloat(d, static_cast<float>(UnitFromBase(v, state.rangeUnit)));
    } else {
        d.push_back(level.parameters.at(code).first);
        PutFloat(d, v);
    }
    return d;
}

HartReply LevelHartDevice::WriteParameter(const Bytes& r) {
    if (!Guarded(r)) return Fail(rc::kAccessRestricted);
    if (r.size() < 4) return Fail(rc::kTooFewBytes);
    const uint8_t code = r[2], u = r[3];
    if (const auto p = level.pointParameters.find(code); p != level.pointParameters.end()) {
        // Sensor and calibration point, each with the unit the device keeps.
        if (r.size() < 13) return Fail(rc::kTooFewBytes);
        auto& [sensor, calibrated] = p->second;
        if (u != sensor.first || r[8] != calibrated.first) return Fail(rc::kInvalidUnits);
        const float a = GetFloat(r.data() + 4), b = GetFloat(r.data() + 9);
        if (!std::isfinite(a) || !std::isfinite(b)) return Fail(rc::kInvalidSelection);
        sensor.second = a;
        calibrated.second = b;
    } else if (IsSettingParameter(code)) {
        if (u > SettingMax(code) || (code == levelcode::kMagnetNumber && u == 0)) return Fail(rc::kInvalidSelection);
        if (code == levelcode::kMagnetNumber)
            level.magnetBlock[4] = u;
        else if (code == mk::kAutoConfigModeParameter)
            level.autoConfigMode = u != 0;
        else
            level.parameters[code].first = u;
    } else {
        if (!level.parameters.count(code)) return Fail(rc::kInvalidSelection);
        if (r.size() < 8) return Fail(rc::kTooFewBytes);
        const float v = GetFloat(r.data() + 4);
        if (!std::isfinite(v)) return Fail(rc::kInvalidSelection);
        if (IsLengthParameter(code)) {
            // The additional offset is written in mm with a unit byte of 0.
            const uint8_t unit = code == 11 && u == 0 ? 49 : u;
            if (!AcceptsPvUnit(unit)) return Fail(rc::kInvalidUnits);
            level.parameters[code] = {49, static_cast<float>(BaseFromUnit(v, unit))};
        } else if (IsTemperatureParameter(code)) {
            if (!TemperatureFromCelsius(0, u)) return Fail(rc::kInvalidUnits);
            level.parameters[code] = {u, v};
        } else {
            level.parameters[code] = {u, v};
        }
    }
    MarkChanged();
    Bytes d(mk::kMakerGuard.begin(), mk::kMakerGuard.end());
    const Bytes body = ParameterReply(code);
    d.insert(d.end(), body.begin(), body.end());
    return Ok(d);
}

Bytes LevelHartDevice::PinReply(uint8_t form) const {
    Bytes d{state.writeProtect, form, form == 1 ? mk::kServicePinWriteMarker : uint8_t{0}, level.pinState};
    PutU16(d, form == 1 ? level.pin : 0);
    PutU16(d, level.pinValidity);
    return d;
}

HartReply LevelHartDevice::MakerWrite(const Bytes& r) {
    // The signal check's result is kept as it came.
    if (Guarded(r) && r.size() >= 20 && r[2] == mk::kSignalResultSub) {
        level.signalResult.assign(r.begin(), r.begin() + 20);
        return Ok(level.signalResult);
    }
    // The PV offset's target (bytes 11 to 14) beside the collected value.
    if (Guarded(r) && r.size() >= 15 && r[2] == 0x09) level.pvOffsetTargetMm = GetFloat(r.data() + 11);
    if (!Guarded(r) || r.size() < 3 || r[2] != mk::kServicePinSetSub) return MakerHartDevice::MakerWrite(r);
    if (r.size() < 8) return Fail(rc::kTooFewBytes);
    const uint16_t pin = GetU16(r.data() + 4), second = GetU16(r.data() + 6);
    const uint16_t expected = level.pinSecondWordIsComplement ? static_cast<uint16_t>(~pin) : pin;
    if (second != expected) return Fail(rc::kInvalidSelection);
    if (pin > 9999) return Fail(rc::kTooLarge);
    level.pin = pin;
    MarkChanged();
    Bytes d(r.begin(), r.begin() + 8);
    d.resize(20, 0);
    return Ok(d);
}

void LevelHartDevice::RegisterLevel() {
    // What this transmitter does not have.
    for (uint8_t c : {132, 166, 167, 233, 253}) Off(c);
    // Lower (131) and upper (130) limit trim: the level as the device
    // measures it now shall read the typed value (in the given unit).
    auto limitTrim = [this](bool upper) {
        return [this, upper](const Bytes& r) {
            if (r.size() < 5) return Fail(rc::kTooFewBytes);
            if (!AcceptsPvUnit(r[0])) return Fail(rc::kInvalidUnits);
            const float v = GetFloat(r.data() + 1);
            if (!std::isfinite(v)) return Fail(rc::kInvalidSelection);
            (upper ? maker.upper1 : maker.lower1) = static_cast<float>(RawFloat1Mm());
            (upper ? maker.upper2 : maker.lower2) = static_cast<float>(BaseFromUnit(v, r[0]));
            maker.trimFlags |= upper ? 0x08 : 0x10;
            MarkChanged();
            return Ok(Bytes(r.begin(), r.begin() + 5));
        };
    };
    On(130, limitTrim(true), true);
    On(131, limitTrim(false), true);

    On(33, [this](const Bytes& r) { return DeviceVariableSlots(r, 246); });
    // The second output's fixed current and trims, as 40, 45 and 46 of the first.
    On(140, [this](const Bytes& r) {
        if (r.size() < 4) return Fail(rc::kTooFewBytes);
        const float v = GetFloat(r.data());
        if (v == 0.0f) {
            level.ch2FixedMa.reset();
        } else {
            if (!(v >= 3.6f)) return Fail(rc::kTooSmall);
            if (!(v <= 23.0f)) return Fail(rc::kTooLarge);
            level.ch2FixedMa = v;
        }
        return Ok(Bytes(r.begin(), r.begin() + 4));
    });
    auto ch2Trim = [this](float point, bool zero) {
        return [this, point, zero](const Bytes& r) {
            if (r.size() < 4) return Fail(rc::kTooFewBytes);
            if (!level.ch2FixedMa || std::fabs(*level.ch2FixedMa - point) > 0.01f) return Fail(rc::kWrongMode);
            const float measured = GetFloat(r.data());
            if (!(std::fabs(measured - point) <= 1.0f)) return Fail(measured > point ? rc::kTooLarge : rc::kTooSmall);
            if (zero)
                level.ch2ZeroTrimMa += point - measured;
            else
                level.ch2GainTrim *= point / measured;
            MarkChanged();
            return Ok(Bytes(r.begin(), r.begin() + 4));
        };
    };
    On(141, ch2Trim(4.0f, true), true);
    On(142, ch2Trim(20.0f, false), true);
    On(144, [this](const Bytes& r) {
        if (r.empty()) return Fail(rc::kTooFewBytes);
        const uint8_t code = r[0];
        if (!level.parameters.count(code) && !level.pointParameters.count(code) && !IsSettingParameter(code))
            return Fail(rc::kInvalidSelection);
        return Ok(ParameterReply(code));
    });
    On(145, [this](const Bytes& r) { return WriteParameter(r); }, true);
    On(146, [this](const Bytes&) {
        Bytes d(level.magnetBlock.begin(), level.magnetBlock.end());
        d[0] = level.signalStatus;
        return Ok(d);
    });
    On(147, [this](const Bytes& r) {
        if (r.size() < level.magnetBlock.size()) return Fail(rc::kTooFewBytes);
        if (r[4] < 1 || r[4] > 2) return Fail(rc::kInvalidSelection);
        std::copy(r.begin() + 2, r.begin() + level.magnetBlock.size(), level.magnetBlock.begin() + 2);
        MarkChanged();
        Bytes echo(level.magnetBlock.begin(), level.magnetBlock.end());
        if (level.echoedPolarity) echo[5] = *level.echoedPolarity;
        return Ok(echo);
    }, true);
    On(169, [this](const Bytes& r) {
        if (r.size() < 2) return Fail(rc::kTooFewBytes);
        if (r[1] == 0) return Ok(PinReply(0));
        if (r[1] != 1) return Fail(rc::kInvalidSelection);
        if (r.size() < 8) return Fail(rc::kTooFewBytes);
        if (r[2] != mk::kServicePinWriteMarker) return Fail(rc::kInvalidSelection);
        const uint16_t code = GetU16(r.data() + 4), validity = GetU16(r.data() + 6);
        if (validity == 0) return Fail(rc::kTooSmall);
        if (validity > kMaxPinValidity) return Fail(rc::kTooLarge);
        if (code == level.pin) {
            level.pinState = kPinValid;
            level.pinValidity = validity;
            level.pinSecondsLeft = validity;
        } else {
            level.pinState = kPinInvalid;
        }
        return Ok(PinReply(1));
    });
    auto factory = [this]() {
        Bytes d(level.qcInspector.begin(), level.qcInspector.end());
        d.insert(d.end(), level.dates.begin(), level.dates.end());
        d.insert(d.end(), level.floatModel.begin(), level.floatModel.end());
        return d;
    };
    On(172, [factory](const Bytes&) { return Ok(factory()); });
    On(173, [this, factory](const Bytes& r) {
        if (r.size() < 22) return Fail(rc::kTooFewBytes);
        for (int i : {1, 4})
            if (r[8 + i] > 11) return Fail(rc::kInvalidSelection);
        for (int i : {2, 5})
            if (r[8 + i] > 30) return Fail(rc::kInvalidSelection);
        std::copy_n(r.begin(), 8, level.qcInspector.begin());
        std::copy_n(r.begin() + 8, 6, level.dates.begin());
        std::copy_n(r.begin() + 14, 8, level.floatModel.begin());
        MarkChanged();
        return Ok(factory());
    }, true);
    On(200, [this](const Bytes& r) {
        if (r.empty()) return Fail(rc::kTooFewBytes);
        if (r[0] != 3) return Fail(rc::kInvalidSelection);
        Bytes d{3, 49};
        PutFloat(d, static_cast<float>(RawFloat1Mm()));
        return Ok(d);
    });
    On(239, [this](const Bytes&) {
        Bytes d{0x01};
        d.insert(d.end(), level.customUnitText.begin(), level.customUnitText.end());
        PutFloat(d, level.customUnitFactor);
        d.push_back(level.customUnitBase);
        return Ok(d);
    });
    On(238, [this](const Bytes& r) {
        if (!Guarded(r)) return Fail(rc::kAccessRestricted);
        if (r.size() < 12) return Fail(rc::kTooFewBytes);
        const float factor = GetFloat(r.data() + 7);
        if (!std::isfinite(factor)) return Fail(rc::kInvalidSelection);
        std::copy_n(r.begin() + 2, 5, level.customUnitText.begin());
        level.customUnitFactor = factor;
        level.customUnitBase = r[11];
        MarkChanged();
        Bytes d(mk::kMakerGuard.begin(), mk::kMakerGuard.end());
        d.insert(d.end(), level.customUnitText.begin(), level.customUnitText.end());
        PutFloat(d, level.customUnitFactor);
        d.push_back(level.customUnitBase);
        return Ok(d);
    }, true);
    On(240, [this](const Bytes& r) {
        if (!Guarded(r)) return Fail(rc::kAccessRestricted);
        backup_ = Backup{state, maker, level};
        return Ok(Bytes(mk::kMakerGuard.begin(), mk::kMakerGuard.end()));
    }, true);
    // Damping with the service codes: the device restarts and does not
    // answer them.
    On(34, [this](const Bytes& r) {
        if (r.size() < 4) return Fail(rc::kTooFewBytes);
        const float v = GetFloat(r.data());
        const long code = std::isfinite(v) && std::fabs(v) <= 1e9f ? static_cast<long>(v) : 0;
        if (code == 3917) {
            if (backup_) {
                const LevelState now = level;
                const double temperature = state.temperatureC;
                state = backup_->state;
                maker = backup_->maker;
                level = backup_->level;
                // The process and the PIN go on as they are.
                level.float1Mm = now.float1Mm;
                level.float2Mm = now.float2Mm;
                level.pin = now.pin;
                level.pinState = now.pinState;
                level.pinSecondsLeft = now.pinSecondsLeft;
                state.temperatureC = temperature;
            }
            state.coldStart = true;
            return Silent();
        }
        if (code == 2863 || code == 8141) {
            identity.universalRevision = code == 2863 ? 7 : 5;
            state.coldStart = true;
            return Silent();
        }
        return WriteDamping(r);
    }, true);
}

}  // namespace sim
