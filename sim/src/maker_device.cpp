#include "maker_device.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "marbolt/maker_values.h"

namespace sim {

namespace mk = marbolt::maker;

namespace {

constexpr uint8_t kPointShiftSub = 9;  // commands 166/167

HartReply Ok(Bytes data) { return HartReply{rc::kSuccess, std::move(data), false}; }
HartReply Fail(uint8_t code) { return HartReply{code, {}, false}; }

template <size_t N>
bool StartsWith(const Bytes& r, const std::array<uint8_t, N>& guard) {
    return r.size() >= N && std::equal(guard.begin(), guard.end(), r.begin());
}

// Body of a maker reply: sub-command, two parameters, then three
// (unit, float) slots. A 201 reply has the guard prefix in front of it.
struct MakerBody {
    uint8_t sub = 0, p1 = 0, p2 = 0;
    std::array<uint8_t, 3> units{};
    std::array<float, 3> values{};

    Bytes Encode() const {
        Bytes b{sub, p1, p2};
        for (int i = 0; i < 3; ++i) {
            b.push_back(units[i]);
            PutFloat(b, values[i]);
        }
        return b;
    }
    static MakerBody Decode(const Bytes& r) {  // from a 201 request, after the guard
        MakerBody m;
        Bytes padded(r);
        padded.resize(20, 0);
        m.sub = padded[2];
        m.p1 = padded[3];
        m.p2 = padded[4];
        for (int i = 0; i < 3; ++i) {
            m.units[i] = padded[5 + 5 * i];
            m.values[i] = GetFloat(padded.data() + 6 + 5 * i);
        }
        return m;
    }
};

MakerBody Floats(uint8_t sub, uint8_t p1, uint8_t p2, uint8_t u, std::initializer_list<float> values) {
    MakerBody m;
    m.sub = sub;
    m.p1 = p1;
    m.p2 = p2;
    int i = 0;
    for (float v : values) {
        m.units[i] = u;
        m.values[i++] = v;
    }
    return m;
}

}  // namespace

Bytes MakerReadReply(uint8_t sub, uint8_t p1, uint8_t unit, std::initializer_list<float> values) {
    Bytes b{sub, p1, 0};
    for (float v : values) {
        b.push_back(unit);
        PutFloat(b, v);
    }
    b.resize(18, 0);
    return b;
}

MakerHartDevice::MakerHartDevice(std::string model, const HartIdentity& id) : HartDevice(std::move(model), id) {
    RegisterMaker();
}

void MakerHartDevice::SetTableSizes(uint8_t line, uint8_t user, uint8_t temperatures, uint8_t pressures) {
    maxLinePoints = maker.linePointCount = line;
    maxUserPoints = maker.userPointCount = user;
    maxTempPoints = maker.tempPointCount = temperatures;
    maxPressurePoints = maker.pressurePointCount = pressures;
}

bool MakerHartDevice::AcceptsPvUnit(uint8_t unitCode) const {
    if (MeasuresTemperature()) return TemperatureFromCelsius(0, unitCode).has_value();
    // A magnetic-flap gauge reports a level: feet, m, inch, cm or mm.
    if (maker.workMode == 3) return unitCode == 44 || unitCode == 45 || (unitCode >= 47 && unitCode <= 49);
    return HartDevice::AcceptsPvUnit(unitCode);
}

// Piecewise-linear correction through the table's points (collected value
// to reference value), extrapolated beyond its ends; one point is an offset.
double ThroughTable(const std::pair<float, float>* points, size_t n, double x) {
    if (n == 0) return x;
    if (n == 1) return x + points[0].second - points[0].first;
    const bool up = points[1].first > points[0].first;
    size_t seg = 0;
    while (seg + 2 < n && (up ? x > points[seg + 1].first : x < points[seg + 1].first)) ++seg;
    const auto& [x0, y0] = points[seg];
    const auto& [x1, y1] = points[seg + 1];
    if (x1 == x0) return x;
    return y0 + (x - x0) * (y1 - y0) / (x1 - x0);
}

std::optional<double> MakerHartDevice::TrimStandardInBase(float value, uint8_t unitCode) const {
    const auto f = PressureFactorFromKpa(unitCode);
    if (!f) return std::nullopt;
    return value / *f;
}

double MakerHartDevice::StageKpa(TrimStage stage) const {
    const MakerState& m = maker;
    // Without a linearisation the device's factory characteristic holds.
    double v = m.trimFlags & 0x01
                   ? ThroughTable(m.line.data(), std::min<size_t>(m.linePointCount, maxLinePoints), LinearisationInput())
                   : SensorKpa();
    if (stage == TrimStage::Linearised) return v;
    v = CompensateKpa(v);
    if (stage == TrimStage::Compensated) return v;
    if (m.trimFlags & 0x04) v = ThroughTable(m.user.data(), std::min<size_t>(m.userPointCount, maxUserPoints), v);
    if (stage == TrimStage::UserTrimmed) return v;
    v = ThroughLimitTrims(v);
    if (stage == TrimStage::SensorTrimmed) return v;
    if (m.trimFlags & 0x20) v += shiftSign * m.zeroShift;
    return v;
}

double MakerHartDevice::ThroughLimitTrims(double v) const {
    const MakerState& m = maker;
    const bool lower = m.trimFlags & 0x10, upper = m.trimFlags & 0x08;
    if (lower && upper && m.upper1 != m.lower1) return m.lower2 + (v - m.lower1) * (m.upper2 - m.lower2) / (m.upper1 - m.lower1);
    if (lower) return v + (m.lower2 - m.lower1);
    if (upper) return v + (m.upper2 - m.upper1);
    return v;
}

double MakerHartDevice::SensorKpa() const {
    return AppliedKpa() + maker.pressureDriftKpaPerC * (TemperatureC() - maker.driftReferenceC);
}

double MakerHartDevice::CompensateKpa(double kpa) const {
    const MakerState& m = maker;
    if (!(m.trimFlags & 0x02)) return kpa;
    const size_t rows = std::clamp<size_t>(m.tempPointCount, 1, m.temperature.size());
    const size_t columns = std::clamp<size_t>(m.pressurePointCount, 1, m.pressureReference.size());
    std::vector<std::pair<float, float>> byTemperature;
    for (size_t t = 0; t < rows; ++t) {
        std::vector<std::pair<float, float>> row;
        for (size_t c = 0; c < columns; ++c) row.emplace_back(m.cells[t][c], m.pressureReference[c]);
        byTemperature.emplace_back(m.temperature[t].first, static_cast<float>(ThroughTable(row.data(), columns, kpa)));
    }
    if (rows == 1) return byTemperature[0].second;
    // Across the rows the collected temperatures are the inputs and the
    // rows' corrected values the outputs.
    return ThroughTable(byTemperature.data(), rows, CompensationTemperature());
}

unsigned MakerHartDevice::LastPressureGroup() const { return (std::min<unsigned>(maxPressurePoints, 15) + 2) / 3 - 1; }

// A group's three values; a slot beyond the grid's last column is ignored.
void MakerHartDevice::StoreGroup(const std::array<float, 3>& values, float* row, unsigned group) const {
    for (unsigned k = 0; k < 3; ++k)
        if (3 * group + k < std::min<unsigned>(maxPressurePoints, 15)) row[3 * group + k] = values[k];
}

float MakerHartDevice::SensorSignalMv() const {
    const double span = state.upperSensorLimitKpa - state.lowerSensorLimitKpa;
    const double fraction = span > 0 ? (SensorKpa() - state.lowerSensorLimitKpa) / span : 0;
    if (maker.excitationKind == 2) {
        const double mv = 800.0 * ExcitationMa() * fraction;
        const double limit = maker.bridgeSaturationMv;
        return static_cast<float>(limit > 0 ? std::clamp(mv, -limit, limit) : mv);
    }
    return static_cast<float>(400.0 * fraction);
}

float MakerHartDevice::ConverterCode() const {
    const double fullScaleMv = 1000.0 / std::pow(2.0, maker.gainCode);
    const double code = 0x800000 + SensorSignalMv() / fullScaleMv * 0x7FFFFF;
    return static_cast<float>(std::clamp(std::floor(code), 0.0, double(0xFFFFFF)));
}

std::optional<std::pair<uint8_t, float>> MakerHartDevice::DeviceVariable(uint8_t code) const {
    const float tempC = static_cast<float>(TemperatureC());
    switch (code) {
    case 0: return std::pair{unit::kMilliamp, LoopCurrentMa()};
    case 1: return std::pair{unit::kPercent, static_cast<float>(PercentOfRange())};
    case 2: return std::pair{state.rangeUnit, static_cast<float>(PvInRangeUnit())};
    case 3:
        return std::pair{state.temperatureUnit,
                         static_cast<float>(TemperatureFromCelsius(tempC, state.temperatureUnit).value_or(0))};
    case 4: return std::pair{unit::kMillivolt, SensorSignalMv()};
    case 5: return std::pair{unit::kNone, ConverterCode()};
    // The inputs of the compensation and of the user trim.
    case 0x80: return std::pair{unit::kKpa, static_cast<float>(StageKpa(TrimStage::Linearised))};
    case 0x81: return std::pair{unit::kKpa, static_cast<float>(StageKpa(TrimStage::Compensated))};
    case 0x83: return std::pair{unit::kDegC, tempC + 4.0f};  // electronics temperature
    case 0x84: return std::pair{unit::kDegC, tempC};
    default: return std::nullopt;
    }
}

HartReply MakerHartDevice::DeviceVariableSlots(const Bytes& codes, size_t maxBytes) const {
    if (codes.empty()) return Fail(rc::kTooFewBytes);
    Bytes d;
    for (uint8_t code : codes) {
        if (d.size() + 6 > maxBytes) break;
        const auto v = DeviceVariable(code);
        d.push_back(code);
        d.push_back(v ? v->first : unit::kNotUsed);
        PutFloat(d, v ? v->second : 0.0f);
    }
    return Ok(d);
}

HartReply MakerHartDevice::MakerWrite(const Bytes& r) {
    if (!StartsWith(r, mk::kMakerGuard)) return Fail(rc::kAccessRestricted);
    if (r.size() < 5) return Fail(rc::kTooFewBytes);
    MakerBody in = MakerBody::Decode(r);
    MakerState& m = maker;
    MakerBody out = in;
    auto pair = [](std::pair<float, float>& p, const MakerBody& b) {
        p = {b.values[0], b.values[1]};
    };
    switch (in.sub) {
    case 0x00: m.trimFlags = in.p1; m.trimDirections = in.p2; break;
    case 0x01:
        if (in.p1 < 2 || in.p1 > maxTempPoints || in.p2 < 1 || in.p2 > maxPressurePoints) return Fail(rc::kTooLarge);
        m.tempPointCount = in.p1;
        m.pressurePointCount = in.p2;
        break;
    case 0x02:
        if (in.p1 < 1 || in.p1 > maxLinePoints) return Fail(rc::kTooLarge);
        m.linePointCount = in.p1;
        break;
    case 0x03:
        if (in.p1 < 1 || in.p1 > maxUserPoints) return Fail(rc::kTooLarge);
        m.userPointCount = in.p1;
        break;
    case 0x04:
        if (in.p1 >= maxLinePoints) return Fail(rc::kTooLarge);
        pair(m.line[in.p1], in);
        break;
    case 0x05:
        if (in.p1 >= maxUserPoints) return Fail(rc::kTooLarge);
        pair(m.user[in.p1], in);
        break;
    case 0x06: m.lower1 = in.values[0]; m.lower2 = in.values[1]; break;
    case 0x07: m.upper1 = in.values[0]; m.upper2 = in.values[1]; break;
    case 0x09: m.zeroShift = in.values[0]; break;
    case 0x0B:
        if (in.p1 >= maxTempPoints) return Fail(rc::kTooLarge);
        pair(m.temperature[in.p1], in);
        break;
    case 0x0C:
        if (in.p1 > LastPressureGroup()) return Fail(rc::kTooLarge);
        StoreGroup(in.values, m.pressureReference.data(), in.p1);
        break;
    case 0x0D:
        if (in.p1 >= maxTempPoints || in.p2 > LastPressureGroup()) return Fail(rc::kTooLarge);
        StoreGroup(in.values, m.cells[in.p1].data(), in.p2);
        break;
    case 0x0F:
        if (in.p1 > 2) return Fail(rc::kInvalidSelection);
        m.tempSensorSource = in.p1;
        break;
    case 0x40:
        if (in.p1 > 7) return Fail(rc::kInvalidSelection);
        m.gainCode = in.p1;
        break;
    case 0x41:
        if (in.p1 != 0 && in.p1 != 2) return Fail(rc::kInvalidSelection);
        m.excitationKind = in.p1;
        break;
    case 0x42:
        if (in.p1 > 4) return Fail(rc::kInvalidSelection);
        m.workMode = in.p1;
        break;
    case 0x44:
        if (static_cast<uint8_t>(~in.p1) != in.p2) return Fail(rc::kInvalidSelection);
        if (in.p1 == 0 || in.p1 > 154) return Fail(rc::kTooLarge);
        m.excitationCode = in.p1;
        break;
    case 0xF9: case 0xFA: case 0xFB: case 0xFE:
        ++m.storeCount;
        m.lastStoreSub = in.sub;
        break;
    case 0xFF: break;  // end of a write sequence
    default: return Fail(rc::kInvalidSelection);
    }
    MarkChanged();
    Bytes reply(mk::kMakerGuard.begin(), mk::kMakerGuard.end());
    const Bytes body = out.Encode();
    reply.insert(reply.end(), body.begin(), body.end());
    return Ok(reply);
}

HartReply MakerHartDevice::MakerRead(const Bytes& r) {
    if (!StartsWith(r, mk::kMakerGuard)) return Fail(rc::kAccessRestricted);
    if (r.size() < 5) return Fail(rc::kTooFewBytes);
    const uint8_t sub = r[2], i1 = r[3], i2 = r[4];
    const MakerState& m = maker;
    const uint8_t kpa = unit::kKpa;
    MakerBody b;
    switch (sub) {
    case 0x00: b = Floats(sub, m.trimFlags, m.trimDirections, 0, {}); break;
    case 0x01: b = Floats(sub, m.tempPointCount, m.pressurePointCount, 0, {}); break;
    case 0x02: b = Floats(sub, m.linePointCount, 0, 0, {}); break;
    case 0x03: b = Floats(sub, m.userPointCount, 0, 0, {}); break;
    case 0x04:
        if (i1 >= maxLinePoints) return Fail(rc::kTooLarge);
        b = Floats(sub, i1, 0, kpa, {m.line[i1].first, m.line[i1].second, 0});
        break;
    case 0x05:
        if (i1 >= maxUserPoints) return Fail(rc::kTooLarge);
        b = Floats(sub, i1, 0, kpa, {m.user[i1].first, m.user[i1].second, 0});
        break;
    case 0x06: b = Floats(sub, 0, 0, kpa, {m.lower1, m.lower2, 0}); break;
    case 0x07: b = Floats(sub, 0, 0, kpa, {m.upper1, m.upper2, 0}); break;
    case 0x09: b = Floats(sub, 0, 0, kpa, {m.zeroShift, 0, 0}); break;
    case 0x0B:
        if (i1 >= maxTempPoints) return Fail(rc::kTooLarge);
        b = Floats(sub, i1, 0, unit::kDegC, {m.temperature[i1].first, m.temperature[i1].second});
        break;
    case 0x0C: {
        if (i1 > LastPressureGroup()) return Fail(rc::kTooLarge);
        const float* p = m.pressureReference.data() + 3 * i1;
        b = Floats(sub, i1, 0, kpa, {p[0], p[1], p[2]});
        break;
    }
    case 0x0D: {
        if (i1 >= maxTempPoints || i2 > LastPressureGroup()) return Fail(rc::kTooLarge);
        const float* p = m.cells[i1].data() + 3 * i2;
        b = Floats(sub, i1, i2, kpa, {p[0], p[1], p[2]});
        break;
    }
    case 0x0F: b = Floats(sub, m.tempSensorSource, 0, 0, {}); break;
    case 0x40: b = Floats(sub, m.gainCode, 0, 0, {}); break;
    case 0x41: b = Floats(sub, m.excitationKind, 0, 0, {}); break;
    case 0x42: b = Floats(sub, m.workMode, 0, 0, {}); break;
    case 0x44: b = Floats(sub, m.excitationCode, static_cast<uint8_t>(~m.excitationCode), 0, {}); break;
    case mk::kVersionQuerySub: {
        b = Floats(sub, m.versions[0], m.versions[1], 0, {});
        Bytes d = b.Encode();
        d[3] = m.versions[2];
        d[8] = m.versions[3];
        return Ok(d);
    }
    default: return Fail(rc::kInvalidSelection);
    }
    return Ok(b.Encode());
}

Bytes MakerHartDevice::CustomUnitBlock() const {
    Bytes d(mk::kGuard238.begin(), mk::kGuard238.end());
    PutFloat(d, maker.customUnitFactor);
    d.insert(d.end(), maker.customUnitText.begin(), maker.customUnitText.end());
    d.resize(17, 0);
    return d;
}

void MakerHartDevice::RegisterMaker() {
    On(201, [this](const Bytes& r) { return MakerWrite(r); }, true);
    On(202, [this](const Bytes& r) { return MakerRead(r); });

    // Damping with the maker's service codes: restore the backup, switch
    // to HART 7 or to HART 5. The device restarts and does not answer.
    On(34, [this](const Bytes& r) {
        if (r.size() < 4) return Fail(rc::kTooFewBytes);
        const float v = GetFloat(r.data());
        // Only a value near a code can be one; a huge or non-finite damping
        // is an ordinary (refused) one and must not reach the conversion.
        const long code = std::isfinite(v) && std::fabs(v) <= 1e9f ? static_cast<long>(v) : 0;
        if (code == 3917 || code == 2863 || code == 8141) {
            if (code == 3917 && backup_) {
                const HartDeviceState process = state;
                state = backup_->state;
                maker = backup_->maker;
                state.pressureKpa = process.pressureKpa;
                state.pressureWobbleKpa = process.pressureWobbleKpa;
                state.temperatureC = process.temperatureC;
            } else if (code != 3917) {
                identity.universalRevision = code == 2863 ? 7 : 5;
            }
            state.fixedCurrentMa.reset();
            state.coldStart = true;
            return HartReply{0, {}, true};
        }
        return WriteDamping(r);
    }, true);

    // PV zero: the present reading becomes zero through the zero shift.
    On(43, [this](const Bytes&) {
        maker.zeroShift =
            static_cast<float>((maker.trimFlags & 0x20 ? maker.zeroShift : 0.0f) - shiftSign * PvKpa());
        maker.trimFlags |= 0x20;
        MarkChanged();
        return Ok({});
    }, true);

    On(128, [this](const Bytes&) { return Ok(Bytes(maker.installOptions.begin(), maker.installOptions.end())); });
    On(129, [this](const Bytes& r) {
        if (r.size() < 11) return Fail(rc::kTooFewBytes);
        std::copy_n(r.begin(), 11, maker.installOptions.begin());
        MarkChanged();
        return Ok(Bytes(maker.installOptions.begin(), maker.installOptions.end()));
    }, true);
    // Upper (130) and lower (131) trim against a standard pressure.
    auto trim = [this](bool upper) {
        return [this, upper](const Bytes& r) {
            if (r.size() < 5) return Fail(rc::kTooFewBytes);
            const auto standard = TrimStandardInBase(GetFloat(r.data() + 1), r[0]);
            if (!standard) return Fail(rc::kInvalidUnits);
            const float standardKpa = static_cast<float>(*standard);
            // Recorded at the input of the sensor trims.
            const float measuredKpa = static_cast<float>(StageKpa(TrimStage::UserTrimmed));
            (upper ? maker.upper1 : maker.lower1) = measuredKpa;
            (upper ? maker.upper2 : maker.lower2) = standardKpa;
            maker.trimFlags |= upper ? 0x08 : 0x10;
            MarkChanged();
            return Ok(Bytes(r.begin(), r.begin() + 5));
        };
    };
    On(130, trim(true), true);
    On(131, trim(false), true);
    On(132, [this](const Bytes& r) {
        if (!StartsWith(r, sensorLimitGuard)) return Fail(rc::kAccessRestricted);
        if (r.size() < 13) return Fail(rc::kTooFewBytes);
        const auto f = PressureFactorFromKpa(r[4]);
        if (!f) return Fail(rc::kInvalidUnits);
        const double upper = GetFloat(r.data() + 5) / *f, lower = GetFloat(r.data() + 9) / *f;
        if (upper <= lower) return Fail(rc::kInvalidSelection);
        state.upperSensorLimitKpa = upper;
        state.lowerSensorLimitKpa = lower;
        state.sensorLimitsUnit = r[4];
        MarkChanged();
        return Ok(Bytes(r.begin(), r.begin() + 13));
    }, true);
    RegisterAlarmCurrents();
    On(162, [this](const Bytes&) { return Ok(Bytes{maker.faultDirection}); });
    On(163, ByteSetting(maker.faultDirection, 1), true);
    On(164, [this](const Bytes&) { return Ok(Bytes(maker.lcd.begin(), maker.lcd.end())); });
    On(165, [this](const Bytes& r) {
        if (r.size() < 4) return Fail(rc::kTooFewBytes);
        if (r[2] > 4 || r[3] > 4) return Fail(rc::kInvalidSelection);
        std::copy_n(r.begin(), 4, maker.lcd.begin());
        MarkChanged();
        return Ok(Bytes(maker.lcd.begin(), maker.lcd.end()));
    }, true);
    auto setting = [this](uint8_t sub) {
        const auto& s = maker.settings.at(sub);
        Bytes d{sub, s.first};
        PutFloat(d, s.second);
        return d;
    };
    On(166, [this, setting](const Bytes& r) {
        if (r.empty()) return Fail(rc::kTooFewBytes);
        if (!maker.settings.count(r[0])) return Fail(rc::kInvalidSelection);
        return Ok(setting(r[0]));
    });
    On(167, [this, setting](const Bytes& r) {
        if (r.size() < 2) return Fail(rc::kTooFewBytes);
        auto it = maker.settings.find(r[0]);
        if (it == maker.settings.end()) return Fail(rc::kInvalidSelection);
        if (r.size() >= 6) {
            const float v = GetFloat(r.data() + 2);
            if (r[0] == 0 && !(v >= 0.0f && v <= 20.0f)) return Fail(v < 0 ? rc::kTooSmall : rc::kTooLarge);
            if (r[0] == kPointShiftSub) {
                // Any-point shift: the present input is to read v (in unit r[1]).
                if (!AcceptsPvUnit(r[1])) return Fail(rc::kInvalidUnits);
                const float current = maker.trimFlags & 0x20 ? maker.zeroShift : 0.0f;
                maker.zeroShift = static_cast<float>(current + shiftSign * (FromUnit(v, r[1]) - PvKpa()));
                maker.trimFlags |= 0x20;
            }
            it->second = {r[1], v};
        } else {
            it->second.first = r[1];
        }
        MarkChanged();
        return Ok(setting(r[0]));
    }, true);
    On(169, ByteSetting(state.writeProtect, 1));
    On(233, [this](const Bytes& r) { return DeviceVariableSlots(r, 246); });
    auto customUnit = [this]() { return CustomUnitBlock(); };
    On(239, [customUnit](const Bytes& r) {
        if (!StartsWith(r, mk::kGuard238)) return Fail(rc::kAccessRestricted);
        return Ok(customUnit());
    });
    On(238, [this, customUnit](const Bytes& r) {
        if (!StartsWith(r, mk::kGuard238)) return Fail(rc::kAccessRestricted);
        if (r.size() < 12) return Fail(rc::kTooFewBytes);
        maker.customUnitFactor = GetFloat(r.data() + 2);
        std::copy_n(r.begin() + 6, 6, maker.customUnitText.begin());
        MarkChanged();
        return Ok(customUnit());
    }, true);
    On(240, [this](const Bytes& r) {
        if (!StartsWith(r, backupGuard)) return Fail(rc::kAccessRestricted);
        backup_ = Backup{state, maker};
        return Ok({});
    });
    On(244, [this](const Bytes&) { return Ok(Bytes(maker.keys.begin(), maker.keys.end())); });
    On(253, [this](const Bytes& r) {
        if (r.size() < 15) return Fail(rc::kTooFewBytes);
        if (!StartsWith(r, mk::kChallengeMarker)) return Fail(rc::kInvalidSelection);
        Bytes d(mk::kDeviceMarker.begin(), mk::kDeviceMarker.end());
        for (uint16_t w : mk::ExpectedCheckWords(r.data())) PutU16(d, w);
        d.push_back(1);  // flag
        Bytes text(16, 0);
        std::copy_n(mk::kReferenceText, 14, text.begin());
        if (!maker.genuine) text[0] ^= 0x20;
        d.insert(d.end(), text.begin(), text.end());
        return Ok(d);
    });
}

void MakerHartDevice::RegisterAlarmCurrents() {
    auto currents = [this]() {
        Bytes d;
        for (float v : {maker.alarmHighMa, maker.alarmLowMa, maker.saturationHighMa, maker.saturationLowMa})
            PutFloat(d, v);
        return d;
    };
    On(189, [currents](const Bytes&) { return Ok(currents()); });
    On(155, [this, currents](const Bytes& r) {
        if (r.size() < 16) return Fail(rc::kTooFewBytes);
        const float ah = GetFloat(r.data()), al = GetFloat(r.data() + 4), sh = GetFloat(r.data() + 8),
                    sl = GetFloat(r.data() + 12);
        const bool ok = ah >= 21.0f && ah <= 23.0f && al >= 3.6f && al <= 3.8f && sh >= 20.3f && sh <= 22.9f &&
                        sl >= 3.7f && sl <= 3.9f && al <= sl - 0.099f && ah >= sh + 0.099f;
        if (!ok) return Fail(rc::kInvalidSelection);
        maker.alarmHighMa = ah;
        maker.alarmLowMa = al;
        maker.saturationHighMa = sh;
        maker.saturationLowMa = sl;
        MarkChanged();
        return Ok(currents());
    }, true);
}

}  // namespace sim
