// The PraxoT2V0B page set. In Chinese: sixteen pages in eight tree groups
// (3, 3, 2, 2, 1, 1, 1, 3 items), the inspection page (dialog 12130) at
// {5, 0}. In every other language: fifteen pages in seven groups (3, 3, 2, 2,
// 1, 1, 3) without the inspection page; the last two groups keep the title
// keys of groups 6 and 7. A slot whose page this model does not have yet
// stays empty.
#pragma once

#include <cstdint>
#include <span>

#include "platform/ui_dialog.h"
#include "plugincore/plugin_interface.h"

namespace praxot2v0b {

inline constexpr int kInspectionDialog = 12130;
inline constexpr const char* kInspectionLanguage = "CN";

// The set without the inspection page (every language but Chinese).
std::span<const pcore::PageEntry> PageList();
std::span<const uint16_t> TreeItemCounts();
std::span<const uint8_t> GroupKeys();
// The Chinese set with the inspection page.
std::span<const pcore::LanguagePageSet> LanguagePageSets();
plat::ModuleResources Resources();

}  // namespace praxot2v0b
