// The LurqV30 temperature-compensation page: PraxoT2V0B's form of the
// shared page on a grid of 7 temperature rows by 3 pressure columns (counts
// 2 to 7 and 1 to 3). The device keeps the pressure side of the table in
// millimetres; the page shows and takes it in the range unit through the
// model's conversion of the calibration pages, both ways, so that a value
// typed goes back through the unit it is shown in. 8 entry steps, a table read announced
// with 19 steps, the write with the factors A and B in 2T + 11 steps
// (showing every written part again from the device's echo), 7 steps to
// continue. The popup polls maker 200 sub-code 4. The database row of
// TempTrim001 and the ".ttf" plan follow the grid.
#pragma once

#include <cstdint>

#include "platform/ui_dialog.h"
#include "plugincore/page_base.h"
#include "plugincore/pages/temp_trim_routines.h"

namespace lurqv30 {

inline constexpr int kTempTrimRows = 7;
inline constexpr int kTempTrimColumns = 3;
inline constexpr int32_t kTempTrimEntrySteps = 8;
inline constexpr int32_t kTempTrimReadSteps = 19;
inline constexpr int32_t kTempTrimContinueSteps = 7;
// The two fixed texts above the temperature columns.
inline constexpr int kRefTempUnitText = 18238;
inline constexpr int kSensorTempUnitText = 18244;

pcore::TempTrimLayout TempTrimLayout();
pcore::TempTrimForm TempTrimForm();

pcore::PageBase* NewTempTrimPage(int);
plat::DialogTemplate TempTrimTemplate();

}  // namespace lurqv30
