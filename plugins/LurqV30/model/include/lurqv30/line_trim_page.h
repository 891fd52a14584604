// The LurqV30 linearisation page (dialog 12093): the shared page of 15
// rows. The sensor values are the device's HART 33 device variable 4, taken
// and shown as the device gives them; the standard values are lengths the
// device keeps in millimetres, shown and typed in the range unit. A write
// sends each point with the unit byte 12 and a zero tail, stores the table
// (0xFA, then the table writer's pause) and waits before it ends the maker
// sequence; a table is refused in the special units 253 and 249.
#pragma once

#include "platform/ui_dialog.h"
#include "plugincore/calibration/point_trim_page.h"
#include "plugincore/page_base.h"

namespace lurqv30 {

// Progress steps of the page's entry read.
inline constexpr int32_t kLineEntrySteps = 7;

pcore::PointTrimParams LineTrimParams();
pcore::PageBase* NewLineTrimPage(int);
plat::DialogTemplate LineTrimTemplate();

}  // namespace lurqv30
