#include "praxot2pva5_device.h"

#include <algorithm>

#include "marbolt/maker_values.h"

namespace sim {

namespace mk = marbolt::maker;

namespace {

HartReply Ok(Bytes data) { return HartReply{rc::kSuccess, std::move(data), false}; }
HartReply Fail(uint8_t code) { return HartReply{code, {}, false}; }

bool Guarded(const Bytes& r, uint8_t first, uint8_t second) { return r.size() >= 2 && r[0] == first && r[1] == second; }
bool MakerGuarded(const Bytes& r) { return Guarded(r, mk::kMakerGuard[0], mk::kMakerGuard[1]); }

}  // namespace

PraxoT2PVA5Device::PraxoT2PVA5Device(const HartIdentity& identity, std::string model)
    : MakerHartDevice(std::move(model), identity) {
    RegisterPraxoT2PVA5();
}

float PraxoT2PVA5Device::SensorSignalMv() const {
    const float mv = MakerHartDevice::SensorSignalMv();
    const double ma = ExcitationMa();
    if (maker.excitationKind != 2 || pva5.bridgeCapMa <= 0 || ma <= pva5.bridgeCapMa) return mv;
    return static_cast<float>(mv * pva5.bridgeCapMa / ma);
}

// Sub-command 0x08 is kept and read back; the rest is the maker device's.
HartReply PraxoT2PVA5Device::MakerWrite(const Bytes& r) {
    if (r.size() < 3 || r[2] != 0x08) return MakerHartDevice::MakerWrite(r);
    if (!MakerGuarded(r)) return Fail(rc::kAccessRestricted);
    Bytes echo(r);
    echo.resize(20, 0);
    pva5.factorA = GetFloat(echo.data() + 6);
    pva5.factorB = GetFloat(echo.data() + 11);
    MarkChanged();
    return Ok(echo);
}

HartReply PraxoT2PVA5Device::MakerRead(const Bytes& r) {
    if (r.size() < 5 || r[2] != 0x08 || !MakerGuarded(r)) return MakerHartDevice::MakerRead(r);
    Bytes b{0x08, 0, 0, unit::kNone};
    PutFloat(b, pva5.factorA);
    b.push_back(unit::kNone);
    PutFloat(b, pva5.factorB);
    b.resize(18, 0);
    return Ok(b);
}

void PraxoT2PVA5Device::RegisterPraxoT2PVA5() {
    On(128, [this](const Bytes&) {
        Bytes d(maker.installOptions.begin(), maker.installOptions.end());
        d.push_back(state.rangeUnit);
        return Ok(d);
    });
    // The coefficient selector gets the custom-unit block the guard pair
    // asks for: this model has no polynomial.
    On(239, [this](const Bytes& r) {
        if (!Guarded(r, mk::kGuard238[0], mk::kGuard238[1]) &&
            !Guarded(r, mk::kGuard238[0], mk::kCoefficientBlockSelector))
            return Fail(rc::kAccessRestricted);
        return Ok(CustomUnitBlock());
    });
}

}  // namespace sim
