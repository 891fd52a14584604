#include "tavik_device.h"

namespace sim {

TavikDevice::TavikDevice(std::string model, const TavikOptions& o)
    : LevelHartDevice(std::move(model), LevelOptions{o.deviceType, o.deviceId, 0x15, 0x01, o.subDeviceId}) {
    state.tag = "LT-CAP";
    state.descriptor = "CAPACITIVE";
    state.message = "CAPACITIVE LEVEL SIMULATOR";
    state.writeProtect = o.writeProtected ? 1 : 0;
    level.pinSecondWordIsComplement = false;
    RegisterTavik();
    RegisterSettings();
}

void TavikDevice::RegisterTavik() {}

}  // namespace sim
