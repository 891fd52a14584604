// A model's page table with the dialog template of each page, and the
// module resources such a table needs: the templates of the pages it
// creates, the wiring pictures, the clone page's pictures and the
// calibration pages' collect popups.
#pragma once

#include <array>
#include <span>
#include <vector>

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

// A later model's forms put in place of the pages of forms with the same
// dialog number (class name, factory and layout; the tree address stays).
void ReplacePageForms(std::span<PageForm> forms, std::span<const PageForm> replacements);

// A later model's form of an earlier model's page: the factory and the
// layout it puts in place of those of the page with that dialog number.
struct PageOverride {
    int dialogId;
    PageBase* (*create)(int);
    plat::DialogTemplate (*layout)();
};

// The earlier model's pages in their order and at their addresses, each
// overridden page with the later model's factory.
std::vector<PageEntry> WithPageOverrides(std::span<const PageEntry> pages, std::span<const PageOverride> overrides);
// The earlier model's templates with those of the overridden pages replaced.
void OverrideTemplates(plat::ModuleResources& resources, std::span<const PageOverride> overrides);

}  // namespace pcore
