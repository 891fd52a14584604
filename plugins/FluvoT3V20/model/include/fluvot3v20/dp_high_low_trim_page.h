// The FluvoT3V20 DP trim page (dialog 12089): the framework's sensor trim
// page with this model's operation codes (56 lower, 57 upper, 58 cancel, 59
// trim state, 60 read shift), six entry steps, the trim values shown in
// the range unit through this model's conversion, and the point shift
// worked out here: the present reading (maker 200, selector 3, kPa) less
// the value entered, converted to kPa, stored with sub-command 0x09.
#pragma once

#include <cstdint>

#include "plugincore/calibration/sensor_trim_page.h"

namespace fluvot3v20 {

inline constexpr pcore::SensorTrimOperations kDpTrimOperations{56, 57, 58, 59, 60};

// The shift (kPa) that makes the device read entered (in the range unit)
// where it measures measuredKpa, worked out in double and rounded to float
// once.
float DpPointShift(float measuredKpa, double entered, uint8_t rangeUnit);

class CDPHighLowTrimDlg : public pcore::CHighLowTrimDlg {
public:
    CDPHighLowTrimDlg() : CHighLowTrimDlg(kDpTrimOperations) {}
    plat::BOOL OnInitDialog() override;

protected:
    int PointShiftSteps() const override { return 4; }
    int32_t SendPointShift(double value) override;
    bool EchoesPointShift() const override { return false; }
    int LowerTrimDecimals() const override { return 3; }
    int EntrySteps() const override { return 6; }
    float ShownValue(const pcore::HartVariable& kpa) const override;
};

}  // namespace fluvot3v20
