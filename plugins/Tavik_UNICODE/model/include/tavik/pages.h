// The Tavik_UNICODE page set on the level framework: eleven pages in seven
// groups (2, 1, 3, 2, 1, 1, 1 items), closed by code 135 in an order of
// their own; a 1024-byte exchange buffer of which code 1024 copies at most
// 1024 bytes; a key the dictionary lacks shows the key.
#pragma once

#include <cstdint>
#include <span>

#include "plugincore/plugin_interface.h"

namespace tavik {

// Creation indices of the pages (the page list's order).
enum PageIndex : uint8_t {
    kPageServicePin,
    kPageRange,
    kPageLineTrim,
    kPageCurrentTrim,
    kPageBasicSettings,
    kPageInformation,
    kPageMonitor,
    kPageSelfTest,
    kPageReview,
    kPagePressureTrim,
    kPageCapTrim,
    kPageCount
};

// The exchange buffer and the most that code 1024 copies out of it.
inline constexpr size_t kExchangeBufferSize = 1024;

// The module's dialog templates and images: the framework's and the pages'.
plat::ModuleResources Resources();
std::span<const pcore::PageEntry> PageList();
std::span<const uint16_t> TreeItemCounts();
// The order in which code 135 closes the pages (creation indices).
std::span<const uint8_t> CloseOrder();

// The plug-in's model on the level framework.
const pcore::PluginModel& Model();

}  // namespace tavik
