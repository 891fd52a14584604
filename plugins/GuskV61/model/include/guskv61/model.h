// The GuskV61 page set on the level framework: fourteen pages in seven
// groups (3, 2, 3, 2, 1, 1, 2 items), this model's records and lists, its
// level form (no service PIN, the first framework's font points).
#pragma once

#include <cstdint>
#include <span>

#include "plugincore/plugin_interface.h"

namespace guskv61 {

// The module's dialog templates and images: the framework's and the pages'.
plat::ModuleResources Resources();
std::span<const pcore::PageEntry> PageList();
std::span<const uint16_t> TreeItemCounts();
// The plug-in's model on the level framework.
const pcore::PluginModel& Model();

}  // namespace guskv61
