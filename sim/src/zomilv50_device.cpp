/*
 * Turns a slowly swinging float position into a flow and answers HART commands from it.
 * FloatPercent gives the position, RawFlowM3h the flow in m3/h through the table and the density
 * factor, PvBase takes off the zero shift and applies the cutoff, and UnitFromBase converts the
 * result for a reply. Advance adds PvBase to the total. The handlers, registered by the
 * constructor, work on the same zomil, maker and state fields as these methods, so a written
 * density or cutoff counts from the next computed flow. ZomilV30Device removes some handlers after
 * that registration.
 */
#include "zomilv50_device.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "marbolt/maker_values.h"

namespace sim {

namespace mk = marbolt::maker;

namespace {

HartReply Ok(Bytes data) { return HartReply{rc::kSuccess, std::move(data), false}; }
HartReply Fail(uint8_t code) { return HartReply{code, {}, false}; }

// The size is compared first, so a request shorter than the guard gives false and std::equal does
// not read past its end.
bool StartsWith(const Bytes& r, const std::array<uint8_t, 2>& guard) {
    return r.size() >= guard.size() && std::equal(guard.begin(), guard.end(), r.begin());
}

constexpr double kPi = 3.14159265358979323846;
constexpr double kFloatPeriodS = 90.0;
constexpr uint8_t kUnitPercent = 57;
constexpr uint8_t kUnitSpecial = 253;
constexpr uint8_t kFlagFlowTable = 0x04;
constexpr uint8_t kFlagZero = 0x20;
constexpr uint8_t kFunctionCutoff = 0x10;
constexpr unsigned kFlowTablePoints = 16;

// The commands the flowmeter answers; every other one is not implemented.
const std::set<uint8_t> kCommands = {0,   1,   2,   3,   6,   7,   11,  12,  13,  14,  15,  16,  17,  18,
                                     19,  20,  22,  33,  34,  35,  38,  40,  43,  44,  45,  46,  47,  48,
                                     49,  128, 129, 138, 139, 143, 144, 145, 155, 162, 163, 164, 165, 166,
                                     167, 169, 172, 173, 189, 201, 202, 233, 238, 239, 240, 244};

// Volume flow units per m3/h, and mass flow units per kg/h (times the
// density in kg/m3).
struct FlowUnit {
    uint8_t code;
    // The factor by which a base value is multiplied: for code 17 it is 1000 / 60, so 6 m3/h
    // becomes 100.
    double perBase;
    // True where the factor applies to kg, so the caller has to multiply by the density in kg/m3
    // as well.
    bool mass;
};
constexpr double kCf = 35.3146667, kUsg = 264.172052, kUkg = 219.969157, kLb = 2.20462262;
constexpr FlowUnit kFlowUnits[] = {
    {121, 1.0, false},          {182, 1.0 / 60, false},       {122, 1000.0, false},       {175, 1000.0 / 60, false},
    {19, 1.0, false},           {131, 1.0 / 60, false},       {24, 1000.0 / 3600, false}, {17, 1000.0 / 60, false},
    {138, 1000.0, false},       {78, 0.001, true},            {75, 1.0, true},            {74, 1.0 / 60, true},
    {72, 1000.0, true},         {186, kCf / 3600, false},     {123, kCf / 60, false},     {185, kCf, false},
    {26, kCf / 3600, false},    {15, kCf / 60, false},        {130, kCf, false},          {22, kUsg / 3600, false},
    {16, kUsg / 60, false},     {136, kUsg, false},           {137, kUkg / 3600, false},  {18, kUkg / 60, false},
    {30, kUkg, false},          {80, kLb / 3600, true},       {81, kLb / 60, true},       {82, kLb, true},
};
// Totaliser units per m3, or per kg for the mass units.
constexpr FlowUnit kTotalUnits[] = {{166, 1.0, false}, {167, 1000.0, false}, {43, 1.0, false},  {41, 1000.0, false},
                                    {62, 0.001, true}, {61, 1.0, true},      {60, 1000.0, true}, {168, kCf, false},
                                    {112, kCf, false}, {40, kUsg, false},    {42, kUkg, false},  {63, kLb, true}};

template <size_t N>
const FlowUnit* Find(const FlowUnit (&table)[N], uint8_t code) {
    // The loop variable must stay a reference: the address returned is that of the table's own
    // entry, which lives as long as the program.
    for (const FlowUnit& u : table)
        if (u.code == code) return &u;
    // An unknown code gives null, which AcceptsPvUnit uses as its refusal and the conversions take
    // as a sign to leave the value in the base unit.
    return nullptr;
}

// Brings a text to exactly n characters: F-1024 with n = 8 gets two trailing spaces, and a longer
// text is cut. The fixed offsets of the 172 and 173 replies depend on this.
Bytes Padded(const std::string& text, size_t n) {
    Bytes b(text.begin(), text.end());
    b.resize(n, ' ');
    return b;
}

}  // namespace

ZomilV50Device::ZomilV50Device(const HartIdentity& identity, const char* name) : MakerHartDevice(name, identity) {
    SetTableSizes(2, kFlowTablePoints, 2, 1);
    // Without this flag RawFlowM3h ignores the points set below and works linearly.
    maker.trimFlags = kFlagFlowTable;
    maker.trimDirections = kFunctionCutoff;
    maker.userPointCount = 5;
    maker.user = {};
    // Pairs of float position in percent and flow in the base unit times K. The default liquid
    // gives K = 1, so there the second column is the flow in m3/h itself.
    const float table[5][2] = {{0, 0}, {25, 20}, {50, 45}, {75, 72}, {100, 100}};
    for (int i = 0; i < 5; ++i) maker.user[i] = {table[i][0], table[i][1]};
    maker.alarmHighMa = 22.0f;
    maker.alarmLowMa = 3.7f;
    maker.saturationHighMa = 20.8f;
    maker.saturationLowMa = 3.8f;
    maker.lcd = {2, 0, 2, 1};
    state.tag = "FT-501";
    state.descriptor = "LZ-V50 DN50";
    state.message = "P2026-0042";
    state.longTag = "FT-501 SIMULATED FLOWMETER";
    state.rangeUnit = 19;  // m3/h
    state.upperRange = 100.0;
    state.lowerRange = 0.0;
    state.sensorLimitsUnit = 19;
    state.upperSensorLimitKpa = 100.0;  // the flow at full float travel, m3/h
    state.lowerSensorLimitKpa = 0.0;
    state.minimumSpanKpa = 1.0;
    state.dampingSeconds = 2.0;
    RegisterZomil();
}

double ZomilV50Device::FloatPercent() const {
    // With the defaults the position swings between 44.7 and 45.3 percent, once in 90 simulated
    // seconds. It depends on the simulated clock alone, so calls at the same simulated time agree.
    return zomil.floatPercent + zomil.floatWobblePercent * std::sin(2 * kPi * SimulatedSeconds() / kFloatPeriodS);
}

double ZomilV50Device::DensityFactor() const {
    double a;
    if (zomil.medium == 1) {
        // With the default gas values this is 1.205 * 0.1013 / (0.101 * 1.293), about 0.935, as
        // the temperatures cancel out; K is then about 0.967.
        a = (static_cast<double>(zomil.gasDensity) * 0.1013 * zomil.gasTemperature) /
            (static_cast<double>(zomil.gasPressure) * 1.293 * 293.15);
    } else {
        const double rf = zomil.floatDensity, rl = zomil.liquidDensity;
        // A float of 7.9 in a liquid of 1.0 gives 6.9 * 1.0 / 6.9 = 1, so K is 1. In a liquid of
        // 0.8 it gives 6.9 * 0.8 / 7.1, about 0.777, and K is about 0.882.
        a = (rf - 1.0) * rl / (rf - rl);
    }
    // Equal densities make the quotient infinite, and a liquid heavier than a float of more than
    // 1.0 makes it negative, so that the root is NaN. The test below catches both, and a K of
    // zero, which RawFlowM3h would otherwise divide by.
    const double k = std::sqrt(a);
    // A medium the float cannot measure leaves the table's values as they are.
    return std::isfinite(k) && k > 0 ? k : 1.0;
}

double ZomilV50Device::RawFlowM3h() const {
    const double x = FloatPercent();
    double flow;
    // The count is capped at the 16 points of the table, so a larger stored count does not lead
    // the lookup beyond them.
    const unsigned n = std::min<unsigned>(maker.userPointCount, kFlowTablePoints);
    if ((maker.trimFlags & kFlagFlowTable) && n >= 2) {
        // The table holds the flow in the base unit times K.
        flow = ThroughTable(maker.user.data(), n, x) / DensityFactor();
    } else {
        // Also reached with the flag set but fewer than two points, which make no line. A position
        // of 45 percent with a limit of 100 gives 45 m3/h; the density factor plays no part here.
        flow = x / 100.0 * state.upperSensorLimitKpa;
    }
    return flow;
}

double ZomilV50Device::PvBase() const {
    // The zero shift comes off before the cutoff is judged, so the cutoff works on the trimmed
    // flow. A stored shift has no effect while its flag is clear.
    double flow = RawFlowM3h() - (maker.trimFlags & kFlagZero ? maker.zeroShift : 0.0);
    const double span = state.upperRange - state.lowerRange;
    // With a range of 0 to 100 and a cutoff of 3 percent, a flow of 2.9 becomes 0 and one of 3.0
    // stays. Negative flows are caught too. The span test comes first because the next line
    // divides by it.
    if ((maker.trimDirections & kFunctionCutoff) && span > 0 &&
        (flow - state.lowerRange) / span * 100.0 < zomil.cutoffPercent)
        flow = state.lowerRange;
    // The result is still in m3/h; UnitFromBase makes the range unit of it.
    return flow;
}

bool ZomilV50Device::AcceptsPvUnit(uint8_t code) const { return code == kUnitSpecial || Find(kFlowUnits, code); }

double ZomilV50Device::UnitFromBase(double base, uint8_t code) const {
    if (code == kUnitSpecial) return base * zomil.userUnitFactor;
    const FlowUnit* u = Find(kFlowUnits, code);
    if (!u) return base;
    // Gas density is held in kg/m3 already, liquid density in g/cm3, hence the 1000. For 10 m3/h
    // and code 75 the default liquid gives 10 * 1000 = 10000 kg/h, the default gas 12.05 kg/h.
    const double density = zomil.medium == 1 ? zomil.gasDensity : zomil.liquidDensity * 1000.0;
    return base * u->perBase * (u->mass ? density : 1.0);
}

double ZomilV50Device::BaseFromUnit(double value, uint8_t code) const {
    // The conversions are plain factors without an offset, so dividing by the value of one base
    // unit reverses UnitFromBase for volume, mass and user units alike. A factor of zero cannot be
    // reversed, and the value is then returned as it came.
    const double one = UnitFromBase(1.0, code);
    return one != 0 ? value / one : value;
}

// Converts on reading only: the total is kept in m3, so a change of medium or density changes a
// total shown in a mass unit at once.
double ZomilV50Device::TotalInUnit() const {
    const FlowUnit* u = Find(kTotalUnits, zomil.totalUnit);
    if (!u) return zomil.totalM3;
    const double density = zomil.medium == 1 ? zomil.gasDensity : zomil.liquidDensity * 1000.0;
    return zomil.totalM3 * u->perBase * (u->mass ? density : 1.0);
}

void ZomilV50Device::Advance(double seconds) {
    MakerHartDevice::Advance(seconds);
    // A flow below zero adds nothing, so the total does not run backwards. At 36 m3/h, 10 seconds
    // add 36 * 10 / 3600 = 0.1 m3.
    zomil.totalM3 += std::max(0.0, PvBase()) * seconds / 3600.0;
    // Units per m3, found from the total itself; an empty total takes 1 to avoid dividing zero by
    // zero.
    const double perM3 = zomil.totalM3 > 0 ? TotalInUnit() / zomil.totalM3 : 1.0;
    if (perM3 > 0 && TotalInUnit() >= zomil.totalWrap) {
        // The wrap is given in the totaliser unit and has to be brought to m3 first: in unit 41,
        // 1.0e7 units at 1000 per m3 take off 10000 m3. What exceeds the wrap stays in the total.
        zomil.totalM3 -= zomil.totalWrap / perM3;
        zomil.overflowCount += 1.0;
    }
}

HartReply ZomilV50Device::Handle(uint8_t command, const Bytes& request) {
    // This test must come before the base class, which may have handlers for commands the
    // flowmeter has to refuse. A new handler therefore needs its command in kCommands as well.
    if (!kCommands.count(command)) return Fail(rc::kNotImplemented);
    return MakerHartDevice::Handle(command, request);
}

std::optional<std::pair<uint8_t, float>> ZomilV50Device::DeviceVariable(uint8_t code) const {
    switch (code) {
    case 0: return std::pair{unit::kMilliamp, LoopCurrentMa()};
    case 1: return std::pair{kUnitPercent, static_cast<float>(PercentOfRange())};
    case 2: return std::pair{state.rangeUnit, static_cast<float>(PvInRangeUnit())};
    case 4: return std::pair{kUnitPercent, static_cast<float>(FloatPercent())};
    case 5: return std::pair{zomil.totalUnit, static_cast<float>(TotalInUnit())};
    // The flow before zero shift and cutoff, where variable 2 has both applied. Below the cutoff
    // the two differ: 2 stands at the lower range value while 6 still follows the float.
    case 6: return std::pair{state.rangeUnit, static_cast<float>(UnitFromBase(RawFlowM3h(), state.rangeUnit))};
    case 7: return std::pair{unit::kDegC, static_cast<float>(zomil.mediumTemperatureC)};
    case 8: return std::pair{unit::kNone, static_cast<float>(zomil.overflowCount)};
    default: return std::nullopt;
    }
}

HartReply ZomilV50Device::MakerWrite(const Bytes& r) {
    if (!StartsWith(r, mk::kMakerGuard)) return Fail(rc::kAccessRestricted);
    if (r.size() < 5) return Fail(rc::kTooFewBytes);
    Bytes padded(r);
    // Filled up with zeros to 20 bytes, so the float at offset 6 can be read from a request of
    // only 5 bytes. The base class still gets the request as it was sent.
    padded.resize(20, 0);
    switch (padded[2]) {
    case 0x03:
        // A table needs two points to define a line and has room for 16. A good count falls
        // through to the base class, which does the storing.
        if (padded[3] < 2 || padded[3] > kFlowTablePoints) return Fail(rc::kTooLarge);
        [[fallthrough]];
    case 0x00:
    case 0x05:
    case 0xFB:  // the flow table stored
    case 0xFF: return MakerHartDevice::MakerWrite(r);
    case 0x0A: {
        const float v = GetFloat(padded.data() + 6);
        // Written as a negated range so that NaN, which fails every comparison, is refused as
        // well; it comes out as too large because v < 0 is false for it.
        if (!(v >= 0.0f && v <= 20.0f)) return Fail(v < 0 ? rc::kTooSmall : rc::kTooLarge);
        zomil.cutoffPercent = v;
        break;
    }
    case 0x40:
        if (padded[3] > 2) return Fail(rc::kInvalidSelection);
        zomil.alarmCurrentMode = padded[3];
        break;
    default: return Fail(rc::kInvalidSelection);
    }
    // Reached only by the two settings stored here; the cases passed to the base class have
    // returned already.
    MarkChanged();
    return Ok(padded);
}

HartReply ZomilV50Device::MakerRead(const Bytes& r) {
    if (!StartsWith(r, mk::kMakerGuard)) return Fail(rc::kAccessRestricted);
    if (r.size() < 5) return Fail(rc::kTooFewBytes);
    switch (r[2]) {
    case 0x00:
    case 0x03:
    case 0x05:
    case mk::kVersionQuerySub: return MakerHartDevice::MakerRead(r);
    case 0x0A: return Ok(MakerReadReply(0x0A, 0, kUnitPercent, {zomil.cutoffPercent}));
    case 0x40: return Ok(MakerReadReply(0x40, zomil.alarmCurrentMode, 0, {}));
    default: return Fail(rc::kInvalidSelection);
    }
}

void ZomilV50Device::RegisterZomil() {
    // Device variables 0 to 7 (33) and 0 to 8 (233).
    On(33, [this](const Bytes& r) {
        Bytes codes;
        // Variable 8 is answered in 233 only. DeviceVariable has no case for 0xFF, so the replaced
        // code yields no value while the slot keeps its place in the request's order.
        for (uint8_t c : r) codes.push_back(c == 8 ? 0xFF : c);
        return DeviceVariableSlots(codes, 24);
    });
    // PV zero: the present flow becomes zero; not in the user unit.
    On(43, [this](const Bytes&) {
        if (state.rangeUnit == kUnitSpecial) return Fail(rc::kInvalidSelection);
        // Taken from the raw flow, not from PvBase, so a second zero replaces the first shift and
        // does not add to it. At a raw flow of 2.4 the shift is 2.4 and the trimmed flow 0.
        maker.zeroShift = static_cast<float>(RawFlowM3h());
        maker.trimFlags |= kFlagZero;
        MarkChanged();
        return Ok({});
    }, true);
    On(128, [this](const Bytes&) { return Ok(Bytes(zomil.construction.begin(), zomil.construction.end())); });
    On(129, [this](const Bytes& r) {
        if (r.size() < 11) return Fail(rc::kTooFewBytes);
        // Stores the first 7 of the 11 bytes wanted; the other four are only echoed in the reply.
        std::copy_n(r.begin(), zomil.construction.size(), zomil.construction.begin());
        MarkChanged();
        return Ok(Bytes(r.begin(), r.begin() + 11));
    }, true);
    // Builds the 10 bytes shared by 138 and 139. The handlers hold a copy of this lambda, since
    // they run after RegisterZomil has returned and its locals are gone.
    const auto limits = [this] {
        Bytes d{zomil.upperLimitCode};
        PutFloat(d, zomil.upperLimitPercent);
        d.push_back(zomil.lowerLimitCode);
        PutFloat(d, zomil.lowerLimitPercent);
        return d;
    };
    On(138, [limits](const Bytes&) { return Ok(limits()); });
    On(139, [this, limits](const Bytes& r) {
        if (!StartsWith(r, mk::kMakerGuard)) return Fail(rc::kAccessRestricted);
        if (r.size() < 12) return Fail(rc::kTooFewBytes);
        const float upper = GetFloat(r.data() + 3), lower = GetFloat(r.data() + 8);
        // Both values are checked before either is stored, so a refused request leaves the limits
        // as they were.
        if (!std::isfinite(upper) || !std::isfinite(lower)) return Fail(rc::kInvalidSelection);
        zomil.upperLimitCode = r[2];
        zomil.upperLimitPercent = upper;
        zomil.lowerLimitCode = r[7];
        zomil.lowerLimitPercent = lower;
        MarkChanged();
        Bytes d(mk::kMakerGuard.begin(), mk::kMakerGuard.end());
        const Bytes l = limits();
        d.insert(d.end(), l.begin(), l.end());
        return Ok(d);
    }, true);
    // Totaliser reset.
    On(143, [this](const Bytes& r) {
        if (!StartsWith(r, mk::kMakerGuard)) return Fail(rc::kAccessRestricted);
        zomil.totalM3 = 0.0;
        zomil.overflowCount = 0.0;
        MarkChanged();
        return Ok(Bytes(mk::kMakerGuard.begin(), mk::kMakerGuard.end()));
    }, true);
    const auto medium = [this](uint8_t selector) {
        Bytes d;
        if (selector == 0) {
            d.push_back(zomil.liquidDensityUnit);
            PutFloat(d, zomil.liquidDensity);
            d.push_back(zomil.floatDensityUnit);
            PutFloat(d, zomil.floatDensity);
        } else {
            d.push_back(zomil.gasDensityUnit);
            PutFloat(d, zomil.gasDensity);
            d.push_back(zomil.gasPressureUnit);
            PutFloat(d, zomil.gasPressure);
            d.push_back(zomil.gasTemperatureUnit);
            PutFloat(d, zomil.gasTemperature);
        }
        return d;
    };
    On(144, [this, medium](const Bytes& r) {
        if (r.empty()) return Fail(rc::kTooFewBytes);
        if (r[0] > 1) return Fail(rc::kInvalidSelection);
        // The reply names the medium asked for and then the one in use, so the gas values can be
        // read while the flowmeter works with liquid.
        Bytes d{r[0], zomil.medium};
        const Bytes m = medium(r[0]);
        d.insert(d.end(), m.begin(), m.end());
        return Ok(d);
    });
    On(145, [this, medium](const Bytes& r) {
        if (!StartsWith(r, mk::kMakerGuard)) return Fail(rc::kAccessRestricted);
        if (r.size() < 3) return Fail(rc::kTooFewBytes);
        const uint8_t selector = r[2];
        if (selector > 1) return Fail(rc::kInvalidSelection);
        // Two guard bytes and the selector, then 5 bytes (unit and float) for each value: 3 + 2 *
        // 5 = 13 for a liquid, 3 + 3 * 5 = 18 for a gas.
        const size_t need = selector == 0 ? 13 : 18;
        if (r.size() < need) return Fail(rc::kTooFewBytes);
        // Zero is refused along with negative, infinite and NaN values, as the gas pressure is a
        // divisor in DensityFactor and the densities scale the mass flows.
        const auto positive = [](float v) { return std::isfinite(v) && v > 0.0f; };
        if (selector == 0) {
            const float liquid = GetFloat(r.data() + 4), flt = GetFloat(r.data() + 9);
            if (!positive(liquid) || !positive(flt)) return Fail(rc::kInvalidSelection);
            zomil.liquidDensityUnit = r[3];
            zomil.liquidDensity = liquid;
            zomil.floatDensityUnit = r[8];
            zomil.floatDensity = flt;
        } else {
            const float density = GetFloat(r.data() + 4), pressure = GetFloat(r.data() + 9),
                        temperature = GetFloat(r.data() + 14);
            if (!positive(density) || !positive(pressure) || !positive(temperature))
                return Fail(rc::kInvalidSelection);
            zomil.gasDensityUnit = r[3];
            zomil.gasDensity = density;
            zomil.gasPressureUnit = r[8];
            zomil.gasPressure = pressure;
            zomil.gasTemperatureUnit = r[13];
            zomil.gasTemperature = temperature;
        }
        // Writing a medium's values also selects it, so K and the mass conversions change with
        // this write.
        zomil.medium = selector;
        MarkChanged();
        Bytes d(mk::kMakerGuard.begin(), mk::kMakerGuard.end());
        d.push_back(selector);
        const Bytes m = medium(selector);
        d.insert(d.end(), m.begin(), m.end());
        return Ok(d);
    }, true);
    // Alarm hysteresis (0x30) and alarm mode (0x32).
    const auto alarmSetting = [this](uint8_t selector) {
        Bytes d{selector};
        if (selector == 0x30) {
            d.push_back(zomil.hysteresisCode);
            PutFloat(d, zomil.hysteresisPercent);
        } else {
            d.push_back(zomil.alarmMode);
        }
        return d;
    };
    On(166, [alarmSetting](const Bytes& r) {
        if (r.empty()) return Fail(rc::kTooFewBytes);
        if (r[0] != 0x30 && r[0] != 0x32) return Fail(rc::kInvalidSelection);
        return Ok(alarmSetting(r[0]));
    });
    On(167, [this, alarmSetting](const Bytes& r) {
        if (r.size() < 2) return Fail(rc::kTooFewBytes);
        if (r[0] == 0x32) {
            if (r[1] > 2) return Fail(rc::kInvalidSelection);
            zomil.alarmMode = r[1];
        } else if (r[0] == 0x30) {
            // The mode needs 2 bytes, but the hysteresis has selector, code and float, 6 in all,
            // so the longer length is checked in this branch only.
            if (r.size() < 6) return Fail(rc::kTooFewBytes);
            const float v = GetFloat(r.data() + 2);
            if (!(v >= 0.0f && v <= 100.0f)) return Fail(v < 0 ? rc::kTooSmall : rc::kTooLarge);
            zomil.hysteresisCode = r[1];
            zomil.hysteresisPercent = v;
        } else {
            return Fail(rc::kInvalidSelection);
        }
        MarkChanged();
        return Ok(alarmSetting(r[0]));
    }, true);
    const auto production = [this] {
        Bytes d = Padded(zomil.inspector, 8);
        d.insert(d.end(), zomil.factoryDate.begin(), zomil.factoryDate.end());
        d.insert(d.end(), zomil.installDate.begin(), zomil.installDate.end());
        const Bytes f = Padded(zomil.floatNumber, 8);
        d.insert(d.end(), f.begin(), f.end());
        return d;
    };
    On(172, [production](const Bytes&) { return Ok(production()); });
    On(173, [this, production](const Bytes& r) {
        // Eight characters, two dates of 3 bytes and eight characters more make 22.
        if (r.size() < 22) return Fail(rc::kTooFewBytes);
        zomil.inspector.assign(r.begin(), r.begin() + 8);
        std::copy_n(r.begin() + 8, 3, zomil.factoryDate.begin());
        std::copy_n(r.begin() + 11, 3, zomil.installDate.begin());
        zomil.floatNumber.assign(r.begin() + 14, r.begin() + 22);
        MarkChanged();
        return Ok(production());
    }, true);
    // The user unit: 238 carries the guard, five zeros, the factor, the
    // code and a float; 239 answers the same one byte earlier.
    const auto userUnit = [this](Bytes d) {
        PutFloat(d, zomil.userUnitFactor);
        d.push_back(zomil.userUnitCode);
        PutFloat(d, 0.0f);
        return d;
    };
    On(239, [userUnit](const Bytes&) { return Ok(userUnit(Bytes(6, 0))); });
    On(238, [this, userUnit](const Bytes& r) {
        if (!StartsWith(r, mk::kMakerGuard)) return Fail(rc::kAccessRestricted);
        if (r.size() < 16) return Fail(rc::kTooFewBytes);
        // After the two guard bytes and five zeros the factor is at offset 7, the code at 11 and
        // the last float at 12 to 15, which gives the 16 bytes wanted. That float is not stored;
        // the reply carries 0 in its place.
        const float factor = GetFloat(r.data() + 7);
        // A factor of zero would turn any flow in the user unit into 0, which BaseFromUnit could
        // not reverse.
        if (!std::isfinite(factor) || factor <= 0.0f) return Fail(rc::kInvalidSelection);
        zomil.userUnitFactor = factor;
        zomil.userUnitCode = r[11];
        MarkChanged();
        Bytes d(mk::kMakerGuard.begin(), mk::kMakerGuard.end());
        d.resize(7, 0);
        return Ok(userUnit(d));
    }, true);
}

ZomilV30Device::ZomilV30Device(const HartIdentity& identity) : ZomilV50Device(identity, "ZomilV30") {
    // The base constructor has registered the handlers by now, so they can be taken out here.
    // kCommands still lists these commands, so Handle lets them pass and the refusal rests on the
    // removal.
    for (uint8_t command : {155, 166, 167, 189, 233}) Off(command);
}

HartReply ZomilV30Device::MakerWrite(const Bytes& r) {
    constexpr uint8_t kSubAlarmCurrentMode = 0x40, kLastAlarmCurrentMode = 1;
    // Refuses mode 2, which the base method accepts. The size is checked only as far as r[3] is
    // read; requests with a wrong guard or too few bytes go on and get their error codes there.
    if (StartsWith(r, mk::kMakerGuard) && r.size() >= 4 && r[2] == kSubAlarmCurrentMode && r[3] > kLastAlarmCurrentMode)
        return Fail(rc::kInvalidSelection);
    return ZomilV50Device::MakerWrite(r);
}

}  // namespace sim
