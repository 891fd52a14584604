// The PraxoT2V0B review page: PraxoT4's report read and report, with a
// sensor section of sensor type, excitation and gain under a fixed title
// and the plain "Save" title on the file dialog. Its table sizes (7 x 5
// compensation, 5 user-trim points) come from the model's maker
// configuration, so the models that carry this page bring their own.
#pragma once

#include "plugincore/pages/review_dialog.h"

namespace praxot2v0b {

const pcore::ReviewReportForm& ReviewForm();

pcore::PageBase* NewReviewPage(int);

}  // namespace praxot2v0b
