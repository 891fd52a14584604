/*
 * Shows six live values and a trend of current and PV while the page is open. Entering the page
 * starts one long worker operation: it reads the range settings, restarts the graph and then polls
 * the device at a fixed pace until the worker is stopped. Each cycle stores a sample under lock_
 * and posts its result to the window, and ShowSample takes the sample under the same lock on the
 * UI thread. The fields are laid out, labelled and filled from one row table, whose order the
 * sample has to follow.
 */
#include "tavik/monitor_page.h"

#include <vector>

#include "marbolt/plugin_abi.h"
#include "platform/ui_window.h"
#include "plugincore/language.h"
#include "plugincore/paced_loop.h"
#include "plugincore/page_reads.h"
#include "plugincore/page_routines.h"
#include "plugincore/page_worker.h"
#include "plugincore/pages/monitor_dialog.h"
#include "plugincore2/level_worker.h"
#include "tavik/device_data.h"

namespace tavik {

// Milliseconds between cycles, so 3 seconds. RunOperation passes it on when a loop starts.
uint32_t g_MonitorPeriodMs = 3000;

namespace {

// One row: label, value and unit fields, the label's key and the unit
// field's text in the dialog.
struct Row {
    int label, value, unit;
    const char* key;
    const char* unitText;
};
// These indexes have to match the order of kRows and of sample_.values in PollCycle. Moving one
// alone would put values beside the wrong label.
enum RowIndex { kPv, kCurrent, kLower, kPercent, kUpper, kSensor };
constexpr Row kRows[] = {
    {24015, 3008, 3013, "DIALOG8_STATIC_S0", ""},     {24016, 3010, 3014, "DIALOG8_STATIC_S1", "mA"},
    {24017, 3011, 12074, "DIALOG8_STATIC_S4", "%"},   {24018, 15025, 12065, "DIALOG8_STATIC_S2", "%"},
    {24025, 17078, 12066, "DIALOG8_STATIC_S5", ""},   {24019, 3012, 12075, "DIALOG8_STATIC_S3", "pF"},
};
// The rows whose unit is the range unit.
constexpr RowIndex kRangeUnitRows[] = {kLower, kUpper, kPv};

// Variable codes for the two command 33 requests of a cycle. They share 0, 1 and 2 and differ in
// the last slot, since one request holds four codes.
constexpr std::array<uint8_t, 4> kFirstCodes = {0, 1, 2, 4};
constexpr std::array<uint8_t, 4> kSecondCodes = {0, 1, 2, 3};

}  // namespace

plat::DialogTemplate CMonitorDlg::Template() {
    std::vector<plat::ControlTemplate> body;
    for (size_t i = 0; i < std::size(kRows); ++i) {
        const Row& r = kRows[i];
        // Two columns, filled left to right. Row index 3 gives x = 10 + 250 = 260 and y = 26 + 16
        // = 42.
        const int x = 10 + 250 * static_cast<int>(i % 2), y = 26 + 16 * static_cast<int>(i / 2);
        body.push_back(plat::RText("", r.label, x, y + 2, 90, 10));
        body.push_back(plat::Control("", r.value, "Static", plat::SS_RIGHT | plat::WS_BORDER, x + 94, y, 90, 12));
        body.push_back(plat::LText(r.unitText, r.unit, x + 188, y + 2, 50, 10));
    }
    // The 3 is the number of lines that six rows take in two columns, which puts the graph at y =
    // 82. More rows would need a larger number here.
    body.push_back(plat::LText("", kIdGraph, 10, 26 + 16 * 3 + 8, 500, 170));
    return pcore::PageTemplate(kDialogId, 520, 260, "", std::move(body));
}

plat::BOOL CMonitorDlg::OnInitDialog() {
    PageBase::OnInitDialog();
    SetBackgroundColor(pcore::kPageBackground);
    pcore::SetDialogFont(m_hWnd);
    std::vector<pcore::DictLabel> labels = {{pcore::kIdEntryFailedText, "enter_failed", false},
                                            {pcore::kIdReenterButton, "resend", false},
                                            {pcore::kIdPageTitle, "DIALOG8_TITLE", true}};
    for (const Row& r : kRows) labels.push_back({r.label, r.key, true});
    pcore::SetDictLabels(m_hWnd, labels);
    pcore::CreateMonitorGraph(m_hWnd, kIdGraph, graph_);
    return plat::TRUE;
}

plat::LRESULT CMonitorDlg::OnEnterPage() {
    // When the page has to wait for its turn, nothing is started by this call.
    if (WaitsForEntryTurn(pcore::kOpMonitorLoop)) return 0;
    pcore::StartWorkerOperation(this, pcore::kOpMonitorLoop);
    return 0;
}

plat::LRESULT CMonitorDlg::OnStopPage() {
    if (!pcore::IsWorkerBusy()) return 0;
    pcore2::StopWorkerOperation(false);
    return 0;
}

int32_t CMonitorDlg::ReadMonitorValues() {
    TavikDeviceData& d = Data();
    const std::vector<pcore::ReadStep> list = {
        {15, {}, {&d.Damping, &d.RangeUnit, &d.LowerRangeValue, &d.WriteProtect, &d.UpperRangeValue}}};
    const int32_t r = pcore::RunProgressBracket(4, [&] { return pcore::RunReadList(pcore::kReadStale, list); });
    const std::string unit = d.RangeUnit.FormatText();
    const plat::HWND page = m_hWnd;
    // The unit text is captured by reference, so this relies on RunOnUiThread finishing before the
    // function returns. The fields are reset even after a failed read, so values from an earlier
    // visit do not linger.
    plat::RunOnUiThread([page, &unit] {
        for (RowIndex i : kRangeUnitRows) plat::SetDlgItemText(page, kRows[i].unit, unit);
        for (const Row& row : kRows) plat::SetDlgItemText(page, row.value, "");
    });
    if (r != 1) pcore::ShowSendFailed(m_hWnd);
    return r == 1 ? 1 : 0;
}

int32_t CMonitorDlg::PollCycle() {
    const TavikDeviceData& d = Data();
    const int32_t first = pcore::RunCommandStep(33, pcore::HartRequest().Bytes(kFirstCodes));
    if (first != 1) return first;
    // The trend's pair comes from the first request.
    const float current = d.LoopCurrent.Float(), pv = d.PvValue.Float();
    // Stopped between the two requests: the old sample stays, and RunOperation's own check keeps
    // the result from being posted.
    if (!pcore::IsWorkerBusy()) return first;
    const int32_t r = pcore::RunCommandStep(33, pcore::HartRequest().Bytes(kSecondCodes));
    // The sample is stored whatever r is; a result other than 1 makes ShowSample blank the fields
    // instead.
    lock_.Lock();
    sample_.values = {pv, current, d.LowerRangeValue.Float(), d.PercentOfRange.Float(), d.UpperRangeValue.Float(),
                      d.DeviceVariable4Value.Float()};
    sample_.rangeUnit = d.RangeUnit.FormatText();
    sample_.sensorUnit = d.DeviceVariable4Unit.FormatText();
    lock_.Unlock();
    return r;
}

pcore::OperationResult CMonitorDlg::RunOperation(int32_t operation) {
    // The polling loop is the one operation this page serves itself.
    if (operation != pcore::kOpMonitorLoop) return pcore2::UnservedOperation(false);
    const plat::HWND page = m_hWnd;
    const int32_t r = ReadMonitorValues();
    // Everything is captured by reference, r included, so this too needs the call to finish first.
    // The graph takes its range from the read just made and is left alone if that failed.
    plat::RunOnUiThread([&] {
        pcore::ShowPageContent(page, r == 1 ? 1 : 0);
        if (r != 1) return;
        const TavikDeviceData& d = Data();
        graph_.Restart(d.RangeUnit.FormatText(), d.LowerRangeValue.Float(), d.UpperRangeValue.Float());
    });
    if (r != 1) return pcore::NotPosted();
    // Posting does not wait for the window, so a slow display does not hold up polling. The check
    // before it keeps samples from arriving once a stop was asked for.
    pcore::RunPacedLoop(g_MonitorPeriodMs, pcore::IsWorkerBusy, [&] {
        const int32_t result = PollCycle();
        if (pcore::IsWorkerBusy())
            plat::PostMessage(page, marbolt::WM_PAGE_SAMPLE, static_cast<plat::WPARAM>(result), 0);
    });
    plat::RunOnUiThread([this] { graph_.ClearSamples(); });
    return pcore::NotPosted();
}

plat::LRESULT CMonitorDlg::WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) {
    if (msg == marbolt::WM_PAGE_SAMPLE) {
        // The result travels in wParam and is cast back to 32 bits signed, so a -1 posted by the
        // worker arrives as -1.
        ShowSample(static_cast<int32_t>(wParam));
        return 0;
    }
    return PageBase::WindowProc(msg, wParam, lParam);
}

void CMonitorDlg::ShowSample(int32_t result) {
    if (result != 1) {
        // Nothing of a failed cycle is known; the units and the trend stay.
        for (const Row& r : kRows) pcore::SetDlgItemTextIfChanged("", m_hWnd, r.value);
        return;
    }
    lock_.Lock();
    for (size_t i = 0; i < std::size(kRows); ++i)
        pcore::SetDlgItemTextIfChanged(pcore::FormatFloat(sample_.values[i], 3), m_hWnd, kRows[i].value);
    pcore::SetDlgItemTextIfChanged(pcore::GetDictText("mA"), m_hWnd, kRows[kCurrent].unit);
    pcore::SetDlgItemTextIfChanged("%", m_hWnd, kRows[kPercent].unit);
    for (RowIndex i : kRangeUnitRows) pcore::SetDlgItemTextIfChanged(sample_.rangeUnit, m_hWnd, kRows[i].unit);
    pcore::SetDlgItemTextIfChanged(sample_.sensorUnit, m_hWnd, kRows[kSensor].unit);
    // While the graph is still busy this point is left out of the trend; the fields above show it
    // all the same.
    if (!graph_.IsPushBusy()) graph_.Push(sample_.values[kCurrent], sample_.values[kPv]);
    lock_.Unlock();
}

plat::HBRUSH CMonitorDlg::OnCtlColor(plat::DC& dc, plat::HWND ctl, plat::UINT ctlType) {
    // The value fields keep the default look of a display.
    if (pcore::IsMonitorValueField(kRows, plat::GetDlgCtrlID(ctl))) return nullptr;
    return PageBase::OnCtlColor(dc, ctl, ctlType);
}

}  // namespace tavik
