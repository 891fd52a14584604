// The flowmeter's review page: the shared review page with this model's
// trim row (the flow calibration's point count) and its own report: the
// read of every parameter, then a UTF-16 text with a header and five
// sections (device information, float properties, flow calibration, basic
// settings, materials), written through a temporary file so that a failed
// write leaves no partial report.
#pragma once

#include <string>

#include "plugincore/pages/review_dialog.h"
#include "plugincore/review_report.h"

namespace zomilv50 {

// The report's text (UTF-8) from the device records and the dictionary.
std::string BuildFlowReport(const pcore::ReportTime& time);

class CReviewDialog : public pcore::CReviewDialog {
public:
    static plat::DialogTemplate Template() { return pcore::CReviewDialog::Template(); }
    pcore::OperationResult RunOperation(int32_t operation) override;

protected:
    void ShowTrimRow() override;

private:
    // Operation 26: file dialog, the read of every parameter, the file.
    int32_t SaveReport();
};

}  // namespace zomilv50
