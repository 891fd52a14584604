// The maker's capacitive level transmitter (Tavik_UNICODE): the level
// transmitter's identity with a device type of its own and its service PIN
// (the new PIN of 201 sub-code 0x5A sent twice). Writes are refused unless
// the device is not write-protected and the PIN is valid.
#pragma once

#include "level_device.h"

namespace sim {

struct TavikOptions {
    uint16_t deviceType = 0;
    uint32_t deviceId = 0;
    uint8_t subDeviceId = 0;
    bool writeProtected = false;
};

class TavikDevice : public LevelHartDevice {
public:
    TavikDevice(std::string model, const TavikOptions& options);

private:
    void RegisterTavik();
};

}  // namespace sim
