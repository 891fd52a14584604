// The PraxoT2VA5 page sets: PraxoT2V0B's (sixteen pages in eight groups in
// Chinese, fifteen in seven otherwise) with PraxoT4's basic settings page,
// which reads and writes this model's records, and the clone page under
// this model's config.ini section.
#pragma once

#include "plugincore/clone/clone_page.h"
#include "praxot2v0b/pages.h"

namespace praxot2va5 {

inline constexpr const char* kCloneConfigSection = "PraxoT2VA5_CONFIG";

const praxot2v0b::ModelPageSets& PageSets();
plat::ModuleResources Resources();

// PraxoT2V0B's clone page form (its 612-byte record and file) with this
// model's config.ini section.
const pcore::CloneModel& CloneModel();

}  // namespace praxot2va5
