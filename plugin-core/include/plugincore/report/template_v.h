// The V1 and V2 report templates, one tab kind with one reading cycle per
// test point: V1 reads two upstroke series and judges the indication error
// alone; V2 reads one upstroke and one downstroke and also judges the
// hysteresis. Both check that every reading is there before computing and
// look for their word template before asking for the report's name.
#pragma once

#include "platform/ui_dialog.h"
#include "plugincore/report/template_tab.h"

namespace pcore {

enum class TemplateVariant { V1, V2 };

const TemplateTabForm& VariantTabForm(TemplateVariant variant);

class CTemplateV : public CTemplateTab {
public:
    static constexpr int kDialogIdV1 = 12111;
    static constexpr int kDialogIdV2 = 12113;

    explicit CTemplateV(TemplateVariant variant) : CTemplateTab(VariantTabForm(variant)) {}
    static plat::DialogTemplate Template(TemplateVariant variant);
};

}  // namespace pcore
