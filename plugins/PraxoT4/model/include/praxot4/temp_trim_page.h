// The temperature-compensation page of PraxoT4 and of the models built on
// it: the shared page with this model's form. The medium density and the
// custom unit factor come from 239 (the calibration model's density read),
// the write ends with the temperature factors and the two stores, and the
// popup polls maker 200 selector 4 (the sensor temperature, beside the unit
// the device gives it in, and the pressure at the compensation's input). A
// model with another grid passes its layout.
#pragma once

#include "plugincore/calibration/collect_popup.h"
#include "plugincore/pages/temp_trim_routines.h"
#include "plugincore/page_base.h"

namespace praxot4 {

pcore::TempTrimForm TempTrimForm(const pcore::TempTrimLayout& layout = pcore::kTempTrimLayout11x15);
pcore::CollectPopupParams TempCollectParams();

// The page for a grid (its template: pcore::CTempTrimDlg::Template(layout)).
pcore::PageBase* NewTempTrimPage(const pcore::TempTrimLayout& layout = pcore::kTempTrimLayout11x15);

}  // namespace praxot4
