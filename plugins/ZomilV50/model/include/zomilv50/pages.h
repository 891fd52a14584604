// The ZomilV50 page set: twelve pages in seven tree groups (2, 1, 2, 3, 1,
// 1, 2 items). Group 3 holds basic settings, alarm output and information;
// the alarm-output item's title is a fixed text in every language and the
// information item keeps the key "TREE_MENU_3_1". A later flowmeter model
// builds its set from these forms, replacing or leaving out pages.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "platform/ui_dialog.h"
#include "plugincore/page_forms.h"
#include "plugincore/plugin_interface.h"

namespace zomilv50 {

inline constexpr size_t kPageCount = 12;
inline constexpr const char* kAlarmOutputTitleKey = "ALARM_OUTPUT_ITEM";

// Every page of the model in creation order at its tree address; a form
// without a factory keeps its slot empty.
std::span<const pcore::PageForm> PageForms();
std::span<const pcore::PageEntry> PageList();
std::span<const uint16_t> TreeItemCounts();
std::span<const pcore::TreeItemTitle> ItemTitles();
plat::ModuleResources Resources();
// The module resources of a page set built from these forms.
plat::ModuleResources ResourcesOf(std::span<const pcore::PageForm> forms);

// The model as the plug-in hands it to the framework.
const pcore::PluginModel& Model();

}  // namespace zomilv50
