// The OmbekVA5 page set: PraxoT2PVA5's fifteen pages with this model's
// forms of some of them, and the wireless module page (dialog 12130) at
// {6, 1}, created after the monitor page; review and clone move to {6, 2}
// and {6, 3} and keep their title keys (TREE_MENU_7_1, TREE_MENU_7_2), and
// the wireless page's title has a key of its own. A later model that
// carries this page set passes its own forms of some pages (matched by
// dialog number, at the same tree address).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/ui_dialog.h"
#include "plugincore/page_forms.h"
#include "plugincore/plugin_interface.h"
#include "praxot2pva5/pages.h"

namespace ombekva5 {

inline constexpr size_t kPageCount = 16;

class ModelPageSet {
public:
    explicit ModelPageSet(std::span<const pcore::PageForm> replacements = {});
    ModelPageSet(const ModelPageSet&) = delete;
    ModelPageSet& operator=(const ModelPageSet&) = delete;

    std::span<const pcore::PageEntry> PageList() const { return entries_; }
    std::span<const uint16_t> TreeItemCounts() const;
    std::span<const uint8_t> GroupKeys() const;
    std::span<const pcore::TreeItemTitle> ItemTitles() const;
    plat::ModuleResources Resources() const;

private:
    // This model's forms of PraxoT2PVA5's pages with the later model's.
    static std::vector<pcore::PageForm> Forms(std::span<const pcore::PageForm> replacements);
    std::vector<pcore::PageForm> forms_;
    praxot2pva5::ModelPageSet base_;
    std::vector<pcore::PageEntry> entries_;
};

// This model's forms of PraxoT2PVA5's pages (the wireless page aside), for
// a later model that carries them in PraxoT2PVA5's layout.
std::span<const pcore::PageForm> PageForms();

// This model's own set.
const ModelPageSet& PageSet();
plat::ModuleResources Resources();

}  // namespace ombekva5
