// What the calibration pages take per model, beside the maker-command
// limits of MakerModelConfig: the rows of the point tables, the resistance
// check of a collected linearisation point and the requests the collect
// popups poll. A plug-in sets g_CalibrationModel before its pages run.
#pragma once

#include "plugincore/calibration/collect_popup.h"

namespace pcore {

struct CalibrationModel {
    int lineTrimRows = 15;  // rows of the linearisation page and its files
    int userTrimRows = 15;  // rows of the user-trim page and its files
    // A collected resistance further than this from its calibration value
    // draws a warning.
    double lineResistanceLimit = 15.0;
    CollectRequest lineCollectRequest{233, {0x04}};
    CollectRequest userCollectRequest{233, {0x81}};
};

extern CalibrationModel g_CalibrationModel;

}  // namespace pcore
