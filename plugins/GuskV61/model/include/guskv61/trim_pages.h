// GuskV61's forms of the level calibration pages: both loop-current
// channels, the limit trim, the temperature page and the user calibration,
// with this model's texts and messages, no access-state read and no
// service PIN.
#pragma once

#include "plugincore2/limit_trim_page.h"
#include "plugincore2/loop_current_page.h"
#include "plugincore2/temp_trim_page.h"
#include "plugincore2/user_trim_page.h"

namespace guskv61 {

// The setting in config.ini that holds the loop test's service value, and
// the value without one.
inline constexpr const char* kServiceSection = "GUSKV61_CURRENT_TRIM";
inline constexpr const char* kServiceDefault = "0.5791";

const pcore2::LoopChannelForm& Channel1Form();
const pcore2::LoopChannelForm& Channel2Form();
const pcore2::LimitTrimForm& LimitForm();
const pcore2::TempTrimForm& TempForm();
pcore::PointTrimParams UserTrimParams();

pcore::PageBase* NewCurrentTrim(int);
pcore::PageBase* NewCurrentTrimF2(int);
pcore::PageBase* NewHighLowTrim(int);
pcore::PageBase* NewTempTrim(int);
pcore::PageBase* NewUserTrim(int);
plat::DialogTemplate CurrentTrimTemplate();
plat::DialogTemplate CurrentTrimF2Template();

}  // namespace guskv61
