/*
 * Lets the user set the zero point, cancel that trim and see whether one is in force. A button
 * starts a worker operation, RunOperation runs the matching routine, and OnOperationDone refreshes
 * the page from the shared device data. The trim state is one bit of TrimFlags, which the routines
 * read from the device. Cancelling writes the flags back with that bit cleared, between the begin
 * and end of a maker session.
 */
#include "zomilv50/zero_trim_page.h"

#include "plugincore/language.h"
#include "plugincore/maker_commands.h"
#include "plugincore/page_reads.h"
#include "plugincore/page_routines.h"
#include "plugincore/page_worker.h"
#include "plugincore/pages/settings_routines.h"
#include "zomilv50/device_data.h"

namespace zomilv50 {

using namespace pcore;

namespace {

constexpr int32_t kReadSteps = 6;
// Progress total for the trim routines. Cancelling uses it as the flag read, the session begin and
// the session end.
constexpr int32_t kTrimSteps = 3;
// The operator ~ works on an int, so the cast brings the mask back to eight bits. Flags of 0x25
// become 0x05: the zero bit goes and the others stay.
constexpr uint8_t kClearZero = static_cast<uint8_t>(~kTrimZero);  // 0xDF

// kIdState is not listed because ShowDeviceValues sets its text from the trim flag.
constexpr DictLabel kLabels[] = {
    {kIdPageTitle, "仪表微调", false},
    {3010, "零点校准:", false},
    {CZeroTrimDlg::kIdZero, "主变量调零", false},
    {CZeroTrimDlg::kIdCancel, "取消校准", false},
    {CZeroTrimDlg::kIdRead, "读取", false},
    {3011, "零点校准状态:", false},
    {kIdEntryFailedText, "读取设备参数失败。", false},
    {kIdReenterButton, "重新进入", false},
};

}  // namespace

// Entering the page passes kReadStale, a full read kReadAll. Each entry names a command and the
// variables it is read for. RangeUnit is among them because ZeroTrimPv tests it before trimming.
int32_t ReadZeroTrimSettings(int mode, plat::HWND owner) {
    const ZomilV50DeviceData& d = Data();
    return RunReportedRoutine(kReadSteps, owner, [&] {
        return RunReadList(mode, {
            {14, {}, {&d.SensorLimitsUnit, &d.UpperSensorLimit, &d.LowerSensorLimit}},
            {15, {}, {&d.RangeUnit, &d.UpperRangeValue, &d.LowerRangeValue, &d.WriteProtect}},
            MakerReadStep(kSubTrimState, {&d.TrimFlags, &d.FunctionFlags}),
        });
    });
}

int32_t ZeroTrimPv(plat::HWND owner) {
    // The special unit is refused before the user is asked and before anything is sent.
    if (Data().RangeUnit.UInt() == kUnitSpecial) {
        DictMessageBox("err_trim_unit_not_be_spcl", "error", owner, kErrorBox);
        return 0;
    }
    // Declining counts as 1, so the page just shows its values again; CancelZeroTrim returns 0
    // when declined.
    if (DictMessageBox("HIGHLOW_DLG_MSG_S4", "note", owner, plat::MB_YESNO | plat::MB_ICONEXCLAMATION) != plat::IDYES)
        return 1;
    return RunReportedRoutine(kTrimSteps, owner, [] {
        if (RunPageStep(43) != 1) return int32_t{0};
        // The flags are read back after the trim, so the page shows the state the device reports
        // and not an assumed one.
        return Stepped(ReadMakerSessionState());
    });
}

int32_t CancelZeroTrim(plat::HWND owner) {
    if (DictMessageBox("提示: 是否取消零点校准?", "提示", owner, plat::MB_YESNO | plat::MB_ICONEXCLAMATION) != plat::IDYES)
        return 0;
    return RunReportedRoutine(kTrimSteps, owner, [] {
        // The flag byte is written back whole, so it must be fresh: an old copy could undo other
        // trim bits changed since the last read.
        if (Stepped(ReadMakerSessionState()) != 1) return int32_t{0};
        const ZomilV50DeviceData& d = Data();
        const uint8_t flags = static_cast<uint8_t>(d.TrimFlags.UInt() & kClearZero);
        // The function flags travel with the trim flags and are sent unchanged. If the session
        // does not begin, its end is not sent either.
        if (Stepped(BeginMakerSession(flags, static_cast<uint8_t>(d.FunctionFlags.UInt()))) != 1) return int32_t{0};
        return Stepped(EndMakerSession());
    });
}

int32_t ReadZeroTrimState(plat::HWND owner) {
    return RunReportedRoutine(1, owner, [] { return Stepped(ReadMakerSessionState()); });
}

plat::DialogTemplate CZeroTrimDlg::Template() {
    std::vector<plat::ControlTemplate> b;
    b.push_back(plat::LText("零点校准:", 3010, 16, 26, 120, 10));
    b.push_back(plat::PushButton("主变量调零", kIdZero, 30, 40, 80, 14));
    b.push_back(plat::PushButton("取消校准", kIdCancel, 120, 40, 100, 14));
    b.push_back(plat::LText("零点校准状态:", 3011, 30, 66, 90, 10));
    // This text stands until the first successful operation replaces it through ShowDeviceValues.
    b.push_back(plat::LText("未校准", kIdState, 124, 66, 100, 10));
    b.push_back(plat::PushButton("读取", kIdRead, 230, 63, 50, 14));
    return PageTemplate(kDialogId, 420, 100, "仪表微调", std::move(b));
}

plat::BOOL CZeroTrimDlg::OnInitDialog() {
    PageBase::OnInitDialog();
    SetBackgroundColor(kPageBackground);
    SetDialogFont(m_hWnd);
    SetDictLabels(m_hWnd, kLabels);
    return plat::TRUE;
}

OperationResult CZeroTrimDlg::RunOperation(int32_t operation) {
    switch (operation) {
    case kOpEnterRead: return Posted(ReadZeroTrimSettings(kReadStale, m_hWnd));
    case kOpReadAll: return Posted(ReadZeroTrimSettings(kReadAll, m_hWnd));
    case kOpZeroTrim: return Posted(ZeroTrimPv(m_hWnd));
    case kOpCancelZeroTrim: return Posted(CancelZeroTrim(m_hWnd));
    case kOpReadZeroState: return Posted(ReadZeroTrimState(m_hWnd));
    default: return Posted(0);
    }
}

plat::LRESULT CZeroTrimDlg::OnOperationDone(int32_t operation, int32_t result) {
    const bool shown = operation == kOpEnterRead || operation == kOpReadAll || operation == kOpZeroTrim ||
                       operation == kOpCancelZeroTrim || operation == kOpReadZeroState;
    // A result of 1 from a known operation shows the values. A 0 counts as an entry failure only
    // for kOpEnterRead; a failed trim or a declined cancel sets neither condition.
    ShowOperationOutcome(m_hWnd, result == 1 && shown, result == 0 && operation == kOpEnterRead,
                         [this] { ShowDeviceValues(); });
    return 0;
}

bool CZeroTrimDlg::OnCommand(int id, plat::UINT code, plat::HWND control) {
    if (code == plat::BN_CLICKED) {
        // Zero stands for a control that is not one of the three buttons, so no operation code
        // used here may be 0. Such clicks go on to the base class.
        const int32_t op = id == kIdZero ? kOpZeroTrim : id == kIdCancel ? kOpCancelZeroTrim : id == kIdRead ? kOpReadZeroState : 0;
        if (op) {
            StartWorkerOperation(this, op);
            return true;
        }
    }
    return PageBase::OnCommand(id, code, control);
}

// Tests the zero bit only, so a flow calibration does not show as a zero trim. Needs the flags to
// have been read first.
void CZeroTrimDlg::ShowDeviceValues() {
    SetDlgItemText(kIdState, GetDictText(Data().TrimFlags.UInt() & kTrimZero ? "trimed" : "not_trimed"));
    EnableControlsByWriteProtect(m_hWnd);
}

}  // namespace zomilv50
