/*
 * Sets up the differential pressure temperature trim page by taking PraxoT2V0B's form and template
 * and replacing the steps, collecting and unit conversion with this model's own.
 */
#include "fluvot3v20/dp_temp_trim_page.h"

#include "fluvot3v20/collect_dialogs.h"
#include "fluvot3v20/device_data.h"
#include "fluvot3v20/unit_conversion.h"
#include "plugincore/pages/temp_trim_dialog.h"
#include "praxot2v0b/temp_trim_page.h"

namespace fluvot3v20 {

pcore::TempTrimForm DPTempTrimForm() {
    // PraxoT2V0B's 7 x 5 page: no density read, the factors written.
    pcore::TempTrimForm f = praxot2v0b::TempTrimForm(praxot2v0b::TempTrimLayout(kTempPoints, kPressurePoints),
                                                     kDpTempEntrySteps, kDpTempContinueSteps);
    f.factorWrite = true;
    f.readSteps = kDpTempReadSteps;
    f.collect = DPTempCollectParams;
    f.toDisplayUnit = ConvertToDisplayUnit;
    f.toKpa = ConvertFromDisplayUnit;
    return f;
}

// The caller owns the new page.
pcore::PageBase* NewDPTempTrimPage(int) { return new pcore::CTempTrimDlg(DPTempTrimForm()); }

// Needs the same layout as DPTempTrimForm, since the form refers to the controls created here.
plat::DialogTemplate DPTempTrimTemplate() {
    return pcore::CTempTrimDlg::Template(praxot2v0b::TempTrimLayout(kTempPoints, kPressurePoints));
}

}  // namespace fluvot3v20
