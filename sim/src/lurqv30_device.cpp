/*
 * Builds a simulated level transmitter on top of a pressure-style base device by keeping its PV,
 * range and limits in millimetres. One unit table drives both conversions and the unit check in
 * the header, so stored values stay in millimetres and only the conversions apply a unit. The
 * factory function makes the device, then fills in its versions and texts.
 */
#include "lurqv30_device.h"

#include "models.h"

namespace sim {

namespace {

constexpr uint8_t kUnitMm = 49;

}  // namespace

LurqV30Device::LurqV30Device(const HartIdentity& identity) : PraxoT2V0BDevice(identity, "LurqV30") {
    SetTableSizes(15, 5, 7, 3);
    state.rangeUnit = kUnitMm;
    state.upperRange = 5000.0;
    state.lowerRange = 0.0;
    state.sensorLimitsUnit = kUnitMm;
    state.upperSensorLimitKpa = 10000.0;
    state.lowerSensorLimitKpa = 0.0;
    state.minimumSpanKpa = 50.0;
    state.pressureKpa = 2500.0;
    state.pressureWobbleKpa = 0.5;
    RegisterLurqV30();
}

std::optional<double> LurqV30Device::MillimetresPerUnit(uint8_t unitCode) {
    switch (unitCode) {
    case 44: return 304.8;
    case 45: return 1000.0;
    case 47: return 25.4;
    case 48: return 10.0;
    case kUnitMm:
    case 249: return 1.0;
    // An empty result makes AcceptsPvUnit refuse the code, so adding a case here both accepts a
    // unit and scales it.
    default: return std::nullopt;
    }
}

double LurqV30Device::UnitFromBase(double mm, uint8_t unitCode) const {
    // An unknown code falls back to factor 1 and yields plain millimetres; 5000 mm in unit 48
    // gives 5000 / 10 = 500.
    return mm / MillimetresPerUnit(unitCode).value_or(1.0);
}

double LurqV30Device::BaseFromUnit(double value, uint8_t unitCode) const {
    return value * MillimetresPerUnit(unitCode).value_or(1.0);
}

std::optional<std::pair<uint8_t, float>> LurqV30Device::DeviceVariable(uint8_t code) const {
    // Codes 0 to 4 pass, matching the maxDeviceVariables of 5 set in NewLurqV30; change both
    // together.
    if (code > 4) return std::nullopt;
    return PraxoT2V0BDevice::DeviceVariable(code);
}

void LurqV30Device::RegisterLurqV30() {
    for (uint8_t absent : {155, 185, 189}) Off(absent);
    RegisterCustomUnitWrite();
}

std::unique_ptr<LurqV30Device> NewLurqV30(uint32_t deviceId) {
    auto id = HartIdentity::Make(marbolt::maker::kOwnManufacturer, models::kLurqV30DeviceType, 7, 3, 5, deviceId);
    id.maxDeviceVariables = 5;
    id.privateLabel = marbolt::maker::kOwnManufacturer;
    auto d = std::make_unique<LurqV30Device>(id);
    d->maker.versions = {4, 1, models::kLurqV30Version3, 0};
    d->state.tag = "LT-301";
    d->state.longTag = "LT-301 SIMULATED V30";
    d->state.descriptor = "LEVEL TX";
    return d;
}

}  // namespace sim
