// The PraxoT3 page set: PraxoT4's sixteen pages in eight groups (3, 3, 2,
// 2, 1, 1, 1, 3 items) in every language, with PraxoT2V0B's sensor pages,
// user-trim page (15 rows) and inspection page (on dialog 12107), the
// PraxoS3VB0 additional functions and this model's clone page.
#pragma once

#include <cstdint>
#include <span>

#include "platform/ui_dialog.h"
#include "plugincore/plugin_interface.h"

namespace praxot3 {

std::span<const pcore::PageEntry> PageList();
std::span<const uint16_t> TreeItemCounts();
plat::ModuleResources Resources();

}  // namespace praxot3
