// What the DP calibration pages of FluvoT3V20 take of the framework's
// calibration model: no density read and no sensor work mode, 15
// linearisation and 5 user-trim rows, the linearisation's sensor value from
// HART 33 (device variable 4 in four slots) and the user trim's pressure
// from maker 200 selector 1; a poll whose reply was not decoded counts as
// failed.
#pragma once

#include "plugincore/calibration/calibration_model.h"

namespace fluvot3v20 {

pcore::CalibrationModel CalibrationConfig();

}  // namespace fluvot3v20
