// The V3 report template: up to 11 test points, each with its pressure, the
// theoretical output, standard (reference) currents and measured currents
// for the upstroke and the downstroke, the indication error and the
// hysteresis, all with four decimals. The expected current follows every
// change of a pressure; the report carries no curve.
#pragma once

#include "platform/ui_dialog.h"
#include "plugincore/report/template_tab.h"

namespace pcore {

const TemplateTabForm& V3TabForm();

class CTemplateV3 : public CTemplateTab {
public:
    static constexpr int kDialogId = 12131;
    static constexpr int kIdDate = 30199;

    CTemplateV3() : CTemplateTab(V3TabForm()) {}
    static plat::DialogTemplate Template();
};

}  // namespace pcore
