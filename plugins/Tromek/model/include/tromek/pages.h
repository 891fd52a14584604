// The Tromek page set on the level framework: thirteen pages in eight
// groups (2, 1, 2, 3, 1, 1, 1, 2 items), a 4096-byte exchange buffer of
// which code 1024 copies at most 2048 bytes, a key the dictionary lacks
// shown as the key, the key test with one attempt a pass, and the write
// protection of command 15 alone (the device has no service PIN).
#pragma once

#include <cstdint>
#include <span>

#include "plugincore/page_forms.h"
#include "plugincore/plugin_interface.h"

namespace tromek {

// Creation indices of the pages (the page list's order).
enum PageIndex : uint8_t {
    kPageRange,
    kPageDisplacer,
    kPageUserTrim,
    kPageHighLowTrim,
    kPageCurrentTrim,
    kPageBasicSettings,
    kPageInformation,
    kPageMaintenance,
    kPageMonitor,
    kPageInspection,
    kPageSelfTest,
    kPageReview,
    kPageClone,
    kPageCount
};

// The model's page forms in creation order (a later model that links this
// library takes them over or replaces some).
std::span<const pcore::PageForm> PageForms();
// The module's dialog templates and images: the framework's and the pages'.
plat::ModuleResources Resources();
std::span<const pcore::PageEntry> PageList();
std::span<const uint16_t> TreeItemCounts();

// The plug-in's model on the level framework.
const pcore::PluginModel& Model();

}  // namespace tromek
