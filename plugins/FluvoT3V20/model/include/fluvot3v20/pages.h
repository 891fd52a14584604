// The FluvoT3V20 page set: sixteen pages in eight tree groups (1, 5, 2, 1,
// 1, 3, 1, 2 items), created in the order of their dialog numbers 12029,
// 12132, 12032, 12089, 12134, 12136, 12057, 12093, 12103, 12144, 12130,
// 12039, 12040, 12041, 12046, 12047 (not the tree order). A slot whose page
// this model does not have yet stays empty. A later model on this one
// passes its forms of some pages (matched by dialog number, at the same
// tree address).
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "platform/ui_dialog.h"
#include "plugincore/page_forms.h"
#include "plugincore/plugin_interface.h"

namespace fluvot3v20 {

inline constexpr size_t kPageCount = 16;

class ModelPageSet {
public:
    explicit ModelPageSet(std::span<const pcore::PageForm> replacements = {});
    ModelPageSet(const ModelPageSet&) = delete;
    ModelPageSet& operator=(const ModelPageSet&) = delete;

    std::span<const pcore::PageEntry> PageList() const { return entries_; }
    std::span<const uint16_t> TreeItemCounts() const;
    plat::ModuleResources Resources() const;
    std::span<const pcore::PageForm> Forms() const { return forms_; }

private:
    std::array<pcore::PageForm, kPageCount> forms_;
    std::array<pcore::PageEntry, kPageCount> entries_;
};

const ModelPageSet& PageSet();
plat::ModuleResources Resources();

// Code 178: the work-mode block (31) read through the host; its result.
int32_t ProbeWorkMode();
// Code 168's part of this model: the records' tables (the unit lists of the
// work mode the probe read), then the log.
void InitialisePlugin();
// Code 135 after the pages: the log is closed.
void ClosePlugin();

// The plug-in model of this page set (the thin library's and the tests').
pcore::PluginModel PluginModelOf(const char* moduleName, const ModelPageSet& set);

}  // namespace fluvot3v20
