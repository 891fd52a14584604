// The CirnTV60 page set: CirnTV70's fourteen pages and tree, with the basic
// settings page without the current block (read 15, 162 and the maker reads
// of the flags and the cut-off in 5 steps; write 169, 35, 34, 47, 163, the
// cut-off state and value, 169 in 8 steps) and the review without the
// current lines (no 189 read) and the clone page with this model's record.
#pragma once

#include <span>

#include "platform/ui_dialog.h"
#include "plugincore/page_forms.h"
#include "plugincore/plugin_interface.h"

namespace cirntv60 {

std::span<const pcore::PageForm> PageForms();
std::span<const pcore::PageEntry> PageList();
plat::ModuleResources Resources();

}  // namespace cirntv60
