// The PraxoWD page set: ten pages in seven tree groups (2, 1, 2, 2, 1, 1,
// 1 items): sensor and range; user trim; PV offset and loop current; basic
// settings and information; monitor; self test; review. A slot whose page
// this model does not have yet stays empty.
#pragma once

#include <cstdint>
#include <span>

#include "platform/ui_dialog.h"
#include "plugincore/plugin_interface.h"

namespace praxowd {

std::span<const pcore::PageEntry> PageList();
std::span<const uint16_t> TreeItemCounts();
plat::ModuleResources Resources();

}  // namespace praxowd
