// The PraxoT4 additional functions page (dialog 12119): the LCD's sensor
// temperature display (bit 7 of the second maker flag byte), the sensor
// temperature correction, the custom unit with its factor and the medium
// density (238 in this family's layouts, read with 239) and the pressure
// direction (maker sub-command 0xC0). No sensor-temperature unit.
#pragma once

#include "plugincore/pages/additional_functions.h"

#include <vector>

#include "plugincore/hart_variables.h"
#include "plugincore/host_link.h"

namespace praxot4 {

// What the page reads after the flag bytes: the custom unit block with
// command 239 (its request, the records it fills) and, on PraxoT4, the
// pressure direction; the progress steps announced.
struct AdditionalReads {
    pcore::HartRequest unitRequest;
    std::vector<const pcore::HartVariable*> unitRecords;
    bool pressureDirection = true;
    int32_t steps = 5;
};
// PraxoT4's: 239 with the maker guard, unit text, factor and density.
AdditionalReads T4AdditionalReads();

int32_t ReadT4AdditionalFunctions(int mode, plat::HWND owner, const AdditionalReads& reads = T4AdditionalReads());
int32_t WriteT4AdditionalFunctions(const pcore::AdditionalFunctionsForm& form, plat::HWND owner);

// pressureDirection false: a model of this family without the pressure
// direction (no sub-command 0xC0 read or written, one read step fewer).
class CT4AdditionalFuncDlg : public pcore::CAdditionalFuncDlg {
public:
    explicit CT4AdditionalFuncDlg(bool pressureDirection = true) : hasPressureDirection_(pressureDirection) {}
    plat::BOOL OnInitDialog() override;
    void ShowDeviceValues() override;

protected:
    int32_t ReadFunctions(int mode) override;
    int32_t WriteFunctions(const pcore::AdditionalFunctionsForm& form) override;

    const bool hasPressureDirection_;
};

}  // namespace praxot4
