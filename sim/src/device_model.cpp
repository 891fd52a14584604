/*
 * Implements the common part of a simulated HART device: a table of command handlers working on
 * one shared state. Handle looks the command up, applies write protection and runs the handler,
 * which checks the request, changes the state and builds the reply. Range values and limits are
 * kept in base units and converted where a request or reply carries a unit. The applied pressure
 * and temperature swing with a clock that moves only through Advance. Derived classes adapt a
 * device by replacing handlers with On or dropping them with Off.
 */
#include "device_model.h"

#include <algorithm>
#include <cmath>

namespace sim {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kWobblePeriodS = 20.0;
constexpr double kTemperaturePeriodS = 90.0;

// Fixed-length Latin-1 text, padded with spaces.
Bytes TextField(const std::string& text, size_t len) {
    // Text longer than the field is cut; shorter text leaves the spaces in place.
    Bytes b(len, ' ');
    std::copy_n(text.begin(), std::min(len, text.size()), b.begin());
    return b;
}

// Takes off the padding of a received field, so the state holds the bare text. Leading and inner
// spaces stay, and a field of nothing but padding becomes empty.
std::string TrimRight(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
    return s;
}

void Append(Bytes& to, const Bytes& from) { to.insert(to.end(), from.begin(), from.end()); }

HartReply Ok(Bytes data) { return HartReply{rc::kSuccess, std::move(data), false}; }
HartReply Fail(uint8_t code) { return HartReply{code, {}, false}; }

}  // namespace

// The factor multiplies a value in kPa: 100 kPa with code 6 is 100 / 6.894757, about 14.5. Callers
// also use the empty result to tell that a code is not a pressure unit.
std::optional<double> PressureFactorFromKpa(uint8_t code) {
    switch (code) {
    case 1: return 1.0 / 0.249089;    // inH2O at 68 degF
    case 2: return 1.0 / 3.38639;     // inHg
    case 3: return 1.0 / 2.98907;     // ftH2O
    case 4: return 1.0 / 0.00980665;  // mmH2O
    case 5: return 1.0 / 0.133322;    // mmHg
    case 6: return 1.0 / 6.894757;    // psi
    case 7: return 0.01;              // bar
    case 8: return 10.0;              // mbar
    case 9: return 1.0 / 0.0980665;   // g/cm2
    case 10: return 1.0 / 98.0665;    // kg/cm2
    case 11: return 1000.0;           // Pa
    case 12: return 1.0;              // kPa
    case 13: return 1.0 / 0.133322;   // torr
    case 14: return 1.0 / 101.325;    // atm
    case 237: return 0.001;           // MPa
    case 238: return 1.0 / 0.249082;  // inH2O at 4 degC
    case 239: return 1.0 / 0.0098064; // mmH2O at 4 degC
    default: return std::nullopt;
    }
}

// An empty result marks a code that is not a temperature unit; commands 53 and FromUnit probe for
// that with a value of 0.
std::optional<double> TemperatureFromCelsius(double c, uint8_t code) {
    switch (code) {
    case unit::kDegC: return c;
    case unit::kDegF: return c * 9.0 / 5.0 + 32.0;
    case 34: return (c + 273.15) * 9.0 / 5.0;  // degR
    case unit::kKelvin: return c + 273.15;
    default: return std::nullopt;
    }
}

HartDevice::HartDevice(std::string model, const HartIdentity& id) : SimDevice(std::move(model)), identity(id) {
    // The handlers capture this, so they belong to this one object. They call virtual methods only
    // when a request arrives, by which time a derived class's overrides are in effect.
    RegisterUniversal();
}

HartIdentity HartIdentity::Make(uint16_t manufacturer, uint16_t deviceType, uint8_t universalRevision,
                                uint8_t deviceRevision, uint8_t softwareRevision, uint32_t deviceId) {
    HartIdentity id;
    id.manufacturer = manufacturer;
    id.deviceType = deviceType;
    id.universalRevision = universalRevision;
    id.deviceRevision = deviceRevision;
    id.softwareRevision = softwareRevision;
    id.deviceId = deviceId;
    return id;
}

// The returned handler keeps a reference to the field, which therefore has to live as long as the
// handler does. Codes from 0 up to and including maxCode are accepted.
HartDevice::Handler HartDevice::ByteSetting(uint8_t& field, uint8_t maxCode) {
    return [this, &field, maxCode](const Bytes& r) {
        if (r.empty()) return Fail(rc::kTooFewBytes);
        if (r[0] > maxCode) return Fail(rc::kInvalidSelection);
        field = r[0];
        MarkChanged();
        return Ok(Bytes{r[0]});
    };
}

HartReply HartDevice::WriteDamping(const Bytes& r) {
    if (r.size() < 4) return Fail(rc::kTooFewBytes);
    const float v = GetFloat(r.data());
    // Written as a negation so that NaN, which fails every comparison, is refused along with
    // negative values.
    if (!(v >= 0)) return Fail(rc::kTooSmall);
    if (v > 60) return Fail(rc::kTooLarge);
    state.dampingSeconds = v;
    MarkChanged();
    return Ok(Bytes(r.begin(), r.begin() + 4));
}

void HartDevice::Advance(double seconds) { time_ += seconds; }

// Gives a copy, so the caller's handler survives a later On or Off for the same command. It is
// empty if the command has none, which must be tested before calling it.
HartDevice::Handler HartDevice::HandlerOf(uint8_t command) const {
    const auto it = handlers_.find(command);
    return it == handlers_.end() ? Handler{} : it->second;
}

void HartDevice::On(uint8_t command, Handler handler, bool writeCommand) {
    handlers_[command] = std::move(handler);
    // The mark is cleared as well as set. Without that, a read handler replacing a write handler
    // would still be blocked by write protection.
    if (writeCommand)
        writeCommands_.insert(command);
    else
        writeCommands_.erase(command);
}

void HartDevice::MarkChanged() {
    state.configChanged = true;
    ++identity.configChangeCounter;
}

void HartDevice::Off(uint8_t command) {
    handlers_.erase(command);
    writeCommands_.erase(command);
}

HartReply HartDevice::Handle(uint8_t command, const Bytes& request) {
    auto it = handlers_.find(command);
    // Looked up before the protection test, so an unknown command is reported as not implemented
    // even on a protected device.
    if (it == handlers_.end()) return Fail(rc::kNotImplemented);
    if (state.writeProtect && writeCommands_.count(command)) return Fail(rc::kWriteProtected);
    return it->second(request);
}

uint8_t HartDevice::DeviceStatus() const {
    uint8_t s = 0;
    if (state.configChanged) s |= status::kConfigChanged;
    if (state.coldStart) s |= status::kColdStart;
    if (state.fixedCurrentMa) s |= status::kCurrentFixed;
    const double pv = PvKpa();
    if (pv > state.upperSensorLimitKpa || pv < state.lowerSensorLimitKpa) s |= status::kPvOutOfLimits;
    // Saturation applies only to a current that follows the measurement, not to one that is fixed
    // or parked in multidrop mode. The thresholds of 103.125 % and -1.25 % correspond to 20.5 and
    // 3.8 mA.
    if (!state.fixedCurrentMa && state.loopCurrentMode) {
        const double p = PercentOfRange();
        if (p > 103.125 || p < -1.25) s |= status::kCurrentSaturated;
    }
    return s;
}

std::array<uint8_t, 5> HartDevice::UniqueId() const {
    const uint32_t id = identity.deviceId;
    // From universal revision 6 the address starts with the 16-bit device type; before that, with
    // one byte each of manufacturer and type. Manufacturer 0x26 with type 0x06 gives 0x2606.
    const uint16_t first = identity.universalRevision >= 6
                               ? identity.deviceType
                               : static_cast<uint16_t>((identity.manufacturer & 0xFF) << 8 | (identity.deviceType & 0xFF));
    return {static_cast<uint8_t>((first >> 8) & 0x3F), static_cast<uint8_t>(first), static_cast<uint8_t>(id >> 16),
            static_cast<uint8_t>(id >> 8), static_cast<uint8_t>(id)};
}

bool HartDevice::MatchesShortAddress(uint8_t addressByte) const {
    // The two high bits of a HART address byte carry the master and burst flags, so they take no
    // part in the comparison.
    return (addressByte & 0x3F) == state.pollAddress;
}

bool HartDevice::MatchesLongAddress(const std::array<uint8_t, 5>& a) const {
    const auto u = UniqueId();
    // UniqueId has already masked its first byte, so only the received one needs it here; the
    // other four bytes must match exactly.
    return (a[0] & 0x3F) == u[0] && std::equal(a.begin() + 1, a.end(), u.begin() + 1);
}

double HartDevice::AppliedKpa() const {
    // With a period of 20 s the full wobble is added at 5 s and subtracted at 15 s.
    return state.pressureKpa + state.pressureWobbleKpa * std::sin(2 * kPi * time_ / kWobblePeriodS);
}

double HartDevice::TemperatureC() const {
    return state.temperatureC + state.temperatureWobbleC * std::sin(2 * kPi * time_ / kTemperaturePeriodS);
}

double HartDevice::ToUnit(double base, uint8_t code) {
    // Pressure codes are tried first, then temperature codes. For any other code the base value is
    // returned as it is.
    if (const auto f = PressureFactorFromKpa(code)) return base * *f;
    return TemperatureFromCelsius(base, code).value_or(base);
}

double HartDevice::FromUnit(double value, uint8_t code) {
    if (const auto f = PressureFactorFromKpa(code)) return value / *f;
    if (!TemperatureFromCelsius(0, code)) return value;
    // Each temperature scale is a straight line, so its values at 0 and 1 degC give offset and
    // slope. For degF these are 32 and 1.8, and 212 comes back as 100. The test above ensures that
    // both results can be dereferenced.
    const double zero = *TemperatureFromCelsius(0, code), slope = *TemperatureFromCelsius(1, code) - zero;
    return (value - zero) / slope;
}

double HartDevice::PvInRangeUnit() const { return RangeToUnit(PvBase()); }

double HartDevice::PercentOfRange() const {
    const double span = state.upperRange - state.lowerRange;
    // An empty span would divide by zero. A reversed range works: with lower 100 and upper 0, a
    // value of 25 is 75 %.
    if (span == 0) return 0;
    double p = (PvBase() - state.lowerRange) / span * 100.0;
    // Square-root transfer turns 25 % into 50 %. Values at or below zero become 0, as the root of
    // a negative number would be NaN.
    if (state.transferFunction == 1) p = p > 0 ? 100.0 * std::sqrt(p / 100.0) : 0.0;
    return p;
}

float HartDevice::LoopCurrentMa() const {
    // A fixed current comes first, then the constant 4 mA of multidrop mode; only after both does
    // the measured value drive the loop.
    if (state.fixedCurrentMa) return *state.fixedCurrentMa;
    if (!state.loopCurrentMode) return 4.0f;
    const double ma = 4.0 + 16.0 * PercentOfRange() / 100.0;
    // The limits of 3.9 and 20.8 mA are reached at -0.625 % and 105 % of range.
    return static_cast<float>(std::clamp(ma, 3.9, 20.8));
}

// Builds the identity that commands 0, 11 and 21 return. Newer revisions only append fields, so
// earlier bytes keep their positions: 12 bytes up to revision 5, 17 for revision 6 and 22 from
// revision 7.
Bytes HartDevice::Command0Data() const {
    const HartIdentity& id = identity;
    Bytes d;
    d.push_back(254);
    if (id.universalRevision >= 6) {
        PutU16(d, id.deviceType);
    } else {
        d.push_back(static_cast<uint8_t>(id.manufacturer));
        d.push_back(static_cast<uint8_t>(id.deviceType));
    }
    d.push_back(id.requestPreambles);
    d.push_back(id.universalRevision);
    d.push_back(id.deviceRevision);
    d.push_back(id.softwareRevision);
    // Hardware revision fills the upper five bits and signalling the lower three: revision 2 with
    // signalling 1 gives 0x11.
    d.push_back(static_cast<uint8_t>((id.hardwareRevision << 3) | (id.physicalSignaling & 0x07)));
    d.push_back(id.flags);
    PutU24(d, id.deviceId);
    if (id.universalRevision >= 6) {
        d.push_back(id.responsePreambles);
        d.push_back(id.maxDeviceVariables);
        PutU16(d, id.configChangeCounter);
        d.push_back(id.extendedStatus);
    }
    if (id.universalRevision >= 7) {
        PutU16(d, id.manufacturer);
        PutU16(d, id.privateLabel);
        d.push_back(id.profile);
    }
    return d;
}

HartReply HartDevice::Identify(const Bytes&) { return Ok(Command0Data()); }

// Takes both bounds in base units, already converted from unitCode. The checks all come before the
// first assignment, so a refused range leaves the old one whole. Commands 35, 36 and 37 share it.
HartReply HartDevice::WriteRange(uint8_t unitCode, double upper, double lower) {
    // Pressure ranges stay within the sensor limits; other kinds are not checked.
    const HartDeviceState& s = state;
    if (PressureFactorFromKpa(unitCode)) {
        if (lower > s.upperSensorLimitKpa) return Fail(rc::kLowerTooHigh);
        if (lower < s.lowerSensorLimitKpa) return Fail(rc::kLowerTooLow);
        if (upper > s.upperSensorLimitKpa) return Fail(rc::kUpperTooHigh);
        if (upper < s.lowerSensorLimitKpa) return Fail(rc::kUpperTooLow);
        // The absolute value lets a reversed range through as long as it is wide enough.
        if (std::fabs(upper - lower) < s.minimumSpanKpa) return Fail(rc::kSpanTooSmall);
    } else if (upper == lower) {
        return Fail(rc::kSpanTooSmall);
    }
    state.rangeUnit = unitCode;
    state.upperRange = upper;
    state.lowerRange = lower;
    MarkChanged();
    Bytes d{unitCode};
    PutFloat(d, RangeToUnit(upper));
    PutFloat(d, RangeToUnit(lower));
    return Ok(d);
}

// The handlers refuse a bad request before they change any setting. Those registered with a final
// true are blocked by write protection; others that also change state, such as 6, 38, 40 and 42,
// still run on a protected device.
void HartDevice::RegisterUniversal() {
    On(0, [this](const Bytes& r) { return Identify(r); });
    On(1, [this](const Bytes&) {
        Bytes d{state.rangeUnit};
        PutFloat(d, static_cast<float>(PvInRangeUnit()));
        return Ok(d);
    });
    On(2, [this](const Bytes&) {
        Bytes d;
        PutFloat(d, LoopCurrentMa());
        PutFloat(d, static_cast<float>(PercentOfRange()));
        return Ok(d);
    });
    On(3, [this](const Bytes&) {
        Bytes d;
        PutFloat(d, LoopCurrentMa());
        d.push_back(state.rangeUnit);
        PutFloat(d, static_cast<float>(PvInRangeUnit()));
        d.push_back(state.temperatureUnit);
        PutFloat(d, static_cast<float>(TemperatureFromCelsius(TemperatureC(), state.temperatureUnit).value_or(0)));
        return Ok(d);
    });
    On(6, [this](const Bytes& r) {
        if (r.empty()) return Fail(rc::kTooFewBytes);
        const uint8_t maxAddress = identity.universalRevision >= 6 ? 63 : 15;
        if (r[0] > maxAddress) return Fail(rc::kInvalidSelection);
        // A request without a mode byte derives the mode from the address: 0 turns the loop
        // current on, any other address turns it off, and LoopCurrentMa then stays at 4 mA unless
        // a current is fixed.
        uint8_t mode = r.size() >= 2 ? r[1] : (r[0] == 0 ? 1 : 0);
        if (mode > 1) return Fail(rc::kInvalidSelection);
        state.pollAddress = r[0];
        state.loopCurrentMode = mode;
        MarkChanged();
        Bytes d{state.pollAddress};
        if (identity.universalRevision >= 6) d.push_back(state.loopCurrentMode);
        return Ok(d);
    });
    On(7, [this](const Bytes&) { return Ok(Bytes{state.pollAddress, state.loopCurrentMode}); });
    On(11, [this](const Bytes& r) {
        // Comparing the packed forms gives the stored tag the same upper case and padding as the
        // request. A mismatch is no error code but a reply with its last field set, since HART
        // expects a device with another tag to stay silent.
        if (r.size() < 6 || PackAscii(state.tag, 6) != Bytes(r.begin(), r.begin() + 6)) return HartReply{0, {}, true};
        return Ok(Command0Data());
    });
    On(12, [this](const Bytes&) { return Ok(PackAscii(state.message, 24)); });
    On(13, [this](const Bytes&) {
        // Tag, descriptor and date take 6 + 12 + 3 = 21 bytes, the layout that command 18 writes.
        Bytes d = PackAscii(state.tag, 6);
        Append(d, PackAscii(state.descriptor, 12));
        Append(d, Bytes(state.date.begin(), state.date.end()));
        return Ok(d);
    });
    On(14, [this](const Bytes&) {
        Bytes d;
        PutU24(d, state.sensorSerial);
        const uint8_t limitsUnit = SensorLimitsReportUnit();
        d.push_back(limitsUnit);
        for (double limit : {state.upperSensorLimitKpa, state.lowerSensorLimitKpa, state.minimumSpanKpa})
            PutFloat(d, static_cast<float>(SensorLimitInUnit(limit, limitsUnit)));
        return Ok(d);
    });
    On(15, [this](const Bytes&) {
        Bytes d{state.alarmSelection, state.transferFunction, state.rangeUnit};
        PutFloat(d, RangeToUnit(state.upperRange));
        PutFloat(d, RangeToUnit(state.lowerRange));
        PutFloat(d, static_cast<float>(state.dampingSeconds));
        d.push_back(state.writeProtect);
        d.push_back(state.privateLabelCode);
        if (identity.universalRevision >= 6) d.push_back(0);  // analog channel flags
        return Ok(d);
    });
    On(16, [this](const Bytes&) {
        Bytes d;
        PutU24(d, state.finalAssembly);
        return Ok(d);
    });
    On(17, [this](const Bytes& r) {
        if (r.size() < 24) return Fail(rc::kTooFewBytes);
        state.message = TrimRight(UnpackAscii(r.data(), 24));
        MarkChanged();
        return Ok(Bytes(r.begin(), r.begin() + 24));
    }, true);
    On(18, [this](const Bytes& r) {
        if (r.size() < 21) return Fail(rc::kTooFewBytes);
        state.tag = TrimRight(UnpackAscii(r.data(), 6));
        state.descriptor = TrimRight(UnpackAscii(r.data() + 6, 12));
        std::copy_n(r.begin() + 18, 3, state.date.begin());
        MarkChanged();
        return Ok(Bytes(r.begin(), r.begin() + 21));
    }, true);
    On(19, [this](const Bytes& r) {
        if (r.size() < 3) return Fail(rc::kTooFewBytes);
        state.finalAssembly = GetU24(r.data());
        MarkChanged();
        return Ok(Bytes(r.begin(), r.begin() + 3));
    }, true);
    On(20, [this](const Bytes&) { return Ok(TextField(state.longTag, 32)); });
    On(21, [this](const Bytes& r) {
        // The long tag is compared as plain padded text, so unlike the short tag in command 11 it
        // is sensitive to case.
        if (r.size() < 32 || TextField(state.longTag, 32) != Bytes(r.begin(), r.begin() + 32))
            return HartReply{0, {}, true};
        return Ok(Command0Data());
    });
    On(22, [this](const Bytes& r) {
        if (r.size() < 32) return Fail(rc::kTooFewBytes);
        state.longTag = TrimRight(std::string(r.begin(), r.begin() + 32));
        MarkChanged();
        return Ok(Bytes(r.begin(), r.begin() + 32));
    }, true);
    On(33, [this](const Bytes& r) {
        if (r.empty()) return Fail(rc::kTooFewBytes);
        Bytes d;
        // Codes after the fourth are ignored. Each slot takes 6 bytes, so a reply has at most 24,
        // and a single unknown code refuses the whole request.
        for (size_t i = 0; i < std::min<size_t>(r.size(), 4); ++i) {
            const uint8_t code = r[i];
            uint8_t u = unit::kNotUsed;
            float v = 0;
            switch (code) {
            case 0: case 246: u = state.rangeUnit; v = static_cast<float>(PvInRangeUnit()); break;
            case 1: case 247:
                u = state.temperatureUnit;
                v = static_cast<float>(TemperatureFromCelsius(TemperatureC(), u).value_or(0));
                break;
            case 244: u = unit::kPercent; v = static_cast<float>(PercentOfRange()); break;
            case 245: u = unit::kMilliamp; v = LoopCurrentMa(); break;
            default: return Fail(rc::kInvalidSelection);
            }
            d.push_back(code);
            d.push_back(u);
            PutFloat(d, v);
        }
        return Ok(d);
    });
    On(34, [this](const Bytes& r) { return WriteDamping(r); }, true);
    On(35, [this](const Bytes& r) {
        if (r.size() < 9) return Fail(rc::kTooFewBytes);
        if (!AcceptsPvUnit(r[0])) return Fail(rc::kInvalidSelection);
        // The upper bound comes first in the request, at byte 1, and the lower at byte 5.
        return WriteRange(r[0], BaseFromUnit(GetFloat(r.data() + 1), r[0]), BaseFromUnit(GetFloat(r.data() + 5), r[0]));
    }, true);
    On(36, [this](const Bytes&) {
        // The present value becomes the upper bound while the lower one stays, so the span
        // changes: at 20, a range of 0 to 100 becomes 0 to 20. The range data is dropped from the
        // reply, but a refusal keeps its code.
        auto reply = WriteRange(state.rangeUnit, PvBase(), state.lowerRange);
        reply.data.clear();
        return reply;
    }, true);
    On(37, [this](const Bytes&) {
        const double span = state.upperRange - state.lowerRange;
        // Here both bounds move and the span is kept: at 20, a range of 0 to 100 becomes 20 to
        // 120. If the shifted upper bound passes the sensor limit, WriteRange refuses and neither
        // bound moves.
        auto reply = WriteRange(state.rangeUnit, PvBase() + span, PvBase());
        reply.data.clear();
        return reply;
    }, true);
    On(38, [this](const Bytes&) {
        // Only the flag is cleared; the change counter keeps its count.
        state.configChanged = false;
        return Ok({});
    });
    On(40, [this](const Bytes& r) {
        if (r.size() < 4) return Fail(rc::kTooFewBytes);
        if (!state.loopCurrentMode) return Fail(11);  // multidrop: the loop current cannot be fixed
        const float v = GetFloat(r.data());
        // Exactly zero releases the loop to follow the measurement again. Other values are held to
        // 3.6 to 23.0 mA.
        if (v == 0.0f) {
            state.fixedCurrentMa.reset();
        } else {
            if (v < 3.6f) return Fail(rc::kTooSmall);
            if (v > 23.0f) return Fail(rc::kTooLarge);
            state.fixedCurrentMa = v;
        }
        return Ok(Bytes(r.begin(), r.begin() + 4));
    });
    On(41, [this](const Bytes&) {
        state.selfTestStatus = 0;
        return Ok({});
    });
    On(42, [this](const Bytes&) {
        // The simulated reset ends a fixed current and raises the cold-start flag, while ranges,
        // tags and other settings stay.
        state.fixedCurrentMa.reset();
        state.coldStart = true;
        return Ok({});
    });
    On(43, [this](const Bytes&) {
        state.zeroOffsetKpa += PvKpa();  // the present pressure reads as zero
        MarkChanged();
        return Ok({});
    }, true);
    On(44, [this](const Bytes& r) {
        if (r.empty()) return Fail(rc::kTooFewBytes);
        if (!AcceptsPvUnit(r[0])) return Fail(rc::kInvalidUnits);
        // Only the unit code changes. The range bounds are held in base units and need no
        // conversion.
        state.rangeUnit = r[0];
        MarkChanged();
        return Ok(Bytes{r[0]});
    }, true);
    // Makes the handlers of commands 45 and 46, which differ in the trim point and in whether they
    // correct zero or gain.
    auto dacTrim = [this](float point, bool zero) {
        return [this, point, zero](const Bytes& r) {
            if (r.size() < 4) return Fail(rc::kTooFewBytes);
            // The loop must already be fixed within 0.01 mA of the trim point, so command 40 has
            // to come first.
            if (!state.fixedCurrentMa || std::fabs(*state.fixedCurrentMa - point) > 0.01f) return Fail(rc::kWrongMode);
            const float measured = GetFloat(r.data());
            if (std::fabs(measured - point) > 1.0f) return Fail(measured > point ? rc::kTooLarge : rc::kTooSmall);
            // A meter reading of 4.02 at the 4 mA point adds -0.02 to the zero trim; 20.1 at the
            // 20 mA point multiplies the gain by about 0.995. Repeated trims build on the earlier
            // ones.
            if (zero)
                state.dacZeroTrimMa += point - measured;
            else
                state.dacGainTrim *= point / measured;
            MarkChanged();
            return Ok(Bytes(r.begin(), r.begin() + 4));
        };
    };
    On(45, dacTrim(4.0f, true), true);
    On(46, dacTrim(20.0f, false), true);
    On(47, ByteSetting(state.transferFunction, 1), true);
    On(48, [this](const Bytes&) {
        Bytes d{state.selfTestStatus, 0, 0, 0, 0, 0};
        if (identity.universalRevision >= 6) {
            d.push_back(identity.extendedStatus);
            d.push_back(0);  // operating mode
            d.push_back(0);  // standardized status 0
        }
        return Ok(d);
    });
    On(49, [this](const Bytes& r) {
        if (r.size() < 3) return Fail(rc::kTooFewBytes);
        state.sensorSerial = GetU24(r.data());
        MarkChanged();
        return Ok(Bytes(r.begin(), r.begin() + 3));
    }, true);
    On(53, [this](const Bytes& r) {
        if (r.size() < 2) return Fail(rc::kTooFewBytes);
        if (r[0] == 0) {
            if (!AcceptsPvUnit(r[1])) return Fail(rc::kInvalidUnits);
            state.rangeUnit = r[1];
        } else if (r[0] == 1) {
            // The 0 is only a probe: what matters is whether the code converts at all.
            if (!TemperatureFromCelsius(0, r[1])) return Fail(rc::kInvalidUnits);
            state.temperatureUnit = r[1];
        } else {
            return Fail(rc::kInvalidSelection);
        }
        MarkChanged();
        return Ok(Bytes{r[0], r[1]});
    }, true);
    On(54, [this](const Bytes& r) {
        if (r.empty()) return Fail(rc::kTooFewBytes);
        if (r[0] > 1) return Fail(rc::kInvalidSelection);
        Bytes d{r[0]};
        PutU24(d, state.sensorSerial);
        if (r[0] == 0) {
            // A range unit that is not a pressure unit gets factor 1, so the limits go out
            // unconverted.
            const double f = PressureFactorFromKpa(state.rangeUnit).value_or(1.0);
            d.push_back(state.rangeUnit);
            PutFloat(d, static_cast<float>(state.upperSensorLimitKpa * f));
            PutFloat(d, static_cast<float>(state.lowerSensorLimitKpa * f));
            PutFloat(d, static_cast<float>(state.dampingSeconds));
            PutFloat(d, static_cast<float>(state.minimumSpanKpa * f));
            d.push_back(65);  // classification: pressure
        } else {
            const uint8_t u = state.temperatureUnit;
            d.push_back(u);
            // The temperature sensor's limits are fixed at 85 and -40 degC; in degF they read 185
            // and -40.
            PutFloat(d, static_cast<float>(TemperatureFromCelsius(85, u).value_or(0)));
            PutFloat(d, static_cast<float>(TemperatureFromCelsius(-40, u).value_or(0)));
            PutFloat(d, 0.0f);
            PutFloat(d, 1.0f);
            d.push_back(64);  // classification: temperature
        }
        d.push_back(4);  // family: not used
        PutU16(d, 0);    // update period, 1/32 ms: 100 ms
        PutU16(d, 3200);
        d.push_back(0);  // properties
        return Ok(d);
    });
}

}  // namespace sim
