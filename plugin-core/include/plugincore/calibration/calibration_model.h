// What the calibration pages take per model, beside the maker-command
// limits of MakerModelConfig: the rows of the point tables, the resistance
// check of a collected linearisation point and the requests the collect
// popups poll. A plug-in sets g_CalibrationModel before its pages run.
#pragma once

#include "plugincore/calibration/collect_popup.h"
#include "plugincore/host_link.h"

namespace pcore {

struct CalibrationModel {
    int lineTrimRows = 15;  // rows of the linearisation page and its files
    int userTrimRows = 15;  // rows of the user-trim page and its files
    // A collected resistance further than this from its calibration value
    // draws a warning.
    double lineResistanceLimit = 15.0;
    CollectRequest lineCollectRequest{233, {0x04}};
    CollectRequest userCollectRequest{233, {0x81}};
    // The user-trim popup's pressure in kPa after a good poll (null: device
    // variable 0x81 of command 233).
    float (*userCollectKpa)() = nullptr;
    // The medium density's read (where one command carries it with the
    // custom unit factor, that one).
    CollectRequest densityRead{166, {1}};
    // The read of the linearisation sensor value's unit at page entry.
    CollectRequest lineUnitRead{233, {4, 4, 4, 4}};
    // The model keeps a sensor work mode (maker sub-command 0x42): the
    // linearisation reads it on entry and treats a resistance table apart,
    // and the point shift takes a temperature as it is entered. Without
    // one, every table is a pressure table.
    bool sensorWorkMode = true;
};

inline HartRequest RequestOf(const CollectRequest& r) {
    HartRequest q;
    for (uint8_t b : r.data) q.Byte(b);
    return q;
}

extern CalibrationModel g_CalibrationModel;

}  // namespace pcore
