#include "lurqv30/temp_trim_page.h"

#include <algorithm>

#include "lurqv30/device_data.h"
#include "plugincore/calibration/temp_collect_popup.h"
#include "plugincore/pages/temp_trim_dialog.h"
#include "praxot2v0b/calibration_pages.h"
#include "praxot2v0b/temp_trim_page.h"

namespace lurqv30 {

namespace {

uint8_t RangeUnitCode() { return static_cast<uint8_t>(Data().RangeUnit.UInt()); }

// The length at the compensation's input (mm) in the range unit.
float CollectedLengthInRangeUnit() { return ConvertToDisplayUnit(Data().PressureReading.Float(), RangeUnitCode()); }

// A fixed text centred above the template's control `above`.
plat::ControlTemplate TextAbove(const plat::DialogTemplate& t, int above, const char* text, int id) {
    const auto at = std::find_if(t.controls.begin(), t.controls.end(),
                                 [above](const plat::ControlTemplate& c) { return c.id == above; });
    const plat::ControlTemplate& c = *at;
    return plat::CText(text, id, c.x, c.y - 27, c.cx, c.cy);
}

}  // namespace

pcore::TempTrimLayout TempTrimLayout() { return praxot2v0b::TempTrimLayout(kTempTrimRows, kTempTrimColumns); }

pcore::CollectPopupParams TempCollectParams() {
    pcore::CollectPopupParams p = praxot2v0b::TempCollectParams();
    p.fields[1].read = CollectedLengthInRangeUnit;
    return p;
}

pcore::TempTrimForm TempTrimForm() {
    pcore::TempTrimForm f = praxot2v0b::TempTrimForm(TempTrimLayout(), kTempTrimEntrySteps, kTempTrimContinueSteps);
    f.readSteps = kTempTrimReadSteps;
    f.collect = TempCollectParams;
    // The device's millimetres in the range unit and back. A typed value
    // goes back through the unit it is shown in, the range unit (not the PV
    // unit, which may differ).
    f.toDisplayUnit = ConvertToDisplayUnit;
    f.toKpa = ConvertFromDisplayUnit;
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
