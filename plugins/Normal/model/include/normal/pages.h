// The Normal page set: five pages in three tree groups (3, 1, 1 items):
// review {0, 0}, basic settings {0, 1}, sensor trim {0, 2}, monitor {1, 0}
// and loop current {2, 0}, created in the order sensor trim, loop current,
// basic settings, monitor, review. None of them sends a maker command or
// checks the device's authenticity.
#pragma once

#include <cstdint>
#include <span>

#include "platform/ui_dialog.h"
#include "plugincore/plugin_interface.h"

namespace normal {

std::span<const pcore::PageEntry> PageList();
std::span<const uint16_t> TreeItemCounts();
plat::ModuleResources Resources();

}  // namespace normal
