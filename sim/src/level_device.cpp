#include "level_device.h"

#include "marbolt/maker_values.h"

namespace sim {

namespace {

HartIdentity LevelIdentity(const LevelOptions& o) {
    auto id = HartIdentity::Make(marbolt::maker::kOwnManufacturer, o.deviceType, 7, 1, 5, o.deviceId);
    id.maxDeviceVariables = 5;
    id.privateLabel = marbolt::maker::kOwnManufacturer;
    return id;
}

}  // namespace

LevelHartDevice::LevelHartDevice(std::string model, const LevelOptions& options)
    : MakerHartDevice(std::move(model), LevelIdentity(options)) {
    maker.versions = {options.embeddedSoftwareVersion, options.sensorVersion, options.subDeviceId, 0};
    state.tag = "LT-100";
    state.longTag = "LEVEL TRANSMITTER";
}

}  // namespace sim
