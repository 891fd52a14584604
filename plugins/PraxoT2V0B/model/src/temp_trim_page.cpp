#include "praxot2v0b/temp_trim_page.h"

#include "plugincore/pages/temp_trim_dialog.h"
#include "praxot2v0b/calibration_pages.h"
#include "praxot2v0b/device_data.h"
#include "praxot4/temp_trim_page.h"

namespace praxot2v0b {

pcore::TempTrimLayout TempTrimLayout(int rows, int columns) {
    pcore::TempTrimLayout l;
    l.rows = rows;
    l.columns = columns;
    l.minRows = 2;
    l.minColumns = 1;
    return l;
}

pcore::TempTrimForm TempTrimForm(const pcore::TempTrimLayout& layout, int32_t entrySteps, int32_t continueSteps) {
    // PraxoT4's page (its popup on maker 200 selector 4 and its write with
    // the factors) without the density read.
    pcore::TempTrimForm f = praxot4::TempTrimForm(layout);
    f.entrySteps = entrySteps;
    f.continueSteps = continueSteps;
    f.readsDensity = false;
    f.factorWrite = MakerConfig().tempFactors;
    // The popup offers no reading of a reply it could not decode.
    f.collect = TempCollectParams;
    return f;
}

pcore::PageBase* NewTempTrimPage(int) { return new pcore::CTempTrimDlg(TempTrimForm()); }

plat::DialogTemplate TempTrimTemplate() { return pcore::CTempTrimDlg::Template(TempTrimLayout()); }

}  // namespace praxot2v0b
