// The LurqV30 user-trim page (dialog 12032): PraxoT2V0B's five-point page on
// a device that keeps both values of each point, collected and standard, in
// millimetres: the page shows and takes both in the range unit, and each
// point written is shown again as the device echoed it. Its collect popup
// samples maker 200 sub-code 1; its trim file is the ".utf" of at most five
// points. A table is refused in the special units 253 and 249.
#pragma once

#include "platform/ui_dialog.h"
#include "plugincore/calibration/point_trim_page.h"
#include "plugincore/page_base.h"

namespace lurqv30 {

// Progress steps of the page's entry read.
inline constexpr int32_t kUserEntrySteps = 5;

pcore::PointTrimParams UserTrimParams();
pcore::PageBase* NewUserTrimPage(int);
plat::DialogTemplate UserTrimTemplate();

}  // namespace lurqv30
