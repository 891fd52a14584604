// The CirnTV70 page set: fourteen pages in seven tree groups (3, 3, 2, 2,
// 1, 1, 2 items) in every language, the last two groups titled by the keys
// of groups 6 and 7. The pages are PraxoT2V0B's without its inspection and
// additional-functions pages, in this model's forms where it has its own.
#pragma once

#include <cstdint>
#include <span>

#include "platform/ui_dialog.h"
#include "plugincore/page_forms.h"
#include "plugincore/plugin_interface.h"

namespace cirntv70 {

inline constexpr size_t kPageCount = 14;

std::span<const pcore::PageForm> PageForms();
std::span<const pcore::PageEntry> PageList();
std::span<const uint16_t> TreeItemCounts();
std::span<const uint8_t> GroupKeys();
plat::ModuleResources Resources();

}  // namespace cirntv70
