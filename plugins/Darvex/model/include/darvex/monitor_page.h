// The process monitor page: the primary variable with its unit, the loop
// current, the percent of range and the sensor value, polled while the page
// is entered, and a trend of the last 101 loop currents. The trend survives
// leaving and re-entering the page.
#pragma once

#include <cstdint>
#include <deque>

#include "darvex/page.h"
#include "platform/sync.h"
#include "platform/ui_chart.h"

namespace darvex {

class CMonitorDlg : public DarvexPage {
public:
    static constexpr int kDialogId = 12060;
    static constexpr int32_t kOpPoll = 20;
    // The pause after each poll cycle (ms).
    static constexpr uint32_t kPollPeriodMs = 300;
    // The trend's length and its axes.
    static constexpr size_t kHistoryLength = 101;
    static constexpr double kSampleAxisMax = 100;
    static constexpr double kCurrentAxisMax = 25;

    static constexpr int kIdPv = 1043;
    static constexpr int kIdPvUnit = 12038;
    static constexpr int kIdCurrent = 1046;
    static constexpr int kIdPercent = 1048;
    static constexpr int kIdSensor = 1054;
    static constexpr int kIdChart = 12051;

    CMonitorDlg() : DarvexPage(kDialogId) {}
    static plat::DialogTemplate Template();

    pcore::OperationResult RunOperation(int32_t operation) override;
    plat::LRESULT OnEnterPage() override;
    plat::LRESULT OnStopPage() override;
    plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;

    // Worker thread: the three reads of one cycle under the sample mutex;
    // *stopped when the page was left between them. Returns the last
    // read's result.
    int32_t PollCycle(bool* stopped);
    // Window thread: a cycle's result on the screen.
    void ShowSample(int32_t result);

    const std::deque<double>& History() const { return history_; }
    const plat::ChartCtrl& Chart() const { return chart_; }

protected:
    void InitControls() override;

private:
    void InitChart();
    void AddSample(double current);

    plat::Mutex sampleLock_;
    std::deque<double> history_;
    plat::ChartCtrl chart_;
    plat::ChartLineSeries* series_ = nullptr;
};

}  // namespace darvex
