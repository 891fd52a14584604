// The FluvoT3V20 monitor page (dialog 12041): the primary variable, loop
// current, percent of range, the range and damping, the medium pressure and
// temperature, one of three flow totals and one of three differential
// pressures (lists 12095 and 12096), and the trend of loop current and
// primary variable. Each cycle is two HART 33 reads (0, 1, 2, 3, then 9,
// 10, the total and the DP chosen), the second only after the first
// succeeded, and lasts the cycle's period whatever its result.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "platform/sync.h"
#include "platform/ui_dialog.h"
#include "plugincore/page_base.h"
#include "plugincore/trend_graph.h"

namespace fluvot3v20 {

// The monitor's cycle (ms); tests shorten it.
extern uint32_t g_MonitorPeriodMs;

// The entry read (3 steps): HART 15 and block 31 when stale, then HART 33
// with 8, 3, 5, 2; "send_failed" on failure. 1 or 0.
int32_t ReadMonitorValues(plat::HWND owner);

// A value text as the page shows it: a number below 2^-52 in magnitude
// (a minus zero too) reads "0.000".
std::string MonitorValueText(const std::string& text);

class CFluvoMonitorDlg : public pcore::PageBase {
public:
    static constexpr int kDialogId = 12041;
    static constexpr int kIdGraph = 24005;
    static constexpr int kIdTotalList = 12095;
    static constexpr int kIdDpList = 12096;

    CFluvoMonitorDlg() : PageBase(kDialogId) {}
    static plat::DialogTemplate Template();

    plat::BOOL OnInitDialog() override;
    pcore::OperationResult RunOperation(int32_t operation) override;
    plat::LRESULT OnEnterPage() override;
    plat::LRESULT OnStopPage() override;
    bool OnCommand(int id, plat::UINT code, plat::HWND control) override;
    plat::HBRUSH OnCtlColor(plat::DC& dc, plat::HWND ctl, plat::UINT ctlType) override;
    bool PostsEnterKey() const override { return false; }
    plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;

    int TotalCode() const { return totalCode_; }
    int DpCode() const { return dpCode_; }

private:
    void ShowSample(int32_t result);
    void ShowValue(int id, const std::string& text);

    plat::Mutex lock_;
    pcore::C2DPushGraph graph_;
    // Device-variable codes of the total and DP shown (written on the UI
    // thread, read by the poll).
    std::atomic<int> totalCode_{5};
    std::atomic<int> dpCode_{8};
};

}  // namespace fluvot3v20
