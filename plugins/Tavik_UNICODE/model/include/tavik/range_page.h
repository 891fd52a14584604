// The capacitive transmitter's range page: the float transmitter's range
// page with this model's buttons, its length units and editable sensor
// limits. The serial number (49) and the limits (maker command 132, in mm
// whatever unit they are shown in, then 14 again) go only while the device
// may be written; the range values (35, then 15) and the unit (44, then 14,
// 15 and 128) always.
#pragma once

#include <cstdint>

#include "soreb/range_page.h"
#include "tavik/settings_page.h"

namespace tavik {

// The 13 request bytes of command 132: the maker guard, two zero bytes,
// the unit byte (49, mm), the upper and the lower limit converted to mm
// from the unit they are shown in.
pcore::HartRequest SensorLimitsRequest(uint8_t shownUnit, double lower, double upper);

class CRerangeDlg : public soreb::CRerangeDlg {
public:
    static plat::DialogTemplate Template();

    int ReadButtonId() const override { return kIdRead; }
    int WriteButtonId() const override { return kIdWrite; }
    void ShowDeviceValues() override;

protected:
    int32_t ReadSettings(int mode) override;
    int32_t WriteSettings() override;
    void FillUnits() override;
    bool UnitChangeReadsInstallation() const override { return true; }

private:
    bool writable_ = false;
};

}  // namespace tavik
