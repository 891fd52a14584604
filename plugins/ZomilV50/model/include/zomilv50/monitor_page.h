// The flowmeter's monitor page (dialog 12041): flow, loop current, percent
// of range, the float position (device variable 4), the range, the
// totaliser with its unit, the totaliser's overflow count and the damping,
// with the trend of loop current and flow. The entry reads the output
// settings when stale and 233 with codes 4, 3, 1, 2; every 2000 ms 233
// with codes 0, 1, 2, 4, 5, 6, 7, 8 (after a failed poll too).
#pragma once

#include <string>

#include "platform/sync.h"
#include "plugincore/pages/monitor_dialog.h"

namespace zomilv50 {

// A unit text as the monitor shows it: cut before its last "(" when it has
// one, trailing blanks removed ("scf/min (SCFM)" becomes "scf/min").
std::string StripUnitSuffix(const std::string& text);

const pcore::MonitorReads& FlowMonitorReads();

class CMonitorDlg : public pcore::CMonitorDlg {
public:
    CMonitorDlg() : pcore::CMonitorDlg(FlowMonitorReads()) {}
    static plat::DialogTemplate Template();

    plat::BOOL OnInitDialog() override;
    pcore::OperationResult RunOperation(int32_t operation) override;
    plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;

private:
    void ShowSample(int32_t result);

    plat::Mutex lock_;
};

}  // namespace zomilv50
