// What the calibration pages of LurqV30 take of the model: PraxoT2V0B's
// requests and sizes (HART 33 device variable 4 for the linearisation's
// sensor value, maker 200 sub-code 1 for the user trim's sample, no density
// and no sensor work mode) with this model's 15 linearisation and 5
// user-trim rows, and the one conversion of every calibration page and
// popup: the device keeps its tables, trims and shift in millimetres, the
// pages show and take them in the range unit.
#pragma once

#include <cstdint>

#include "plugincore/calibration/calibration_model.h"

namespace lurqv30 {

// Progress steps of the linearisation's and the user trim's table reads.
inline constexpr int32_t kLineTableReadSteps = 18;
inline constexpr int32_t kUserTableReadSteps = 18;

// Set at initialisation, after PraxoT2V0B's.
pcore::CalibrationModel CalibrationConfig();

}  // namespace lurqv30
