/*
 * Shows live measurements as rows of values and a graph. Entering the page starts a worker
 * operation that reads the range, unit and damping once and then polls the device with two
 * requests of command 33 per cycle. The worker copies a complete result into sample_ under lock_
 * and posts WM_PAGE_SAMPLE; the window procedure takes the same lock and fills the controls.
 * Window changes from the worker go through RunOnUiThread.
 */
#include "soreb/monitor_page.h"

#include "marbolt/plugin_abi.h"
#include "platform/text.h"
#include "platform/ui_window.h"
#include "plugincore/host_link.h"
#include "plugincore/language.h"
#include "plugincore/paced_loop.h"
#include "plugincore/page_reads.h"
#include "plugincore/page_routines.h"
#include "plugincore/page_worker.h"
#include "plugincore/pages/monitor_dialog.h"
#include "plugincore/pages/settings_routines.h"
#include "plugincore2/level_worker.h"
#include "soreb/device_data.h"

namespace soreb {

SorebMonitorTiming g_SorebMonitorTiming;

namespace {

// The rows: label, value, unit.
struct Row {
    int label, value, unit;
};
// The position of a row is its meaning: the key tables below, ShowRows, RunOperation and
// ShowSample address rows by index, so a reordering has to be made in all of them.
constexpr std::array<Row, 8> kRows = {{{24015, 3008, 3013},
                                       {24016, 3010, 3014},
                                       {24017, 3011, 15023},
                                       {24018, 15025, 12065},
                                       {24025, 17078, 12066},
                                       {24019, 3012, 15024},
                                       {24022, 17076, 17077},
                                       {24028, 17080, 17081}}};
// The label keys of each row in flow and in level mode.
constexpr std::array<const char*, 8> kFlowKeys = {"DIALOG8_STATIC_S0", "DIALOG8_STATIC_S1", "DIALOG8_STATIC_S9",
                                                  "DIALOG8_STATIC_S3", "DIALOG8_STATIC_S8", "DIALOG8_STATIC_S4",
                                                  "DIALOG8_STATIC_S2", "DIALOG8_STATIC_S10"};
// The order must match what ShowSample writes. The damping label S2, for example, stands in row 4
// here and in row 6 in flow mode.
constexpr std::array<const char*, 8> kLevelKeys = {"DIALOG8_STATIC_S0", "DIALOG8_STATIC_S1", "DIALOG8_STATIC_S5",
                                                   "DIALOG8_STATIC_S3", "DIALOG8_STATIC_S2", "DIALOG8_STATIC_S4",
                                                   "DIALOG8_STATIC_S6", "DIALOG8_STATIC_S7"};
// Command 33 takes four variable codes at a time, so a cycle needs two requests. The first is
// common to both modes; the second adds variable 5 for flow, or 6 and 7 for level, and fills its
// other slots with codes already asked for.
constexpr uint8_t kFirstCodes[] = {0, 1, 2, 4};
constexpr uint8_t kFlowCodes[] = {5, 0, 1, 2};
constexpr uint8_t kLevelCodes[] = {6, 7, 2, 4};

// Three decimals; a value that rounds to zero shows without a sign.
std::string Value(double v) {
    // With three decimals -0.0004 gives "-0.000" and loses its sign, while -0.0006 gives "-0.001"
    // and keeps it.
    std::string t = pcore::FormatFloat(v, 3);
    if (t == "-0.000") t.erase(0, 1);
    return t;
}

}  // namespace

void CSorebPushGraph::DrawAxes(plat::DC& dc, const plat::RECT& client) {
    dc.SetTextColor(textColor_);
    // The measures are set before the drawing calls that follow. The division is in whole pixels,
    // so the plot has to be at least kMaxSamples pixels wide for a step of one pixel or more.
    plotWidth_ = client.Width() - 2 * (labelColumn_ + gap_);
    divisionHeight_ = (client.Height() - bottomMargin_ - topMargin_) / 12;
    pixelsPerSample_ = static_cast<int16_t>(plotWidth_ / static_cast<int32_t>(kMaxSamples));
    DrawPvAxis(dc, client);
    DrawGrid(dc, client);
    DrawCurrentAxis(dc, client);
}

plat::DialogTemplate CMonitorDlg::Template() {
    std::vector<plat::ControlTemplate> b = {plat::LText("", kIdGraph, 12, 26, 500, 170)};
    constexpr int kTop = 206, kStep = 16, kLabelW = 96, kValueW = 70, kUnitW = 60;
    for (size_t i = 0; i < kRows.size(); ++i) {
        // Even rows go left and odd rows right, two to a line. Row 5 lands at x 272 and y 206 + 2
        // * 16 = 238.
        const int x = i % 2 == 0 ? 12 : 272;
        const int y = kTop + static_cast<int>(i / 2) * kStep;
        b.push_back(plat::RText("", kRows[i].label, x, y, kLabelW, 10));
        b.push_back(plat::RText("", kRows[i].value, x + kLabelW + 4, y, kValueW, 10));
        b.push_back(plat::LText("", kRows[i].unit, x + kLabelW + kValueW + 8, y, kUnitW, 10));
    }
    return pcore::PageTemplate(kDialogId, 548, kTop + 4 * kStep + 8, "", std::move(b));
}

plat::BOOL CMonitorDlg::OnInitDialog() {
    PageBase::OnInitDialog();
    SetBackgroundColor(pcore::kPageBackground);
    pcore::SetDialogFont(m_hWnd);
    const pcore::DictLabel labels[] = {
        {pcore::kIdEntryFailedText, "enter_failed", false},
        {pcore::kIdReenterButton, "resend", false},
        {pcore::kIdPageTitle, "DIALOG8_TITLE", false},
    };
    pcore::SetDictLabels(m_hWnd, labels);
    // The level wording stands until RunOperation knows the work mode and sets the labels again.
    SetLabelsForWorkMode(false);
    pcore::CreateMonitorGraph(m_hWnd, kIdGraph, graph_);
    return plat::TRUE;
}

plat::LRESULT CMonitorDlg::OnEnterPage() {
    // When the page has to wait for its turn, the loop is not started from here.
    if (WaitsForEntryTurn(pcore::kOpMonitorLoop)) return 0;
    pcore::StartWorkerOperation(this, pcore::kOpMonitorLoop);
    return 0;
}

plat::LRESULT CMonitorDlg::OnStopPage() {
    // The polling loop watches the same busy state between its commands, so a command already
    // under way is finished first.
    if (pcore::IsWorkerBusy()) pcore2::StopWorkerOperation(false);
    return 0;
}

void CMonitorDlg::SetLabelsForWorkMode(bool flow) {
    const auto& keys = flow ? kFlowKeys : kLevelKeys;
    for (size_t i = 0; i < kRows.size(); ++i) SetDlgItemText(kRows[i].label, pcore::GetDictText(keys[i]) + ":");
    // The percent unit is the same in both modes and is set here once; ShowSample does not write
    // it.
    SetDlgItemText(kRows[3].unit, "%");
}

void CMonitorDlg::ShowRows(bool shown, bool flow) {
    for (size_t i = 0; i < kRows.size(); ++i) {
        // Level mode shows the first six rows, flow mode all eight. The failure text and the
        // re-enter button are shown exactly when the rows are not.
        const bool on = shown && (flow || i < 6);
        for (int id : {kRows[i].label, kRows[i].value, kRows[i].unit})
            plat::ShowWindow(GetDlgItem(id), on ? plat::SW_SHOW : plat::SW_HIDE);
    }
    plat::ShowWindow(GetDlgItem(kIdGraph), shown ? plat::SW_SHOW : plat::SW_HIDE);
    for (int id : {pcore::kIdEntryFailedText, pcore::kIdReenterButton})
        plat::ShowWindow(GetDlgItem(id), shown ? plat::SW_HIDE : plat::SW_SHOW);
    pcore::LayoutReenterControls(m_hWnd);
}

// Fetches what the polling does not ask for: range limits, unit and damping. The samples repeat
// these values from the data records.
int32_t CMonitorDlg::ReadMonitorValues() {
    SorebDeviceData& d = Data();
    const std::vector<pcore::ReadStep> list = {
        {15, {}, {&d.Damping, &d.RangeUnit, &d.LowerRangeValue, &d.WriteProtect, &d.UpperRangeValue}, true},
    };
    return pcore::RunReportedRoutine(4, m_hWnd, [&] { return pcore::RunReadList(pcore::kReadStale, list); });
}

// Runs the monitor loop and ignores other operations. The result is NotPosted on every path, since
// the page learns of each cycle through WM_PAGE_SAMPLE. The lambdas given to RunOnUiThread take
// locals by reference, so they have to finish before this function goes on.
pcore::OperationResult CMonitorDlg::RunOperation(int32_t operation) {
    if (operation != pcore::kOpMonitorLoop) return pcore::NotPosted();
    const plat::HWND page = m_hWnd;
    const SorebDeviceData& d = Data();
    // The mode is taken once per run; a later change shows when the operation is started again.
    const bool flow = d.WorkMode.UInt() == kModeFlow;
    plat::RunOnUiThread([&] { SetLabelsForWorkMode(flow); });
    // Without the range data the loop is not started, and the page offers the re-enter button
    // instead.
    if (ReadMonitorValues() != 1) {
        plat::RunOnUiThread([&] { ShowRows(false, flow); });
        return pcore::NotPosted();
    }
    const std::string unit = d.RangeUnit.FormatText();
    plat::RunOnUiThread([&] {
        flow_ = flow;
        rangeUnit_ = unit;
        for (const Row& r : kRows) SetDlgItemText(r.value, "");
        SetDlgItemText(kRows[2].unit, unit);
        // Row 4 holds the upper limit in flow mode and the damping in level mode, hence the two
        // units. ShowSample leaves this unit as it is.
        SetDlgItemText(kRows[4].unit, flow ? unit : pcore::GetDictText("s"));
        ShowRows(true, flow);
        graph_.Restart(unit, d.LowerRangeValue.Float(), d.UpperRangeValue.Float());
    });
    const pcore::HartRequest first = pcore::HartRequest().Bytes(kFirstCodes);
    const pcore::HartRequest second = pcore::HartRequest().Bytes(flow ? std::span<const uint8_t>(kFlowCodes)
                                                                     : std::span<const uint8_t>(kLevelCodes));
    // Every cycle waits out the period, a failed one too: a silent device
    // does not make the loop spin.
    pcore::RunPacedLoop(g_SorebMonitorTiming.periodMs, pcore::IsWorkerBusy, [&] {
        // The lock is held for one command at a time and released between them, so the window
        // procedure can take it in between.
        lock_.Lock();
        int32_t r = pcore::RunCommandStep(33, first);
        lock_.Unlock();
        // Once the operation is stopped, the cycle ends without posting a sample.
        if (!pcore::IsWorkerBusy()) return;
        if (r == 1) {
            lock_.Lock();
            r = pcore::RunCommandStep(33, second);
            lock_.Unlock();
            if (!pcore::IsWorkerBusy()) return;
        }
        // Reached with 1 only if both requests succeeded. After a failure sample_ keeps its old
        // contents, and the posted 0 tells the page to blank the values.
        if (r == 1) {
            lock_.Lock();
            Sample& s = sample_;
            s.current = d.LoopCurrent.Float();
            s.pv = d.PrimaryValue.Float();
            s.percent = d.PercentOfRange.Float();
            s.lower = d.LowerRangeValue.Float();
            s.upper = d.UpperRangeValue.Float();
            s.damping = d.Damping.Float();
            // The index is the variable code less 4. In flow mode variables 6 and 7 are not
            // requested, and ShowSample does not use them there.
            s.vars = {d.DevVar4Value.Float(), d.DevVar5Value.Float(), d.DevVar6Value.Float(), d.DevVar7Value.Float()};
            s.pvUnit = d.RangeUnit.FormatText();
            s.varUnits = {d.DevVar4Unit.FormatText(), d.DevVar5Unit.FormatText(), d.DevVar6Unit.FormatText(),
                          d.DevVar7Unit.FormatText()};
            lock_.Unlock();
        }
        // The message carries just the result. A page that handles it late reads whatever sample_
        // holds by then, which may be a newer cycle.
        plat::PostMessage(page, marbolt::WM_PAGE_SAMPLE, static_cast<plat::WPARAM>(r == 1 ? 1 : 0), 0);
    });
    plat::RunOnUiThread([this] { graph_.ClearSamples(); });
    return pcore::NotPosted();
}

// Runs with lock_ held by WindowProc. A failed cycle clears the values but leaves the units, and
// adds no point to the graph.
void CMonitorDlg::ShowSample(int32_t result) {
    const auto set = [this](int id, const std::string& text) { pcore::SetDlgItemTextIfChanged(text, m_hWnd, id); };
    if (result != 1) {
        for (const Row& r : kRows) set(r.value, "");
        return;
    }
    const Sample& s = sample_;
    set(kRows[0].value, Value(s.pv));
    set(kRows[0].unit, s.pvUnit);
    set(kRows[1].value, Value(s.current));
    set(kRows[1].unit, pcore::GetDictText("mA"));
    set(kRows[3].value, Value(s.percent));
    set(kRows[5].value, Value(s.vars[0]));
    set(kRows[5].unit, s.varUnits[0]);
    // flow_ was set together with the row units, so the values follow the labels on screen. In
    // level mode row 2 joins both limits, as in "0.000~1.500".
    if (flow_) {
        set(kRows[2].value, Value(s.lower));
        set(kRows[4].value, Value(s.upper));
        set(kRows[6].value, Value(s.damping));
        set(kRows[6].unit, pcore::GetDictText("s"));
        set(kRows[7].value, Value(s.vars[1]));
        set(kRows[7].unit, s.varUnits[1]);
    } else {
        set(kRows[2].value, Value(s.lower) + "~" + Value(s.upper));
        set(kRows[2].unit, s.pvUnit);
        set(kRows[4].value, Value(s.damping));
        set(kRows[6].value, Value(s.vars[2]));
        set(kRows[6].unit, s.varUnits[2]);
        set(kRows[7].value, Value(s.vars[3]));
        set(kRows[7].unit, s.varUnits[3]);
    }
    // While the graph is busy with a push, the sample is left out of the curve, though the rows
    // already show it.
    if (!graph_.IsPushBusy()) graph_.Push(s.current, s.pv);
}

plat::LRESULT CMonitorDlg::WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) {
    if (msg == marbolt::WM_PAGE_SAMPLE) {
        lock_.Lock();
        ShowSample(static_cast<int32_t>(wParam));
        lock_.Unlock();
        return 0;
    }
    return PageBase::WindowProc(msg, wParam, lParam);
}

}  // namespace soreb
