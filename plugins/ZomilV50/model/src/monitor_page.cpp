/*
 * Builds the flow monitor page from a table of rows and keeps its values and graph up to date
 * while the page's operation runs. The row table drives the dialog template, the label
 * translations and the blanking of values after a failed poll. RunOperation works away from the UI
 * thread: it reads once, fills the page, then polls, and posts each result to the window.
 * WindowProc hands that result to ShowSample, which takes the values from the shared device data
 * under the lock the poll loop is also given.
 */
#include "zomilv50/monitor_page.h"

#include "marbolt/plugin_abi.h"
#include "platform/ui_window.h"
#include "plugincore/page_routines.h"
#include "plugincore/page_worker.h"
#include "zomilv50/device_data.h"

namespace zomilv50 {

using namespace pcore;

namespace {

// The value fields are the shared monitor's, so that its colours hold.
constexpr MonitorRow kRows[] = {
    {24015, 12063, 12061, "主变量:", ""},    {24016, 12085, 12066, "电流:", "mA"},
    {24017, 12117, 12073, "百分比:", "%"},   {24018, 12068, 12074, "传感器:", ""},
    {24025, 12071, 12077, "量程:", ""},      {12083, 12070, 12058, "累积流量:", ""},
    {24022, 12072, 12078, "阻尼:", "s"},     {24028, 12069, 12075, "溢出次数:", ""},
};
// The unit field of the range row. It is filled once after the entry read, before the first sample
// arrives.
constexpr int kEntryUnitFields[] = {12077};

std::string CutRangeUnit(const ZomilV50DeviceData& d) { return StripUnitSuffix(d.RangeUnit.FormatText()); }

// Pairs control ids with their texts for one sample. The mA, % and s fields are absent because
// their texts are fixed in kRows. One cut unit serves both the main variable and the range.
std::vector<std::pair<int, std::string>> SampleTexts(const ZomilV50DeviceData& d) {
    const std::string unit = CutRangeUnit(d);
    const std::string range = FormatFloat(d.LowerRangeValue.Float(), 3) + "~" + FormatFloat(d.UpperRangeValue.Float(), 3);
    return {
        {12085, FormatFloat(d.LoopCurrent.Float(), 3)}, {12063, FormatFloat(d.Pv.Float(), 3)},
        {12061, unit},                                  {12117, FormatFloat(d.PercentOfRange.Float(), 3)},
        {12068, FormatFloat(d.SensorValue.Float(), 3)}, {12074, d.SensorValueUnit.FormatText()},
        {12072, FormatFloat(d.Damping.Float(), 3)},     {12071, range},
        {12077, unit},                                  {12070, FormatFloat(d.Total.Float(), 3)},
        {12058, d.TotalUnit.FormatText()},              {12069, FormatFloat(d.OverflowCount.Float(), 0)},
    };
}

}  // namespace

std::string StripUnitSuffix(const std::string& text) {
    // Without a '(' rfind gives npos, the largest size_t, so min keeps the whole text. The last
    // '(' counts: "a(b) (c)" is cut to "a(b) " and the loop then drops the space.
    std::string s = text.substr(0, std::min(text.size(), text.rfind('(')));
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
    return s;
}

const MonitorReads& FlowMonitorReads() {
    static const MonitorReads reads{kCmdMakerVariables, {4, 3, 1, 2}, {0, 1, 2, 4, 5, 6, 7, 8}, false};
    return reads;
}

// Built on the first call and shared by every caller after that. The tables it is given have
// static storage, so they outlive it.
const FlowMonitorForm& FlowMonitor() {
    static const FlowMonitorForm form{FlowMonitorReads(), kRows, CutRangeUnit, kEntryUnitFields, SampleTexts};
    return form;
}

// With a unitWidth of 40 a column takes 240, so row 5 lands at x 250, y 43 and the page is 490
// wide. The layout holds eight rows at most: a ninth would fall on top of the fifth.
plat::DialogTemplate CMonitorDlg::TemplateOf(const FlowMonitorForm& form) {
    std::vector<plat::ControlTemplate> b;
    // Two columns of four rows: label, value and unit, then a gap.
    const int columnWidth = 188 + form.unitWidth + 12;
    for (size_t i = 0; i < form.rows.size(); ++i) {
        const MonitorRow& r = form.rows[i];
        const int x = i < 4 ? 10 : 10 + columnWidth, y = 28 + 15 * static_cast<int>(i % 4);
        b.push_back(plat::RText(r.labelText, r.label, x, y + 2, 90, 10));
        b.push_back(plat::Control("", r.value, "Static", plat::SS_RIGHT | plat::WS_BORDER, x + 94, y, 90, 12));
        b.push_back(plat::LText(r.unitText, r.unit, x + 188, y + 2, form.unitWidth, 10));
    }
    b.push_back(plat::LText("", kIdGraph, 10, 92, 500, 170));
    return PageTemplate(kDialogId, 10 + 2 * columnWidth, 300, "过程监控", std::move(b));
}

plat::BOOL CMonitorDlg::OnInitDialog() {
    PageBase::OnInitDialog();
    SetBackgroundColor(kPageBackground);
    SetDialogFont(m_hWnd);
    // The page sets no texts of its own: its Chinese resource texts are
    // the keys of their translations.
    std::vector<DictLabel> labels = {{kIdPageTitle, "过程监控", false},
                                     {kIdEntryFailedText, "读取设备参数失败。", false},
                                     {kIdReenterButton, "重新进入", false}};
    // The Chinese label text is both what the template shows and the dictionary key, so changing
    // it in kRows also changes the key.
    for (const MonitorRow& r : form_.rows) labels.push_back({r.label, r.labelText, false});
    SetDictLabels(m_hWnd, labels);
    CreateMonitorGraph(m_hWnd, kIdGraph, Graph());
    return plat::TRUE;
}

// Reads once, fills the page, then stays in the poll loop until that returns. Every path returns
// NotPosted, since samples reach the window as messages of their own.
OperationResult CMonitorDlg::RunOperation(int32_t operation) {
    // Only the loop: any other code runs nothing and posts nothing.
    if (operation != kOpMonitorLoop) return NotPosted();
    const plat::HWND page = m_hWnd;
    const int32_t r = MonitorReadValues(page, form_.reads);
    plat::RunOnUiThread([&] {
        ShowPageContent(page, r == 1 ? 1 : 0);
        if (r != 1) return;
        const ZomilV50DeviceData& d = Data();
        const std::string unit = form_.rangeUnitText(d);
        for (int id : form_.entryUnitFields) SetDlgItemText(id, unit);
        Graph().Restart(unit, d.LowerRangeValue.Float(), d.UpperRangeValue.Float());
    });
    // After a failed entry read there is no range to scale by, so polling does not start.
    if (r != 1) return NotPosted();
    // A failed poll waits out its period like a good one.
    MonitorPollLoop(
        lock_, IsWorkerBusy,
        [page](int32_t result) {
            // Posted rather than called, so the poll does not wait for the window to draw. Only
            // the result travels; ShowSample fetches the values itself.
            plat::PostMessage(page, marbolt::WM_PAGE_SAMPLE, static_cast<plat::WPARAM>(result), 0);
        },
        kMonitorPeriodMs, form_.reads);
    plat::RunOnUiThread([&] { Graph().ClearSamples(); });
    return NotPosted();
}

plat::LRESULT CMonitorDlg::WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) {
    if (msg == marbolt::WM_PAGE_SAMPLE) {
        ShowSample(static_cast<int32_t>(wParam));
        return 0;
    }
    return pcore::CMonitorDlg::WindowProc(msg, wParam, lParam);
}

// Runs in the window's message handling. No path may return between Lock and Unlock, or the poll
// loop would find the lock still taken.
void CMonitorDlg::ShowSample(int32_t result) {
    lock_.Lock();
    if (result == 1) {
        const ZomilV50DeviceData& d = Data();
        // While the graph is busy this sample is left out of the curve, but the text fields still
        // get it.
        if (!Graph().IsPushBusy()) Graph().Push(d.LoopCurrent.Float(), d.Pv.Float());
        for (const auto& [id, text] : form_.sampleTexts(d)) SetDlgItemTextIfChanged(text, m_hWnd, id);
    } else {
        // Nothing of a failed poll is known: the values go, the units stay.
        for (const MonitorRow& row : form_.rows) SetDlgItemTextIfChanged("", m_hWnd, row.value);
    }
    lock_.Unlock();
}

}  // namespace zomilv50
