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
#include "plugincore/page_base.h"
#include "plugincore/trend_graph.h"

namespace tromek {

// The wait after a failed cycle (ms); a good one is followed at once.
extern uint32_t g_MonitorFailedCycleWaitMs;

class CMonitorDlg : public pcore::PageBase {
public:
    static constexpr int kDialogId = 12041;
    static constexpr int kIdGraph = 24005;
    CMonitorDlg() : PageBase(kDialogId) {}
    static plat::DialogTemplate Template();

    plat::BOOL OnInitDialog() override;
    pcore::OperationResult RunOperation(int32_t operation) override;
    plat::LRESULT OnEnterPage() override;
    plat::LRESULT OnStopPage() override;
    plat::HBRUSH OnCtlColor(plat::DC& dc, plat::HWND ctl, plat::UINT ctlType) override;
    bool PreTranslateMessage(plat::MSG& msg) override;
    plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;
    pcore::C2DPushGraph& Graph() { return graph_; }

private:
    int32_t ReadMonitorValues();
    int32_t PollCycle();
    void ShowSample(int32_t result);

    plat::Mutex lock_;
    pcore::C2DPushGraph graph_;
};

}  // namespace tromek
