// The Soreb_UNICODE page set on the level framework: twelve pages in seven
// groups (3, 1, 2, 2, 1, 1, 1 items). Tree item {0, 1} leads to the level
// characteristics page in level mode and to the flow characteristics page
// in flow mode; the probe reads the mode before the pages exist.
#pragma once

#include <cstdint>
#include <span>

#include "plugincore/plugin_interface.h"

namespace soreb {

// Creation indices of the pages (the page list's order).
enum PageIndex : uint8_t {
    kPageWorkMode,
    kPageRange,
    kPageLevelProperties,
    kPageFlowProperties,
    kPageUserTrim,
    kPageZeroTrim,
    kPageCurrentTrim,
    kPageBasicSettings,
    kPageInformation,
    kPageMonitor,
    kPageSelfTest,
    kPageReview,
    kPageCount
};

// The module's dialog templates and images: the framework's and the pages'.
plat::ModuleResources Resources();
std::span<const pcore::PageEntry> PageList();
std::span<const uint16_t> TreeItemCounts();
// The order in which code 135 closes the pages (creation indices).
std::span<const uint8_t> CloseOrder();

// Code 178: command 144 sub-code 3 (the measuring mode) into WorkMode;
// the send's result.
int32_t ProbeWorkMode();
// Before 169, 170, 173 and 174: slot {0, 1} to the characteristics page of
// the mode WorkMode holds.
void ResolveCharacteristicsSlot();

// The plug-in's model on the level framework.
const pcore::PluginModel& Model();

}  // namespace soreb
