// The monitor page (dialog 12041): primary variable, loop current, percent
// of range, device variables 3 to 6, range and damping, and a trend of loop
// current and primary variable. The entry reads the output settings (15)
// and the sensor type (144) when stale; every 3000 ms two HART 33 requests
// follow, codes 0, 1, 2, 4 and then 3, 5, 6, 6 (the second only after the
// first answered). The temperature row's label follows the sensor class.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/sync.h"
#include "plugincore/page_base.h"
#include "plugincore/trend_graph.h"

namespace praxowd {

inline constexpr uint32_t kMonitorPeriodMs = 3000;

// The two requests of a poll cycle.
inline constexpr std::array<uint8_t, 4> kMonitorFirstCodes = {0, 1, 2, 4};
inline constexpr std::array<uint8_t, 4> kMonitorSecondCodes = {3, 5, 6, 6};

// The label key of the temperature row (device variable 3) by sensor type.
const char* TemperatureLabelKey(uint32_t sensorType);

// The entry read; "send_failed" owned by owner when it fails.
int32_t ReadMonitorValues(plat::HWND owner);
// One poll cycle under lock; running() is asked between its two requests.
// Returns the last request's result, or nothing when stopped between them.
int32_t MonitorPollCycle(plat::Mutex& lock, const std::function<bool()>& running, bool* stopped);

class CMonitorDlg : public pcore::PageBase {
public:
    static constexpr int kDialogId = 12041;
    static constexpr int kIdGraph = 24005;
    static constexpr int kIdTemperatureLabel = 24019;

    CMonitorDlg() : PageBase(kDialogId) {}
    static plat::DialogTemplate Template();

    plat::BOOL OnInitDialog() override;
    pcore::OperationResult RunOperation(int32_t operation) override;
    plat::LRESULT OnEnterPage() override;
    plat::LRESULT OnStopPage() override;
    plat::HBRUSH OnCtlColor(plat::DC& dc, plat::HWND ctl, plat::UINT ctlType) override;
    bool PostsEnterKey() const override { return false; }
    plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;

private:
    void ShowSample(int32_t result);

    plat::Mutex lock_;
    pcore::C2DPushGraph graph_;
};

}  // namespace praxowd
