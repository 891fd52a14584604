// A model's page table with the dialog template of each page, and the
// module resources such a table needs: the templates of the pages it
// creates, the wiring pictures, the clone page's pictures and the
// calibration pages' collect popups.
#pragma once

#include <array>
#include <span>

#include "platform/ui_dialog.h"
#include "plugincore/plugin_interface.h"

namespace pcore {

struct PageForm {
    PageEntry entry;
    plat::DialogTemplate (*layout)();  // null: the page shows its tree title only
};

// The page entries of a form table, in its order.
template <size_t N>
constexpr std::array<PageEntry, N> PageEntriesOf(const std::array<PageForm, N>& forms) {
    std::array<PageEntry, N> e{};
    for (size_t i = 0; i < N; ++i) e[i] = forms[i].entry;
    return e;
}

plat::ModuleResources PageResources(std::span<const PageForm> forms);

}  // namespace pcore
