// The PraxoT4 sensor trim page: the framework's page, with the point shift
// worked out here from the value the device measures now (command 200,
// selector 3) and stored with maker sub-command 0x09, and both stored trim
// pairs shown with three decimals.
#pragma once

#include "plugincore/calibration/sensor_trim_page.h"

namespace praxot4 {

class SensorTrimDlg : public pcore::CHighLowTrimDlg {
protected:
    int PointShiftSteps() const override { return 5; }
    int32_t SendPointShift(double value) override;
    bool EchoesPointShift() const override { return false; }
    int LowerTrimDecimals() const override { return 3; }
};

// The shift that makes the device show entered (range unit; taken as it is
// in a temperature work mode) where it measures measured (kPa, or the
// calibration model's unit), worked out in double and rounded to float once.
float PointShift(float measured, double entered, uint8_t workMode, uint8_t rangeUnit);

}  // namespace praxot4
