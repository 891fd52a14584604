// The PraxoT3 device data: PraxoT4's record set and decoder (238 in two
// layouts, 239 with the 6-byte custom unit, its factor and the medium
// density; 155 and 189 not decoded) without the pressure direction:
// replies of sub-command 0xC0 store nothing. Its tables hold 15
// linearisation points, an 11 x 15 compensation grid and 15 user-trim
// points; its sensor front end is PraxoT2V0B's (six sensor types, that
// model's gain lists and excitation currents).
#pragma once

#include <cstdint>
#include <string>

#include "plugincore/maker_commands.h"
#include "praxot4/device_data.h"

namespace praxot3 {

inline constexpr int kLinePoints = 15;
inline constexpr int kUserTrimPoints = 15;
inline constexpr int kTempPoints = 11;
inline constexpr int kPressurePoints = 15;

class PraxoT3DeviceData : public praxot4::PraxoT4DeviceData {
public:
    PraxoT3DeviceData() { hasPressureDirection = false; }

    std::string GainText() const override;
    float ExcitationMilliamps(uint8_t code) const override;
};

// The plug-in's device data (g_DeviceData) as this model's records.
PraxoT3DeviceData& Data();
pcore::HartDeviceData& ModelDeviceData();

// The model's part of code 168 (PluginModel::initialise): PraxoT4's, whose
// maker limits (15 points, 11 x 15 grid, the density and custom unit factor
// from 239, temperature factors A and B) are this model's too.
void InitialiseModel();

}  // namespace praxot3
