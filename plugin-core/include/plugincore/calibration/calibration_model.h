// What the calibration pages take per model, beside the maker-command
// limits of MakerModelConfig: the rows of the point tables, the resistance
// check of a collected linearisation point and the requests the collect
// popups poll. A plug-in sets g_CalibrationModel before its pages run.
#pragma once

#include "plugincore/calibration/collect_popup.h"
#include "plugincore/hart_variables.h"
#include "plugincore/host_link.h"
#include "plugincore/page_reads.h"

namespace pcore {

struct CalibrationModel {
    int lineTrimRows = 15;  // rows of the linearisation page and its files
    int userTrimRows = 15;  // rows of the user-trim page and its files
    int userCollectOk = 3030;  // the OK button of the user-trim collect popup
    // A collected resistance further than this from its calibration value
    // draws a warning.
    double lineResistanceLimit = 15.0;
    CollectRequest lineCollectRequest{233, {0x04}};
    CollectRequest userCollectRequest{233, {0x81}};
    // The user-trim popup's pressure in kPa after a good poll (null: device
    // variable 0x81 of command 233).
    float (*userCollectKpa)() = nullptr;
    // The user-trim popup's record of that pressure (null: device variable
    // 0x81), and the linearisation popup's (device variable 4).
    HartVariable* (*userCollectRecord)() = nullptr;
    // The linearisation's sensor value and its unit as the model decodes
    // device variable 4 (null: the framework's device-variable 4 records).
    HartVariable* (*lineSensorRecord)() = nullptr;
    HartChoiceVariable* (*lineSensorUnitRecord)() = nullptr;
    // A poll whose reply was not decoded into the popup's records counts as
    // failed: the popup then offers no value rather than the last one.
    bool undecodedSampleFails = false;
    // The medium density's read (where one command carries it with the
    // custom unit factor, that one); readsDensity false: the calibration
    // pages read no density at all.
    CollectRequest densityRead{166, {1}};
    bool readsDensity = true;
    // The read of the linearisation sensor value's unit at page entry.
    CollectRequest lineUnitRead{233, {4, 4, 4, 4}};
    // Progress steps of the linearisation and the user-trim table reads (0:
    // one per row and the three state reads).
    int32_t lineTableReadSteps = 0;
    int32_t userTableReadSteps = 0;
    // The model keeps a sensor work mode (maker sub-command 0x42): the
    // linearisation reads it on entry and treats a resistance table apart,
    // and the point shift takes a temperature as it is entered. Without
    // one, every table is a pressure table.
    bool sensorWorkMode = true;
    // The unit the device keeps its calibration values in (tables, trims,
    // the shift), seen in the PV range unit the pages show and take them
    // in, and back. Every calibration page and popup converts through
    // these (null: kPa by the unit table's factors; a length transmitter
    // keeps millimetres).
    double (*toRangeUnit)(double deviceValue, uint8_t rangeUnit) = nullptr;
    double (*fromRangeUnit)(double shownValue, uint8_t rangeUnit) = nullptr;
};

inline HartRequest RequestOf(const CollectRequest& r) {
    HartRequest q;
    for (uint8_t b : r.data) q.Byte(b);
    return q;
}

extern CalibrationModel g_CalibrationModel;

// The density read of a page's read list: none when the model reads none.
std::vector<ReadStep> DensityReadSteps();

// A calibration value of the device in the range unit, and a value in the
// range unit as the device keeps it, by the model's conversion; without a
// unit, the device's present range unit.
double DeviceToRangeUnit(double deviceValue, uint8_t rangeUnit);
double DeviceToRangeUnit(double deviceValue);
double RangeUnitToDevice(double shownValue, uint8_t rangeUnit);

// The records of the linearisation's sensor value (device variable 4).
HartVariable& LineSensorRecord();
HartChoiceVariable& LineSensorUnitRecord();

}  // namespace pcore
