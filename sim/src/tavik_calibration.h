// The capacitive transmitter's measuring chain as its calibration pages see
// it: the transmitter measures the probe's capacitance with a gain and
// offset error (device variable 7, pF) until a two-point capacitance
// calibration (201 / 202 sub-commands 0x0F and 0x10) maps its readings onto
// the standard capacitances (device variable 4, the sensor value, pF); the
// level (mm) follows from the sensor value through the linearisation table
// when it is on, else through the probe's characteristic. The trims, the
// zero and the shift then act on the level.
#pragma once

#include <array>
#include <optional>
#include <utility>

#include "device_model.h"
#include "maker_device.h"

namespace sim {

inline constexpr uint8_t kUnitPf = 153;
inline constexpr uint8_t kUnitMm = 49;

struct TavikProbeState {
    double gain = 1.02;      // the measurement's error
    double offsetPf = 2.5;
    // The capacitance calibration: point count (0 or 2) and the low and
    // high point (collected, standard).
    uint8_t capPointCount = 0;
    std::array<std::pair<float, float>, 2> capPoints{};
    // The selector the migration's reading (200) carries back.
    uint8_t migrationSelector = 3;
};

class TavikCalibration {
public:
    TavikProbeState probe;

    // The capacitance the transmitter measures of a probe's (device
    // variable 7), and that through the capacitance calibration (device
    // variable 4).
    double MeasuredPf(double probePf) const;
    double SensorPf(double probePf) const;

    // The capacitance calibration's maker requests (201 / 202 sub-commands
    // 0x0F and 0x10); empty for any other request.
    std::optional<HartReply> Write(const Bytes& request);
    std::optional<HartReply> Read(const Bytes& request) const;
};

}  // namespace sim
