// The LurqV30 sensor trim page (dialog 12089): PraxoT2V0B's page (PraxoT4's
// point shift from maker 200 sub-code 3, three decimals for every trim
// value) on a device that keeps its trim points and its shift in
// millimetres: the page shows them in the range unit, and the shift's
// reference converts from it. The lower and upper trim values go out as
// typed beside the range unit code. Its unit labels read "mm" until the
// device's unit is shown.
#pragma once

#include "platform/ui_dialog.h"
#include "plugincore/page_base.h"
#include "praxot2v0b/calibration_pages.h"

namespace lurqv30 {

class SensorTrimDlg : public praxot2v0b::CT2SensorTrimDlg {
protected:
    int EntrySteps() const override;
};

pcore::PageBase* NewSensorTrimPage(int);
plat::DialogTemplate SensorTrimTemplate();

}  // namespace lurqv30
