/*
 * Shows live device values on the monitor page. Entering the page starts a worker operation that
 * first reads the range data and work mode, then polls device variables in a paced loop and posts
 * the result code of each request to the page window. The window answers a posted code by
 * redrawing its fields and graph from the shared device data, so the message itself carries no
 * values. During polling both sides hold lock_ while they use that data. The two lists on the page
 * decide which total and which DP value the second request of a round asks for.
 */
#include "fluvot3v20/monitor_page.h"

#include <cmath>

#include "fluvot3v20/device_data.h"
#include "fluvot3v20/maker_operations.h"
#include "marbolt/plugin_abi.h"
#include "platform/text.h"
#include "platform/ui_window.h"
#include "plugincore/language.h"
#include "plugincore/paced_loop.h"
#include "plugincore/page_reads.h"
#include "plugincore/page_routines.h"
#include "plugincore/page_worker.h"
#include "plugincore/pages/monitor_dialog.h"

namespace fluvot3v20 {

using namespace pcore;

uint32_t g_MonitorPeriodMs = 2000;

namespace {

constexpr uint8_t kCmd33 = kCmdDeviceVariables;

using Row = pcore::MonitorRow;
// Left column, then right column.
constexpr Row kRows[] = {
    {12063, 12061, 24015, "MONITOR_DLG_STATIC_S0", "主变量:", ""},
    {12085, 12066, 24016, "MONITOR_DLG_STATIC_S4", "回路电流:", "mA"},
    {12117, 12073, 24017, "MONITOR_DLG_STATIC_S5", "百分比:", "%"},
    {12069, 12075, 24028, "MONITOR_DLG_STATIC_S1", "量程下限:", ""},
    {12071, 12077, 24025, "MONITOR_DLG_STATIC_S2", "量程上限:", ""},
    {12072, 12078, 24022, "MONITOR_DLG_STATIC_S3", "阻尼:", "s"},
    {12068, 12074, 24018, "MONITOR_MEDIUM_PRESSURE", "介质压力:", ""},
    {12070, 12058, 12083, "MONITOR_MEDIUM_TEMPERATURE", "介质温度:", ""},
    {12076, 12067, 0, nullptr, "", ""},
    {12079, 12098, 0, nullptr, "", ""},
};
// The value fields a failed poll empties.
constexpr int kPolledValues[] = {12063, 12085, 12069, 12117, 12071, 12068, 12072, 12070, 12076, 12079};

// code serves twice: it is stored as the list item's data and later sent as a variable code in the
// poll. text is the fallback label when the dictionary has nothing for key.
struct Choice {
    int code;
    const char* key;
    const char16_t* text;
};
// ShowSample accepts exactly the codes 5 to 7 for this list, so a new entry here also needs that
// check widened.
constexpr Choice kTotals[] = {{5, "DISPLAY_TOTAL_S0", u"累积流量+"}, {6, "DISPLAY_TOTAL_S1", u"累积流量-"},
                              {7, "DISPLAY_TOTAL_S2", u"差分累积流量"}};
// The order is the display order, not the code order. ShowSample tests for 8, 4 and 3 by value.
constexpr Choice kDps[] = {{8, "MONITOR_DP_S0", u"差压值"}, {4, "MONITOR_DP_S1", u"差压传感器值"},
                           {3, "MONITOR_DP_S2", u"差压传感器温度"}};


std::string Fixed3(double v) { return FormatFloat(v, 3); }

int32_t Read33(std::initializer_list<uint8_t> codes) { return RunCommandStep(kCmd33, HartRequest().Bytes(codes)); }

}  // namespace

// Returns 1 on success and 0 for any other step result, after telling the user. The steps stop at
// the first one that does not return 1.
int32_t ReadMonitorValues(plat::HWND owner) {
    FluvoT3V20DeviceData& d = Data();
    const int32_t r = RunProgressBracket(3, [&]() -> int32_t {
        const std::vector<ReadStep> outputs = {
            {15, {}, {&d.RangeUnit, &d.UpperRangeValue, &d.LowerRangeValue, &d.Damping, &d.WriteProtect}}};
        if (const int32_t s = RunReadList(kReadStale, outputs); s != 1) return s;
        // The unit tables depend on the work mode, so they are bound only after a good read of it.
        // A work mode that is still fresh skips this step.
        if (d.WorkMode.IsStale()) {
            if (const int32_t s = ReadParameterBlock(block::kWorkMode); s != 1) return s;
            BindPvUnitTables(d);
            CallHost(marbolt::HostStepProgress);
        }
        // Codes 8 and 5 are the first entries of the two lists on the page.
        return RunPageStep(kCmd33, HartRequest().Byte(8).Byte(3).Byte(5).Byte(2));
    });
    if (r != 1) ShowSendFailed(owner);
    return r == 1 ? 1 : 0;
}

// Turns anything smaller in magnitude than 2^-52 into plain "0.000". A tiny negative reading
// formatted as "-0.000" parses to minus zero and so loses its sign, while "0.001" passes through
// unchanged.
std::string MonitorValueText(const std::string& text) {
    const double v = plat::ParseDouble(text);
    return std::fabs(v) < std::ldexp(1.0, -52) ? "0.000" : text;
}

plat::DialogTemplate CFluvoMonitorDlg::Template() {
    std::vector<plat::ControlTemplate> body;
    for (size_t i = 0; i < std::size(kRows); ++i) {
        const Row& r = kRows[i];
        // Five rows to a column: index 7 goes to x 270 and y 28 + 15 * 2 = 58.
        const int x = i < 5 ? 10 : 270, y = 28 + 15 * static_cast<int>(i % 5);
        if (r.label)
            body.push_back(plat::RText(r.defaultLabel, r.label, x, y + 2, 90, 10));
        else
            // As wide as its longest choice ("DP sensor temp."), the value
            // box beside it a little narrower.
            body.push_back(plat::ComboBox(r.value == 12076 ? kIdTotalList : kIdDpList, x + 2, y, 94, 80,
                                          plat::CBS_DROPDOWNLIST | plat::WS_TABSTOP));
        body.push_back(plat::Control("", r.value, "Static", plat::SS_RIGHT | plat::WS_BORDER, x + 100, y, 84, 12));
        body.push_back(plat::LText(r.defaultUnit, r.unit, x + 188, y + 2, 60, 10));
    }
    body.push_back(plat::LText("", kIdGraph, 10, 106, 500, 170));
    return PageTemplate(kDialogId, 530, 310, "监视", std::move(body));
}

plat::BOOL CFluvoMonitorDlg::OnInitDialog() {
    PageBase::OnInitDialog();
    SetBackgroundColor(kPageBackground);
    SetDialogFont(m_hWnd);
    SetDlgItemDictText(m_hWnd, kIdPageTitle, "MONITOR_DLG_TITLE", ":");
    for (const Row& r : kRows)
        if (r.key) SetDlgItemDictText(m_hWnd, r.label, r.key, ":");
    const auto fill = [this](int id, std::span<const Choice> choices) {
        const plat::HWND combo = GetDlgItem(id);
        plat::ComboResetContent(combo);
        for (const Choice& c : choices) {
            const std::string own = plat::Utf16ToUtf8(c.text);
            // An empty dictionary text falls back to the built-in label, so the list never shows a
            // blank entry for a missing key.
            const std::string text = FindDictText(c.key);
            const int i = plat::ComboAddString(combo, text.empty() ? own : text);
            plat::ComboSetItemData(combo, i, c.code);
        }
        // On Windows, selecting an entry from code sends no CBN_SELCHANGE, so OnCommand does not
        // store this choice. totalCode_ and dpCode_ must start out equal to the first entries, 5
        // and 8.
        plat::ComboSetCurSel(combo, 0);
    };
    fill(kIdTotalList, kTotals);
    fill(kIdDpList, kDps);
    SetDlgItemText(12067, "");
    SetDlgItemText(12098, "");
    CreateMonitorGraph(m_hWnd, kIdGraph, graph_);
    return plat::TRUE;
}

bool CFluvoMonitorDlg::OnCommand(int id, plat::UINT code, plat::HWND control) {
    if (code == plat::CBN_SELCHANGE && (id == kIdTotalList || id == kIdDpList)) {
        const plat::HWND combo = GetDlgItem(id);
        const int i = plat::ComboGetCurSel(combo);
        // With nothing selected the index is negative and the previous code stays. The worker
        // loads the code afresh for each second request, so a new choice takes effect from the
        // next one.
        if (i >= 0) (id == kIdTotalList ? totalCode_ : dpCode_) = static_cast<int>(plat::ComboGetItemData(combo, i));
        return true;
    }
    return PageBase::OnCommand(id, code, control);
}

plat::LRESULT CFluvoMonitorDlg::OnEnterPage() {
    if (WaitsForEntryTurn(kOpMonitorLoop)) return 0;
    StartWorkerOperation(this, kOpMonitorLoop);
    return 0;
}

// Stays in the paced loop for as long as the page is polled. The return value is NotPosted on each
// path, because the loop posts its samples itself.
OperationResult CFluvoMonitorDlg::RunOperation(int32_t operation) {
    if (operation != kOpMonitorLoop) return NotPosted();
    const plat::HWND page = m_hWnd;
    const int32_t r = ReadMonitorValues(page);
    plat::RunOnUiThread([&] {
        ShowPageContent(page, r == 1 ? 1 : 0);
        if (r != 1) return;
        FluvoT3V20DeviceData& d = Data();
        // Binding comes before FormatText, so that the graph gets the unit's text from the list
        // for the current work mode.
        BindPvUnitTables(d);
        graph_.Restart(d.RangeUnit.FormatText(), d.LowerRangeValue.Float(), d.UpperRangeValue.Float());
    });
    if (r != 1) return NotPosted();
    const auto post = [page](int32_t result) {
        plat::PostMessage(page, marbolt::WM_PAGE_SAMPLE, static_cast<plat::WPARAM>(result), 0);
    };
    RunPacedLoop(g_MonitorPeriodMs, IsWorkerBusy, [&] {
        // The lock is released between the two requests of a round, which lets ShowSample draw the
        // first result before the second request has finished.
        lock_.Lock();
        int32_t result = Read33({0, 1, 2, 3});
        lock_.Unlock();
        // A stop that arrives during the request drops its result, so no sample is posted to a
        // page being left.
        if (!IsWorkerBusy()) return;
        post(result);
        // A failed first request has already been posted and empties the fields. The second
        // request is then skipped for this round.
        if (result != 1) return;
        lock_.Lock();
        // 9 and 10 are the medium pressure and medium temperature that ShowSample puts in their
        // rows. The other two codes come from the lists.
        result = Read33({9, 10, static_cast<uint8_t>(totalCode_.load()), static_cast<uint8_t>(dpCode_.load())});
        lock_.Unlock();
        if (IsWorkerBusy()) post(result);
    });
    plat::RunOnUiThread([&] { graph_.ClearSamples(); });
    return NotPosted();
}

plat::LRESULT CFluvoMonitorDlg::WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) {
    if (msg == marbolt::WM_PAGE_SAMPLE) {
        ShowSample(static_cast<int32_t>(wParam));
        return 0;
    }
    return PageBase::WindowProc(msg, wParam, lParam);
}

void CFluvoMonitorDlg::ShowValue(int id, const std::string& text) { SetDlgItemTextIfChanged(MonitorValueText(text), m_hWnd, id); }

// Runs for both requests of a good round, so the whole page is refreshed twice per round, each
// time from whatever the device data holds. A result other than 1 clears the value fields but
// leaves the unit fields as they are.
void CFluvoMonitorDlg::ShowSample(int32_t result) {
    lock_.Lock();
    if (result == 1) {
        const FluvoT3V20DeviceData& d = Data();
        if (!graph_.IsPushBusy()) graph_.Push(d.LoopCurrent.Float(), d.PvValue.Float());
        const std::string rangeUnit = d.RangeUnit.FormatText();
        ShowValue(12085, Fixed3(d.LoopCurrent.Float()));
        ShowValue(12063, Fixed3(d.PvValue.Float()));
        SetDlgItemTextIfChanged(rangeUnit, m_hWnd, 12061);
        ShowValue(12117, Fixed3(d.PercentOfRange.Float()));
        ShowValue(12072, Fixed3(d.Damping.Float()));
        ShowValue(12069, FormatFloat(d.LowerRangeValue.Float(), -1));
        SetDlgItemTextIfChanged(rangeUnit, m_hWnd, 12075);
        ShowValue(12071, FormatFloat(d.UpperRangeValue.Float(), -1));
        SetDlgItemTextIfChanged(rangeUnit, m_hWnd, 12077);
        const auto variable = [&](uint8_t code, int valueId, int unitId) {
            const HartVariable* v = d.VariableValue(code);
            const HartChoiceVariable* u = d.VariableUnit(code);
            // A code with no value or no unit leaves both fields of its row untouched.
            if (!v || !u) return;
            ShowValue(valueId, Fixed3(v->Float()));
            SetDlgItemTextIfChanged(u->FormatText(), m_hWnd, unitId);
        };
        variable(9, 12068, 12074);
        variable(10, 12070, 12058);
        const int total = totalCode_, dp = dpCode_;
        // Only codes the lists offer are looked up. With 6 chosen, for example, the value goes to
        // 12076 and its unit to 12067.
        if (total >= 5 && total <= 7) variable(static_cast<uint8_t>(total), 12076, 12067);
        if (dp == 3 || dp == 4 || dp == 8) variable(static_cast<uint8_t>(dp), 12079, 12098);
    } else {
        // A poll that failed confirms no value: the fields go empty.
        for (int id : kPolledValues) SetDlgItemTextIfChanged("", m_hWnd, id);
    }
    lock_.Unlock();
}

plat::LRESULT CFluvoMonitorDlg::OnStopPage() {
    StopWorkerLoop();
    return 0;
}

plat::HBRUSH CFluvoMonitorDlg::OnCtlColor(plat::DC& dc, plat::HWND ctl, plat::UINT ctlType) {
    // Value fields bypass the page's own colouring, which the remaining controls still get from
    // PageBase.
    if (pcore::IsMonitorValueField(kRows, plat::GetDlgCtrlID(ctl))) return nullptr;
    return PageBase::OnCtlColor(dc, ctl, ctlType);
}

}  // namespace fluvot3v20
