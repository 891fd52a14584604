#include "fluvot3v20/dp_line_trim_page.h"

#include "fluvot3v20/device_data.h"
#include "fluvot3v20/dp_calibration.h"
#include "fluvot3v20/maker_operations.h"

namespace fluvot3v20 {

namespace {

constexpr int32_t kEntrySteps = 7;

std::vector<pcore::ReadStep> WorkModeRead() {
    return {{kCmdBlockRead, ParameterBlockRequest(block::kWorkMode), {&Data().WorkMode}}};
}

}  // namespace

pcore::PointTrimParams DpLineTrimParams() {
    pcore::PointTrimParams p = pcore::LineTrimParams();
    p.rows = kLinePoints;
    ApplyDpTableForm(p, "差压线性化", kEntrySteps);
    p.entryReadsFirst = WorkModeRead;
    return p;
}

void CDPLineTrimDlg::ShowDeviceValues() {
    // The work mode the entry may have read chooses the unit lists.
    BindPvUnitTables();
    CLineTrimDlg::ShowDeviceValues();
}

}  // namespace fluvot3v20
