// The maker's magnetostrictive level transmitters: the maker's HART 7
// identity with a level device type, and the version block of the guarded
// query (202, 0xFF) with the embedded software version, the sensor version
// (below 128 the short sensor, 128 and above the long one) and the
// sub-device id the link file is keyed by. Later level models configure or
// subclass it.
#pragma once

#include "maker_device.h"

namespace sim {

struct LevelOptions {
    uint16_t deviceType = 0;
    uint32_t deviceId = 0;
    uint8_t embeddedSoftwareVersion = 0x12;
    uint8_t sensorVersion = 0x7F;
    uint8_t subDeviceId = 0;
};

class LevelHartDevice : public MakerHartDevice {
public:
    LevelHartDevice(std::string model, const LevelOptions& options);
    // The sensor version byte of the version block.
    void SetSensorVersion(uint8_t version) { maker.versions[1] = version; }
};

}  // namespace sim
