// The capacitive transmitter's review page (12046) and its information
// report (".inf"): the float transmitter's page with this model's rows (the
// states of the linearisation, the capacitance calibration, the lower and
// upper calibration and the zero calibration) and entry read (point counts
// of the linearisation, 202 0x02, and of the capacitance calibration, 202
// 0x0F). The report keeps the float transmitter's head and adds the trim
// flags, the basic settings (damping, fault current, the display lines,
// the cut-off, the display's own unit), the capacitance points, the 15
// linearisation points with their level in the range unit, the lower and
// upper calibration and the zero calibration. A failed read ends it where
// it failed (the linearisation's rows still close their section), keeps
// what was written and tells "send_failed"; the file goes through a
// temporary file.
#pragma once

#include <cstdint>
#include <string>

#include "soreb/review_page.h"

namespace tavik {

// The report's steps after the pre-read, and its progress total (16, 15
// more with the linearisation, 1 more with the zero calibration).
soreb::ReportTable TavikReportTable(const pcore::ReportTime& time);
int32_t TavikReportSteps();

// The texts of the four state rows (17083, 17084, 17087, 17085).
struct TrimStateTexts {
    std::string linearisation, capacitance, limits, zero;
};
TrimStateTexts TrimStates();

class CReviewDialog : public soreb::CReviewDialog {
public:
    CReviewDialog();
    static plat::DialogTemplate Template();

protected:
    int32_t ReadSettings(int mode) override;
    int32_t SaveReport() override;
    void ShowModelRows() override;
};

}  // namespace tavik
