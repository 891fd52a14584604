// The PraxoT4 additional functions page (dialog 12119): the LCD's sensor
// temperature display (bit 7 of the second maker flag byte), the sensor
// temperature correction, the custom unit with its factor and the medium
// density (238 in this family's layouts, read with 239) and the pressure
// direction (maker sub-command 0xC0). No sensor-temperature unit.
#pragma once

#include "plugincore/pages/additional_functions.h"

namespace praxot4 {

// pressureDirection false: a model of this family without the pressure
// direction (no sub-command 0xC0 read or written, one read step fewer).
int32_t ReadT4AdditionalFunctions(int mode, plat::HWND owner, bool pressureDirection = true);
int32_t WriteT4AdditionalFunctions(const pcore::AdditionalFunctionsForm& form, plat::HWND owner);

class CT4AdditionalFuncDlg : public pcore::CAdditionalFuncDlg {
public:
    explicit CT4AdditionalFuncDlg(bool pressureDirection = true) : hasPressureDirection_(pressureDirection) {}
    plat::BOOL OnInitDialog() override;
    void ShowDeviceValues() override;

protected:
    int32_t ReadFunctions(int mode) override { return ReadT4AdditionalFunctions(mode, m_hWnd, hasPressureDirection_); }
    int32_t WriteFunctions(const pcore::AdditionalFunctionsForm& form) override;

    const bool hasPressureDirection_;
};

}  // namespace praxot4
