// The maker's capacitive level transmitter (Tavik_UNICODE): the level
// transmitter's identity with a device type of its own, a level in mm
// measured as a capacitance in pF (device variable 7, unit 153; the sensor
// value, device variable 4, is that capacitance through the capacitance
// calibration, pF), and the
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
#include "tavik_calibration.h"

namespace sim {

using TavikOptions = LevelUnitOptions;

struct TavikState {
    // Capacitance of the probe: at the empty tank and per mm of level.
    double emptyPf = 20.0;
    double pfPerMm = 0.04;
    // The small-signal cut-off (144 / 145 parameter 5), %.
    float cutoffPercent = 0.5f;
    // 128 answers only its first 13 bytes (an older firmware).
    bool shortSealReply = false;
    // The user unit's second value (238 / 239).
    float userUnitValue2 = 0.0f;
};

class TavikDevice : public LevelHartDevice {
public:
    TavikDevice(std::string model, const TavikOptions& options);

    TavikState tavik;

    // The capacitance the probe has now (pF).
    double CapacitancePf() const;

    // The calibration pages' side (tavik_calibration.cpp): the measured
    // capacitance through the capacitance calibration, the level from it
    // through the linearisation table (or the probe's characteristic), the
    // limit trims, the PV zero and the migration's reading.
    TavikCalibration calibration;
    // Device variable 4: the capacitance as measured and calibrated (pF).
    double SensorPf() const;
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
    // The sensor limits written in mm (132) and the user unit with its
    // second value (238 / 239), tavik_settings.cpp.
    void RegisterSettings();
    Bytes SealReply() const;
};

}  // namespace sim
