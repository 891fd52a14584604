// The flow calibration page (dialog 12093): a table of 2 to 16 points,
// each a sensor value (device variable 4, collected from the live device)
// against the flow it stands for, typed, spread evenly or loaded in the
// range unit. The page is the framework's point-table page on this
// model's parameters: its flow column converts through the model's flow
// units and density factor, its reads and write are the model's table
// sequences with a step text per failed step.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "plugincore/calibration/point_trim_page.h"

namespace zomilv50 {

inline constexpr int32_t kOpFlowTrimWrite = 9;
inline constexpr int32_t kOpFlowTrimRead = 10;
inline constexpr int32_t kOpFlowTrimCollect = 8;

// The page's parameters (16 rows, the flow column in the range unit, the
// ".ltf" flow values) and its collect popup (HART 33 with device variable
// 4 in its four slots).
pcore::PointTrimParams FlowTrimParams();
pcore::CollectPopupParams FlowCollectParams();

// The text a failed step of the table write shows (a dictionary key).
const char* FlowWriteStepText(uint32_t step);

class CFlowTrimDlg : public pcore::CPointTrimPage {
public:
    static constexpr int kDialogId = 12093;
    static constexpr int kIdMedium = 19084;
    static constexpr int kIdMediumLabel = 17097;

    CFlowTrimDlg() : CPointTrimPage(FlowTrimParams()) {}
    explicit CFlowTrimDlg(pcore::PointTrimParams params) : CPointTrimPage(std::move(params)) {}
    static plat::DialogTemplate Template();

    plat::BOOL OnInitDialog() override;

    // Step reports of the table sequences (worker thread).
    uint32_t OnReadStepDone(uint32_t step, int32_t result, uint32_t value);
    uint32_t OnWriteStepDone(uint32_t step, int32_t result, uint32_t value);

protected:
    int32_t ReadSettings() override;
    int32_t ReadTrimState() override;
    void ShowDeviceValues() override;
    std::unique_ptr<pcore::CCollectPopup> NewCollectPopup() const override;
    int32_t WriteCheckedTable(int count, const std::vector<float>& collected,
                              const std::vector<float>& reference) override;

private:
    void ShowPoint(int row);
    void ShowCountText();

    bool refused_ = false;  // the write's last step refused the table (nothing sent)
};

}  // namespace zomilv50
