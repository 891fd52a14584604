// The CirnTV70 review report: its own whole-device read (the output rate
// beside the sensor front end; 162, 189, the flags and the cut-off after the
// tables, each of them ending the read when it fails; 128 last), the
// compensation's share of the progress for its 8 x 3 grid (2 t + 3), and its
// own sensor and basic-setting sections (the output rate; the cut-off
// switch, no square-root mode and no display lines). The four alarm and
// saturation currents are one switch a model without them turns off.
#pragma once

#include <string>

#include "plugincore/pages/review_dialog.h"

namespace cirntv70 {

const pcore::ReviewReads& ReviewReads(bool currents = true);
const pcore::ReviewReportForm& ReviewForm(bool currents = true);

// The two sections as the report holds them (UTF-8).
std::string SensorConfigSection();
std::string BasicSettingSection(bool currents = true);

pcore::PageBase* NewReviewPage(int);

}  // namespace cirntv70
