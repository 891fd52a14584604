// The maker's magnetostrictive level transmitters: the maker's HART 7
// identity with a level device type, and the version block of the guarded
// query (202, 0xFF) with the embedded software version, the sensor version
// (below 128 the short sensor, 128 and above the long one) and the
// sub-device id the link file is keyed by. Later level models configure or
// subclass it.
//
// The device measures one or two floats on its rod, in mm, and a
// temperature. It answers the level layout of its commands: the device
// variables of 33 (19 the temperature sensor's resistance), parameters by
// code (144 read, 145 write; 65 and 66 two points with their units), the magnet
// block (146, 147), the service PIN (169 read and write form, 201 sub-code
// 0x5A), the factory information (172, 173), the custom unit (238, 239),
// the collect value (200), the backup (240) and the damping service codes
// (3917 restores the backup, 2863 and 8141 switch the HART revision; the
// device restarts and does not answer them). Every write reads back.
#pragma once

#include <map>
#include <optional>
#include <utility>

#include "maker_device.h"

namespace sim {

struct LevelOptions {
    uint16_t deviceType = 0;
    uint32_t deviceId = 0;
    uint8_t embeddedSoftwareVersion = 0x12;
    uint8_t sensorVersion = 0x7F;
    uint8_t subDeviceId = 0;
    // The device's service PIN (0 to 9999).
    uint16_t servicePin = 1234;
};

// What the simulated unit of a later level model (capacitive, displacer)
// is given: its identity and whether it is write-protected.
struct LevelUnitOptions {
    uint16_t deviceType = 0;
    uint32_t deviceId = 0;
    uint8_t subDeviceId = 0;
    bool writeProtected = false;
};

// Service PIN states of command 169.
inline constexpr uint8_t kPinInvalid = 1;
inline constexpr uint8_t kPinValid = 2;
// The longest validity time the device takes (s).
inline constexpr uint16_t kMaxPinValidity = 43200;

// Parameter codes of 144 / 145 that hold a setting in their unit byte.
namespace levelcode {
inline constexpr uint8_t kMagnetNumber = 32;
inline constexpr uint8_t kPvOutputMode = 33;
inline constexpr uint8_t kSoundVelocityTrimState = 35;
inline constexpr uint8_t kCh2OutputSource = 36;
inline constexpr uint8_t kExternalTemperatureState = 37;
inline constexpr uint8_t kFloatFaultOutput = 38;
}  // namespace levelcode

struct LevelState {
    // Float 1 and float 2 on the rod (mm) and how far they move.
    double float1Mm = 1250.0;
    double float2Mm = 600.0;
    double levelWobbleMm = 40.0;
    double signal1 = 87.6;  // signal strengths, %
    double signal2 = 64.2;
    // Parameters by code: unit (or setting) byte and value; length values
    // are kept in mm and answered in the range unit.
    std::map<uint8_t, std::pair<uint8_t, float>> parameters;
    // Two-point parameters (65, 66): unit and value of each point.
    std::map<uint8_t, std::array<std::pair<uint8_t, float>, 2>> pointParameters;
    // The magnet block of 146 / 147 (byte 4 is the number of floats, kept
    // with parameter 32).
    std::array<uint8_t, 22> magnetBlock = {0x00, 0x01, 0x00, 0x00, 1,    160,  0x01, 0xF4, 0x00, 0x32, 0x00,
                                           0x64, 0x00, 192,  0x01, 0x00, 0x00, 0x00, 0x0B, 0xB8, 0x00, 0x00};
    // Service PIN.
    uint16_t pin = 1234;
    uint8_t pinState = kPinValid;
    uint16_t pinValidity = 3600;
    double pinSecondsLeft = 3600.0;
    bool pinRequired = true;  // writes need a valid PIN
    // The second word of 201 sub-code 0x5A: the complement of the PIN (or
    // the PIN again).
    bool pinSecondWordIsComplement = true;
    // Factory information (172 / 173).
    std::array<uint8_t, 8> qcInspector = {'Q', 'C', '-', '0', '7', ' ', ' ', ' '};
    std::array<uint8_t, 6> dates = {25, 2, 14, 25, 5, 0};  // year-2000, month-1, day-1: factory, installation
    std::array<uint8_t, 8> floatModel = {'F', 'L', '-', '5', '0', ' ', ' ', ' '};
    // Custom unit (238 / 239).
    std::array<uint8_t, 5> customUnitText = {'L', 'E', 'V', ' ', ' '};
    float customUnitFactor = 1.0f;
    uint8_t customUnitBase = 49;
    // The second output: fixed current (140) and its trims (141, 142).
    std::optional<float> ch2FixedMa;
    float ch2ZeroTrimMa = 0.0f;
    float ch2GainTrim = 1.0f;
    // The PV offset's target level (mm); its collected level is the maker's
    // zero shift.
    float pvOffsetTargetMm = 0.0f;
    // Float 1's magnet on the rod as the automatic set-up sees it: under
    // the wrong polarity setting the reported position moves with the
    // signal threshold (by wrongPolarityMmPerMv); with bothStableApartMm
    // set both polarities are stable and the wrong one reads that much
    // lower; a dead zone past the float reports the echo from the rod's
    // end (2 × rod − position); at 300 mV the position moves by offset300Mm.
    double rodMm = 3000.0;
    uint8_t floatPolarity = 0xA0;
    double wrongPolarityMmPerMv = 0.1;
    double bothStableApartMm = 0.0;
    double offset300Mm = 0.0;
    float signalGrade = 5.0f;     // device variable 74
    uint8_t signalStatus = 0x00;  // 0, 0x30 or 0x80: the unit byte of variable 65
    bool autoConfigMode = false;  // parameter 0x40
    // When set, the echo of 147 carries this polarity byte in place of the
    // one stored (a device that reports a polarity it was not given).
    std::optional<uint8_t> echoedPolarity;
    Bytes signalResult;           // the last 201 sub-command 0x50
};

class LevelHartDevice : public MakerHartDevice {
public:
    LevelHartDevice(std::string model, const LevelOptions& options);
    // The sensor version byte of the version block.
    void SetSensorVersion(uint8_t version) { maker.versions[1] = version; }

    LevelState level;

    HartReply Handle(uint8_t command, const Bytes& request) override;
    void Advance(double seconds) override;

    double Float1Mm() const;     // the trimmed level
    double RawFloat1Mm() const;  // as the sensor measures it (200 selector 3, device variable 4)
    virtual double UserTrimmedFloat1Mm() const;  // through the user calibration's table
    double SensorOhm() const;    // the temperature sensor's resistance (device variable 19)
    double Float2Mm() const;
    // Float 1 as the sensor reports it under the magnet block's setting.
    double SensedFloat1Mm() const;
    uint8_t MagnetNumber() const { return level.magnetBlock[4]; }
    uint8_t Setting(uint8_t code) const;
    float Parameter(uint8_t code) const;  // in the device's own unit (mm for lengths)
    double PvBase() const override { return Float1Mm(); }
    bool AcceptsPvUnit(uint8_t unitCode) const override;
    double UnitFromBase(double mm, uint8_t unitCode) const override;
    double BaseFromUnit(double value, uint8_t unitCode) const override;
    // The second current output (mA) and its percent of range: float 2 over
    // its range, or the temperature over the temperature range.
    double Ch2Percent() const;
    float Ch2CurrentMa() const;
    bool HasLevelBackup() const { return backup_.has_value(); }

protected:
    std::optional<std::pair<uint8_t, float>> DeviceVariable(uint8_t code) const override;
    HartReply MakerWrite(const Bytes& request) override;

private:
    void RegisterLevel();
    Bytes ParameterReply(uint8_t code) const;
    HartReply WriteParameter(const Bytes& request);
    Bytes PinReply(uint8_t form) const;
    struct Backup {
        HartDeviceState state;
        MakerState maker;
        LevelState level;
    };
    std::optional<Backup> backup_;
};

}  // namespace sim
