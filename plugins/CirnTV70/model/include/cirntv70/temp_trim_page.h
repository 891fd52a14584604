// The CirnTV70 temperature-compensation page: PraxoT2V0B's form of the
// shared page on this model's grid of 8 temperature rows by 3 pressure
// columns (counts 2 to 8 and 1 to 3): 7 entry steps, a table read announced
// with 21 steps, the write with the factors A and B in (G + 1) x T + G + 10
// steps, 7 steps to continue. The write converts the page's pressures back
// to kPa with the range unit they are shown in. The database row and the
// ".ttf" file follow the grid.
#pragma once

#include <cstdint>

#include "platform/ui_dialog.h"
#include "plugincore/page_base.h"
#include "plugincore/pages/temp_trim_routines.h"

namespace cirntv70 {

inline constexpr int32_t kTempTrimEntrySteps = 7;
inline constexpr int32_t kTempTrimReadSteps = 21;
inline constexpr int32_t kTempTrimContinueSteps = 7;

pcore::TempTrimLayout TempTrimLayout();
pcore::TempTrimForm TempTrimForm();

pcore::PageBase* NewTempTrimPage(int);
plat::DialogTemplate TempTrimTemplate();

}  // namespace cirntv70
