// The user trim of the temperature transmitter: the shared user-trim page
// on five rows without trim files, its points in degrees Celsius on the
// device and in the range unit on screen, cancelled with operation 45; its
// collect popup polls device variable 9 (HART 33).
#pragma once

#include "plugincore/calibration/point_trim_page.h"

namespace praxowd {

inline constexpr int32_t kOpUserTrimCancel = 45;

pcore::PointTrimParams UserTrimParams();
pcore::PageBase* NewUserTrimPage(int dialogId);
plat::DialogTemplate UserTrimTemplate();

// The calibration pages' settings of this model (the popup's request and
// value, the rows, no density read).
void InitialiseCalibration();

}  // namespace praxowd
