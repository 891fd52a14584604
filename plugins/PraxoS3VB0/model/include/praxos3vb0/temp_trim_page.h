// The PraxoS3VB0 temperature-compensation page: PraxoT4's page on a grid of
// 11 temperature rows by 11 pressure columns (121 cells and collect
// buttons), pressure counts 1 to 11; everything that walks the columns
// stops at column 10, and the last group of three carries columns 9 and 10.
#pragma once

#include "platform/ui_dialog.h"
#include "plugincore/page_base.h"
#include "plugincore/temp_trim_store.h"

namespace praxos3vb0 {

pcore::TempTrimLayout TempTrimLayout();
pcore::PageBase* NewTempTrim(int dialogId);
plat::DialogTemplate TempTrimTemplate();

}  // namespace praxos3vb0
