/*
 * Runs the basic settings page of PraxoT4: its reads, its writes, its dialog layout and the link
 * between device records and controls. A read goes through a list of commands and then fetches the
 * flag bytes and the cut-off, which may fail without failing the read. A write checks the cut-off
 * value first, then hands this model's square-root, current and cut-off steps to the framework's
 * write sequence. Two settings are single bits in shared bytes, square-root mode in OptionFlags
 * and the cut-off state in TrimDirectionFlags, so writing either one has to carry the other bits
 * along unchanged.
 */
#include "praxot4/basic_settings_page.h"

#include "marbolt/maker_values.h"
#include "marbolt/plugin_abi.h"
#include "platform/ui_window.h"
#include "plugincore/authenticity.h"
#include "plugincore/enum_tables.h"
#include "plugincore/maker_commands.h"
#include "plugincore/page_routines.h"
#include "plugincore/page_worker.h"
#include "praxot4/device_data.h"
#include "praxot4/maker_operations.h"

namespace praxot4 {

using namespace pcore;

namespace {

constexpr uint8_t kUnitPercent = 57;
constexpr uint32_t kSlowCheckMs = 50;

uint8_t Code(const ChoiceField& c) { return static_cast<uint8_t>(c.code); }
// Sets or clears the given bit and keeps the rest: 0x80 with bit 0x10 on gives 0x90, and off again
// gives 0x80. The cast is needed because the operators work in int.
uint8_t WithBit(uint8_t byte, uint8_t bit, bool on) { return static_cast<uint8_t>(on ? byte | bit : byte & ~bit); }

// Builds the steps as callbacks that borrow the form and the device data by reference, so both
// must stay alive until WriteBasicSettingsSequence returns. A callback with nothing to change
// returns 1, which counts as success.
int32_t WriteSequence(const T4BasicSettingsForm& f, plat::HWND owner) {
    PraxoT4DeviceData& d = Data();
    BasicSettingsWriteSteps steps;
    steps.sqrtMode = [&]() -> int32_t {
        // Without this test an unchanged mode would still send the option byte built from the
        // stored flags.
        if (!f.sqrtMode.changed) return 1;
        // The other option bits go back as last read.
        const uint8_t flags = WithBit(static_cast<uint8_t>(d.OptionFlags.UInt()), kOptionSqrtMode, f.sqrtMode.code != 0);
        HartRequest q;
        // The flag byte is followed by its complement: stored flags 0x01 with the mode switched on
        // give 0x11 and then 0xEE.
        q.Bytes(marbolt::maker::kMakerGuard).Byte(flags).Byte(static_cast<uint8_t>(~flags));
        return RunPageStep(kCmdWriteOptions, q) == 1 ? 1 : 0;
    };
    // The pointer leads into the form's own optional; when that is empty, steps.currents keeps its
    // default.
    if (f.currents) steps.currents = &*f.currents;
    steps.cutoff = [&]() -> int32_t {
        // The state goes first, in a maker session of its own, and a failure there leaves mode and
        // value unsent.
        if (f.cutoffState.changed && WriteCutoffState(f.cutoffState.code != 0) != 1) return 0;
        // Mode and value share one request, so a change to either sends both, and the form must
        // hold a usable entry for the unchanged one too.
        if (f.cutoffMode.changed || f.cutoffValue.changed) {
            const HartRequest q = MakerRequestFrame::WriteFloats(
                kSubCutoff, Code(f.cutoffMode), 0, kUnitPercent,
                {static_cast<float>(f.cutoffValue.value), 0.0f, 0.0f}, 1);
            if (RunPageStep(kCmdMakerWrite, q) != 1) return 0;
        }
        return 1;
    };
    return WriteBasicSettingsSequence(f, owner, steps);
}

}  // namespace

// Switches the small-signal cut-off on or off without touching its mode or value. The flag bytes
// are read afresh because the session start writes both of them whole: a stale copy could undo
// another setting, such as the LCD temperature bit 0x80 in the same byte.
int32_t WriteCutoffState(bool on) {
    // Both flag bytes go back as the device reports them, bit 4 of the
    // second changed.
    if (ReadMakerSessionState() != 1) return 0;
    const HartDeviceData& d = g_DeviceData;
    const uint8_t second = WithBit(static_cast<uint8_t>(d.TrimDirectionFlags.UInt()), kSecondFlagCutoffOn, on);
    // The first flag byte goes back exactly as read. If the session does not start, the function
    // returns without ending one.
    if (BeginMakerSession(static_cast<uint8_t>(d.TrimFlags.UInt()), second) != 1) return 0;
    return Stepped(EndMakerSession()) == 1 ? 1 : 0;
}

// Shorthand for callers that choose just whether the four alarm and saturation currents are read;
// the other options keep the defaults of T4BasicSettingsReads.
int32_t ReadT4BasicSettings(int mode, plat::HWND owner, bool withCurrents) {
    T4BasicSettingsReads reads;
    reads.currents = withCurrents;
    return ReadT4BasicSettings(mode, owner, reads);
}

// Reads the page's records in two parts: the command list, where a failure ends the read with its
// result, and then the flag bytes and cut-off, whose failures are tolerated. The step count comes
// from the caller in reads.readSteps, so it has to be kept in line with the options chosen there.
int32_t ReadT4BasicSettings(int mode, plat::HWND owner, const T4BasicSettingsReads& reads) {
    PraxoT4DeviceData& d = Data();
    return RunReportedRoutine(reads.readSteps, owner, [&]() -> int32_t {
        uint32_t elapsed = 0;
        if (VerifyDeviceAuthenticity(&elapsed) != 1) return 0;
        if (elapsed > kSlowCheckMs) CallHost(marbolt::HostStepProgress);
        // Each entry names a command, its request data and the records it fills; RunReadList gets
        // the mode along with them. Commands 15 and 162 are in every list, the others depend on
        // the options.
        std::vector<ReadStep> list = {
            {15, {}, {&d.WriteProtect, &d.TransferFunction, &d.RangeUnit, &d.UpperRangeValue, &d.LowerRangeValue,
                      &d.Damping}},
            {162, {}, {&d.FaultCurrentDirection}},
        };
        if (reads.lcd) list.push_back({164, {}, {&d.LcdVariable1, &d.LcdDecimals1, &d.LcdDecimals2}});
        if (reads.optionFlags) list.push_back({kCmdReadOptions, {}, {&d.OptionFlags}});
        if (reads.currents)
            list.push_back({189, {}, {&d.AlarmHighCurrent, &d.AlarmLowCurrent, &d.SaturationHighCurrent,
                                      &d.SaturationLowCurrent}});
        if (const int32_t r = RunReadList(mode, list); r != 1) return r;
        // The flag bytes and the cut-off do not decide the read: what fails
        // simply stays as it was (a short reply stops it).
        if (mode == kReadAll) {
            if (ToleratedStep(ReadMakerSessionState()) != 1) return 0;
            CallHost(marbolt::HostStepProgress);
        }
        // Outside a full read, any one of the three stale records triggers this step. It is then
        // the only place here that reacts to stale flag bytes, as the step above runs for a full
        // read alone.
        if (mode == kReadAll || d.TrimDirectionFlags.IsStale() || d.CutoffMode.IsStale() || d.CutoffValue.IsStale()) {
            if (ToleratedStep(ReadMakerSub0A()) != 1) return 0;
            CallHost(marbolt::HostStepProgress);
        }
        return 1;
    });
}

int32_t WriteT4BasicSettings(const T4BasicSettingsForm& f, plat::HWND owner, int32_t steps) {
    // The check comes before the routine starts, so a refused cut-off value stops the write before
    // any of the other changed settings is sent.
    if (CheckCutoffValue(f, owner) != 1) return 0;
    return RunReportedRoutine(steps, owner, [&] { return WriteSequence(f, owner); });
}

// ---------------------------------------------------------------------------
// The page

namespace {

// Ties control ids to dictionary keys, so an id changed in Template() must be changed here as
// well. Both state labels, 15023 and 17090, share one key. The unit texts 18226, 18227 and 18222
// have no entry and keep their template text.
constexpr DictLabel kLabels[] = {
    {kIdPageTitle, "BASIC_DLG_TITLE", true}, {3014, "BASIC_DLG_STATIC_S0", true},
    {pcore::CBasicSetDlg::kIdBackup, "BASIC_DLG_BTN_S0", false}, {18220, "BASIC_DLG_STATIC_S1", true},
    {pcore::CBasicSetDlg::kIdRestore, "BASIC_DLG_BTN_S1", false}, {3008, "BASIC_DLG_STATIC_S2", true},
    {15023, "state", true}, {18225, "BASIC_DLG_MSG_S0", false}, {18224, "BASIC_DLG_MSG_S1", false},
    {17077, "BASIC_DLG_STATIC_S3", true}, {17078, "BASIC_DLG_STATIC_S4", true},
    {17090, "state", true}, {18221, "BASIC_DLG_STATIC_S10", false}, {18255, "BASIC_DLG_STATIC_S11", false},
    {3010, "BASIC_DLG_STATIC_S16", true}, {15024, "BASIC_DLG_STATIC_S17", true},
    {15025, "BASIC_DLG_STATIC_S19", true}, {15026, "BASIC_DLG_STATIC_S18", true},
    {3011, "BASIC_DLG_STATIC_S20", true}, {17076, "BASIC_DLG_STATIC_S21", true},
    {17079, "BASIC_DLG_STATIC_S22", true}, {3012, "BASIC_DLG_STATIC_S23", true},
    {17080, "BASIC_DLG_STATIC_S24", true}, {17081, "BASIC_DLG_STATIC_S25", true},
    {17082, "BASIC_DLG_STATIC_S26", true}, {17083, "BASIC_DLG_STATIC_S27", true},
    {3013, "BASIC_DLG_STATIC_S28", true}, {17085, "BASIC_DLG_STATIC_S29", true},
    {17086, "BASIC_DLG_STATIC_S30", true}, {18223, "BASIC_DLG_STATIC_S31", false},
    {18238, "note", true}, {kIdReadButton, "read", false}, {kIdWriteButton, "write", false},
    {kIdEntryFailedText, "enter_failed", false}, {kIdReenterButton, "resend", false},
};

// Horizontal positions of the two columns in dialog units. A left list ends at 100 + 116 = 216,
// short of the right labels at 224.
constexpr int kLeftLabel = 14, kLeftControl = 100, kRightLabel = 224, kRightControl = 318;
// The lists are wider than the edits: their longest entries show whole,
// the left ones ending before the right column, the cut-off modes
// reaching further right than it.
constexpr int kControlWidth = 70, kRightWidth = 96, kNoteWidth = 190, kLeftComboWidth = 116, kCutoffModeWidth = 130;

}  // namespace

// Builds the page from small helpers that place a label and its control on one row, with rows of a
// group 13 units apart. The left column is filled first, then the right one.
plat::DialogTemplate CT4BasicSetDlg::Template() {
    std::vector<plat::ControlTemplate> b;
    const auto heading = [&](int id, const char* text, int x, int y) {
        b.push_back(plat::LText(text, id, x - 4, y, 110, 10));
    };
    const auto label = [&](int id, const char* text, int x, int controlX, int y) {
        // The label stops 2 units before its control, so a left one is 100 - 14 - 2 = 84 wide; it
        // sits 2 lower to line up with the text in the control.
        b.push_back(plat::LText(text, id, x, y + 2, controlX - x - 2, 10));
    };
    const auto combo = [&](int labelId, const char* text, int id, int x, int cx, int y) {
        // The label position picks the column: any x other than kLeftLabel puts the list on the
        // right. The height of 120 is that of the opened list, not of the closed box.
        const int controlX = x == kLeftLabel ? kLeftControl : kRightControl;
        label(labelId, text, x, controlX, y);
        b.push_back(plat::ComboBox(id, controlX, y, cx, 120, plat::CBS_DROPDOWNLIST | plat::WS_VSCROLL | plat::WS_TABSTOP));
    };
    // Serves the left column only, with the unit text behind the field: it starts at 100 + 70 + 2
    // = 172 and ends at 218, still clear of the right column.
    const auto edit = [&](int labelId, const char* text, int id, int y, const char* unit, int unitId) {
        label(labelId, text, kLeftLabel, kLeftControl, y);
        b.push_back(plat::EditText(id, kLeftControl, y, kControlWidth, 12));
        b.push_back(plat::LText(unit, unitId, kLeftControl + kControlWidth + 2, y + 2, 46, 10));
    };
    heading(3014, "写保护设置:", kLeftLabel, 22);
    combo(15023, "状态:", 2017, kLeftLabel, kLeftComboWidth, 33);
    heading(3010, "量程设置:", kLeftLabel, 50);
    combo(15024, "量程单位:", CBasicSetDlg::kIdRangeUnit, kLeftLabel, kLeftComboWidth, 61);
    edit(15025, "量程下限:", 15004, 74, "=  4 mA", 18226);
    edit(15026, "量程上限:", 15005, 87, "=  20 mA", 18227);
    heading(3011, "输出设置:", kLeftLabel, 104);
    edit(17076, "阻尼:", 15006, 115, "s", 18222);
    combo(17077, "电流输出特性:", CBasicSetDlg::kIdTransferFunction, kLeftLabel, kLeftComboWidth, 128);
    combo(17078, "开方模式:", CBasicSetDlg::kIdSqrtMode, kLeftLabel, kLeftComboWidth, 141);
    combo(17079, "故障电流输出:", 19100, kLeftLabel, kLeftComboWidth, 154);
    b.push_back(plat::LText("注:", 18238, kLeftLabel - 4, 172, 60, 10));
    b.push_back(plat::LText("1, 饱和下限电流: 3.80 mA.", 18221, kLeftLabel, 183, kNoteWidth, 10));
    b.push_back(plat::LText("2, 饱和上限电流: 20.5 mA.", 18255, kLeftLabel, 194, kNoteWidth, 10));
    b.push_back(plat::PushButton("读取", kIdReadButton, kLeftControl, 244, 44, 14));
    b.push_back(plat::PushButton("写入", kIdWriteButton, kLeftControl + 50, 244, 44, 14));

    heading(3012, "液晶显示:", kRightLabel, 22);
    combo(17080, "第1显示变量:", 19092, kRightLabel, kRightWidth, 33);
    combo(17081, "第1显示变量小数点:", 19093, kRightLabel, kRightWidth, 46);
    combo(17082, "第2显示变量:", 19094, kRightLabel, kRightWidth, 59);
    combo(17083, "第2显示变量小数点:", 19095, kRightLabel, kRightWidth, 72);
    heading(3013, "小信号切除:", kRightLabel, 89);
    combo(17090, "状态:", kIdCutoffState, kRightLabel, kRightWidth, 100);
    combo(17085, "小信号切除模式:", kIdCutoffMode, kRightLabel, kCutoffModeWidth, 113);
    // Placed by hand because the edit helper works for the left column; the allowed range stands
    // below the field instead of beside it.
    label(17086, "小信号切除值:", kRightLabel, kRightControl, 126);
    b.push_back(plat::EditText(kIdCutoffValue, kRightControl, 126, kRightWidth, 12));
    b.push_back(plat::LText("% (范围: 0~20%)", 18223, kRightControl, 140, kRightWidth, 10));
    heading(18220, "数据备份:", kRightLabel, 156);
    b.push_back(plat::PushButton("数据备份", CBasicSetDlg::kIdBackup, kRightControl, 154, 60, 14));
    b.push_back(plat::LText("注: 备份按键可修改的所有参数.", 18225, kRightLabel, 171, kNoteWidth, 22));
    heading(3008, "数据恢复:", kRightLabel, 196);
    b.push_back(plat::PushButton("数据恢复", CBasicSetDlg::kIdRestore, kRightControl, 194, 60, 14));
    b.push_back(plat::LText("注: 恢复到最后一次数据备份状态. 输入阻尼3917.0也可数据恢复.", 18224, kRightLabel, 211,
                            kNoteWidth, 22));
    // The widest control on the right sets the page width: 318 + 130 + 6 = 454.
    return PageTemplate(kDialogId, kRightControl + kCutoffModeWidth + 6, 318, "基本设置:", std::move(b));
}

plat::BOOL CT4BasicSetDlg::OnInitDialog() {
    SettingsPage::OnInitDialog();
    InitPage(kLabels, texts_);
    // The mode list of this model has no "off" entry, which is why the state gets a list of its
    // own below.
    AttachSharedControls(Data(), g_CutoffModes);
    cutoffState_.SubclassDlgItem(kIdCutoffState, m_hWnd);
    FillCombo(cutoffState_, g_List1);
    return plat::TRUE;
}

// The state list is not added here, because OnCommand deals with it before the base class sees it.
bool CT4BasicSetDlg::IsSettingCombo(int id) const {
    return BasicSettingsPageBase::IsSettingCombo(id) || id == kIdCutoffMode;
}

T4BasicSettingsForm CT4BasicSetDlg::Form() {
    T4BasicSettingsForm f;
    FillSharedFields(f);
    f.cutoffState = ChoiceOf(cutoffState_);
    return f;
}

// Mode and value are enabled or greyed together, as neither applies while the cut-off is off.
void CT4BasicSetDlg::EnableCutoff(bool on) {
    plat::EnableWindow(cutoffMode_.GetSafeHwnd(), on);
    plat::EnableWindow(cutoff_.GetSafeHwnd(), on);
}

// Takes the two on/off lists from single bits: a second flag byte of 0x90 shows the cut-off as on,
// 0x80 as off. Mode and value follow the cut-off state only if EnableSharedControls returns true.
void CT4BasicSetDlg::ShowDeviceValues() {
    const PraxoT4DeviceData& d = Data();
    const bool cutoffOn = (d.TrimDirectionFlags.UInt() & kSecondFlagCutoffOn) != 0;
    const bool sqrt = (d.OptionFlags.UInt() & kOptionSqrtMode) != 0;
    ShowSharedValues(d);
    cutoffState_.SelectByCode(cutoffOn ? 1 : 0);
    sqrtMode_.SelectByCode(sqrt ? 1 : 0);
    if (EnableSharedControls(d)) EnableCutoff(cutoffOn);
}

// A new cut-off state just adjusts the controls and moves the focus to the write button; the
// device is not changed until the user writes. Returning true keeps the base class from handling
// the same selection again.
bool CT4BasicSetDlg::OnCommand(int id, plat::UINT code, plat::HWND control) {
    if (code == plat::CBN_SELCHANGE && id == kIdCutoffState) {
        EnableCutoff(SelectedCode(cutoffState_) == 1);
        plat::SetFocus(GetDlgItem(kIdWriteButton));
        return true;
    }
    return BasicSettingsPageBase::OnCommand(id, code, control);
}

}  // namespace praxot4
