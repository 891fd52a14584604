// The dialog of a report-template tab in the shape the Normal, V1 and V2
// tabs share: the information group, the point count and the measurement
// grid (columns from the tab's form), the six buttons, the results group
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
    int collectUpperHeadId = 0;  // a line above it, where the buttons stand apart
    const char* collectUpperHead = "";
};

// A head over the grid columns first to last, between the group head and
// the column heads.
struct SpanHead {
    int id;
    const char* text;
    int first;
    int last;
};

struct TemplateTabLook {
    std::vector<GridColumnLook> columns;  // one per grid column
    bool exampleVisible = false;          // the example button starts shown
    // The collect buttons stand in columns of their own after the reading
    // columns, not beside each reading.
    bool collectApart = false;
    std::vector<SpanHead> spans;
};

plat::DialogTemplate TemplateTabDialog(const TemplateTabForm& form, const TemplateTabLook& look);

// The parts of a tab's dialog, for a tab of another shape: the point count
// and the grid from top (returns the bottom), the row of buttons at y.
int AddTemplateGrid(std::vector<plat::ControlTemplate>& b, const TemplateTabForm& form, const TemplateTabLook& look, int top);
void AddTemplateButtons(std::vector<plat::ControlTemplate>& b, const TemplateTabLook& look, int y, bool withExample = true);

}  // namespace pcore
