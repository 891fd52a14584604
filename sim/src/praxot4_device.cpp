/*
 * Simulates a pressure transmitter on top of MakerHartDevice. The constructor removes the commands
 * this family lacks and registers its own handlers, which read and write the shared t4, maker and
 * state members when a request arrives. Maker sub-commands go through the MakerWrite and MakerRead
 * overrides, which serve a few codes from t4 and hand the others to the base class. Every handler
 * that stores something calls MarkChanged before it answers.
 */
#include "praxot4_device.h"

#include <algorithm>

#include "marbolt/maker_values.h"

namespace sim {

namespace mk = marbolt::maker;

namespace {

HartReply Ok(Bytes data) { return HartReply{rc::kSuccess, std::move(data), false}; }
HartReply Fail(uint8_t code) { return HartReply{code, {}, false}; }

// Tests the length before the bytes, so empty and one-byte requests count as unguarded.
bool Guarded(const Bytes& r) { return r.size() >= 2 && r[0] == mk::kMakerGuard[0] && r[1] == mk::kMakerGuard[1]; }

constexpr uint8_t kUnitPercent = 57;

}  // namespace

PraxoT4Device::PraxoT4Device(std::string model, const HartIdentity& identity)
    : MakerHartDevice(std::move(model), identity) {
    sensorLimitGuard = mk::kMakerGuard;
    // The point shift is the measured value less the wanted one.
    shiftSign = -1;
    RegisterPraxoT4();
}

// Inverts the line with the default factors, not with those in t4. The signal therefore stays put
// when a master writes new factors, and only the reported temperature moves. At 25 degC it is (25
// - 600) / -0.024208656, about 23752.
float PraxoT4Device::RawTemperature() const {
    // The signal the factory factors turn into the sensor's temperature.
    const PraxoT4State defaults;
    return static_cast<float>((TemperatureC() - defaults.factorB) / defaults.factorA);
}

// With the default factors this gives back TemperatureC, apart from float rounding. Raising
// factorB from 600 to 601 makes the device report one degree more.
float PraxoT4Device::ReportedTemperatureC() const { return t4.factorA * RawTemperature() + t4.factorB; }

uint8_t PraxoT4Device::SensorLimitsReportUnit() const { return state.rangeUnit; }

// The sign is turned after the base class has finished its value, so 40 kPa becomes -40 kPa with
// direction 1.
double PraxoT4Device::PvKpa() const {
    const double v = MakerHartDevice::PvKpa();
    return t4.pressureDirection == 1 ? -v : v;
}

std::optional<std::pair<uint8_t, float>> PraxoT4Device::DeviceVariable(uint8_t code) const {
    if (code == 3) {
        // A unit without a conversion reports 0 rather than dropping the variable.
        const auto t = TemperatureFromCelsius(ReportedTemperatureC(), state.temperatureUnit);
        return std::pair{state.temperatureUnit, static_cast<float>(t.value_or(0))};
    }
    // Cuts the list off at 5, whatever further codes the base class may know.
    if (code > 5) return std::nullopt;
    return MakerHartDevice::DeviceVariable(code);
}

HartReply PraxoT4Device::MakerWrite(const Bytes& r) {
    if (!Guarded(r)) return Fail(rc::kAccessRestricted);
    if (r.size() < 5) return Fail(rc::kTooFewBytes);
    Bytes echo(r);
    // Padding to 20 bytes lets the floats at 6 and 11 be read from a request of only five bytes;
    // absent bytes count as zero. A longer request is cut to 20 in the echo.
    echo.resize(20, 0);
    switch (r[2]) {
    case 0x08:
        t4.factorA = GetFloat(echo.data() + 6);
        t4.factorB = GetFloat(echo.data() + 11);
        break;
    case 0x0A: {
        const float v = GetFloat(echo.data() + 6);
        if (r[3] != 1 && r[3] != 6 && r[3] != 7) return Fail(rc::kInvalidSelection);
        // The negated test also catches NaN, which is answered as kTooLarge. Mode and value are
        // stored only after both checks, so a refused request leaves the pair as it was.
        if (!(v >= 0.0f && v <= 20.0f)) return Fail(v < 0 ? rc::kTooSmall : rc::kTooLarge);
        t4.cutoffMode = r[3];
        t4.cutoffPercent = v;
        break;
    }
    case 0xC0:
        if (r[3] > 1) return Fail(rc::kInvalidSelection);
        t4.pressureDirection = r[3];
        break;
    // Refused here, since the default branch would pass it on to the base class.
    case 0x0F: return Fail(rc::kInvalidSelection);
    // The base class gets the request as received, without the padding, and its reply is returned
    // directly.
    default: return MakerHartDevice::MakerWrite(r);
    }
    MarkChanged();
    return Ok(echo);
}

HartReply PraxoT4Device::MakerRead(const Bytes& r) {
    if (!Guarded(r)) return Fail(rc::kAccessRestricted);
    if (r.size() < 5) return Fail(rc::kTooFewBytes);
    switch (r[2]) {
    case 0x08: return Ok(MakerReadReply(0x08, 0, 0, {t4.factorA, t4.factorB}));
    case 0x0A: return Ok(MakerReadReply(0x0A, t4.cutoffMode, kUnitPercent, {t4.cutoffPercent}));
    case 0xC0: return Ok(MakerReadReply(0xC0, t4.pressureDirection, 0, {}));
    case 0x0F: return Fail(rc::kInvalidSelection);
    default: return MakerHartDevice::MakerRead(r);
    }
}

void PraxoT4Device::RegisterPraxoT4() {
    // Has to run after the base constructor has registered its commands. A derived class may
    // register one of these again later, as PraxoT2V0BDevice does through RegisterAlarmCurrents.
    for (uint8_t absent : {53, 54, 155, 166, 167, 189, 233}) Off(absent);

    On(33, [this](const Bytes& r) { return DeviceVariableSlots(r, 24); });  // four slots at most
    // 128 carries the range unit in byte 13.
    On(128, [this](const Bytes&) {
        Bytes d(maker.installOptions.begin(), maker.installOptions.end());
        d.push_back(state.rangeUnit);
        return Ok(d);
    });
    On(184, [this](const Bytes&) { return Ok(Bytes{t4.optionFlags}); });
    On(185, [this](const Bytes& r) {
        if (!Guarded(r)) return Fail(rc::kAccessRestricted);
        if (r.size() < 4) return Fail(rc::kTooFewBytes);
        // Byte 3 must be the complement of byte 2: flags 0x10 need 0xEF. The cast is needed
        // because ~ works on int and would give a negative number that never equals a byte.
        if (static_cast<uint8_t>(~r[2]) != r[3]) return Fail(rc::kInvalidSelection);
        t4.optionFlags = r[2];
        MarkChanged();
        return Ok(Bytes(r.begin(), r.begin() + 4));
    }, true);
    On(200, [this](const Bytes& r) {
        if (r.empty()) return Fail(rc::kTooFewBytes);
        Bytes d{r[0]};
        switch (r[0]) {
        case 1:
            d.push_back(unit::kKpa);
            // A virtual call made when the request arrives, so a derived class can report another
            // stage here without registering 200 again.
            PutFloat(d, static_cast<float>(Selector1Kpa()));
            break;
        case 3:  // the present measured value, in kPa whatever the range unit
            d.push_back(unit::kKpa);
            PutFloat(d, static_cast<float>(PvKpa()));
            break;
        case 4:
            d.push_back(unit::kNone);
            PutFloat(d, RawTemperature());
            // The pressure at the compensation's input.
            d.push_back(unit::kKpa);
            PutFloat(d, static_cast<float>(StageKpa(TrimStage::Linearised)));
            break;
        default: return Fail(rc::kInvalidSelection);
        }
        return Ok(d);
    });
    On(239, [this](const Bytes& r) {
        if (!Guarded(r)) return Fail(rc::kAccessRestricted);
        Bytes d{mk::kPattern238};
        d.insert(d.end(), maker.customUnitText.begin(), maker.customUnitText.end());
        PutFloat(d, maker.customUnitFactor);
        PutFloat(d, t4.mediumDensity);
        return Ok(d);
    });
    On(238, [this](const Bytes& r) {
        // Only the pattern byte is tested here; the second byte chooses which block is written,
        // and each block has its own minimum length.
        if (r.size() < 2 || r[0] != mk::kPattern238) return Fail(rc::kAccessRestricted);
        if (r[1] == mk::kLayoutCustomUnit) {
            if (r.size() < mk::kCustomUnit238Length) return Fail(rc::kTooFewBytes);
            std::copy_n(r.begin() + 2, 6, maker.customUnitText.begin());
            maker.customUnitFactor = GetFloat(r.data() + 8);
        } else if (r[1] == mk::kLayoutDensity) {
            if (r.size() < mk::kDensity238Length) return Fail(rc::kTooFewBytes);
            const float density = GetFloat(r.data() + 2);
            // Refuses zero, negative values and NaN, and leaves the stored density untouched.
            if (!(density > 0.0f)) return Fail(rc::kTooSmall);
            t4.mediumDensity = density;
        } else {
            return Fail(rc::kInvalidSelection);
        }
        MarkChanged();
        return Ok(r);
    }, true);
}

}  // namespace sim
