#include "normal/trim_page.h"

#include <vector>

#include "platform/ui_window.h"
#include "plugincore/hart_variables.h"
#include "plugincore/page_reads.h"
#include "plugincore/page_routines.h"
#include "plugincore/page_worker.h"
#include "plugincore/pages/settings_routines.h"

namespace normal {

using pcore::DictLabel;
using pcore::ReadStep;

namespace {

constexpr int32_t kReadSteps = 6;
constexpr int32_t kRangeSteps = 4;
constexpr int32_t kZeroSteps = 3;

constexpr DictLabel kLabels[] = {
    {pcore::kIdPageTitle, "APPLY_DLG_TITLE", true},
    {17077, "APPLY_DLG_STATIC_S0", true},
    {17078, "APPLY_DLG_STATIC_S1", true},
    {17079, "APPLY_DLG_STATIC_S2", true},
    {17080, "APPLY_DLG_MSG_S0", false},
    {17081, "APPLY_DLG_MSG_S1", false},
    {17082, "APPLY_DLG_MSG_S2", false},
    {CHighLowTrimDlg::kIdLrvToPv, "APPLY_DLG_BTN_S0", false},
    {CHighLowTrimDlg::kIdUrvToPv, "APPLY_DLG_BTN_S1", false},
    {CHighLowTrimDlg::kIdZeroPv, "APPLY_DLG_BTN_S2", false},
};

}  // namespace

plat::DialogTemplate CHighLowTrimDlg::Template() {
    std::vector<plat::ControlTemplate> b;
    const struct {
        int heading, note, button;
        const char* headingText;
        const char* noteText;
        const char* buttonText;
    } rows[] = {
        {17077, 17080, kIdLrvToPv, "零点迁移:", "量程下限设为当前值, 量程上限不变.", "零点迁移"},
        {17078, 17081, kIdUrvToPv, "满度迁移:", "量程上限设为当前值, 量程下限不变.", "满度迁移"},
        {17079, 17082, kIdZeroPv, "主变量调零:", "当前主变量设为零.", "主变量调零"},
    };
    int y = 26;
    for (const auto& r : rows) {
        b.push_back(plat::LText(r.headingText, r.heading, 10, y, 200, 10));
        b.push_back(plat::PushButton(r.buttonText, r.button, 20, y + 14, 80, 16));
        b.push_back(plat::LText(r.noteText, r.note, 108, y + 17, 290, 20));
        y += 46;
    }
    return pcore::PageTemplate(kDialogId, 420, 300, "传感器微调", std::move(b));
}

plat::BOOL CHighLowTrimDlg::OnInitDialog() {
    PageBase::OnInitDialog();
    SetBackgroundColor(pcore::kPageBackground);
    pcore::SetDialogFont(m_hWnd);
    pcore::SetDictLabels(m_hWnd, kLabels);
    return plat::TRUE;
}

int32_t CHighLowTrimDlg::ReadSettings(int mode) {
    pcore::HartDeviceData& d = pcore::g_DeviceData;
    const std::vector<ReadStep> steps = {
        {14, {}, {&d.SensorLimitsUnit, &d.UpperSensorLimit, &d.LowerSensorLimit}},
        {15, {}, {&d.RangeUnit, &d.UpperRangeValue, &d.LowerRangeValue, &d.WriteProtect}},
    };
    return pcore::RunReportedRoutine(kReadSteps, m_hWnd, [&] { return pcore::RunReadList(mode, steps); });
}

int32_t CHighLowTrimDlg::SetRangeToPv(uint8_t command, const char* questionKey) {
    if (pcore::DictMessageBox(questionKey, "note", m_hWnd, pcore::kQuestionBox) != plat::IDYES) return 0;
    return pcore::RunReportedRoutine(kRangeSteps, m_hWnd, [command]() -> int32_t {
        // The new range, and the PV and sensor data it was taken from.
        for (uint8_t c : {command, uint8_t{1}, uint8_t{14}, uint8_t{15}}) {
            const int32_t r = pcore::RunPageStep(c);
            if (r != 1) return r;
        }
        return 1;
    });
}

int32_t CHighLowTrimDlg::ZeroPv() {
    if (pcore::DictMessageBox("APPLY_DLG_MSG_S5", "note", m_hWnd, pcore::kQuestionBox) != plat::IDYES) return 0;
    return pcore::RunReportedRoutine(kZeroSteps, m_hWnd, [] { return pcore::RunPageStep(43); });
}

pcore::OperationResult CHighLowTrimDlg::RunOperation(int32_t operation) {
    switch (operation) {
    case pcore::kOpEnterRead: return pcore::Posted(ReadSettings(pcore::kReadStale));
    case pcore::kOpReadAll: return pcore::Posted(ReadSettings(pcore::kReadAll));
    case kOpLrvToPv: return pcore::Posted(SetRangeToPv(37, "APPLY_DLG_MSG_S3"));
    case kOpUrvToPv: return pcore::Posted(SetRangeToPv(36, "APPLY_DLG_MSG_S4"));
    case kOpZeroPv: return pcore::Posted(ZeroPv());
    default: return pcore::Posted(0);
    }
}

plat::LRESULT CHighLowTrimDlg::OnOperationDone(int32_t operation, int32_t result) {
    const bool shown = result == 1 && (operation == pcore::kOpEnterRead || operation == pcore::kOpReadAll ||
                                       operation == kOpLrvToPv || operation == kOpUrvToPv || operation == kOpZeroPv);
    pcore::ShowOperationOutcome(m_hWnd, shown, result == 0 && operation == pcore::kOpEnterRead,
                                [this] { pcore::EnableControlsByWriteProtect(m_hWnd); });
    return 0;
}

bool CHighLowTrimDlg::OnCommand(int id, plat::UINT code, plat::HWND control) {
    if (code == plat::BN_CLICKED) {
        const int32_t operation = id == kIdLrvToPv ? kOpLrvToPv : id == kIdUrvToPv ? kOpUrvToPv : id == kIdZeroPv ? kOpZeroPv : 0;
        if (operation) {
            pcore::StartWorkerOperation(this, operation);
            return true;
        }
    }
    return PageBase::OnCommand(id, code, control);
}

}  // namespace normal
