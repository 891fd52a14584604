// The process monitor page and its trend.
#include "darvex/monitor_page.h"

#include <vector>

#include "darvex/dictionary.h"
#include "darvex/registers.h"
#include "darvex/tables.h"
#include "marbolt/plugin_abi.h"
#include "platform/ui_window.h"
#include "plugincore/page_routines.h"
#include "plugincore/page_worker.h"
#include "plugincore/paced_loop.h"

namespace darvex {

namespace {

// Polls the transmitter and shows its process values with a trend of the loop current. Entering
// the page starts one long worker operation, which repeats PollCycle with a pause between rounds.
// Each round that was not stopped posts its result to the window, where ShowSample formats the
// registers and extends the trend. sampleLock_ is shared by both sides, so the registers are not
// refilled while they are being shown. Stopping the page ends the loop.
constexpr uint16_t kRangeRegister = 0x2003;
constexpr uint16_t kMeterTypeRegister = 0x202D;
constexpr uint16_t kCurrentRegister = 0x4000;
constexpr uint16_t kPercentRegister = 0x4002;
constexpr uint16_t kPvRegister = 0x4004;
constexpr uint16_t kSensorRegister = 0x4006;

constexpr const char* kChartLabel = "电流值(mA)";
constexpr int kValueFields[] = {CMonitorDlg::kIdPv, CMonitorDlg::kIdCurrent, CMonitorDlg::kIdPercent,
                                CMonitorDlg::kIdSensor};

}  // namespace

plat::DialogTemplate CMonitorDlg::Template() {
    using namespace plat;
    std::vector<ControlTemplate> body;
    struct Row {
        const char* label;
        int value;
        int unitId;
        const char* unit;
    };
    const Row rows[] = {{"主变量:", kIdPv, kIdPvUnit, ""},
                        {"电流值:", kIdCurrent, IDC_STATIC, "mA"},
                        {"百分比:", kIdPercent, IDC_STATIC, "%"},
                        {"传感器值:", kIdSensor, IDC_STATIC, "ohm"}};
    int y = 30;
    for (const Row& r : rows) {
        body.push_back(RText(r.label, IDC_STATIC, 8, y + 2, 86, 10));
        body.push_back(Control("", r.value, "Static", SS_RIGHT | WS_BORDER, 98, y, 90, 12));
        body.push_back(LText(r.unit, r.unitId, 194, y + 2, 50, 10));
        y += 16;
    }
    // After four rows y has gone from 30 to 94, so the chart starts at 100 and ends at 280, inside
    // a page 290 high.
    body.push_back(Control("", kIdChart, kChartClassName, WS_BORDER, 8, y + 6, 324, 180));
    return DarvexPageTemplate(kDialogId, 340, y + 196, "过程监控:", std::move(body));
}

void CMonitorDlg::InitControls() {
    chart_.SubclassDlgItem(kIdChart, m_hWnd);
    InitChart();
}

void CMonitorDlg::InitChart() {
    chart_.BottomAxis().SetMinMax(0, kSampleAxisMax);
    chart_.LeftAxis().SetMinMax(0, kCurrentAxisMax);
    chart_.LeftAxis().SetLabel(FixedText(kChartLabel));
    // AddSample uses the series without a check, so this has to run before the first sample is
    // shown.
    series_ = chart_.CreateLineSeries();
    series_->Clear();
    history_.clear();
}

plat::LRESULT CMonitorDlg::OnEnterPage() {
    // A new entry continues the trend.
    if (WaitsForEntryTurn(kOpPoll)) return 0;
    pcore::StartWorkerOperation(this, kOpPoll);
    return 0;
}

plat::LRESULT CMonitorDlg::OnStopPage() {
    pcore::StopWorkerLoop();
    return 0;
}

pcore::OperationResult CMonitorDlg::RunOperation(int32_t operation) {
    // Polling reports no completion; its results reach the window as WM_PAGE_SAMPLE messages from
    // within the loop.
    if (operation != kOpPoll) return pcore::NotPosted();
    const plat::HWND page = m_hWnd;
    // Each cycle is followed by the pause, a failed one too, so that a
    // device that does not answer is not asked again at once.
    pcore::RunSpacedLoop(kPollPeriodMs, pcore::IsWorkerBusy, [&] {
        bool stopped = false;
        const int32_t r = PollCycle(&stopped);
        // Posted and not sent, so the worker does not wait for the message to be handled. A
        // stopped round is dropped, since its reads may be incomplete.
        if (!stopped) plat::PostMessage(page, marbolt::WM_PAGE_SAMPLE, static_cast<plat::WPARAM>(r), 0);
    });
    return pcore::NotPosted();
}

int32_t CMonitorDlg::PollCycle(bool* stopped) {
    // Held across all the reads of a round, so that ShowSample cannot see registers of a
    // half-finished one.
    sampleLock_.Lock();
    int32_t r = ReadModbusRegisters(kReadFunction, kRangeRegister, 14);
    *stopped = !pcore::IsWorkerBusy();
    // Each further read needs the one before to have returned 1 and no stop in between. A device
    // that does not answer so costs one failed read per round, and a stop takes effect between
    // reads.
    if (!*stopped && r == 1) {
        r = ReadModbusRegisters(kReadFunction, kMeterTypeRegister, 2);
        *stopped = !pcore::IsWorkerBusy();
        if (!*stopped && r == 1) r = ReadModbusRegisters(kReadFunction, kCurrentRegister, 20);
    }
    sampleLock_.Unlock();
    *stopped = *stopped || !pcore::IsWorkerBusy();
    return r;
}

plat::LRESULT CMonitorDlg::WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) {
    if (msg == marbolt::WM_PAGE_SAMPLE) {
        ShowSample(static_cast<int32_t>(wParam));
        return 0;
    }
    return DarvexPage::WindowProc(msg, wParam, lParam);
}

void CMonitorDlg::ShowSample(int32_t result) {
    sampleLock_.Lock();
    if (result == 1) {
        const int32_t unit = Var(kRangeRegister).Low16();
        // The same unit code is looked up in different lists: a meter type other than 0 means
        // temperature units, 0 means length units.
        const std::string unitText = Var(kMeterTypeRegister).Low16() != 0
                                         ? GetEnumText(TempUnitList, static_cast<int32_t>(TempUnitList.size()), unit)
                                         : GetEnumText(LengthUnitList, static_cast<int32_t>(LengthUnitList.size()), unit);
        const auto show = [this](int id, const std::string& text) {
            pcore::SetDlgItemTextIfChanged(text, m_hWnd, id);
            plat::InvalidateRect(GetDlgItem(id), nullptr, true);
        };
        show(kIdCurrent, pcore::FormatFloat(Var(kCurrentRegister).Float(), 3));
        show(kIdPv, pcore::FormatFloat(Var(kPvRegister).Float(), 3));
        show(kIdPvUnit, unitText);
        show(kIdPercent, pcore::FormatFloat(Var(kPercentRegister).Float(), 3));
        show(kIdSensor, pcore::FormatFloat(Var(kSensorRegister).Float(), 3));
        AddSample(Var(kCurrentRegister).Float());
    } else {
        // The trend and the unit stay as they were.
        for (int id : kValueFields) SetDlgItemText(id, "");
    }
    sampleLock_.Unlock();
}

void CMonitorDlg::AddSample(double current) {
    // The oldest value leaves before the new one enters, so the history does not grow beyond
    // kHistoryLength.
    if (history_.size() >= kHistoryLength) history_.pop_front();
    history_.push_back(current);
    std::vector<double> x(history_.size()), y(history_.begin(), history_.end());
    // x is the position in the history, not a time. Once the history is full, each sample moves
    // the curve one place to the left under a fixed axis.
    for (size_t i = 0; i < x.size(); ++i) x[i] = static_cast<double>(i);
    // The whole line is drawn anew, because every remaining point changes its x when the oldest
    // one leaves.
    series_->Clear();
    series_->AddPoints(x.data(), y.data(), x.size());
}

}  // namespace darvex
