// The PraxoT2PVA5 page set: fifteen pages in seven tree groups (3, 3, 2, 2,
// 1, 1, 3 items) in every language. The model has no inspection page, so
// the self test sits at {5, 0} and the additional functions, review and
// clone pages at {6, 0..2}; those two groups keep the title keys of groups
// 6 and 7. A later model that carries this page set passes its own forms
// of some pages (matched by dialog number, at the same tree address).
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "platform/ui_dialog.h"
#include "plugincore/page_forms.h"
#include "plugincore/plugin_interface.h"

namespace praxot2pva5 {

inline constexpr size_t kPageCount = 15;

class ModelPageSet {
public:
    explicit ModelPageSet(std::span<const pcore::PageForm> replacements = {});
    ModelPageSet(const ModelPageSet&) = delete;
    ModelPageSet& operator=(const ModelPageSet&) = delete;

    std::span<const pcore::PageEntry> PageList() const { return entries_; }
    std::span<const uint16_t> TreeItemCounts() const;
    std::span<const uint8_t> GroupKeys() const;
    // The templates of every page, the wiring pictures and the popups.
    plat::ModuleResources Resources() const;

private:
    std::array<pcore::PageForm, kPageCount> forms_;
    std::array<pcore::PageEntry, kPageCount> entries_;
};

// This model's own set.
const ModelPageSet& PageSet();
plat::ModuleResources Resources();

// The entry of a plug-in on a page set of this layout: PraxoT2PVA5's (the
// language code upper-cased, an exchange buffer of 8192 bytes, code 145
// leaves the identity alone) with the model's name, resources, device
// data and part of code 168.
pcore::PluginModel EntryModel(const char* name, const ModelPageSet& pages, plat::ModuleResources (*resources)(),
                              pcore::HartDeviceData& (*deviceData)(), void (*initialise)());

}  // namespace praxot2pva5
