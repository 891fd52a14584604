// The PraxoT4 page set: sixteen pages in the framework's order and tree
// (eight groups of 3, 3, 2, 2, 1, 1, 1, 3 items), with this model's forms of
// the pages its code varies, and the dialog templates of the module.
#pragma once

#include <cstdint>
#include <span>

#include "platform/ui_dialog.h"
#include "plugincore/pages/infor_dialog.h"
#include "plugincore/pages/monitor_dialog.h"
#include "plugincore/plugin_interface.h"

namespace praxot4 {

// The information page's long-tag edit in this family: 12087, before the
// buttons.
inline constexpr pcore::InforLongTag kInforLongTag{12087, true};

std::span<const pcore::PageEntry> PageList();
std::span<const uint16_t> TreeItemCounts();
plat::ModuleResources Resources();

// The monitor's reads: HART 33 (no 233 here) with the codes 4, 3, 1, 2 at
// entry and 0 to 3 per poll; a failed poll empties the percent field too.
const pcore::MonitorReads& MonitorReads();

}  // namespace praxot4
