// The QuiloPVA5 page set: PraxoT2PVA5's fifteen pages in the same places
// and tree, with this model's basic settings, review, clone and
// temperature-compensation pages, OmbekVA5's information page (no long
// tag) and its range write; the formula and label pictures of the
// polynomial come with the resources.
#pragma once

#include "platform/ui_dialog.h"
#include "plugincore/page_base.h"
#include "praxot2pva5/pages.h"

namespace quilopva5 {

const praxot2pva5::ModelPageSet& PageSet();
plat::ModuleResources Resources();

// The temperature-compensation page without the cancel operation (43),
// which this model's worker answers with 0.
pcore::PageBase* NewTempTrimPage(int);

}  // namespace quilopva5
