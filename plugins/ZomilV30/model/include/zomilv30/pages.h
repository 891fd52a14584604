// The ZomilV30 page set: ZomilV50's pages without the alarm output page
// (eleven pages in seven tree groups of 2, 1, 2, 2, 1, 1, 2 items), with
// this firmware's basic settings and monitor pages. The information page
// moves up to {3, 1} and keeps its key "TREE_MENU_3_1"; every title comes
// from the dictionary.
#pragma once

#include <cstdint>
#include <span>

#include "platform/ui_dialog.h"
#include "plugincore/page_forms.h"
#include "plugincore/plugin_interface.h"

namespace zomilv30 {

inline constexpr size_t kPageCount = 11;

std::span<const pcore::PageForm> PageForms();
std::span<const pcore::PageEntry> PageList();
std::span<const uint16_t> TreeItemCounts();
plat::ModuleResources Resources();

const pcore::PluginModel& Model();

}  // namespace zomilv30
