#include "lurqv30/calibration_model.h"

#include "lurqv30/device_data.h"
#include "praxot2v0b/calibration_pages.h"

namespace lurqv30 {

namespace {

double MillimetresInRangeUnit(double mm, uint8_t unit) { return ConvertToDisplayUnit(mm, unit); }
double RangeUnitInMillimetres(double value, uint8_t unit) { return ConvertFromDisplayUnit(value, unit); }

}  // namespace

pcore::CalibrationModel CalibrationConfig() {
    pcore::CalibrationModel c = praxot2v0b::CalibrationConfig();
    c.lineTrimRows = kLinePoints;
    c.userTrimRows = kUserTrimPoints;
    c.lineTableReadSteps = kLineTableReadSteps;
    c.userTableReadSteps = kUserTableReadSteps;
    // No sensor front end: the linearisation reads no work mode and every
    // table and the point shift are lengths.
    c.sensorWorkMode = false;
    c.readsDensity = false;
    c.toRangeUnit = MillimetresInRangeUnit;
    c.fromRangeUnit = RangeUnitInMillimetres;
    return c;
}

}  // namespace lurqv30
