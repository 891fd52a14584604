#include "cirntv70/temp_trim_page.h"

#include "cirntv70/device_data.h"
#include "plugincore/pages/temp_trim_dialog.h"
#include "praxot2v0b/temp_trim_page.h"

namespace cirntv70 {

pcore::TempTrimLayout TempTrimLayout() { return praxot2v0b::TempTrimLayout(kTempPoints, kPressurePoints); }

pcore::TempTrimForm TempTrimForm() {
    pcore::TempTrimForm f = praxot2v0b::TempTrimForm(TempTrimLayout(), kTempTrimEntrySteps, kTempTrimContinueSteps);
    f.readSteps = kTempTrimReadSteps;
    f.kpaFromRangeUnit = true;
    return f;
}

pcore::PageBase* NewTempTrimPage(int) { return new pcore::CTempTrimDlg(TempTrimForm()); }

plat::DialogTemplate TempTrimTemplate() { return pcore::CTempTrimDlg::Template(TempTrimLayout()); }

}  // namespace cirntv70
