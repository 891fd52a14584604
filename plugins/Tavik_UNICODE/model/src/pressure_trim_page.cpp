/*
 * Calibrates the pressure measurement: lower and upper trims, zeroing the PV, shifting the reading
 * to a known value, and cancelling trims. The level framework's page does most of this, guided by
 * PressureTrimForm; here are the layout, the zero trim and the two shift operations. Writing and
 * reading a shift run as worker operations and report through OnOperationDone, whereas the zero
 * trim runs directly from its button. The routines and the display share the records in Data(),
 * above all TrimFlags and ZeroTrimValue, and one flag bit decides whether the zero counts as
 * trimmed.
 */
#include "tavik/pressure_trim_page.h"

#include <cmath>

#include "platform/ui_window.h"
#include "plugincore/host_link.h"
#include "plugincore/language.h"
#include "plugincore/maker_commands.h"
#include "plugincore/page_reads.h"
#include "plugincore/page_routines.h"
#include "plugincore/page_worker.h"
#include "plugincore/pages/settings_page.h"
#include "plugincore/pages/settings_routines.h"
#include "plugincore2/level_model.h"
#include "plugincore2/level_pages.h"
#include "plugincore2/loop_current_page.h"
#include "tavik/device_data.h"

namespace tavik {

namespace {

using Frame = pcore::MakerRequestFrame;

// Operation numbers shared with the framework's page. RunOperation here serves 15 and 32 and
// passes the rest to the base, while OnOperationDone also handles the end of 30, 33 and 34.
enum PressureOperation : int32_t {
    kOpReadTrimData = 14,
    kOpWriteShift = 15,
    kOpCancel = 30,
    kOpReadState = 31,
    kOpReadShift = 32,
    kOpLowerTrim = 33,
    kOpUpperTrim = 34,
};

constexpr int kIdZeroState = 18227;
// The bit of TrimFlags that marks the zero as trimmed. WritePointShift sets it, ReadPointShift and
// ShowShift test it.
constexpr uint8_t kZeroTrimBit = 0x20;
// The range unit code that ZeroTrimPv refuses.
constexpr uint8_t kSpecialUnit = 253;
// HART command 43, which makes the present PV the device's zero.
constexpr uint8_t kCmdPvZero = 43;
// ZeroTrimPv lowers the attempts to one and puts them back to three, so kAttempts has to match
// what the rest of the plug-in expects.
constexpr int32_t kOneAttempt = 1, kAttempts = 3;
// The unit labels beside the values (the framework's six, the migration's two).
constexpr int kMigrationUnits[] = {3008, 3010};
// The controls that change the device; the read buttons stay on.
constexpr int kReadButtons[] = {19046, 3001, 19047};

// Control ids with their dictionary keys. Several controls can share a key: DIALOG6_STATIC_S16
// titles both the heading 17077 and the zero button, so changing that dictionary text changes
// both.
constexpr pcore::DictLabel kLabels[] = {
    {pcore::kIdPageTitle, "DIALOG6_TITLE", false},
    {15025, "DIALOG6_STATIC_S0", false},
    {15026, "DIALOG6_STATIC_S1", false},
    {2016, "DIALOG6_BUTTON_S0", false},
    {17076, "DIALOG6_STATIC_S1", false},
    {19045, "DIALOG6_BUTTON_S1", false},
    {17086, "DIALOG6_STATIC_S2", true},
    {17081, "DIALOG6_STATIC_S3", false},
    {17082, "DIALOG6_STATIC_S4", false},
    {17083, "DIALOG6_STATIC_S5", true},
    {17085, "DIALOG6_STATIC_S6", true},
    {17084, "DIALOG6_STATIC_S7", true},
    {19046, "read", false},
    {17077, "DIALOG6_STATIC_S16", true},
    {CHighLowTrimDlg::kIdPvZero, "DIALOG6_STATIC_S16", false},
    {17078, "DIALOG6_STATIC_S8", true},
    {17079, "DIALOG6_STATIC_S9", true},
    {17080, "DIALOG6_STATIC_S10", true},
    {3001, "read", false},
    {19048, "write", false},
    {18220, "DIALOG6_STATIC_S11", true},
    {18221, "DIALOG6_STATIC_S12", true},
    {18222, "DIALOG6_STATIC_S13", true},
    {18223, "DIALOG6_STATIC_S14", true},
    {18225, "not_trimed", false},
    {18226, "not_trimed", false},
    {kIdZeroState, "not_trimed", false},
    {19073, "DIALOG6_CHECK_S0", false},
    {13002, "DIALOG6_CHECK_S1", false},
    {13003, "DIALOG6_CHECK_S2", false},
    {19049, "write", false},
    {19047, "read", false},
    {pcore::kIdEntryFailedText, "enter_failed", false},
    {pcore::kIdReenterButton, "resend", false},
};

pcore2::LimitTrimForm MakeForm() {
    pcore2::LimitTrimForm f;
    f.dialogId = CHighLowTrimDlg::kDialogId;
    f.ids = {15009, 19048, 19049, 0, 0};
    // Filled by position, so the order counts: read trim data, read shift, write shift, cancel,
    // read state.
    f.operations = {kOpReadTrimData, kOpReadShift, kOpWriteShift, kOpCancel, kOpReadState};
    f.labels = kLabels;
    f.singleAttemptTrims = true;
    // The Chinese literals are dictionary keys as well as text. Model sets missingTextEmpty to
    // false, so a key without an entry is shown as it stands; editing a literal here without the
    // dictionary loses its translation.
    f.lowerEmptyKey = "错误: 请输入下限标准值!";
    f.upperEmptyKey = "错误: 请输入上限标准值!";
    f.lowerEmptyCaption = f.upperEmptyCaption = "错误";
    f.lowerQuestion = {"提示: 请施加下限标准值压力!", "提示", plat::MB_YESNO | plat::MB_ICONWARNING};
    f.upperQuestion = {"提示: 请施加上限标准值压力!", "提示", plat::MB_YESNO | plat::MB_ICONWARNING};
    f.nothingHeldKey = "错误: 请选择要取消的校准.";
    f.noneChosen = {"错误: 请选择要取消的校准.", "错误", pcore::kErrorBox};
    f.cancelNameKeys = {"lower_trim", "upper_trim", "zero_trim"};
    f.cancelQuestionKey = "note_2pts_cancel";
    f.cancelQuestionEndKey = ", Continue?";
    f.cancelCaption = "error";
    f.cancelBoxesByFlags = true;
    return f;
}

uint8_t RangeUnitCode() { return static_cast<uint8_t>(Data().RangeUnit.UInt()); }

// Three floats with the shift in mm first and the other two zero. ReadPointShift uses the same
// frame with 0.0 to clear a shift.
pcore::HartRequest ShiftWrite(float shiftMm) { return Frame::WriteFloats(makersub::kZeroShift, 0, 0, 0, {shiftMm, 0.0f, 0.0f}); }

}  // namespace

const pcore2::LimitTrimForm& PressureTrimForm() {
    // Built on the first call and shared afterwards, so the returned reference stays valid.
    static const pcore2::LimitTrimForm form = MakeForm();
    return form;
}

plat::DialogTemplate CHighLowTrimDlg::Template() {
    constexpr uint32_t ro = plat::ES_READONLY | plat::ES_AUTOHSCROLL;
    // c1 and c2 are the left edges of the two value columns, w the field width and u the unit
    // width. A unit label sits 4 beyond its field: 96 + 70 + 4 = 170 in the first column, 214 + 70
    // + 4 = 288 in the second.
    constexpr int c1 = 96, c2 = 214, w = 70, u = 36;
    std::vector<plat::ControlTemplate> b = {
        plat::LText("", 15025, 10, 26, 200, 10),
        plat::LText("", 15026, 16, 42, 78, 10),
        plat::EditText(15004, c1, 40, w, 13, plat::ES_AUTOHSCROLL),
        plat::LText("mm", 3011, c1 + w + 4, 42, u, 10),
        plat::PushButton("", 2016, c2, 39, 90, 15),
        plat::LText("", 17076, 16, 60, 78, 10),
        plat::EditText(19008, c1, 58, w, 13, plat::ES_AUTOHSCROLL),
        plat::LText("mm", 3012, c1 + w + 4, 60, u, 10),
        plat::PushButton("", 19045, c2, 57, 90, 15),
        plat::EtchedLine(18228, 10, 78, 400),
        plat::LText("", 17086, 10, 84, 200, 10),
        plat::PushButton("", 19046, 330, 82, 60, 15),
        plat::LText("", 17081, c1, 98, w + u, 10),
        plat::LText("", 17082, c2, 98, w + u, 10),
        plat::LText("", 17083, 16, 112, 78, 10),
        plat::EditText(15009, c1, 110, w, 13, ro),
        plat::EditText(19009, c2, 110, w, 13, ro),
        plat::LText("", 17085, 16, 128, 78, 10),
        plat::EditText(2015, c1, 126, w, 13, ro),
        plat::LText("mm", 3014, c1 + w + 4, 128, u, 10),
        plat::EditText(2013, c2, 126, w, 13, ro),
        plat::LText("mm", 15024, c2 + w + 4, 128, u, 10),
        plat::LText("", 17084, 16, 144, 78, 10),
        plat::EditText(2014, c1, 142, w, 13, ro),
        plat::LText("mm", 3013, c1 + w + 4, 144, u, 10),
        plat::EditText(15006, c2, 142, w, 13, ro),
        plat::LText("mm", 15023, c2 + w + 4, 144, u, 10),
        plat::EtchedLine(18229, 10, 162, 400),
        plat::LText("", 17077, 10, 170, 200, 10),
        plat::PushButton("", kIdPvZero, c2, 167, 110, 15),
        plat::EtchedLine(18230, 10, 188, 400),
        plat::LText("", 17078, 10, 194, 200, 10),
        plat::LText("", 17079, 16, 210, 78, 10),
        plat::EditText(kIdTrueValue, c1, 208, w, 13, plat::ES_AUTOHSCROLL),
        plat::LText("mm", 3008, c1 + w + 4, 210, u, 10),
        plat::LText("", 17080, 16, 228, 78, 10),
        plat::EditText(kIdShift, c1, 226, w, 13, ro),
        plat::LText("mm", 3010, c1 + w + 4, 228, u, 10),
        plat::PushButton("", 3001, c2, 225, 60, 15),
        plat::PushButton("", 19048, c2 + 66, 225, 60, 15),
        plat::EtchedLine(18231, 10, 246, 400),
        plat::LText("", 18220, 10, 252, 200, 10),
    };
    // One line a trim: caption, state text, cancel box. The third line lies at y = 268 + 30 = 298,
    // so the buttons at 316 just clear it; a fourth line would run into them.
    const int rows[][3] = {{18221, 18225, 19073}, {18222, 18226, 13002}, {18223, kIdZeroState, 13003}};
    for (int i = 0; i < 3; ++i) {
        const int y = 268 + 15 * i;
        b.push_back(plat::LText("", rows[i][0], 16, y, 110, 10));
        b.push_back(plat::LText("", rows[i][1], 130, y, 80, 10));
        b.push_back(plat::CheckBox("", rows[i][2], c2, y - 1, 170, 12));
    }
    b.push_back(plat::PushButton("", 19047, c2, 316, 60, 15));
    b.push_back(plat::PushButton("", 19049, c2 + 66, 316, 60, 15));
    return pcore::PageTemplate(kDialogId, 420, 340, "", std::move(b));
}

plat::BOOL CHighLowTrimDlg::OnInitDialog() {
    // The base runs first; the two edit objects are then attached to their controls.
    // WritePointShift reads the typed value through trueValue_, so this has to precede any shift.
    pcore2::CHighLowTrimDlg::OnInitDialog();
    trueValue_.SubclassDlgItem(kIdTrueValue, m_hWnd);
    shift_.SubclassDlgItem(kIdShift, m_hWnd);
    pcore::SetDialogFont(m_hWnd);
    return plat::TRUE;
}

// ---------------------------------------------------------------------------
// Device routines

int32_t CHighLowTrimDlg::ZeroTrimPv() {
    // The zero goes on this thread: never beside a worker operation.
    if (pcore::RefuseWhileWorkerBusy()) return 0;
    // Checked before the question, so the operator is not asked to confirm a zero that would then
    // be refused.
    if (RangeUnitCode() == kSpecialUnit) {
        pcore::DictMessageBox("错误: 校准时量程单位不能是Special, 建议将量程单位更改为mm!", "错误", m_hWnd, pcore::kErrorBox);
        return 0;
    }
    if (pcore::DictMessageBox("警告: 将把当前的PV值调整为'0'! 请确认当前仪表PV是否为0, 等待PV稳定后进行调整!", "警告", m_hWnd,
                              plat::MB_YESNO | plat::MB_ICONWARNING) != plat::IDYES)
        return 0;
    const int32_t r = pcore::RunAsExclusiveWrite(m_hWnd, [this] {
        return pcore::RunProgressBracket(2, [this]() -> int32_t {
            // The zero is sent once, without repeats: if the device obeyed but its reply was lost,
            // a repeat would zero a second time at whatever the PV is by then.
            pcore::SetHostAttempts(kOneAttempt);
            const int32_t zero = pcore::RunPageStep(kCmdPvZero);
            // Restored before the result is looked at, so a failed zero does not leave later
            // commands with a single attempt.
            pcore::SetHostAttempts(kAttempts);
            if (zero != 1) return zero;
            // Shown as soon as the device accepts the zero. The flags are read afterwards so that
            // ShowDeviceValues works from the device's own bit.
            SetDlgItemText(kIdZeroState, pcore::GetDictText("trimed"));
            return pcore::RunPageStep(pcore::kCmdMakerRead, pcore2::MakerRead(makersub::kTrimFlags));
        });
    });
    // Display and result 1 need both steps to succeed; a failed flag read ends here too.
    if (Reported(r) != 1) return 0;
    ShowDeviceValues();
    return 1;
}

int32_t CHighLowTrimDlg::WritePointShift() {
    // Validation and the question come before any traffic, so a refused or declined entry leaves
    // the device untouched.
    const std::string text = trueValue_.GetWindowText();
    if (Refused(text, "错误: 请输入'校准值'!", "错误", pcore::kErrorBox)) return 0;
    if (!Confirm({"提示: 确定要进行任意点迁移吗?", "提示", plat::MB_YESNO | plat::MB_ICONWARNING})) return 0;
    // The parse result is used without a test, so this line depends on Refused turning away text
    // that does not parse.
    const double value = *plat::ParseTypedNumber(text);
    TavikDeviceData& d = Data();
    return Reported(pcore::RunProgressBracket(8, [&]() -> int32_t {
        // Command 15 brings the present range unit, in which the typed value is converted below;
        // an outdated unit would give a wrong shift. Each step returns at once on failure, so
        // later writes, the store among them, are not sent.
        int32_t r = pcore::RunPageStep(15);
        if (r != 1) return r;
        // The reading counts only when this reply carried it.
        if ((r = pcore::RunPageStepAfresh(200, pcore::HartRequest().Byte(kSampleMigration), {&d.Cmd200Sub3Value})) != 1)
            return r;
        // The shift is the reading less the true value, both in mm. With the range unit mm, a
        // reading of 105 and a typed 100 give 5; a reading of 98 gives -2.
        const float shift =
            static_cast<float>(d.Cmd200Sub3Value.Float() - pcore2::ConvertLengthUnitToMm(RangeUnitCode(), value));
        if ((r = pcore::RunPageStep(pcore::kCmdMakerWrite, ShiftWrite(shift))) != 1) return r;
        // The write below carries both flag bytes, so both are read just before it; otherwise old
        // values could overwrite bits changed since.
        if ((r = pcore2::ReadFlagsForWrite()) != 1) return r;
        // Adds the one bit and keeps the others: 0x05 becomes 0x25, and flags that already have it
        // stay as they are.
        const uint8_t flags = static_cast<uint8_t>(d.TrimFlags.UInt() | kZeroTrimBit);
        if ((r = pcore::RunPageStep(pcore::kCmdMakerWrite,
                                    pcore2::MakerFlagsWrite(flags, static_cast<uint8_t>(d.FunctionFlags.UInt())))) != 1)
            return r;
        // The store comes after shift and flags are both written, and the sequence is closed last.
        if ((r = pcore::RunPageStep(pcore::kCmdMakerWrite, pcore2::MakerBareWrite(makersub::kStore))) != 1) return r;
        return pcore::RunPageStep(pcore::kCmdMakerWrite, pcore2::MakerBareWrite(makersub::kEndSequence));
    }));
}

int32_t CHighLowTrimDlg::ReadPointShift() {
    TavikDeviceData& d = Data();
    return Reported(pcore::RunProgressBracket(5, [&]() -> int32_t {
        // Command 15 first, then the two records. No operator is asked here, although the routine
        // can end in a write.
        int32_t r = pcore::RunPageStep(15);
        if (r != 1) return r;
        // Both decide whether a shift is cleared: from this read only.
        if ((r = pcore::RunPageStepAfresh(pcore::kCmdMakerRead, pcore2::MakerRead(makersub::kTrimFlags),
                                          {&d.TrimFlags})) != 1)
            return r;
        if ((r = pcore::RunPageStepAfresh(pcore::kCmdMakerRead, pcore2::MakerRead(makersub::kZeroShift),
                                          {&d.ZeroTrimValue})) != 1)
            return r;
        // With the bit set the shift is in use, so it is left alone and the read ends
        // successfully.
        if (d.TrimFlags.UInt() & kZeroTrimBit) return 1;
        // A shift the device still holds while its zero trim is off.
        if (std::fabs(d.ZeroTrimValue.Float()) < kShiftResolution) return 1;
        // A zero shift is written and then stored. The flags need no write, since the bit is
        // already clear.
        if ((r = pcore::RunPageStep(pcore::kCmdMakerWrite, ShiftWrite(0.0f))) != 1) return r;
        return pcore::RunPageStep(pcore::kCmdMakerWrite, pcore2::MakerBareWrite(makersub::kStore));
    }));
}

pcore::OperationResult CHighLowTrimDlg::RunOperation(int32_t operation) {
    switch (operation) {
    // Both routines run on the worker, and their results go on through Posted, which leads to the
    // matching cases in OnOperationDone.
    case kOpWriteShift: return pcore::Posted(WritePointShift());
    case kOpReadShift: return pcore::Posted(ReadPointShift());
    default: return pcore2::CHighLowTrimDlg::RunOperation(operation);
    }
}

// ---------------------------------------------------------------------------
// Display (UI thread)

void CHighLowTrimDlg::ShowShift() {
    const TavikDeviceData& d = Data();
    const bool zeroed = (d.TrimFlags.UInt() & kZeroTrimBit) != 0;
    SetDlgItemText(kIdZeroState, pcore::GetDictText(zeroed ? "trimed" : "not_trimed"));
    // The field is filled only when the zero is trimmed; otherwise it keeps the text it had.
    if (zeroed) ShowTrimValue(shift_, d.ZeroTrimValue);
}

void CHighLowTrimDlg::ShowDeviceValues() {
    // The base goes first because the lines below correct texts and enabling that it may have set.
    pcore2::CHighLowTrimDlg::ShowDeviceValues();
    const TavikDeviceData& d = Data();
    const std::string unit = d.RangeUnit.FormatText();
    for (int id : kMigrationUnits) SetDlgItemText(id, unit);
    // The framework titles the migration's fields otherwise.
    pcore::SetDlgItemDictText(m_hWnd, 17079, "DIALOG6_STATIC_S9", ":");
    pcore::SetDlgItemDictText(m_hWnd, 17080, "DIALOG6_STATIC_S10", ":");
    ShowShift();
    const bool writable = pcore2::IsWriteProtected() == 0;
    // Everything that can alter the device, together with its input fields, follows the write
    // protection as one group.
    pcore::EnableControls(m_hWnd, {15004, 2016, 19008, 19045, kIdPvZero, kIdTrueValue, 19048, 19049}, writable);
    for (int id : kReadButtons) plat::EnableWindow(GetDlgItem(id), true);
    // The shift field stays enabled even under write protection; its read-only style is what keeps
    // it from being typed in.
    plat::EnableWindow(shift_.GetSafeHwnd(), true);
}

plat::LRESULT CHighLowTrimDlg::OnOperationDone(int32_t operation, int32_t result) {
    switch (operation) {
    case kOpLowerTrim:
    case kOpUpperTrim:
    case kOpWriteShift:
    case kOpCancel:
        // A successful change redraws the whole page. After a failure nothing is redrawn, so the
        // last known values remain visible.
        if (result == 1) ShowDeviceValues();
        return 0;
    case kOpReadShift:
        if (result == 1) {
            ShowShift();
            // ShowShift skips the field when the bit is clear, so the value just read is shown
            // here in either case.
            ShowTrimValue(shift_, Data().ZeroTrimValue);
        }
        return 0;
    default: return pcore2::CHighLowTrimDlg::OnOperationDone(operation, result);
    }
}

bool CHighLowTrimDlg::OnCommand(int id, plat::UINT code, plat::HWND control) {
    if (id == kIdPvZero && code == plat::BN_CLICKED) {
        // Called directly rather than started as a worker operation, which is why ZeroTrimPv first
        // refuses while the worker is busy. The click counts as handled whatever the outcome.
        ZeroTrimPv();
        return true;
    }
    return pcore2::CHighLowTrimDlg::OnCommand(id, code, control);
}

}  // namespace tavik
