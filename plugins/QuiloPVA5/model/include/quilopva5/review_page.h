// The QuiloPVA5 review page: PraxoT2PVA5's page and report with the
// polynomial's coefficients in the basic-setting section (a line after the
// transfer function), the fixed model text "PraxoT2NVA5" in place of the
// link-file lookup, and the user-trim row from "format_user_calibrate".
#pragma once

#include <string>

#include "plugincore/pages/review_dialog.h"

namespace quilopva5 {

// "<label>: a0=%f;a1=%f;a2=%f;a3=%f;\n" of the coefficients last read.
std::string CoefficientLine();
const pcore::ReviewReportForm& ReviewForm();

class CReviewDialog : public pcore::CReviewDialog {
public:
    CReviewDialog();

protected:
    void ShowTrimRow() override;
};

pcore::PageBase* NewReviewPage(int);

}  // namespace quilopva5
