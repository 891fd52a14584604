// The maker's capacitive level transmitter (Tavik_UNICODE): the level
// transmitter's identity with a device type of its own and its service PIN
// (the new PIN of 201 sub-code 0x5A sent twice). Writes are refused unless
// the device is not write-protected and the PIN is valid.
#pragma once

#include <array>

#include "level_device.h"

namespace sim {

struct TavikOptions {
    uint16_t deviceType = 0;
    uint32_t deviceId = 0;
    uint8_t subDeviceId = 0;
    bool writeProtected = false;
};

// What the settings and information pages read and write beside the level
// transmitter's state: the seal and construction codes of 128 / 129 (and
// the two bytes after them), the small-signal cut-off (parameter 5, %),
// the user unit's second value (238 / 239).
struct TavikSettings {
    std::array<uint8_t, 11> sealCodes = {1, 1, 0, 1, 0, 2, 0, 0, 0, 0, 0};
    std::array<uint8_t, 2> constructionTail = {0, 0};
    // 128 answers the 11 codes alone (an older firmware).
    bool shortConstruction = false;
    float cutoffPercent = 1.5f;
    float userUnitValue2 = 0.0f;
};

class TavikDevice : public LevelHartDevice {
public:
    TavikDevice(std::string model, const TavikOptions& options);

    TavikSettings settings;

private:
    void RegisterTavik();
    // 128 / 129, 132, 144 / 145 parameter 5, 238 / 239 (tavik_settings.cpp).
    void RegisterSettings();
};

}  // namespace sim
