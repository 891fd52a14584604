// The FluvoT3V20 flow correction page (dialog 12144): a table of 2 to 11
// points, each the flow the device computed (collected) against the flow
// it should show (calibrated), both in the flow unit of block 34. The
// device keeps it with the maker sub-commands 0x50 (count) and 0x51
// (points). The page is the framework's point-table page without collect
// buttons: the collected values are typed or read from the device, the
// calibrated ones typed, spread evenly or loaded from a flow trim file
// (".ftf", the calibrated column only).
#pragma once

#include <memory>
#include <vector>

#include "plugincore/calibration/point_trim_page.h"

namespace fluvot3v20 {

inline constexpr int32_t kOpFlowTrimCancel = 37;
inline constexpr int32_t kOpFlowTrimRead = 38;
inline constexpr int32_t kOpFlowTrimWrite = 39;

// The page's parameters and its trim file (section "FLOWTRIM_DATA", 2 to
// 11 points).
pcore::PointTrimParams FlowTrimParams();
pcore::TrimPointFileFormat FlowTrimFile();

// The entry read (progress 3): HART 15, block 34 and the 0x50 count, each
// only when one of its values is stale. 1 or 0 ("send_failed" on 0).
int32_t ReadFlowTrimEntry(plat::HWND owner);

class CFlowTrimDlg : public pcore::CPointTrimPage {
public:
    static constexpr int kDialogId = 12144;
    static constexpr int kIdCount = 15010, kIdUnit = 19034, kIdLower = 19035, kIdUpper = 17058;
    static constexpr int kIdDistribute = 17055, kIdLoad = 17053, kIdSave = 17054;
    static constexpr int kIdState = 19032, kIdStoredCount = 19033, kIdCancel = 12094;
    static constexpr int kIdCollectedGroup = 19085, kIdCalibratedGroup = 19086;

    CFlowTrimDlg() : CPointTrimPage(FlowTrimParams()) {}
    static plat::DialogTemplate Template();

    plat::BOOL OnInitDialog() override;

protected:
    int32_t ReadSettings() override { return ReadFlowTrimEntry(m_hWnd); }
    int32_t ReadTrimState() override;
    int32_t CancelTrim() override;
    void ShowDeviceValues() override;
    std::unique_ptr<pcore::CCollectPopup> NewCollectPopup() const override { return nullptr; }
    int32_t WriteCheckedTable(int count, const std::vector<float>& collected,
                              const std::vector<float>& reference) override;

private:
    void ShowState(int32_t count);
};

}  // namespace fluvot3v20
