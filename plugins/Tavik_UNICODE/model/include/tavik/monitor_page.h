// The capacitive transmitter's monitor: the range read once (15 while
// stale), then every 3000 ms (from the start of one cycle to the next, a
// failed cycle too, so that a lost line does not spin the worker) two
// requests of command 33: {0, 1, 2, 4}, and only when it answered
// {0, 1, 2, 3}. Six values: the primary variable and the range values in
// the range unit, the loop current, the percent of range and the sensor
// (device variable 4, pF). The loop current and the primary variable of
// the first request go into the level trend ("PV" and the range unit, "SV"
// and "mA").
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/sync.h"
#include "plugincore/page_base.h"
#include "plugincore2/level_graph.h"

namespace tavik {

// The cycle's period (ms); tests shorten it.
extern uint32_t g_MonitorPeriodMs;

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
    bool PostsEnterKey() const override { return false; }
    plat::HBRUSH OnCtlColor(plat::DC& dc, plat::HWND ctl, plat::UINT ctlType) override;
    plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;
    pcore::C2DPushGraph& Graph() { return graph_; }

    // One cycle's values in the rows' order, the range unit's and the
    // sensor's unit texts.
    struct Sample {
        std::array<float, 6> values{};
        std::string rangeUnit, sensorUnit;
    };

private:
    int32_t ReadMonitorValues();
    int32_t PollCycle();
    void ShowSample(int32_t result);

    plat::Mutex lock_;
    Sample sample_;
    pcore2::CLevelPushGraph graph_;
};

}  // namespace tavik
