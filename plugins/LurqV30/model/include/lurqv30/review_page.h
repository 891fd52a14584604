// The LurqV30 review page: PraxoT4's report read (its sensor front-end
// requests are answered and kept in no record) and PraxoT2V0B's report
// without the sensor-configuration section: the standard pressure
// transmitter has no configurable sensor front end, so the linearisation
// section follows the device information directly.
#pragma once

#include "plugincore/pages/review_dialog.h"

namespace lurqv30 {

const pcore::ReviewReads& ReviewReads();
const pcore::ReviewReportForm& ReviewForm();

pcore::PageBase* NewReviewPage(int);

}  // namespace lurqv30
