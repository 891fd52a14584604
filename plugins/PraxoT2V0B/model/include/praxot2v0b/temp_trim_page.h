// The PraxoT2V0B temperature-compensation page and the models that carry
// it: the shared page on this model's grid of 7 temperature rows by 5
// pressure columns (35 cells and collect buttons, temperature counts 2 to 7,
// pressure counts 1 to 5). No medium density is read anywhere (entry, table
// read, collection, continuation); the entry announces eight steps, so the
// full table read is 26 requests; the write adds the temperature factors A
// and B, so the full grid is written in 33 requests. A model with another
// grid (8 x 3, 7 x 3, 11 x 15) passes its layout and its step counts; the
// database row follows the layout's rows and columns.
#pragma once

#include <cstdint>

#include "platform/ui_dialog.h"
#include "plugincore/page_base.h"
#include "plugincore/pages/temp_trim_routines.h"
#include "plugincore/temp_trim_store.h"
#include "praxot2v0b/device_data.h"

namespace praxot2v0b {

// Progress steps of the entry read and of the continuation.
inline constexpr int32_t kTempTrimEntrySteps = 8;
inline constexpr int32_t kTempTrimContinueSteps = 6;

// The 7 x 5 grid (or a later model's) with counts from 2 and from 1.
pcore::TempTrimLayout TempTrimLayout(int rows = kTempPoints, int columns = kPressurePoints);

pcore::TempTrimForm TempTrimForm(const pcore::TempTrimLayout& layout = TempTrimLayout(),
                                 int32_t entrySteps = kTempTrimEntrySteps,
                                 int32_t continueSteps = kTempTrimContinueSteps);

pcore::PageBase* NewTempTrimPage(int dialogId);
plat::DialogTemplate TempTrimTemplate();

}  // namespace praxot2v0b
