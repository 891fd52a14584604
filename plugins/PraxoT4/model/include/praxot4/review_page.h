// The PraxoT4 review report: the basic settings read through 184 and the
// maker sub-commands 0x00 and 0x0A, a sensor section with the work mode,
// the temperature factors in the compensation section and a basic-setting
// section without the alarm block. Later models of the family take it with
// a sensor section of its title alone.
#pragma once

#include <string>

#include "plugincore/pages/review_dialog.h"

namespace praxot4 {

const pcore::ReviewReads& ReviewReads();
// sensorLines false: the sensor section is its title alone.
const pcore::ReviewReportForm& ReviewForm(bool sensorLines = true);
// "Temp Factor: A: %f; B: %f": the device's factor A when it holds its own,
// else the default.
std::string TempFactorLine();

pcore::PageBase* NewReviewPage(int);
// The page of a model without a sensor front end.
pcore::PageBase* NewReviewPageWithoutSensor(int);

}  // namespace praxot4
