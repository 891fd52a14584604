// The LurqV30 monitor page (dialog 12041): the shared monitor reading its
// values with HART 33, device variables 4, 3, 1, 2 on entry (after HART 15
// when the output settings are stale: 2 steps) and 0, 1, 2, 3 every poll;
// its temperature row never depends on a sensor work mode. The device
// reports the PV and the range values in the range unit: the page shows
// them as they come.
#pragma once

#include "plugincore/page_base.h"
#include "plugincore/pages/monitor_dialog.h"

namespace lurqv30 {

const pcore::MonitorReads& MonitorReads();
pcore::PageBase* NewMonitorPage(int dialogId);

}  // namespace lurqv30
