// The maker's capacitive level transmitter (Tavik_UNICODE): the level
// transmitter's identity with a device type of its own and its service PIN
// (the new PIN of 201 sub-code 0x5A sent twice). Writes are refused unless
// the device is not write-protected and the PIN is valid.
#pragma once

#include "level_device.h"
#include "tavik_calibration.h"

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

    // The calibration pages' side (tavik_calibration.cpp): the probe, the
    // capacitance calibration, the level through the linearisation table,
    // the limit trims, the PV zero and the migration's reading.
    TavikCalibration calibration;
    double UserTrimmedFloat1Mm() const override;
    // The level the shift acts on (200 selector 3).
    double UnshiftedLevelMm() const;

protected:
    std::optional<std::pair<uint8_t, float>> DeviceVariable(uint8_t code) const override;
    HartReply MakerWrite(const Bytes& request) override;
    HartReply MakerRead(const Bytes& request) override;

private:
    void RegisterTavik();
    void RegisterCalibration();
};

}  // namespace sim
