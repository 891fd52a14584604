// The displacer transmitter's monitor: the range read once (15 while
// stale), then twelve live values read with three requests of command 33
// ({0, 1, 2, 3}, {4, 5, 6, 7}, {8, 0, 1, 2}) back to back until the page is
// left, shown by the rows of its table, the loop current and the primary
// variable plotted in the first framework's trend. A failed cycle empties
// the values and the next one waits a moment, so that a lost line does not
// spin the worker.
#pragma once

#include <cstdint>

#include "platform/sync.h"
#include "plugincore/pages/monitor_dialog.h"

namespace tromek {

// The wait after a failed cycle (ms); a good one is followed at once.
extern uint32_t g_MonitorFailedCycleWaitMs;

// The first framework's monitor page (its entry, stop, keys and trend)
// with this model's rows, reads and cycle.
class CMonitorDlg : public pcore::CMonitorDlg {
public:
    static plat::DialogTemplate Template();

    plat::BOOL OnInitDialog() override;
    pcore::OperationResult RunOperation(int32_t operation) override;
    plat::HBRUSH OnCtlColor(plat::DC& dc, plat::HWND ctl, plat::UINT ctlType) override;
    plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;

private:
    int32_t ReadMonitorValues();
    int32_t PollCycle();
    void ShowSample(int32_t result);

    plat::Mutex lock_;
};

}  // namespace tromek
