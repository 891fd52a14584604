// The Normal report template: two up-and-down cycles per test point, the
// indication error and the hysteresis of each point.
#pragma once

#include "platform/ui_dialog.h"
#include "plugincore/report/template_tab.h"

namespace pcore {

const TemplateTabForm& NormalTabForm();

class CTemplateNormal : public CTemplateTab {
public:
    static constexpr int kDialogId = 12109;

    CTemplateNormal() : CTemplateTab(NormalTabForm()) {}
    static plat::DialogTemplate Template();
};

}  // namespace pcore
