// The float transmitter's monitor page (12041): eight rows of live values
// chosen by the work mode (level hides rows 7 and 8) and the trend of the
// loop current and the PV. Each cycle reads 33 {0, 1, 2, 4}, then
// {5, 0, 1, 2} in flow mode or {6, 7, 2, 4} in level mode, once a period
// (a failed cycle too). The page's lock guards the sample between the
// worker and the page.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/sync.h"
#include "plugincore/page_base.h"
#include "plugincore2/level_graph.h"

namespace soreb {

// The waits of the monitor (tests shorten them).
struct SorebMonitorTiming {
    uint32_t periodMs = 3000;
};
extern SorebMonitorTiming g_SorebMonitorTiming;

// The trend without the time scale.
class CSorebPushGraph : public pcore2::CLevelPushGraph {
public:
    void DrawAxes(plat::DC& dc, const plat::RECT& client) override;
};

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
    plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;
    pcore::C2DPushGraph& Graph() { return graph_; }

private:
    struct Sample {
        float current = 0, pv = 0, percent = 0, lower = 0, upper = 0, damping = 0;
        std::array<float, 4> vars{};  // device variables 4 to 7
        std::string pvUnit;
        std::array<std::string, 4> varUnits;
    };
    int32_t ReadMonitorValues();
    void SetLabelsForWorkMode(bool flow);
    void ShowRows(bool shown, bool flow);
    void ShowSample(int32_t result);

    plat::Mutex lock_;
    Sample sample_;
    bool flow_ = true;
    std::string rangeUnit_;
    CSorebPushGraph graph_;
};

}  // namespace soreb
