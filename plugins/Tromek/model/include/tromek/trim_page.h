// The displacer transmitter's lower, upper and fixed-point trim page: the
// level limit trim page with this model's form (values in percent as they
// stand, the limit trims with the fixed unit byte 0x57, the fixed point
// collected from 200 selector 3 every 100 ms and stored with 0xFE, the
// resource's texts) on dialog 12073, and its collect popup 12111.
#pragma once

#include "plugincore/calibration/collect_popup.h"
#include "plugincore/page_base.h"
#include "plugincore2/limit_trim_page.h"

namespace tromek {

inline constexpr int kTrimDialogId = 12073;
inline constexpr int kFixedPointCollectDialogId = 12111;
// The unit byte of the limit trims (not the HART percent code).
inline constexpr uint8_t kTrimUnitByte = 0x57;

const pcore2::LimitTrimForm& TrimForm();
pcore::CollectPopupParams FixedPointCollectParams();

pcore::PageBase* NewTrimPage(int);
plat::DialogTemplate TrimTemplate();
plat::DialogTemplate FixedPointCollectTemplate();

}  // namespace tromek
