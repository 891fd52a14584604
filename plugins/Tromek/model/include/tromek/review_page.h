// The displacer transmitter's review page (12046) and its information
// report (".inf", UTF-16LE with a byte-order mark and line feeds): the
// level review page with this model's rows, entry read and report read,
// and a report of the identity, range, displacer parameters, the trims and
// calibration, the maintenance data, the instrument texts and the
// construction materials.
#pragma once

#include <string>

#include "plugincore/review_report.h"
#include "plugincore2/level_pages.h"

namespace tromek {

// The report's text (UTF-8, "\n" line ends) from the device records.
std::string ReviewReportText(const pcore::ReportTime& time);

class CReviewDialog : public pcore2::CReviewDialog {
public:
    CReviewDialog();
    static plat::DialogTemplate Template();
    void ShowDeviceInfo() override;

protected:
    std::span<const pcore2::ReviewRow> Rows() const override;
    int32_t ReadSettings(int mode) override;
    int32_t ReadAllSettings() override;
    std::string ReportText(const pcore::ReportTime& time) override;
};

}  // namespace tromek
