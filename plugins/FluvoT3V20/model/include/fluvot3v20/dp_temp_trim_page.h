// The FluvoT3V20 DP temperature-compensation page (dialog 12103, tree item
// {1, 2}): the shared compensation page on a grid of 7 temperature rows by
// 5 pressure columns, with this model's popup (maker 200 selector 4), its
// pressure conversion both ways (the cells shown in the range unit, written
// in kPa from the PV unit), an entry read of 8 steps, a table read of 27, a
// write of 10 + c + T x (c + 1) steps that ends with the temperature factors
// A and B and the direction bits of TrimFlags2, and a continuation of 7
// steps from the shared compensation database.
#pragma once

#include <cstdint>

#include "platform/ui_dialog.h"
#include "plugincore/page_base.h"
#include "plugincore/pages/temp_trim_routines.h"

namespace fluvot3v20 {

inline constexpr int32_t kDpTempEntrySteps = 8;
inline constexpr int32_t kDpTempReadSteps = 27;
inline constexpr int32_t kDpTempContinueSteps = 7;

pcore::TempTrimForm DPTempTrimForm();
pcore::PageBase* NewDPTempTrimPage(int dialogId);
plat::DialogTemplate DPTempTrimTemplate();

}  // namespace fluvot3v20
