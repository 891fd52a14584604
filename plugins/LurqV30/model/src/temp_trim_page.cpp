#include "lurqv30/temp_trim_page.h"

#include <algorithm>

#include "plugincore/pages/temp_trim_dialog.h"
#include "praxot2v0b/temp_trim_page.h"

namespace lurqv30 {

namespace {

// A fixed text centred above the template's control `above`.
plat::ControlTemplate TextAbove(const plat::DialogTemplate& t, int above, const char* text, int id) {
    const auto at = std::find_if(t.controls.begin(), t.controls.end(),
                                 [above](const plat::ControlTemplate& c) { return c.id == above; });
    const plat::ControlTemplate& c = *at;
    return plat::CText(text, id, c.x, c.y - 27, c.cx, c.cy);
}

}  // namespace

pcore::TempTrimLayout TempTrimLayout() { return praxot2v0b::TempTrimLayout(kTempTrimRows, kTempTrimColumns); }

pcore::TempTrimForm TempTrimForm() {
    pcore::TempTrimForm f = praxot2v0b::TempTrimForm(TempTrimLayout(), kTempTrimEntrySteps, kTempTrimContinueSteps);
    f.readSteps = kTempTrimReadSteps;
    // The lengths go through the model's conversion of the calibration
    // pages; a typed value goes back through the unit it is shown in, the
    // range unit (not the PV unit, which may differ).
    f.kpaFromRangeUnit = true;
    f.showsWrittenRows = true;
    return f;
}

pcore::PageBase* NewTempTrimPage(int) { return new pcore::CTempTrimDlg(TempTrimForm()); }

plat::DialogTemplate TempTrimTemplate() {
    plat::DialogTemplate t = pcore::CTempTrimDlg::Template(TempTrimLayout());
    // The units of the two temperature columns above their headings.
    t.controls.push_back(TextAbove(t, pcore::temp_trim_ids::kRefTempHeading, "(degC)", kRefTempUnitText));
    t.controls.push_back(TextAbove(t, pcore::temp_trim_ids::kSensorTempHeading, "(Specl)", kSensorTempUnitText));
    return t;
}

}  // namespace lurqv30
