#include "tromek/monitor_page.h"

#include <array>
#include <string>
#include <vector>

#include "marbolt/plugin_abi.h"
#include "platform/loop_pause.h"
#include "platform/ui_window.h"
#include "plugincore/host_link.h"
#include "plugincore/language.h"
#include "plugincore/page_reads.h"
#include "plugincore/page_routines.h"
#include "plugincore/page_worker.h"
#include "plugincore/pages/monitor_dialog.h"
#include "tromek/device_data.h"

namespace tromek {

uint32_t g_MonitorFailedCycleWaitMs = 250;

namespace {

// One row: its label, value and unit fields, the dialog's own texts, and
// where its value and unit come from (no unit record: the unit field keeps
// the text given).
struct Row {
    int label, value, unit;
    const char* labelText;
    const char* unitText;
    pcore::HartVariable TromekDeviceData::*record;
    pcore::HartChoiceVariable TromekDeviceData::*unitRecord;
};

using D = TromekDeviceData;

// In the page's order; the current's unit field keeps "mA", the damping's
// shows "S" from the first good cycle on (both in the chosen language).
const Row kRows[] = {
    {24015, 12063, 12064, "主变量:", "mm", &D::PvValue, &D::PvUnit},
    {24016, 12065, 12066, "电流:", "mA", &D::LoopCurrent, nullptr},
    {24017, 12067, 12073, "百分比:", "%", &D::PercentOfRange, nullptr},
    {24018, 12068, 12074, "传感器1:", "mm", &D::Float1Sensor, &D::Float1SensorUnit},
    {24028, 12069, 12075, "量程下限:", "mm", &D::LowerRangeValue, &D::RangeUnit},
    {24019, 12070, 12076, "温度:", "degC", &D::Temperature, &D::TemperatureUnit},
    {24025, 12071, 12077, "量程上限:", "mm", &D::UpperRangeValue, &D::RangeUnit},
    {24022, 12072, 12078, "阻尼:", "s", &D::Damping, nullptr},
    {24020, 3018, 15028, "传感器2:", "mm", &D::DeviceVariable5, &D::DeviceVariable5Unit},
    {24021, 12122, 12082, "传感器3:", "mm", &D::DevVar6Value, &D::DevVar6Unit},
    {24023, 12083, 12084, "工作G值:", "mm", &D::DeviceVariable8Value, &D::DeviceVariable8Unit},
    {24024, 12085, 12086, "扭力管温度:", "mm", &D::DevVar7Value, &D::DevVar7Unit},
};
constexpr size_t kRowCount = std::size(kRows);
constexpr size_t kCurrentRow = 1, kDampingRow = 7;

// The three requests of a cycle.
constexpr std::array<std::array<uint8_t, 4>, 3> kCycleCodes = {{{0, 1, 2, 3}, {4, 5, 6, 7}, {8, 0, 1, 2}}};

// The last good cycle's values and units, written by the worker and shown
// by the window thread, each under the page's lock.
struct Sample {
    std::array<float, kRowCount> values{};
    std::array<std::string, kRowCount> units;
};
Sample g_Sample;


// The device's unit, or the page's own in the chosen language.
std::string UnitText(const Row& r, const D& d) {
    if (r.unitRecord) return (d.*r.unitRecord).FormatText();
    const bool damping = &r == &kRows[kDampingRow];
    const std::string text = pcore::FindDictText(damping ? "seconds_S" : r.unitText);
    return !text.empty() ? text : damping ? "S" : r.unitText;
}

}  // namespace

plat::DialogTemplate CMonitorDlg::Template() {
    std::vector<plat::ControlTemplate> body;
    for (size_t i = 0; i < kRowCount; ++i) {
        const Row& r = kRows[i];
        const int x = 10 + 250 * static_cast<int>(i % 2), y = 26 + 15 * static_cast<int>(i / 2);
        body.push_back(plat::RText(r.labelText, r.label, x, y + 2, 80, 10));
        body.push_back(plat::Control("", r.value, "Static", plat::SS_RIGHT | plat::WS_BORDER, x + 84, y, 90, 12));
        body.push_back(plat::LText(r.unitText, r.unit, x + 178, y + 2, 60, 10));
    }
    body.push_back(plat::LText("", kIdGraph, 10, 26 + 15 * 6 + 6, 500, 170));
    return pcore::PageTemplate(kDialogId, 520, 320, "过程监控", std::move(body));
}

plat::BOOL CMonitorDlg::OnInitDialog() {
    // The page base's initialisation: the texts and the trend are this
    // page's own.
    PageBase::OnInitDialog();
    SetBackgroundColor(pcore::kPageBackground);
    pcore::SetDialogFont(m_hWnd);
    // The page's texts are its own captions, each the key of its
    // translation.
    const std::vector<pcore::DictLabel> labels = [] {
        std::vector<pcore::DictLabel> l = {{pcore::kIdPageTitle, "过程监控", false},
                                           {pcore::kIdEntryFailedText, "错误: 进入当前界面命令发送失败, 请点击\"重新进入\"按钮.", false},
                                           {pcore::kIdReenterButton, "重新进入", false}};
        for (const Row& r : kRows) l.push_back({r.label, r.labelText, false});
        return l;
    }();
    pcore::SetDictLabels(m_hWnd, labels);
    pcore::CreateMonitorGraph(m_hWnd, kIdGraph, Graph());
    return plat::TRUE;
}

int32_t CMonitorDlg::ReadMonitorValues() {
    D& d = Data();
    const std::vector<pcore::ReadStep> list = {
        {15, {}, {&d.Damping, &d.RangeUnit, &d.LowerRangeValue, &d.WriteProtect, &d.UpperRangeValue}}};
    const int32_t r = pcore::RunProgressBracket(2, [&] { return pcore::RunReadList(pcore::kReadStale, list); });
    const std::string unit = d.RangeUnit.FormatText();
    const plat::HWND page = m_hWnd;
    plat::RunOnUiThread([page, &unit] {
        plat::SetDlgItemText(page, 12075, unit);
        plat::SetDlgItemText(page, 12077, unit);
    });
    if (r != 1) pcore::ShowSendFailed(m_hWnd);
    return r == 1 ? 1 : 0;
}

int32_t CMonitorDlg::PollCycle() {
    int32_t r = 1;
    for (const auto& codes : kCycleCodes) {
        r = pcore::RunCommandStep(33, pcore::HartRequest().Bytes(codes));
        // A stop ends the loop after the transaction under way.
        if (r != 1 || !pcore::IsWorkerBusy()) return r;
    }
    const D& d = Data();
    lock_.Lock();
    for (size_t i = 0; i < kRowCount; ++i) {
        g_Sample.values[i] = (d.*kRows[i].record).Float();
        g_Sample.units[i] = UnitText(kRows[i], d);
    }
    lock_.Unlock();
    return r;
}

pcore::OperationResult CMonitorDlg::RunOperation(int32_t operation) {
    if (operation != pcore::kOpMonitorLoop) return pcore::NotPosted();
    const plat::HWND page = m_hWnd;
    const int32_t r = ReadMonitorValues();
    plat::RunOnUiThread([&] {
        pcore::ShowPageContent(page, r == 1 ? 1 : 0);
        if (r != 1) return;
        const D& d = Data();
        Graph().Restart(d.RangeUnit.FormatText(), d.LowerRangeValue.Float(), d.UpperRangeValue.Float());
    });
    if (r != 1) return pcore::NotPosted();
    while (pcore::IsWorkerBusy()) {
        const int32_t result = PollCycle();
        if (!pcore::IsWorkerBusy()) break;
        plat::PostMessage(page, marbolt::WM_PAGE_SAMPLE, static_cast<plat::WPARAM>(result), 0);
        // A good cycle is followed after a moment, and so is one that failed
        // on a reply short of its data; another failed one waits longer, or
        // a lost line would spin the worker. The moment is the shared loops'
        // too: the page takes its sample then. The stop wakes the wait.
        const bool wait = result != 1 && !pcore::LastReplyShort();
        const plat::LoopPauseMark pausing;
        if (plat::WaitNotified([] { return !pcore::IsWorkerBusy(); }, wait ? g_MonitorFailedCycleWaitMs : 1)) break;
    }
    plat::RunOnUiThread([&] { Graph().ClearSamples(); });
    return pcore::NotPosted();
}

plat::LRESULT CMonitorDlg::WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) {
    if (msg == marbolt::WM_PAGE_SAMPLE) {
        ShowSample(static_cast<int32_t>(wParam));
        return 0;
    }
    return PageBase::WindowProc(msg, wParam, lParam);
}

void CMonitorDlg::ShowSample(int32_t result) {
    lock_.Lock();
    if (result == 1) {
        for (size_t i = 0; i < kRowCount; ++i) {
            pcore::SetDlgItemTextIfChanged(pcore::FormatFloat(g_Sample.values[i], 3), m_hWnd, kRows[i].value);
            if (i != kCurrentRow) pcore::SetDlgItemTextIfChanged(g_Sample.units[i], m_hWnd, kRows[i].unit);
        }
        if (!Graph().IsPushBusy()) Graph().Push(g_Sample.values[kCurrentRow], g_Sample.values[0]);
    } else {
        for (const Row& r : kRows) pcore::SetDlgItemTextIfChanged("", m_hWnd, r.value);
    }
    lock_.Unlock();
}

plat::HBRUSH CMonitorDlg::OnCtlColor(plat::DC& dc, plat::HWND ctl, plat::UINT ctlType) {
    // The value fields keep the default look of a display.
    if (pcore::IsMonitorValueField(kRows, plat::GetDlgCtrlID(ctl))) return nullptr;
    return PageBase::OnCtlColor(dc, ctl, ctlType);
}

}  // namespace tromek
