// The transmitter's additional functions: the sensor temperature's unit,
// display and correction, a custom LCD unit, the medium density for the
// level units and the pressure direction.
#pragma once

#include <array>
#include <cstdint>

#include "platform/ui_types.h"
#include "plugincore/pages/settings_routines.h"

namespace pcore {

inline constexpr int kCustomUnitChars = 5;   // what the operator may type
inline constexpr int kCustomUnitBytes = 6;   // what travels (space padded)
inline constexpr uint8_t kUnitGramPerCm3 = 91;

struct AdditionalFunctionsForm {
    bool customUnitChanged = false;            // text or factor changed
    std::array<char, kCustomUnitBytes> customUnitText{};  // legacy code page, space padded
    float customUnitFactor = 0.0f;             // kPa per custom unit
    ValueField density;
    ChoiceField temperatureUnit;
    ChoiceField lcdTemperature;
    ValueField temperatureCorrection;
    ChoiceField pressureDirection;
};

// Worker routines (owner gets the messages); each returns 1 or 0.
int32_t ReadAdditionalFunctions(int mode, plat::HWND owner);
int32_t WriteAdditionalFunctions(const AdditionalFunctionsForm& form, plat::HWND owner);

}  // namespace pcore
