// The dialog of a report-template tab in the shape the Normal, V1 and V2
// tabs share: the information group, the point count and the measurement
// grid (columns from the tab's spec), the six buttons, the results group
// (without the hysteresis results when the tab computes none) and the
// curve picture.
#pragma once

#include <vector>

#include "platform/ui_dialog.h"
#include "plugincore/report/template_tab.h"

namespace pcore {

// The heads of one grid column (ids 0: none).
struct GridColumnLook {
    int headId;
    const char* head;
    int unitId = 0;          // a second line under the head ("(mA)")
    const char* unit = "";
    int collectHeadId = 0;   // over the collect buttons of a reading column
    const char* collectHead = "";
};

struct TemplateTabLook {
    std::vector<GridColumnLook> columns;  // one per grid column
    bool exampleVisible = false;          // the example button starts shown
};

plat::DialogTemplate TemplateTabDialog(const TemplateTabSpec& spec, const TemplateTabLook& look);

}  // namespace pcore
