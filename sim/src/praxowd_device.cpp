/*
 * Simulates a temperature transmitter on a base class that was made for pressure. The temperature
 * passes from SensorC through the user trim in UserTrimmedC to PvBase, which adds the PV offset;
 * device variables 9 and 10 show the stages before that offset. Command 145 changes the sensor
 * configuration in wd and, with it, the limits in state. Only listed maker sub-commands get
 * through; the others are refused instead of reaching the base class.
 */
#include "praxowd_device.h"

#include <algorithm>
#include <cmath>

#include "marbolt/maker_values.h"

namespace sim {

namespace mk = marbolt::maker;

namespace {

HartReply Ok(Bytes data) { return HartReply{rc::kSuccess, std::move(data), false}; }
HartReply Fail(uint8_t code) { return HartReply{code, {}, false}; }

bool Guarded(const Bytes& r) { return r.size() >= 2 && r[0] == mk::kMakerGuard[0] && r[1] == mk::kMakerGuard[1]; }

// The sub-command code and the trim flag share the value 0x20 but are separate things: one is
// compared with a request byte, the other is bit 5 of maker.trimFlags.
constexpr uint8_t kSubPvOffset = 0x20;
constexpr uint8_t kFlagPvOffset = 0x20;
constexpr uint8_t kUnitOhm = 37;
// The handler takes its values from bytes 2 to 8. The rest must be present but is not read, since
// the limits in the reply come from the table.
constexpr size_t kSensorWriteLength = 17;

struct SensorLimits {
    uint8_t code;
    float lower, upper;
};
// The measuring limits of each sensor type (degC; ohm for 4 and 5, mV for
// 136 and 137).
constexpr SensorLimits kSensorLimits[] = {
    {0, -200, 850},   {1, -200, 850},   {2, -200, 850},   {3, -200, 850},    {4, 0, 600},      {5, 0, 9000},
    {6, -200, 850},   {7, -200, 850},   {8, -200, 850},   {9, -200, 850},    {10, -100, 260},  {11, -100, 260},
    {12, -100, 260},  {13, -100, 200},  {14, -100, 200},  {15, -79, 260},    {128, -200, 1000}, {129, -200, 1200},
    {130, 100, 1820}, {131, -200, 1372}, {132, -200, 1300}, {133, 0, 1768},  {134, 0, 1768},   {135, -200, 400},
    {136, -120, 120}, {137, -1000, 1000}, {138, -200, 900}, {139, -200, 600}, {140, 0, 2000},   {141, -200, 800},
};

// Searches by code because the codes are not contiguous: after 15 comes 128. The pointer refers to
// the constant table and stays valid; an unknown code such as 16 gives null.
const SensorLimits* LimitsOf(uint8_t code) {
    for (const SensorLimits& l : kSensorLimits)
        if (l.code == code) return &l;
    return nullptr;
}


}  // namespace

PraxoWDDevice::PraxoWDDevice(const HartIdentity& identity) : MakerHartDevice("PraxoWD", identity) {
    SetTableSizes(2, 5, 2, 1);
    maker.trimFlags = 0;
    maker.userPointCount = 2;
    maker.user = {};
    state.tag = "TT-101";
    state.descriptor = "TEMPERATURE";
    state.longTag = "TT-101 SIMULATED WD";
    state.rangeUnit = unit::kDegC;
    state.upperRange = 100.0;
    state.lowerRange = 0.0;
    state.sensorLimitsUnit = unit::kDegC;
    state.minimumSpanKpa = 10.0;
    state.temperatureUnit = unit::kDegC;
    SetSensorTemperature(23.5);
    // Brings the limits in line with the default sensor type 1, which means -200 to 850, before a
    // first request can read them.
    ApplySensorLimits();
    RegisterPraxoWD();
}

bool PraxoWDDevice::KnownSensorType(uint8_t code) { return LimitsOf(code) != nullptr; }

// The fields named Kpa hold degC, ohm or mV on this device, as the table gives them. The range
// values are not touched, and an unknown type keeps the previous limits.
void PraxoWDDevice::ApplySensorLimits() {
    if (const SensorLimits* l = LimitsOf(wd.sensorType)) {
        state.lowerSensorLimitKpa = l->lower;
        state.upperSensorLimitKpa = l->upper;
    }
}

double PraxoWDDevice::UserTrimmedC() const {
    const double c = SensorC();
    // Bit 2 switches the user trim on; without it variables 9 and 10 are equal.
    if (!(maker.trimFlags & 0x04)) return c;
    return ThroughTable(maker.user.data(), std::min<size_t>(maker.userPointCount, maxUserPoints), c);
}

double PraxoWDDevice::PvBase() const {
    // The stored offset counts only while its flag is set: a trimmed 23.5 with an offset of 1.5
    // gives 25.0 with the flag and 23.5 without.
    return UserTrimmedC() + (maker.trimFlags & kFlagPvOffset ? wd.pvOffsetC : 0.0);
}

std::optional<std::pair<uint8_t, float>> PraxoWDDevice::DeviceVariable(uint8_t code) const {
    // Type codes below 128 are treated as resistance inputs, those from 128 as voltage inputs.
    const bool resistance = wd.sensorType < 128;
    switch (code) {
    case 0:
    case 1:
    case 2: return MakerHartDevice::DeviceVariable(code);
    case 3: return std::pair{unit::kDegC, static_cast<float>(wd.terminalC)};
    // The sensor's raw signal: an element's resistance or a thermocouple's voltage.
    case 4:
        // Simple linear models of the signal: 23.5 degC gives 100 * (1 + 0.00385 * 23.5), about
        // 109.05 ohm, or 0.041 * 23.5, about 0.96 mV.
        return resistance ? std::pair{kUnitOhm, static_cast<float>(100.0 * (1.0 + 0.00385 * SensorC()))}
                          : std::pair{unit::kMillivolt, static_cast<float>(0.041 * SensorC())};
    case 5: return std::pair{unit::kDegC, static_cast<float>(wd.terminalC + 1.5)};  // electronics
    case 6: return std::pair{kUnitOhm, wd.leadOhm};
    case 9: return std::pair{unit::kDegC, static_cast<float>(SensorC())};
    case 10: return std::pair{unit::kDegC, static_cast<float>(UserTrimmedC())};
    default: return std::nullopt;
    }
}

HartReply PraxoWDDevice::MakerWrite(const Bytes& r) {
    if (!Guarded(r)) return Fail(rc::kAccessRestricted);
    if (r.size() < 5) return Fail(rc::kTooFewBytes);
    Bytes padded(r);
    padded.resize(20, 0);
    switch (padded[2]) {
    case 0x03:
        if (padded[3] < 2 || padded[3] > maxUserPoints) return Fail(rc::kTooLarge);
        // A point count within the limits goes on to the base class, which carries out the write.
        [[fallthrough]];
    case 0x00:
    case 0x05:
    case 0x09:
    case 0xFB:
    case 0xFF: return MakerHartDevice::MakerWrite(r);
    case kSubPvOffset:
        // In a request of five bytes the offset's bytes are padding, so the offset becomes 0.
        wd.pvOffsetC = GetFloat(padded.data() + 6);
        // Without this bit PvBase would ignore the value just stored.
        maker.trimFlags |= kFlagPvOffset;
        break;
    default: return Fail(rc::kInvalidSelection);
    }
    MarkChanged();
    return Ok(Bytes(padded.begin(), padded.end()));
}

HartReply PraxoWDDevice::MakerRead(const Bytes& r) {
    if (!Guarded(r)) return Fail(rc::kAccessRestricted);
    if (r.size() < 5) return Fail(rc::kTooFewBytes);
    switch (r[2]) {
    case 0x00:
    case 0x03:
    case 0x05:
    case 0x09:
    case mk::kVersionQuerySub: return MakerHartDevice::MakerRead(r);
    case kSubPvOffset: return Ok(MakerReadReply(kSubPvOffset, 0, unit::kDegC, {wd.pvOffsetC}));
    default: return Fail(rc::kInvalidSelection);
    }
}

void PraxoWDDevice::RegisterPraxoWD() {
    // Nothing of the pressure family's own commands.
    for (uint8_t c : {43, 128, 129, 130, 131, 132, 166, 167, 233, 238, 239, 253}) Off(c);
    On(33, [this](const Bytes& r) { return DeviceVariableSlots(r, 24); });
    // Builds the seven bytes that 144 and 145 have in common and appends them to whatever it is
    // given. The handlers keep their own copies of this lambda, because the local one is gone once
    // registration ends.
    const auto sensor = [this](Bytes d) {
        d.push_back(wd.sensorType);
        d.push_back(wd.wiring);
        d.push_back(wd.coldJunction);
        PutFloat(d, wd.leadOhm);
        return d;
    };
    On(144, [sensor](const Bytes&) { return Ok(sensor({})); });
    On(145, [this, sensor](const Bytes& r) {
        if (!Guarded(r)) return Fail(rc::kAccessRestricted);
        if (r.size() < kSensorWriteLength) return Fail(rc::kTooFewBytes);
        if (!KnownSensorType(r[2])) return Fail(rc::kInvalidSelection);
        // Wiring matters only for the resistance types. For a voltage type the byte is not
        // checked, and the stored wiring is kept.
        if (r[2] < 128 && (r[3] < 2 || r[3] > 4)) return Fail(rc::kInvalidSelection);
        if (r[4] > 2) return Fail(rc::kInvalidSelection);
        const float lead = GetFloat(r.data() + 5);
        // The isfinite test is needed for NaN, which would pass both comparisons.
        if (!std::isfinite(lead) || lead < 0.0f || lead > 100.0f) return Fail(rc::kTooLarge);
        // Nothing is stored until all checks have passed, so a refused request leaves the old
        // configuration whole.
        wd.sensorType = r[2];
        if (r[2] < 128) wd.wiring = r[3];
        wd.coldJunction = r[4];
        wd.leadOhm = lead;
        // Must precede the reply, which ends with the limits of the new type, upper first: 1372
        // and then -200 for type 131.
        ApplySensorLimits();
        MarkChanged();
        Bytes d(mk::kMakerGuard.begin(), mk::kMakerGuard.end());
        d = sensor(d);
        PutFloat(d, static_cast<float>(state.upperSensorLimitKpa));
        PutFloat(d, static_cast<float>(state.lowerSensorLimitKpa));
        return Ok(d);
    }, true);
}

}  // namespace sim
