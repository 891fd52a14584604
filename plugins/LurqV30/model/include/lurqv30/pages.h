// The LurqV30 page set: thirteen pages in seven tree groups (1, 3, 2, 2, 1,
// 1, 3 items) in every language, the last two groups titled by the keys of
// groups 6 and 7. The pages are the shared ones in this model's forms; a
// slot whose page this model does not have yet stays empty.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "platform/ui_dialog.h"
#include "plugincore/page_forms.h"
#include "plugincore/plugin_interface.h"

namespace lurqv30 {

inline constexpr size_t kPageCount = 13;

std::span<const pcore::PageForm> PageForms();
std::span<const pcore::PageEntry> PageList();
std::span<const uint16_t> TreeItemCounts();
std::span<const uint8_t> GroupKeys();
plat::ModuleResources Resources();

}  // namespace lurqv30
