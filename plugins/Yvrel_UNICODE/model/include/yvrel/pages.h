// The Yvrel_UNICODE page set: fourteen pages in seven groups (4, 2, 3, 2,
// 1, 1, 1 items) and one more title after the item titles that no item count
// covers.
#pragma once

#include <cstdint>
#include <span>

#include "plugincore/plugin_interface.h"

namespace yvrel {

// The module's dialog templates and images: the framework's and the pages'.
plat::ModuleResources Resources();
std::span<const pcore::PageEntry> PageList();
std::span<const uint16_t> TreeItemCounts();
std::span<const char* const> ExtraTreeTitleKeys();
// The plug-in's model on the level framework.
const pcore::PluginModel& Model();

}  // namespace yvrel
