// The ZomilV30 monitor: ZomilV50's page on universal command 33 (four
// device variables a request). The entry reads codes 4, 3, 1, 2; every
// poll reads 0, 1, 2, 4 and, when that answered, 5, 6, 7, 7. It shows the
// lower and upper range values in two fields with automatic decimals
// instead of the range text and the overflow count, and the range unit
// text whole.
#pragma once

#include "platform/ui_dialog.h"
#include "plugincore/page_base.h"
#include "zomilv50/monitor_page.h"

namespace zomilv30 {

const pcore::MonitorReads& MonitorReads();
const zomilv50::FlowMonitorForm& MonitorForm();

pcore::PageBase* NewMonitor(int);
plat::DialogTemplate MonitorTemplate();

}  // namespace zomilv30
