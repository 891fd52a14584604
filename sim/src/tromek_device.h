// The maker's displacer level transmitter (Tromek): the level transmitter's
// identity and factory information with a device type of its own, no
// service PIN, and its own layouts: the displacer block of 144 / 145
// (height, working light and heavy density, measurement type), the torque
// tube and design data of the maker sub-commands 0x11 to 0x1A, the
// small-signal cut-off value (0x0A) and the device variables of 33 with
// four slots (3 the process temperature, 4 to 6 the sensors, 7 the
// torque-tube temperature, 8 the working G value). The level moves; the
// damping service codes go unanswered; every write reads back, and writes
// are refused while the device is write-protected.
#pragma once

#include <array>
#include <memory>

#include "level_device.h"

namespace sim {

using TromekOptions = LevelUnitOptions;

struct TromekState {
    // The displacer block (144 / 145): height (cm) and the working
    // densities (g/cm3) with their unit bytes, the measurement type.
    uint8_t heightUnit = 48;
    float heightCm = 80.0f;
    uint8_t lightUnit = 91, heavyUnit = 91;
    float workingLight = 0.65f;
    float workingHeavy = 0.998f;
    uint8_t measurementType = 0;
    // Maker sub-commands.
    float lowTempCoefficient = 0.00012f;
    float highTempCoefficient = 0.00034f;
    float calibratedG = 1.025f;
    uint8_t material = 1;  // 1 to 4 automatic compensation, else G by hand
    float inputG = 1.0f;
    float zeroWeight = 1520.0f, fullScaleWeight = 980.0f;
    std::array<float, 2> sub16{0.5f, 1.5f};
    float designLight = 0.6f, designHeavy = 1.0f;
    float tubeTemperature = 25.0f;
    uint8_t tubeTempMode = 0;
    float sub1A = 7.5f;
    float cutoffPercent = 0.5f;
};

// The trims in percent of the range: the fixed point's collected and
// calibration values as written (201/0x09).
struct TromekTrimState {
    float fixedCollected = 0.0f, fixedCalibration = 0.0f;
    // The selector the sample's reply (200) carries back.
    uint8_t sampleSelector = 3;
};

class TromekDevice : public LevelHartDevice {
public:
    TromekDevice(std::string model, const TromekOptions& options);

    TromekState tromek;
    TromekTrimState trims;

    // The working G value (device variable 8).
    float WorkingG() const;

protected:
    std::optional<std::pair<uint8_t, float>> DeviceVariable(uint8_t code) const override;
    HartReply MakerWrite(const Bytes& request) override;
    HartReply MakerRead(const Bytes& request) override;

private:
    void RegisterTromek();
    // The trims in percent (130, 131, 201 / 202 sub-commands 0x06, 0x07,
    // 0x09, the sample of 200); none: the request is not a trim's.
    void RegisterTrims();
    std::optional<HartReply> TrimWrite(const Bytes& padded);
    std::optional<HartReply> TrimRead(uint8_t sub) const;
    double MmFromPercent(double percent) const;
    float PercentFromMm(double mm) const;
    Bytes DisplacerBlock() const;
};

}  // namespace sim

namespace sim {

// Clone targets: a second displacer transmitter of the same type with
// another device id and other settings, and one whose sub-device number
// differs (a clone of the first must not go into it).
std::unique_ptr<TromekDevice> NewTromekSpare();
std::unique_ptr<TromekDevice> NewTromekOtherSub();

}  // namespace sim
