// The conversion every calibration page and popup shows and takes device
// values through.
#include "plugincore/calibration/calibration_model.h"

#include "plugincore/enum_tables.h"

namespace pcore {

double DeviceToRangeUnit(double deviceValue, uint8_t rangeUnit) {
    if (g_CalibrationModel.toRangeUnit) return g_CalibrationModel.toRangeUnit(deviceValue, rangeUnit);
    // ConvertFromBase takes no unit, so the unit can reach it only through what this call leaves
    // set. Keep the two calls together and in this order.
    GetUnitFactorFromKpa(rangeUnit);
    return ConvertFromBase(deviceValue);
}

double DeviceToRangeUnit(double deviceValue) {
    return DeviceToRangeUnit(deviceValue, static_cast<uint8_t>(g_DeviceData.RangeUnit.UInt()));
}

// Inverse of DeviceToRangeUnit. A model that replaces one direction has to replace the other too,
// or values drift on the way back.
double RangeUnitToDevice(double shownValue, uint8_t rangeUnit) {
    if (g_CalibrationModel.fromRangeUnit) return g_CalibrationModel.fromRangeUnit(shownValue, rangeUnit);
    GetUnitFactorFromKpa(rangeUnit);
    return ConvertToBase(shownValue);
}

}  // namespace pcore
