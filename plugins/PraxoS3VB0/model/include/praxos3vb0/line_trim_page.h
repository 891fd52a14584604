// The PraxoS3VB0 linearisation page (dialog 12093): the framework's page
// with 21 rows, a dictionary key of its own on each collect button, and two
// buttons that extend a short table of measured points by calculation into
// the page's rows. Nothing is sent until Write; the rows hold what the
// extension gave, in the units they are shown in.
#pragma once

#include "plugincore/calibration/point_trim_page.h"
#include "praxos3vb0/line_extension.h"

namespace praxos3vb0 {

inline constexpr int kIdExtendGroup = 3004;
inline constexpr int kIdExtendPositive = 18260;
inline constexpr int kIdExtendPositiveNegative = 18261;
// The rows the extension reads (empty rows count as 0).
inline constexpr int kLineExtensionInputRows = 15;
// A positive-negative extension needs point 1 at zero pressure.
inline constexpr double kZeroCalibrationLimit = 1e-15;

// The framework's linearisation parameters with this model's rows and
// collect-button keys ("LINE_DLG_BTN_S3" on button 1 up to
// "LINE_DLG_BTN_S23" on button 21).
pcore::PointTrimParams LineTrimParams();

class LineTrimDlg : public pcore::CLineTrimDlg {
public:
    LineTrimDlg() : CLineTrimDlg(LineTrimParams()) {}
    static plat::DialogTemplate Template();

    bool OnCommand(int id, plat::UINT code, plat::HWND control) override;
    void OnBnClickedExtendPositive();
    void OnBnClickedExtendPositiveNegative();

private:
    // Rows 1 to 15 as numbers (empty: 0); false when one of the first
    // count is no finite number.
    bool ReadExtensionInputs(LineExtensionContext& ctx, int count);
    // The extended table in the rows: the count selected, rows below it
    // filled and enabled, the others emptied and disabled.
    void ShowExtendedTable(const LineExtensionContext& ctx);
    // The refusal of a calculation that could not run.
    void ShowRefusal(LineExtensionResult r);
};

}  // namespace praxos3vb0
