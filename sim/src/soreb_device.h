// The maker's float transmitter that measures either flow or level
// (Soreb_UNICODE): the level transmitter's identity, service PIN and
// factory information with a device type of its own, and its own layouts:
// the characteristic groups of 144 / 145 by sub-code (liquid, gas, level
// density, work mode, calibration, cut-off, alarm output, shift, medium),
// the alarm limits (138, 139), the totaliser reset (143) and the float's
// data in the maker sub-commands 0x40 to 0x42 and the display language
// (0xC8). The work mode (flow or level) sets the units of the primary
// variable and the device variables of command 33; a work-mode write
// switches it. The damping service codes go unanswered, every write
// reads back, and writes are refused while the device is write-protected
// or its service PIN is not accepted.
#pragma once

#include <array>
#include <utility>

#include "level_device.h"

namespace sim {

struct SorebOptions {
    uint8_t workMode = 0;  // 0 flow, 1 level
    uint16_t deviceType = 0;
    uint32_t deviceId = 0;
    uint8_t subDeviceId = 0;
};

struct SorebState {
    uint8_t workMode = 0;
    uint8_t medium = 0;  // 0 liquid, 1 gas
    // Flow (m3/h) and its total (m3); the float's position (mm).
    double flowM3h = 42.5;
    double flowWobble = 1.5;
    double totalM3 = 1234.5;
    // Liquid and float densities, gas density, pressure and temperature.
    std::pair<uint8_t, float> liquidDensity{91, 0.998f}, floatDensity{91, 7.93f};
    std::pair<uint8_t, float> gasDensity{91, 1.205f}, gasPressure{237, 0.101f}, gasTemperature{32, 20.0f};
    std::pair<uint8_t, float> levelDensity{91, 0.85f};
    // The trim range: the level at 100 % of the user calibration.
    std::pair<uint8_t, float> calibration{49, 3000.0f};
    float cutoffPercent = 1.0f;
    uint8_t alarmOutput = 0;
    std::pair<uint8_t, float> shift{49, 0.0f};
    // Alarm limits (percent).
    float alarmUpper = 95.0f, alarmLower = 5.0f;
    // Float data (maker sub-commands 0x40 to 0x42) and the display language.
    uint8_t floatMount = 0;
    std::pair<uint8_t, float> floatVolume{243, 120.5f}, floatWeight{60, 350.25f};
    uint8_t displayLanguage = 0;
};

class SorebDevice : public LevelHartDevice {
public:
    SorebDevice(std::string model, const SorebOptions& options);

    SorebState soreb;

    double PvBase() const override;
    bool AcceptsPvUnit(uint8_t unitCode) const override;
    double UnitFromBase(double base, uint8_t unitCode) const override;
    double BaseFromUnit(double value, uint8_t unitCode) const override;
    void Advance(double seconds) override;
    // Switches the measuring mode: units and range of the new mode.
    void SetWorkMode(uint8_t mode);
    // The zero trim's shift of the level (mm): the PV zero or the
    // migration to a typed level (145 sub-code 7); 0 without the trim.
    double MigrationMm() const;
    // Through the user calibration: the table gives percent of the trim
    // range.
    double UserTrimmedFloat1Mm() const override;

protected:
    std::optional<std::pair<uint8_t, float>> DeviceVariable(uint8_t code) const override;
    HartReply MakerWrite(const Bytes& request) override;
    HartReply MakerRead(const Bytes& request) override;

private:
    void RegisterSoreb();
    Bytes GroupReply(uint8_t code) const;
    HartReply WriteGroup(const Bytes& request);
};

}  // namespace sim
