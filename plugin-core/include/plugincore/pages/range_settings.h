// The range settings: the sensor's serial number and limits, and the range
// unit and values that map to 4 and 20 mA.
#pragma once

#include <cstdint>

#include "platform/ui_types.h"
#include "plugincore/pages/settings_routines.h"

namespace pcore {

inline constexpr uint32_t kMaxSensorSerial = 16777215;  // three bytes

struct RangeSettingsForm {
    bool serialChanged = false;
    uint32_t serial = 0;  // the typed number (may be out of range)
    ValueField lowerSensorLimit;
    ValueField upperSensorLimit;
    ChoiceField rangeUnit;  // only its code is used
    ValueField lowerRange;
    ValueField upperRange;
};

// Worker routines (owner gets the messages); each returns 1 or 0.
int32_t ReadRangeSettings(int mode, plat::HWND owner);
int32_t WriteRangeSettings(const RangeSettingsForm& form, plat::HWND owner);

}  // namespace pcore
