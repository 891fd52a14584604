/*
 * Simulates a transmitter that differs from its PraxoT4Device base in table sizes, excitation,
 * device variable 4 and the 238/239 layout. The base constructor fills the command table first;
 * RegisterPraxoT2V0B then puts its own handlers over it, and PraxoT2VA5Device finally takes 155
 * and 189 out again. Writes through 238 land in t2, from which 239 answers.
 */
#include "praxot2v0b_device.h"

#include <algorithm>
#include <utility>

#include "marbolt/maker_values.h"

namespace sim {

namespace mk = marbolt::maker;

namespace {

HartReply Ok(Bytes data) { return HartReply{rc::kSuccess, std::move(data), false}; }
HartReply Fail(uint8_t code) { return HartReply{code, {}, false}; }

// Guard, 5 character codes, factor, further byte, sensitivity.
constexpr size_t kLcdUnitWriteLength = 16;

// Platinum elements: resistance per degree over the resistance at 0 degC.
constexpr double kRtdAlpha = 0.00385;
constexpr uint8_t kUnitOhm = 37;

}  // namespace

PraxoT2V0BDevice::PraxoT2V0BDevice(const HartIdentity& identity, std::string model)
    : PraxoT4Device(std::move(model), identity) {
    SetTableSizes(15, 5, 7, 5);
    maker.excitationCode = 36;  // 1.0 mA
    maker.gainCode = 2;
    RegisterPraxoT2V0B();
}

// A linear element model: at 100 degC the result is 100 * (1 + 0.385) = 138.5 ohm, or 1385 ohm in
// work mode 2.
double PraxoT2V0BDevice::RtdOhm() const {
    const double r0 = maker.workMode == 2 ? 1000.0 : 100.0;
    return r0 * (1.0 + kRtdAlpha * TemperatureC());
}

std::optional<std::pair<uint8_t, float>> PraxoT2V0BDevice::DeviceVariable(uint8_t code) const {
    if (code == 4 && MeasuresTemperature()) return std::pair{kUnitOhm, static_cast<float>(RtdOhm())};
    return PraxoT4Device::DeviceVariable(code);
}

void PraxoT2V0BDevice::RegisterPraxoT2V0B() {
    RegisterAlarmCurrents();
    On(239, [this](const Bytes&) {
        Bytes d{mk::kPattern238};
        d.insert(d.end(), t2.lcdUnitCodes.begin(), t2.lcdUnitCodes.end());
        PutFloat(d, t2.lcdUnitFactor);
        d.push_back(t2.lcdUnitByte);
        PutFloat(d, t2.sensitivity);
        return Ok(d);
    });
    On(238, [this](const Bytes& r) {
        // The size test comes first so that r[0] and r[1] exist. A wrong guard is answered before
        // a wrong length.
        if (r.size() < 2 || r[0] != mk::kMakerGuard[0] || r[1] != mk::kMakerGuard[1]) return Fail(rc::kAccessRestricted);
        if (r.size() < kLcdUnitWriteLength) return Fail(rc::kTooFewBytes);
        // The fields follow the two guard bytes: codes at 2, factor at 7, further byte at 11,
        // sensitivity at 12 to 15.
        std::copy_n(r.begin() + 2, t2.lcdUnitCodes.size(), t2.lcdUnitCodes.begin());
        t2.lcdUnitFactor = GetFloat(r.data() + 7);
        t2.lcdUnitByte = r[11];
        t2.sensitivity = GetFloat(r.data() + 12);
        MarkChanged();
        return Ok(Bytes(r.begin(), r.begin() + kLcdUnitWriteLength));
    }, true);
}

PraxoT2VA5Device::PraxoT2VA5Device(const HartIdentity& identity) : PraxoT2V0BDevice(identity, "PraxoT2VA5") {
    // Must follow the base constructor, which registers the alarm currents.
    Off(155);
    Off(189);
}

}  // namespace sim
