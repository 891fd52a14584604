// What the DP calibration pages of FluvoT3V20 take of the framework's
// calibration model: no density read and no sensor work mode, 15
// linearisation and 5 user-trim rows, the linearisation's sensor value from
// HART 33 (device variable 4 in four slots) and the user trim's pressure
// from maker 200 selector 1; a poll whose reply was not decoded counts as
// failed.
#pragma once

#include "plugincore/calibration/calibration_model.h"
#include "plugincore/calibration/point_trim_page.h"

namespace fluvot3v20 {

pcore::CalibrationModel CalibrationConfig();

// What both DP point tables take of this model: the page's title (a key
// whose Chinese text is the title), the entry's progress steps, no device
// check on entry, the values shown in the range unit and sent in kPa with
// this model's conversion.
void ApplyDpTableForm(pcore::PointTrimParams& p, const char* title, int32_t entrySteps);

}  // namespace fluvot3v20
