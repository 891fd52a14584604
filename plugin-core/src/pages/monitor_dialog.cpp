// The monitor page.
#include "plugincore/pages/monitor_dialog.h"

#include <vector>

#include "platform/text.h"
#include "platform/ui_common_dialogs.h"
#include "plugincore/hart_variables.h"
#include "plugincore/language.h"
#include "plugincore/maker_commands.h"
#include "marbolt/plugin_abi.h"
#include "platform/ui_window.h"
#include "plugincore/page_reads.h"
#include "plugincore/paced_loop.h"
#include "plugincore/page_worker.h"
#include "plugincore/page_routines.h"

namespace pcore {

namespace {

// Two read steps plus the closing request of MonitorReadValues, which takes one off when the work
// mode is not read.
constexpr int32_t kEntrySteps = 3;

std::string Fixed3(double v) { return FormatFloat(v, 3); }

}  // namespace

const MonitorReads& SharedMonitorReads() {
    static const MonitorReads reads{233, {4, 3, 1, 2}, {0, 1, 2, 3, 4}};
    return reads;
}

// Fills g_DeviceData for the page entry and reduces the outcome to 1 or 0. The list runs in stale
// mode, so a step whose variables are all known sends nothing; the entry codes are then requested
// regardless. With pollCommands set, the list is the whole entry read.
int32_t MonitorReadValues(plat::HWND owner, const MonitorReads& reads) {
    HartDeviceData& d = g_DeviceData;
    std::vector<ReadStep> steps = {
        {15, {}, {&d.Damping, &d.RangeUnit, &d.LowerRangeValue, &d.WriteProtect, &d.UpperRangeValue}},
        {kCmdMakerRead, MakerRequestFrame::Read(kSubSensorWorkMode), {&d.SensorWorkMode}},
    };
    // Drops the work mode read, so that step has to stay last in the list.
    if (!reads.workModeTemperature) steps.pop_back();
    const bool universal = !reads.pollCommands.empty();
    // Without pollCommands the total is 3 - 0 = 3 steps with the work mode and 3 - 1 = 2 without
    // it.
    const int32_t r = RunProgressBracket(universal ? 1 : kEntrySteps - (reads.workModeTemperature ? 0 : 1), [&] {
        const int32_t stale = RunReadList(kReadStale, steps);
        if (stale != 1 || universal) return stale;
        return RunPageStep(reads.command, HartRequest().Bytes(reads.entryCodes));
    });
    // Reported after the bracket has ended, when the progress bar is finished and the host is idle
    // again.
    if (r != 1) ShowSendFailed(owner);
    return r == 1 ? 1 : 0;
}

// Runs one poll with the lock held from the first request to the last, so ShowSample, which takes
// the same lock, does not format g_DeviceData while a poll is changing it.
int32_t MonitorPoll(plat::Mutex& lock, const MonitorReads& reads) {
    lock.Lock();
    int32_t r = 1;
    // Pages with pollCommands skip this request; r then keeps its initial 1, which lets the
    // following codes go out.
    if (reads.pollCommands.empty()) r = RunCommandStep(reads.command, HartRequest().Bytes(reads.pollCodes));
    if (r == 1 && !reads.followingPollCodes.empty())
        r = RunCommandStep(reads.command, HartRequest().Bytes(reads.followingPollCodes));
    for (uint8_t command : reads.pollCommands)
        if ((r = RunCommandStep(command, HartRequest{})) != 1) break;
    lock.Unlock();
    return r;
}

// Hands over just the result code of each poll; the values stay in g_DeviceData for the receiver
// to format.
void MonitorPollLoop(plat::Mutex& lock, const std::function<bool()>& running,
                     const std::function<void(int32_t)>& post, uint32_t periodMs, const MonitorReads& reads) {
    RunPacedLoop(periodMs, running, [&] {
        const int32_t r = MonitorPoll(lock, reads);
        // Asked again because the page may have been stopped during the poll; its result is then
        // dropped.
        if (running()) post(r);
    });
}

// Formats the cached values and sends nothing. The caller has to keep a poll from running
// meanwhile: ShowSample holds the lock, and RunOperation calls this before its loop starts.
MonitorTexts MonitorSampleTexts(bool byWorkMode, int32_t rangeDecimals) {
    const HartDeviceData& d = g_DeviceData;
    MonitorTexts t;
    t.rangeUnit = d.RangeUnit.FormatText();
    t.loopCurrent = Fixed3(d.LoopCurrent.Float());
    t.primary = Fixed3(d.PvValue.Float());
    t.primaryUnit = t.rangeUnit;
    t.percent = Fixed3(d.PercentOfRange.Float());
    t.sensor = Fixed3(d.DevVar4Value.Float());
    t.sensorUnit = d.DevVar4Unit.FormatText();
    t.damping = Fixed3(d.Damping.Float());
    t.lowerRange = FormatFloat(d.LowerRangeValue.Float(), rangeDecimals);
    t.upperRange = FormatFloat(d.UpperRangeValue.Float(), rangeDecimals);
    // While the work mode is wanted but still stale, the label key stays empty, which callers take
    // as a sign to leave the temperature row alone.
    if (!byWorkMode || !d.SensorWorkMode.IsStale()) {
        // Modes 1 to 3 put a sensor kind in the temperature field and leave its unit empty: mode 1
        // gives "Pt100". Other modes, and pages that don't go by work mode (0 here), show the
        // measured number, so 25.5 becomes "25.50" with its unit.
        switch (byWorkMode ? d.SensorWorkMode.UInt() : 0) {
        case 1: t.temperatureLabelKey = "MONITOR_DLG_STATIC_S8"; t.temperature = "Pt100"; break;
        case 2: t.temperatureLabelKey = "MONITOR_DLG_STATIC_S8"; t.temperature = "Pt1000"; break;
        case 3:
            t.temperatureLabelKey = "MONITOR_DLG_STATIC_S8";
            t.temperature = GetDictText("MONITOR_DLG_STATIC_S9");
            break;
        default:
            t.temperatureLabelKey = "MONITOR_DLG_STATIC_S7";
            t.temperature = plat::FormatDouble("%.2f", d.SensorTemperature.Float());
            t.temperatureUnit = d.SensorTemperatureUnit.FormatText();
            break;
        }
    }
    return t;
}

// ---------------------------------------------------------------------------
// The page

namespace {

constexpr int kIdTitle = 3006;
constexpr int kGraphWidth = 760, kGraphHeight = 290;

// The ids are value, unit and label, in that order. Template lays out the first four rows as the
// left column and the rest as the right one, so moving a row moves it on the page.
constexpr MonitorRow kRows[] = {
    {12063, 12061, 24015, "MONITOR_DLG_STATIC_S0", "主变量:", ""},
    {12085, 12066, 24016, "MONITOR_DLG_STATIC_S4", "回路电流:", "mA"},
    {12117, 12073, 24017, "MONITOR_DLG_STATIC_S5", "百分比:", "%"},
    {12068, 12074, 24018, "MONITOR_DLG_STATIC_S6", "传感器:", ""},
    {12069, 12075, 24028, "MONITOR_DLG_STATIC_S1", "量程下限:", ""},
    {12071, 12077, 24025, "MONITOR_DLG_STATIC_S2", "量程上限:", ""},
    {12072, 12078, 24022, "MONITOR_DLG_STATIC_S3", "阻尼:", "s"},
    {12070, 12058, 12083, "MONITOR_DLG_STATIC_S7", "温度:", ""},
};


}  // namespace

plat::DialogTemplate CMonitorDlg::Template(bool sensorRows) {
    std::vector<plat::ControlTemplate> body;
    for (size_t i = 0; i < std::size(kRows); ++i) {
        const MonitorRow& r = kRows[i];
        if (!sensorRows && (r.value == 12068 || r.value == 12070)) continue;
        // Row 5, for example, lands at x = 270, y = 28 + 15 * 1 = 43. The position comes from the
        // index, so a skipped row leaves its slot empty; the two sensor rows are the last of their
        // columns.
        const int x = i < 4 ? 10 : 270, y = 28 + 15 * static_cast<int>(i % 4);
        body.push_back(plat::RText(r.defaultLabel, r.label, x, y + 2, 90, 10));
        body.push_back(plat::Control("", r.value, "Static", plat::SS_RIGHT | plat::WS_BORDER, x + 94, y, 90, 12));
        body.push_back(plat::LText(r.defaultUnit, r.unit, x + 188, y + 2, 60, 10));
    }
    body.push_back(plat::LText("", kIdGraph, 10, 92, 500, 170));
    return PageTemplate(kDialogId, 530, 300, "监视", std::move(body));
}

plat::BOOL CMonitorDlg::OnInitDialog() {
    PageBase::OnInitDialog();
    SetBackgroundColor(kPageBackground);
    SetDialogFont(m_hWnd);
    InitDictTexts();
    CreateMonitorGraph(m_hWnd, kIdGraph, graph_);
    return plat::TRUE;
}

// Takes just the top left corner from the placeholder; the size comes from kGraphWidth and
// kGraphHeight, whatever the template gave the static.
void CreateMonitorGraph(plat::HWND page, int id, C2DPushGraph& graph) {
    // The graph takes the place of its static.
    const plat::HWND placeholder = plat::GetDlgItem(page, id);
    // Read before the static is destroyed, as its handle is no use afterwards.
    const plat::RECT at = plat::GetWindowRectInParent(placeholder);
    plat::DestroyWindow(placeholder);
    graph.Create("", "", plat::WS_CHILD | plat::WS_VISIBLE, {at.left, at.top, at.left + kGraphWidth, at.top + kGraphHeight},
                 page, id);
    graph.Invalidate();
}

void CMonitorDlg::InitDictTexts() {
    SetDlgItemDictText(m_hWnd, kIdTitle, "MONITOR_DLG_TITLE", ":");
    for (const MonitorRow& r : kRows) SetDlgItemDictText(m_hWnd, r.label, r.key, ":");
}

plat::LRESULT CMonitorDlg::OnEnterPage() {
    if (WaitsForEntryTurn(kOpMonitorLoop)) return 0;
    // A fresh trend for every entry; the samples belong to the UI thread.
    graph_.ClearSamples();
    graph_.Invalidate();
    // Started after the clearing, so no sample of the new run is wiped by it.
    StartWorkerOperation(this, kOpMonitorLoop);
    return 0;
}

// Runs the page's whole visit: the entry read, the first fill of the page, then polling until
// IsWorkerBusy turns false. Controls and graph are touched through RunOnUiThread or a posted
// message, not directly from here.
OperationResult CMonitorDlg::RunOperation(int32_t operation) {
    if (operation != kOpMonitorLoop) return Posted(0);
    const plat::HWND page = m_hWnd;
    const int32_t r = MonitorReadValues(page, reads_);
    // The lambda borrows r and page by reference, so it relies on RunOnUiThread returning only
    // once it has run.
    plat::RunOnUiThread([&] {
        ShowPageContent(page, r == 1 ? 1 : 0);
        if (r != 1) return;
        const HartDeviceData& d = g_DeviceData;
        const std::string unit = d.RangeUnit.FormatText();
        SetDlgItemText(12075, unit);
        SetDlgItemText(12077, unit);
        const MonitorTexts t = MonitorSampleTexts(reads_.workModeTemperature, reads_.rangeDecimals);
        if (!t.temperatureLabelKey.empty()) {
            SetDlgItemDictText(page, 12083, t.temperatureLabelKey, ":");
            // The temperature itself comes with the first sample; its unit
            // (none for a sensor kind) is known already.
            SetDlgItemText(12070, t.temperatureLabelKey == "MONITOR_DLG_STATIC_S7" ? "" : t.temperature);
            SetDlgItemText(12058, t.temperatureUnit);
        }
        graph_.Restart(unit, d.LowerRangeValue.Float(), d.UpperRangeValue.Float());
    });
    if (r != 1) return NotPosted();
    // The page handle is captured by value and the result travels in wParam; WindowProc passes it
    // on to ShowSample.
    MonitorPollLoop(
        lock_, IsWorkerBusy,
        [page](int32_t result) {
            plat::PostMessage(page, marbolt::WM_PAGE_SAMPLE, static_cast<plat::WPARAM>(result), 0);
        },
        kMonitorPeriodMs, reads_);
    plat::RunOnUiThread([&] { graph_.ClearSamples(); });
    return NotPosted();
}

plat::LRESULT CMonitorDlg::WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) {
    if (msg == marbolt::WM_PAGE_SAMPLE) {
        // The cast undoes the one made when posting, so a negative result survives: -1 comes back
        // as -1.
        ShowSample(static_cast<int32_t>(wParam));
        return 0;
    }
    return PageBase::WindowProc(msg, wParam, lParam);
}

plat::LRESULT CMonitorDlg::OnSample() { return 0; }

// Waits for a poll in progress to release the lock. The values shown are those in g_DeviceData by
// then, which may already be newer than the poll that posted the result.
void CMonitorDlg::ShowSample(int32_t result) {
    lock_.Lock();
    if (result == 1) {
        const HartDeviceData& d = g_DeviceData;
        // A busy graph misses this point of the trend, but the text fields below are still
        // updated.
        if (!graph_.IsPushBusy()) graph_.Push(d.LoopCurrent.Float(), d.PvValue.Float());
        const MonitorTexts t = MonitorSampleTexts(reads_.workModeTemperature, reads_.rangeDecimals);
        // The entries point into t, so t has to outlive the table. The range unit serves both
        // limit rows.
        const std::pair<int, const std::string*> texts[] = {
            {12085, &t.loopCurrent}, {12063, &t.primary},  {12061, &t.primaryUnit}, {12117, &t.percent},
            {12068, &t.sensor},      {12074, &t.sensorUnit}, {12072, &t.damping},   {12069, &t.lowerRange},
            {12075, &t.rangeUnit},   {12071, &t.upperRange}, {12077, &t.rangeUnit}};
        for (const auto& [id, text] : texts) ShowValue(*text, id);
        if (!t.temperatureLabelKey.empty()) {
            ShowValue(t.temperature, 12070);
            ShowValue(t.temperatureUnit, 12058);
        }
    } else {
        // Nothing of a failed poll is known: every value field is emptied
        // alike, so that none keeps a value the device no longer confirms.
        for (const MonitorRow& row : kRows) ShowValue("", row.value);
    }
    lock_.Unlock();
}

// The text is set only when it differs, but the repaint is asked for each time: UpdateWindow
// paints at once whatever is already invalid, while InvalidateRect marks the whole field for a
// later paint.
void CMonitorDlg::ShowValue(const std::string& text, int id) {
    SetDlgItemTextIfChanged(text, m_hWnd, id);
    const plat::HWND control = GetDlgItem(id);
    // Template can leave the two sensor rows out, and then their ids have no control to repaint.
    if (!control) return;
    if (repaint_ == MonitorRepaint::AtOnce) plat::UpdateWindow(control);
    else plat::InvalidateRect(control, nullptr, true);
}

plat::LRESULT CMonitorDlg::OnStopPage() {
    StopWorkerLoop();
    return 0;
}

plat::HBRUSH CMonitorDlg::OnCtlColor(plat::DC& dc, plat::HWND ctl, plat::UINT ctlType) {
    // The value fields keep the default (white) look of a display.
    if (IsMonitorValueField(kRows, plat::GetDlgCtrlID(ctl))) return nullptr;
    return PageBase::OnCtlColor(dc, ctl, ctlType);
}

}  // namespace pcore
