/*
 * Shows live device values as ten rows and a graph for as long as the page is open. Entering the
 * page starts a worker operation that first reads the values the polling does not deliver, then
 * repeats MonitorPollCycle at a fixed period. Each finished cycle posts WM_PAGE_SAMPLE with its
 * result, and ShowSample fetches the values from the shared device data on the window's thread.
 * The page's lock keeps a reply from being stored while the rows are drawn, and OnStopPage ends
 * the loop.
 */
#include "praxowd/monitor_page.h"

#include "marbolt/plugin_abi.h"
#include "platform/ui_window.h"
#include "plugincore/language.h"
#include "plugincore/page_reads.h"
#include "plugincore/page_routines.h"
#include "plugincore/page_worker.h"
#include "plugincore/paced_loop.h"
#include "plugincore/pages/monitor_dialog.h"
#include "plugincore/pages/settings_routines.h"
#include "praxowd/device_data.h"
#include "praxowd/page_outcome.h"

namespace praxowd {

using namespace pcore;

namespace {

constexpr int32_t kEntrySteps = 2;
constexpr int32_t kOpMonitor = 25;

// One row: value field, unit field, label and its key; the value and the
// unit as a sample shows them.
struct MonitorField {
    // One table of these drives the template, the captions, the samples and the colour rule, so a
    // new row needs only an entry. The callbacks are plain function pointers, so their lambdas
    // cannot capture.
    int value, unit, label;
    const char* key;
    const char* defaultLabel;
    float (*read)(const PraxoWDDeviceData&);
    std::string (*unitText)(const PraxoWDDeviceData&);
};

std::string RangeUnitText(const PraxoWDDeviceData& d) { return d.RangeUnit.FormatText(); }

// In the order a sample writes them.
const MonitorField kFields[] = {
    {12065, 12066, 24016, "MONITOR_DLG_STATIC_S4", "回路电流:", [](const PraxoWDDeviceData& d) { return d.LoopCurrent.Float(); },
     [](const PraxoWDDeviceData&) { return pcore::GetDictText("mA"); }},
    {12063, 12064, 24015, "MONITOR_DLG_STATIC_S0", "主变量:", [](const PraxoWDDeviceData& d) { return d.PvValue.Float(); },
     [](const PraxoWDDeviceData& d) { return d.PvUnit.FormatText(); }},
    {12067, 12073, 24017, "MONITOR_DLG_STATIC_S5", "百分比:", [](const PraxoWDDeviceData& d) { return d.PercentOfRange.Float(); },
     [](const PraxoWDDeviceData&) { return std::string("%"); }},
    {12068, 12074, 24018, "MONITOR_DLG_STATIC_S6", "变量4:", [](const PraxoWDDeviceData& d) { return d.DevVar4Value.Float(); },
     [](const PraxoWDDeviceData& d) { return d.DevVar4Unit.FormatText(); }},
    {12072, 12078, 24022, "MONITOR_DLG_STATIC_S3", "阻尼:", [](const PraxoWDDeviceData& d) { return d.Damping.Float(); },
     [](const PraxoWDDeviceData&) { return pcore::GetDictText("seconds_S"); }},
    {12071, 12077, 24025, "MONITOR_DLG_STATIC_S2", "量程下限:", [](const PraxoWDDeviceData& d) { return d.LowerRangeValue.Float(); },
     RangeUnitText},
    {12069, 12075, 24028, "MONITOR_DLG_STATIC_S1", "量程上限:", [](const PraxoWDDeviceData& d) { return d.UpperRangeValue.Float(); },
     RangeUnitText},
    {12070, 12076, CMonitorDlg::kIdTemperatureLabel, "MONITOR_DLG_STATIC_S7", "温度:",
     [](const PraxoWDDeviceData& d) { return d.DeviceVariable3Value.Float(); },
     [](const PraxoWDDeviceData& d) { return d.DeviceVariable3Unit.FormatText(); }},
    {3017, 15027, 24020, "MONITOR_DLG_STATIC_S8", "变量5:", [](const PraxoWDDeviceData& d) { return d.DevVar5Value.Float(); },
     [](const PraxoWDDeviceData& d) { return d.DevVar5Unit.FormatText(); }},
    {3018, 15028, 24021, "MONITOR_DLG_STATIC_S9", "变量6:", [](const PraxoWDDeviceData& d) { return d.DeviceVariable6Value.Float(); },
     [](const PraxoWDDeviceData& d) { return d.DeviceVariable6Unit.FormatText(); }},
};

bool IsDisplayField(int id) {
    for (const MonitorField& f : kFields)
        if (f.value == id || f.unit == id || f.label == id) return true;
    return false;
}

// Asks for four device variables at once; the replies are stored by DecodeCommand, so only the
// step's result comes back.
int32_t Variables(const std::array<uint8_t, 4>& codes) {
    return RunCommandStep(kCmdDeviceVariables, HartRequest().Bytes(codes));
}

}  // namespace

const char* TemperatureLabelKey(uint32_t sensorType) {
    return IsThermocoupleOrMillivolt(sensorType) ? "MONITOR_DLG_STATIC_S10" : "MONITOR_DLG_STATIC_S7";
}

int32_t ReadMonitorValues(plat::HWND owner) {
    const PraxoWDDeviceData& d = Data();
    return RunReportedRoutine(kEntrySteps, owner, [&] {
        // Damping, range and sensor type are not part of the polled replies. They are read once
        // here, and every sample then shows these stored values.
        return RunReadList(kReadStale, {
            {15, {}, {&d.Damping, &d.RangeUnit, &d.LowerRangeValue, &d.UpperRangeValue, &d.WriteProtect}},
            {kCmdReadSensor, {}, {&d.SensorType}},
        });
    });
}

int32_t MonitorPollCycle(plat::Mutex& lock, const std::function<bool()>& running, bool* stopped) {
    // The lock is held for one command at a time, not for the whole cycle, so ShowSample can get
    // in between the two requests instead of waiting for both.
    lock.Lock();
    int32_t r = Variables(kMonitorFirstCodes);
    lock.Unlock();
    *stopped = !running();
    // A stop noticed here saves the second request, and a failed first request makes it pointless.
    // The caller learns of the stop through the flag, since r may still be 1.
    if (*stopped || r != 1) return r;
    lock.Lock();
    r = Variables(kMonitorSecondCodes);
    lock.Unlock();
    return r;
}

plat::DialogTemplate CMonitorDlg::Template() {
    std::vector<plat::ControlTemplate> b;
    for (size_t i = 0; i < std::size(kFields); ++i) {
        const MonitorField& f = kFields[i];
        // Five rows to a column. Row 7 lands in the right one at x = 270 and y = 28 + 15 * 2 = 58.
        const int x = i < 5 ? 10 : 270, y = 28 + 15 * static_cast<int>(i % 5);
        b.push_back(plat::RText(f.defaultLabel, f.label, x, y + 2, 100, 10));
        b.push_back(plat::Control("", f.value, "Static", plat::SS_RIGHT | plat::WS_BORDER, x + 104, y, 86, 12));
        b.push_back(plat::LText("", f.unit, x + 194, y + 2, 56, 10));
    }
    // The fifth row starts at 88 and is 12 high, so it ends at 100, just above the graph.
    b.push_back(plat::LText("", kIdGraph, 10, 108, 500, 170));
    return PageTemplate(kDialogId, 530, 320, "监视", std::move(b));
}

plat::BOOL CMonitorDlg::OnInitDialog() {
    PageBase::OnInitDialog();
    SetDialogFont(m_hWnd);
    SetDlgItemDictText(m_hWnd, kIdPageTitle, "MONITOR_DLG_TITLE");
    for (const MonitorField& f : kFields) SetDlgItemDictText(m_hWnd, f.label, f.key);
    SetDlgItemDictText(m_hWnd, kIdEntryFailedText, "enter_failed");
    SetDlgItemDictText(m_hWnd, kIdReenterButton, "resend");
    pcore::CreateMonitorGraph(m_hWnd, kIdGraph, graph_);
    return plat::TRUE;
}

plat::LRESULT CMonitorDlg::OnEnterPage() {
    if (WaitsForEntryTurn(kOpMonitor)) return 0;
    // Drops the curve of an earlier visit before the worker starts, so it is not on view during
    // the entry read.
    graph_.ClearSamples();
    graph_.Invalidate();
    StartWorkerOperation(this, kOpMonitor);
    return 0;
}

OperationResult CMonitorDlg::RunOperation(int32_t operation) {
    if (operation != kOpMonitor) return NotPosted();
    const plat::HWND page = m_hWnd;
    const int32_t r = ReadMonitorValues(page);
    // The operation runs on the worker, so controls and graph are touched through the UI thread.
    plat::RunOnUiThread([&] {
        TogglePageContent(page, r == 1);
        if (r != 1) return;
        const PraxoWDDeviceData& d = Data();
        const std::string unit = d.RangeUnit.FormatText();
        SetDlgItemText(12075, unit);
        SetDlgItemText(12077, unit);
        // The graph gets its unit and range limits before the loop can post a first sample.
        graph_.Restart(unit, d.LowerRangeValue.Float(), d.UpperRangeValue.Float());
    });
    // Every path returns NotPosted: this page shows its outcome itself, by the block above and by
    // its samples.
    if (r != 1) return NotPosted();
    RunPacedLoop(kMonitorPeriodMs, IsWorkerBusy, [&] {
        bool stopped = false;
        const int32_t result = MonitorPollCycle(lock_, IsWorkerBusy, &stopped);
        // Only the result travels in the message; the values stay in the device data. A cycle cut
        // short by a stop posts nothing, so its incomplete data is not announced as a sample.
        if (!stopped) plat::PostMessage(page, marbolt::WM_PAGE_SAMPLE, static_cast<plat::WPARAM>(result), 0);
    });
    plat::RunOnUiThread([&] { graph_.ClearSamples(); });
    return NotPosted();
}

plat::LRESULT CMonitorDlg::WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) {
    if (msg == marbolt::WM_PAGE_SAMPLE) {
        // The cast brings back the worker's signed result, negative values included.
        ShowSample(static_cast<int32_t>(wParam));
        return 0;
    }
    return PageBase::WindowProc(msg, wParam, lParam);
}

void CMonitorDlg::ShowSample(int32_t result) {
    // Held until all rows are written, so no reply can change the data halfway through. The next
    // cycle may already have its first half stored by then.
    lock_.Lock();
    const PraxoWDDeviceData& d = Data();
    if (result == 1) {
        SetDlgItemDictText(m_hWnd, kIdTemperatureLabel, TemperatureLabelKey(d.SensorType.UInt()));
        // A graph still busy with a push misses this point, while the rows are updated all the
        // same.
        if (!graph_.IsPushBusy()) graph_.Push(d.LoopCurrent.Float(), d.PvValue.Float());
        for (const MonitorField& f : kFields) {
            SetDlgItemTextIfChanged(FormatFloat(f.read(d), 3), m_hWnd, f.value);
            SetDlgItemTextIfChanged(f.unitText(d), m_hWnd, f.unit);
        }
    } else {
        // A failed cycle blanks the values but leaves captions and units, and adds no point to the
        // graph.
        for (const MonitorField& f : kFields) SetDlgItemTextIfChanged("", m_hWnd, f.value);
    }
    lock_.Unlock();
}

plat::LRESULT CMonitorDlg::OnStopPage() {
    // Ends the paced loop; the worker then clears the samples as its last act.
    StopWorkerLoop();
    return 0;
}

plat::HBRUSH CMonitorDlg::OnCtlColor(plat::DC& dc, plat::HWND ctl, plat::UINT ctlType) {
    // The display rows keep the default look.
    if (IsDisplayField(plat::GetDlgCtrlID(ctl))) return nullptr;
    return PageBase::OnCtlColor(dc, ctl, ctlType);
}

}  // namespace praxowd
