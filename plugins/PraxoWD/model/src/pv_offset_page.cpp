/*
 * Corrects the measured temperature by an offset worked out from a reference temperature the user
 * types, and can take that offset off again. The free functions hold the device sequences and work
 * through the shared Data() record; the dialog starts them as operations and shows the record when
 * one ends with 1. Each sequence stops at its first failed request and returns 0. The range unit
 * has to be known before a typed number is used, because that number is taken in this unit while
 * the device gets Celsius.
 */
#include "praxowd/pv_offset_page.h"

#include <cmath>
#include <cstdlib>

#include "platform/text.h"
#include "platform/ui_window.h"
#include "plugincore/language.h"
#include "plugincore/maker_commands.h"
#include "plugincore/page_reads.h"
#include "plugincore/page_routines.h"
#include "plugincore/page_worker.h"
#include "plugincore/pages/settings_routines.h"
#include "praxowd/device_data.h"
#include "praxowd/page_outcome.h"

namespace praxowd {

using namespace pcore;

namespace {

// The step counts equal the requests of each sequence below, so a request added to or dropped from
// a sequence changes its count too.
constexpr int32_t kEntrySteps = 4;
constexpr int32_t kReadSteps = 3;
constexpr int32_t kWriteSteps = 5;
constexpr int32_t kCancelSteps = 5;
constexpr uint8_t kVariable10 = 10;

constexpr DictLabel kLabels[] = {
    {kIdPageTitle, "PVOFFSET_DLG_TITLE", false}, {3013, "PVOFFSET_DLG_STATIC_S0", false},
    {17079, "PVOFFSET_DLG_STATIC_S1", false},    {17080, "PVOFFSET_DLG_STATIC_S2", false},
    {17081, "PVOFFSET_DLG_STATIC_S3", false},    {3008, "degC", false},
    {3010, "degC", false},                       {CHighLowTrimDlg::kIdCancel, "PVOFFSET_DLG_BTN_S0", false},
    {kIdReadButton, "read", false},              {kIdWriteButton, "write", false},
    {kIdEntryFailedText, "enter_failed", false}, {kIdReenterButton, "resend", false},
};

int32_t Step(uint8_t command, const HartRequest& q) { return RunPageStep(command, q); }
int32_t MakerRead(uint8_t sub) { return Step(kCmdMakerRead, MakerRequestFrame::Read(sub)); }
// A 201 request with one float at bytes 6 to 9 (its unit byte 0).
HartRequest WriteFloat(uint8_t sub, float value) { return MakerRequestFrame::WriteFloats(sub, 0, 0, 0, {value}, 1); }

}  // namespace

// Only the typed value is converted, so variable10 has to be in Celsius already. With a range unit
// of degF, 77 typed and a reading of 24.5, the result is 25 - 24.5 = 0.5.
float PvOffsetFor(double typed, uint32_t rangeUnit, float variable10) {
    const float celsius = static_cast<float>(ConvertToCelsius(typed, rangeUnit));
    return celsius - variable10;
}

// Each entry pairs a request with the fields wanted from its reply; the mode goes to RunReadList,
// which lets the entry read and the full read share this list.
int32_t ReadPvOffset(int mode, plat::HWND owner) {
    const PraxoWDDeviceData& d = Data();
    return RunReportedRoutine(kEntrySteps, owner, [&] {
        return RunReadList(mode, {
            {14, {}, {&d.SensorLimitsUnit, &d.UpperSensorLimit, &d.LowerSensorLimit}},
            {15, {}, {&d.RangeUnit, &d.UpperRangeValue, &d.LowerRangeValue, &d.WriteProtect}},
            MakerReadStep(kSubTrimState, {&d.TrimFlags, &d.TrimDirectionFlags}),
            MakerReadStep(kSubPvOffset, {&d.PvOffsetValue}),
        });
    });
}

// Unlike ReadPvOffset this has no mode and sends its three requests on every call. Command 15
// comes along because the offset is shown in the range unit.
int32_t ReadPointShift(plat::HWND owner) {
    return RunReportedRoutine(kReadSteps, owner, [] {
        if (Step(15, {}) != 1 || MakerRead(kSubTrimState) != 1) return 0;
        return MakerRead(kSubPvOffset);
    });
}

// The text is parsed and the user asked before the first request, so a typing error or any answer
// but Yes returns 0 with the device untouched.
int32_t WritePointShift(const std::string& typedText, plat::HWND owner) {
    const std::optional<double> typed = plat::ParseTypedNumber(typedText);
    if (!typed) {
        DictMessageBox("PVOFFSET_DLG_MSG_S1", "error", owner, kErrorBox);
        return 0;
    }
    if (DictMessageBox("PVOFFSET_DLG_MSG_S2", "note", owner, plat::MB_YESNO | plat::MB_ICONEXCLAMATION) != plat::IDYES)
        return 0;
    PraxoWDDeviceData& d = Data();
    return RunReportedRoutine(kWriteSteps, owner, [&]() -> int32_t {
        // Brings the range unit up to date before PvOffsetFor reads the typed number in it.
        if (Step(15, {}) != 1) return 0;
        // Only this reply's reading counts: an answer without the slot of
        // variable 10 leaves nothing to subtract, and nothing is written.
        d.DeviceVariable10Value.status = kVariableStale;
        // All four slots of the request name variable 10, as no other reading is needed.
        const HartRequest codes = HartRequest().Byte(kVariable10).Byte(kVariable10).Byte(kVariable10).Byte(kVariable10);
        if (Step(kCmdDeviceVariables, codes) != 1 || d.DeviceVariable10Value.IsStale()) return 0;
        const float offset = PvOffsetFor(*typed, d.RangeUnit.UInt(), d.DeviceVariable10Value.Float());
        if (Step(kCmdMakerWrite, WriteFloat(kSubPvOffset, offset)) != 1) return 0;
        // The trim flags are read back because ShowDeviceValues takes the offset's state from
        // them, not from the fact that a write succeeded.
        if (MakerRead(kSubTrimState) != 1) return 0;
        return MakerRead(kSubZeroShift);
    });
}

// Asks first, then runs five requests in a fixed order. A failed step ends the run, and what
// earlier steps wrote stays written.
int32_t CancelPvOffset(plat::HWND owner) {
    if (DictMessageBox("PVOFFSET_DLG_MSG_S0", "note", owner, plat::MB_YESNO | plat::MB_ICONEXCLAMATION) != plat::IDYES)
        return 0;
    PraxoWDDeviceData& d = Data();
    return RunReportedRoutine(kCancelSteps, owner, [&]() -> int32_t {
        if (Step(kCmdMakerWrite, WriteFloat(kSubZeroShift, 0.0f)) != 1) return 0;
        // The flags are read again right before they are changed: the write below replaces both
        // flag bytes whole, so it must start from what the device holds now.
        if (RunPageStepAfresh(kCmdMakerRead, MakerRequestFrame::Read(kSubTrimState),
                              {&d.TrimFlags, &d.TrimDirectionFlags}) != 1)
            return 0;
        // Bits inside kPvOffsetKeepMask go back as they were read and the others are cleared; the
        // second byte is returned unchanged.
        const auto flags = static_cast<uint8_t>(d.TrimFlags.UInt() & kPvOffsetKeepMask);
        const auto second = static_cast<uint8_t>(d.TrimDirectionFlags.UInt());
        if (Step(kCmdMakerWrite, MakerRequestFrame::Write(kSubTrimState, flags, second)) != 1) return 0;
        if (Step(kCmdMakerWrite, MakerRequestFrame::Write(kSubEndSession)) != 1) return 0;
        return MakerRead(kSubZeroShift);
    });
}

// The texts here are defaults that the dictionary labels replace in OnInitDialog; the two degC
// texts give way to the range unit once values are shown. Labels end 4 units before the field
// column: 24 + 122 = 146 against 150.
plat::DialogTemplate CHighLowTrimDlg::Template() {
    constexpr int kLabel = 24, kField = 150, kWidth = 100;
    std::vector<plat::ControlTemplate> b;
    b.push_back(plat::LText("注: 输入当前的实际温度, 变送器将以此修正主变量.", 3013, 18, 28, 390, 20));
    b.push_back(plat::EtchedLine(18232, 18, 50, 390));
    b.push_back(plat::LText("实际温度值:", 17079, kLabel, 64, kField - kLabel - 4, 10));
    b.push_back(plat::EditText(kIdCalibrationValue, kField, 62, kWidth, 12, plat::ES_AUTOHSCROLL));
    b.push_back(plat::LText("degC", 3008, kField + kWidth + 4, 64, 50, 10));
    b.push_back(plat::LText("偏移值:", 17080, kLabel, 82, kField - kLabel - 4, 10));
    b.push_back(plat::EditText(kIdShiftValue, kField, 80, kWidth, 12, plat::ES_AUTOHSCROLL | plat::ES_READONLY));
    b.push_back(plat::LText("degC", 3010, kField + kWidth + 4, 82, 50, 10));
    b.push_back(plat::LText("偏移状态:", 17081, kLabel, 100, kField - kLabel - 4, 10));
    b.push_back(plat::EditText(kIdState, kField, 98, kWidth, 12, plat::ES_AUTOHSCROLL | plat::ES_READONLY));
    b.push_back(plat::PushButton("读取", kIdReadButton, kField, 122, 46, 14));
    b.push_back(plat::PushButton("写入", kIdWriteButton, kField + 54, 122, 46, 14));
    b.push_back(plat::PushButton("取消偏移", kIdCancel, kField + 108, 122, 80, 14));
    return PageTemplate(kDialogId, 420, 160, "PV偏移", std::move(b));
}

plat::BOOL CHighLowTrimDlg::OnInitDialog() {
    PageBase::OnInitDialog();
    SetBackgroundColor(kPageBackground);
    SetDialogFont(m_hWnd);
    SetDictLabels(m_hWnd, kLabels);
    // The member controls get their windows here; reading the typed text and the pushed look of
    // the write button depend on it.
    calibration_.SubclassDlgItem(kIdCalibrationValue, m_hWnd);
    shift_.SubclassDlgItem(kIdShiftValue, m_hWnd);
    write_.SubclassDlgItem(kIdWriteButton, m_hWnd);
    TakeTypedNumbers({kIdWriteButton}, {&calibration_});
    return plat::TRUE;
}

// The typed text is fetched when the write operation runs, not at the click. An unknown operation
// yields 0, the same result as a failure.
OperationResult CHighLowTrimDlg::RunOperation(int32_t operation) {
    switch (operation) {
    case kOpEnterRead: return Posted(ReadPvOffset(kReadStale, m_hWnd));
    case kOpReadAll: return Posted(ReadPvOffset(kReadAll, m_hWnd));
    case kOpPvOffsetRead: return Posted(ReadPointShift(m_hWnd));
    case kOpPvOffsetWrite: return Posted(WritePointShift(calibration_.GetWindowText(), m_hWnd));
    case kOpPvOffsetCancel: return Posted(CancelPvOffset(m_hWnd));
    default: return Posted(0);
    }
}

// Clicks on the three buttons only start an operation and return; the outcome arrives later in
// OnOperationDone. Everything else goes to the base class.
bool CHighLowTrimDlg::OnCommand(int id, plat::UINT code, plat::HWND control) {
    if (code == plat::BN_CLICKED) {
        const std::pair<int, int32_t> buttons[] = {
            {kIdReadButton, kOpPvOffsetRead}, {kIdWriteButton, kOpPvOffsetWrite}, {kIdCancel, kOpPvOffsetCancel}};
        for (auto [button, operation] : buttons) {
            if (id != button) continue;
            StartWorkerOperation(this, operation);
            return true;
        }
    }
    return PageBase::OnCommand(id, code, control);
}

// Enter counts as a click on the write button, but only once the reference field was edited, so a
// stray Enter sends nothing.
plat::LRESULT CHighLowTrimDlg::OnEnterKey() {
    if (!calibration_.IsModified()) return 0;
    write_.StartPushedLook();
    OnCommand(kIdWriteButton, plat::BN_CLICKED, write_.GetSafeHwnd());
    return 0;
}

// Needs RangeUnit, TrimFlags and PvOffsetValue in the record. Without the offset's flag the field
// is left blank, even if the record still holds a number.
void CHighLowTrimDlg::ShowDeviceValues() {
    const PraxoWDDeviceData& d = Data();
    const std::string unit = d.RangeUnit.FormatText();
    SetDlgItemText(3008, unit);
    SetDlgItemText(3010, unit);
    const bool applied = (d.TrimFlags.UInt() & kTrimFlagPvOffset) != 0;
    SetDlgItemText(kIdState, GetDictText(applied ? "trimed" : "not_trimed"));
    // The offset is a difference: in degF 0.5 degC shows as 0.9, not 32.9.
    shift_.SetText(applied ? FormatFloat(CelsiusDifferenceIn(d.PvOffsetValue.Float(), d.RangeUnit.UInt()), -1) : "");
    EnableByWriteProtect(m_hWnd);
}

// Result 1 redraws the page from the record. A failed entry read brings up the failure view, while
// any other failure or a refused question leaves the page as it stands, typed value included.
plat::LRESULT CHighLowTrimDlg::OnOperationDone(int32_t operation, int32_t result) {
    const bool shows = operation == kOpEnterRead || operation == kOpReadAll || operation == kOpPvOffsetRead ||
                       operation == kOpPvOffsetWrite || operation == kOpPvOffsetCancel;
    ShowEntryOutcome(m_hWnd, result == 1 && shows, result == 0 && operation == kOpEnterRead,
                     [this] { ShowDeviceValues(); });
    return 0;
}

}  // namespace praxowd
