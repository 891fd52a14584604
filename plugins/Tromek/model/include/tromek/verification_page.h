// The displacer transmitter's verification report page (12118): up to 11
// points of the range, each with its percentage, the theoretical value and
// current, the measured value and current read from the device, and the
// current's error in % of the 16 mA span; a pass when the largest error
// stays within the accuracy; the error curve ("curve.bmp"); the page's
// texts kept in a layout file ("tromek.ini", or an operator's ".ftpl");
// and the report from the word template "Template\TromekTemplate.dotx".
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui_gdi.h"
#include "plugincore/page_base.h"

namespace tromek {

// Fixed pauses of the page (the wait cursor shows meanwhile).
struct InspectionPauses {
    uint32_t computeMs = 1000;
    uint32_t saveLayoutMs = 1000;
    uint32_t reportEndMs = 2000;
};
extern InspectionPauses g_InspectionPauses;

// The pass rule: the error of the largest absolute value (the first of
// equal ones) against the accuracy, whose sign does not count.
struct InspectionVerdict {
    double largest = 0.0;
    bool pass = true;
};
InspectionVerdict JudgeErrors(const std::vector<double>& errors, double accuracy);

// One row's computed values from its percentage, the range and the two
// readings.
struct InspectionPoint {
    double theoreticalValue = 0.0;
    double theoreticalCurrent = 0.0;
    double error = 0.0;  // % of the 16 mA span
};
InspectionPoint ComputeInspectionPoint(double percent, float lowerRange, float upperRange, double measuredCurrent);

class CMeterInspectionDlg : public pcore::PageBase {
public:
    static constexpr int kDialogId = 12118;
    static constexpr int kRows = 11;
    static constexpr int kColumns = 6;
    static constexpr int kIdPointCount = 19092;
    static constexpr int kIdDistribute = 19051;
    static constexpr int kIdCompute = 19056;
    static constexpr int kIdOutputReport = 19052;
    static constexpr int kIdSaveLayout = 19054;
    static constexpr int kIdLoadLayout = 19055;
    static constexpr int kIdCurve = 30195;
    static constexpr int kIdResult = 30154;
    static constexpr int kIdAccuracy = 12088;
    static constexpr int kIdRange = 15014;
    static constexpr int kIdVerifier = 30166;
    static constexpr int kIdReviewer = 30167;
    static constexpr int kIdDate = 30173;
    static constexpr int kIdTheoreticalHead = 3008;
    static constexpr int kIdMeasuredHead = 3009;

    // Grid cells by column (percent, theoretical value, measured value,
    // theoretical current, measured current, error) and row, and the row
    // buttons.
    static const std::array<std::array<int, kRows>, kColumns> kCells;
    static const std::array<int, kRows> kRowButtons;
    // The controls the layout file keeps, in its order.
    static const std::array<int, 30> kLayoutControls;

    CMeterInspectionDlg() : PageBase(kDialogId) {}
    static plat::DialogTemplate Template();

    plat::BOOL OnInitDialog() override;
    bool OnCommand(int id, plat::UINT code, plat::HWND control) override;
    plat::HBRUSH OnCtlColor(plat::DC& dc, plat::HWND ctl, plat::UINT ctlType) override;
    pcore::OperationResult RunOperation(int32_t operation) override;
    plat::LRESULT OnOperationDone(int32_t operation, int32_t result) override;
    bool UsesSharedCursor() const override { return true; }

    // The buttons' actions (interface thread).
    void SetPointCount();
    void DistributePercent();
    void ReadPoint(int row);
    bool CalculateResults();
    void OutputReport();
    void SaveLayoutFile();
    void LoadLayoutFile();
    // The layout in a file (tromek.ini or a ".ftpl"); false when it could
    // not be written.
    bool SaveLayout(const std::string& path);
    void ShowDeviceValues();

    int SelectedPointCount() const;
    std::string LayoutPath() const { return appDirectory_ + "tromek.ini"; }
    std::string CurvePath() const { return appDirectory_ + "curve.bmp"; }
    std::string TemplatePath() const { return templateDirectory_ + "TromekTemplate.dotx"; }

private:
    int32_t ReadSettings(int mode);
    void LoadSavedLayout();
    // Restores the layout's texts (the percent column too or not) and its
    // point count (from..11 chosen, others ignored).
    void ApplyLayout(const std::string& path, bool percents, int lowestCount);
    void ErrorBox(const std::string& literal, const std::string& argument = "");
    std::string Cell(int column, int row) const;
    void SetCell(int column, int row, const std::string& text);
    // The report's text of a control: a grid cell of column 0 or 2 to 5
    // left empty is "/"; the result and the column heads as the resource
    // words them.
    std::string ReportText(int id) const;

    std::string appDirectory_;
    std::string templateDirectory_;
    // The Chinese words the result and the column heads stand for (the
    // screen shows them in the chosen language).
    std::string resultWord_;
    std::string theoreticalHead_, measuredHead_;
    bool pass_ = false;
    plat::Bitmap curveBitmap_;
};

}  // namespace tromek
