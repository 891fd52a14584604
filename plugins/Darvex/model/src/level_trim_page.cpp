// The level gauge's calibration page.
#include "darvex/level_trim_page.h"

#include <cmath>

#include "darvex/controls.h"
#include "darvex/dictionary.h"
#include "darvex/registers.h"
#include "darvex/tables.h"
#include "platform/text.h"
#include "platform/ui_common_dialogs.h"
#include "platform/ui_window.h"
#include "plugincore/page_worker.h"

namespace darvex {

namespace {

// Calibrates the lower and upper points and the point shift of a level gauge through its Modbus
// registers. Each button starts a worker operation. Calibrate does the work for the settings in
// kLower, kUpper and kShift, and CancelPoint clears one point's calibration. Reads fill the
// register values that Var returns, and ShowDeviceValues formats the page from these. Levels
// travel in millimetres but are typed and shown in the device's length unit, so the unit has to be
// read before a level is converted.
constexpr uint16_t kUnitRegister = 0x2003;
constexpr uint16_t kStateRegister = 0x2055;
constexpr uint16_t kPointsRegister = 0x2048;
constexpr uint16_t kShiftRegister = 0x2050;
// Bits of kStateRegister: a state of 3 means both points are calibrated, 2 only the lower one.
constexpr uint16_t kUpperCalibrated = 0x0001;
constexpr uint16_t kLowerCalibrated = 0x0002;

constexpr const char* kErrorCaption = "错误";
constexpr const char* kPromptCaption = "提示";
constexpr const char* kWarningCaption = "警告";
constexpr const char* kCalibrated = "已校准";
constexpr const char* kNotCalibrated = "未校准";

int32_t ReadUnit() { return ReadModbusRegisters(kReadFunction, kUnitRegister, 14); }
int32_t ReadState() { return ReadModbusRegisters(kReadFunction, kStateRegister, 2); }
// This one read covers the five floats from 0x2048 to 0x2050 that ShowDeviceValues shows. The
// shift is the last of them and needs no read of its own here.
int32_t ReadPoints() { return ReadModbusRegisters(kReadFunction, kPointsRegister, 20); }

std::string Number(float v) { return plat::FormatDouble("%.03f", v); }

}  // namespace

// In the order Calibrate uses them: the edit, the text for an unusable entry, the question, the
// failure text, the command register, and whether state and points are read again after the write.
const CHighLowTrimDlg::Calibration CHighLowTrimDlg::kLower = {
    kIdLowerValue, "错误: 请输入下限标定值!", "提示: 确定要进行下限校准吗?", "错误: 下限校准失败!", 0x6008, true};
const CHighLowTrimDlg::Calibration CHighLowTrimDlg::kUpper = {
    kIdUpperValue, "错误: 请输入上限标定值!", "提示: 确定要进行上限校准吗?", "错误: 上限校准失败!", 0x600A, true};
const CHighLowTrimDlg::Calibration CHighLowTrimDlg::kShift = {
    kIdShiftValue, "错误: 请输入迁移值!", "提示: 确定要进行任意点迁移吗?", "错误: 任意点迁移失败!", 0x600C, false};

plat::DialogTemplate CHighLowTrimDlg::Template() {
    using namespace plat;
    constexpr uint32_t kReadOnly = ES_READONLY | ES_AUTOHSCROLL;
    const auto label = [](const char* text, int y) { return RText(text, IDC_STATIC, 8, y + 2, 98, 10); };
    // The empty labels with ids from 12039 to 12046 receive the length unit in ShowDeviceValues. A
    // further unit label has to be added to the id list there too.
    std::vector<ControlTemplate> body = {
        LText("上下限校准:", IDC_STATIC, 8, 30, 140, 10),
        label("下限标定值:", 44),
        EditText(kIdLowerValue, 110, 44, 62, 13),
        LText("", 12039, 174, 46, 20, 10),
        PushButton("下限校准", kIdLowerTrim, 240, 43, 80, 15),
        label("上限标定值:", 62),
        EditText(kIdUpperValue, 110, 62, 62, 13),
        LText("", 12040, 174, 64, 20, 10),
        PushButton("上限校准", kIdUpperTrim, 240, 61, 80, 15),
        LText("下限校准", IDC_STATIC, 110, 82, 80, 10),
        LText("上限校准", IDC_STATIC, 196, 82, 80, 10),
        label("状态:", 94),
        EditText(kIdLowerState, 110, 94, 62, 13, kReadOnly),
        EditText(kIdUpperState, 196, 94, 62, 13, kReadOnly),
        label("原始值:", 110),
        EditText(kIdLowerRaw, 110, 110, 62, 13, kReadOnly),
        LText("ohm", IDC_STATIC, 174, 112, 20, 10),
        EditText(kIdUpperRaw, 196, 110, 62, 13, kReadOnly),
        LText("ohm", IDC_STATIC, 260, 112, 20, 10),
        label("标定值:", 126),
        EditText(kIdLowerStandard, 110, 126, 62, 13, kReadOnly),
        LText("", 12045, 174, 128, 20, 10),
        EditText(kIdUpperStandard, 196, 126, 62, 13, kReadOnly),
        LText("", 12043, 260, 128, 20, 10),
        PushButton("读取", kIdReadState, 110, 144, 62, 15),
        LText("任意点迁移:", IDC_STATIC, 8, 170, 140, 10),
        label("校准值:", 184),
        EditText(kIdShiftValue, 110, 184, 62, 13),
        LText("", 12041, 174, 186, 20, 10),
        label("迁移值:", 200),
        EditText(kIdShiftShown, 110, 200, 62, 13, kReadOnly),
        LText("", 12046, 174, 202, 20, 10),
        PushButton("读取", kIdReadShift, 110, 218, 62, 15),
        PushButton("写入", kIdWriteShift, 196, 218, 62, 15),
        LText("取消校准:", IDC_STATIC, 8, 244, 140, 10),
        PushButton("取消下限校准", kIdCancelLower, 14, 258, 100, 15),
        PushButton("取消上限校准", kIdCancelUpper, 120, 258, 100, 15),
        PushButton("取消任意点迁移", kIdCancelShift, 226, 258, 100, 15),
    };
    return DarvexPageTemplate(kDialogId, 340, 300, "校准:", std::move(body));
}

bool CHighLowTrimDlg::OnCommand(int id, plat::UINT code, plat::HWND control) {
    if (code == plat::BN_CLICKED) {
        int32_t op = 0;
        switch (id) {
        case kIdReadState:
        // Both read buttons read the whole page again, the same reading as on entry.
        case kIdReadShift: op = kOpRead; break;
        case kIdLowerTrim: op = kOpLowerTrim; break;
        case kIdUpperTrim: op = kOpUpperTrim; break;
        case kIdWriteShift: op = kOpWritePointShift; break;
        case kIdCancelLower: op = kOpCancelLowerTrim; break;
        case kIdCancelUpper: op = kOpCancelUpperTrim; break;
        case kIdCancelShift: op = kOpCancelPointShift; break;
        default: break;
        }
        // 0 stands for a button that is not handled here, so no operation started from this switch
        // may have the number 0.
        if (op) {
            pcore::StartWorkerOperation(this, op);
            return true;
        }
    }
    return DarvexPage::OnCommand(id, code, control);
}

pcore::OperationResult CHighLowTrimDlg::RunOperation(int32_t operation) {
    switch (operation) {
    case kOpEnter:
    case kOpRead: return pcore::Posted(ReadSettings());
    case kOpLowerTrim: return pcore::Posted(LowerTrim());
    case kOpUpperTrim: return pcore::Posted(UpperTrim());
    case kOpWritePointShift: return pcore::Posted(WritePointShift());
    case kOpCancelLowerTrim: return pcore::Posted(CancelLowerTrim());
    case kOpCancelUpperTrim: return pcore::Posted(CancelUpperTrim());
    case kOpCancelPointShift: return pcore::Posted(CancelPointShift());
    default: return pcore::Posted(0);
    }
}

bool CHighLowTrimDlg::ShowsValuesAfter(int32_t operation) const {
    // Relies on the writing operations being numbered in one run from kOpLowerTrim to
    // kOpCancelPointShift.
    return operation == kOpEnter || operation == kOpRead || (operation >= kOpLowerTrim && operation <= kOpCancelPointShift);
}

void CHighLowTrimDlg::ErrorBox(const char* text) {
    plat::MessageBox(m_hWnd, FixedText(text), FixedText(kErrorCaption), plat::MB_ICONERROR);
}

bool CHighLowTrimDlg::Confirm(const char* text, const char* caption) {
    return plat::MessageBox(m_hWnd, FixedText(text), FixedText(caption), plat::MB_YESNO | plat::MB_ICONEXCLAMATION) ==
           plat::IDYES;
}

int32_t CHighLowTrimDlg::ReadSettings() {
    Routine routine(3);
    routine.Do(ReadUnit);
    routine.Do(ReadState);
    routine.Do(ReadPoints);
    const int32_t r = routine.End();
    // Only 0 is reported; any other result goes back without a message.
    if (r == 0) DictErrorBox("Dremol_CONFIG_S13");
    return r;
}

int32_t CHighLowTrimDlg::Calibrate(const Calibration& c) {
    // An empty text, or one that is no number, is no level.
    const std::optional<double> typed = plat::ParseTypedNumber(GetDlgItemText(c.edit));
    // Refused before the question is asked, so the user confirms only a value that can be sent.
    if (!typed || !std::isfinite(static_cast<float>(*typed))) {
        ErrorBox(c.emptyText);
        return 0;
    }
    // Declining returns 0 like a failure, but no error box is shown because nothing was tried.
    if (!Confirm(c.confirmText, kPromptCaption)) return 0;
    const float value = static_cast<float>(*typed);
    // Four steps are unit, write, state and points; three are unit, write and shift register.
    Routine routine(c.readsPoints ? 4 : 3);
    routine.Do(ReadUnit);
    // Has to follow ReadUnit, because the typed level is converted with the unit just read. If the
    // device is set to metres, a typed 1.5 goes out as 1500.
    routine.Do([&] { return WriteFloat(c.command, LengthToMillimetres(Var(kUnitRegister).Low16(), value)); });
    if (c.readsPoints) {
        // State and points are read back after the write, so the page shows what the device holds
        // and not what was typed.
        routine.Do(ReadState);
        routine.Do(ReadPoints);
    } else {
        // A shift leaves the two points out of the reading; only its own register is read back.
        routine.Do([] { return ReadModbusRegisters(kReadFunction, kShiftRegister, 4); });
    }
    const int32_t r = routine.End();
    if (r == 0) ErrorBox(c.failedText);
    return r;
}

// Clears one point's bit in the state register. keepMask has every bit set except the one to
// clear, and the confirmation comes before any traffic.
int32_t CHighLowTrimDlg::CancelPoint(uint16_t keepMask, const char* confirmText, const char* failedText,
                                     int32_t steps) {
    if (!Confirm(confirmText, kWarningCaption)) return 0;
    Routine routine(steps);
    routine.Do(ReadState);
    // The state is masked and written back whole, so it needs the fresh read of the step before;
    // an old state would bring back old bits. With keepMask 0xFFFE a state of 3 becomes 2, and the
    // lower point stays calibrated.
    routine.Do([keepMask] { return WriteU16(kStateRegister, static_cast<uint16_t>(Var(kStateRegister).Low16() & keepMask)); });
    routine.Do([] { return WriteFloat(kShiftRegister, 0.0f); });
    const int32_t r = routine.End();
    if (r == 0) ErrorBox(failedText);
    return r;
}

int32_t CHighLowTrimDlg::CancelUpperTrim() {
    // The complement is computed as an int, and the cast brings it back to the 16-bit mask 0xFFFE.
    return CancelPoint(static_cast<uint16_t>(~kUpperCalibrated), "警告: 确定要取消上限校准吗?", "错误: 取消上限校准失败!", 2);
}

int32_t CHighLowTrimDlg::CancelLowerTrim() {
    return CancelPoint(static_cast<uint16_t>(~kLowerCalibrated), "警告: 确定要取消下限校准吗?", "错误: 取消下限校准失败!", 3);
}

int32_t CHighLowTrimDlg::CancelPointShift() {
    if (!Confirm("警告: 确定要取消迁移吗?", kWarningCaption)) return 0;
    Routine routine(1);
    // A shift of 0 is the whole cancellation; the state register is not touched.
    routine.Do([] { return WriteFloat(kShiftRegister, 0.0f); });
    const int32_t r = routine.End();
    if (r == 0) ErrorBox("错误: 取消迁移失败!");
    return r;
}

// Formats what was read before and sends nothing to the device. Standard values and the shift are
// converted from millimetres to the device's unit, while the raw values are in ohm and shown
// unconverted.
void CHighLowTrimDlg::ShowDeviceValues() {
    const int32_t unit = Var(kUnitRegister).Low16();
    const std::string unitText = GetEnumText(LengthUnitList, static_cast<int32_t>(LengthUnitList.size()), unit);
    for (int id : {12039, 12040, 12041, 12043, 12045, 12046}) SetDlgItemText(id, unitText);
    const uint16_t state = Var(kStateRegister).Low16();
    SetDlgItemText(kIdUpperState, FixedText(state & kUpperCalibrated ? kCalibrated : kNotCalibrated));
    // The upper point comes first in the block, raw value then standard value, and the lower pair
    // follows at 0x204C. Each float takes two registers, hence the steps of 2.
    SetDlgItemText(kIdUpperRaw, Number(Var(0x2048).Float()));
    SetDlgItemText(kIdUpperStandard, Number(MillimetresToLength(unit, Var(0x204A).Float())));
    SetDlgItemText(kIdLowerState, FixedText(state & kLowerCalibrated ? kCalibrated : kNotCalibrated));
    SetDlgItemText(kIdLowerRaw, Number(Var(0x204C).Float()));
    SetDlgItemText(kIdLowerStandard, Number(MillimetresToLength(unit, Var(0x204E).Float())));
    SetDlgItemText(kIdShiftShown, Number(MillimetresToLength(unit, Var(kShiftRegister).Float())));
}

}  // namespace darvex
