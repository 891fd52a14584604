// The maker's capacitive level transmitter (Tavik_UNICODE): the level
// transmitter's identity with a device type of its own, a level in mm
// measured as a capacitance in pF (device variable 7, unit 153; the sensor
// value, device variable 4, is the level the sensor sees in mm), and the
// service PIN of the level transmitters with the new PIN of 201 sub-code
// 0x5A sent twice. Writes are refused unless the device is not
// write-protected and the PIN is valid (state 2).
//
// Its commands: the universal and common-practice ones, 128 with 22 bytes
// (the 11 seal and construction codes, two further bytes, the range unit
// and the upper and lower trims' second values in it; 13 bytes as an
// option), 129, 144 / 145 parameter 5 (the small-signal cut-off, 0 to 20
// %), 162 to 165, 169 in both forms, 200 selector 3 (the level in mm),
// 240 (backup), 244 (keys), the damping service codes 3917, 2863 and 8141
// (unanswered), and the maker sub-commands of 201 / 202. Every other
// device-specific command is refused as not implemented.
#pragma once

#include "level_device.h"

namespace sim {

struct TavikOptions {
    uint16_t deviceType = 0;
    uint32_t deviceId = 0;
    uint8_t subDeviceId = 0;
    bool writeProtected = false;
};

struct TavikState {
    // Capacitance of the probe: at the empty tank and per mm of level.
    double emptyPf = 20.0;
    double pfPerMm = 0.04;
    // The small-signal cut-off (144 / 145 parameter 5), %.
    float cutoffPercent = 0.5f;
    // 128 answers only its first 13 bytes (an older firmware).
    bool shortSealReply = false;
};

class TavikDevice : public LevelHartDevice {
public:
    TavikDevice(std::string model, const TavikOptions& options);

    TavikState tavik;

    // The capacitance the probe measures now (pF).
    double CapacitancePf() const;

protected:
    std::optional<std::pair<uint8_t, float>> DeviceVariable(uint8_t code) const override;

private:
    void RegisterTavik();
    Bytes SealReply() const;
};

}  // namespace sim
