#include "plugincore/pages/basic_settings.h"

#include <cmath>
#include <string>

#include "marbolt/maker_values.h"
#include "marbolt/plugin_abi.h"
#include "platform/sync.h"
#include "plugincore/page_routines.h"
#include "plugincore/page_worker.h"

namespace pcore {

uint32_t g_RestorePauseMs = 300;

namespace {

constexpr uint8_t kSubCutoffValue = 0;
constexpr uint8_t kSubCutoffMode = 10;
constexpr uint8_t kSubSqrtMode = 12;

uint8_t Code(const ChoiceField& c) { return static_cast<uint8_t>(c.code); }


// The note key of a damping service code, or null for an ordinary damping
// (a huge or non-finite one is ordinary, and never reaches the conversion).
const char* ServiceNoteKey(float damping, const DampingNoteKeys& notes) {
    if (!std::isfinite(damping) || std::fabs(damping) > 1e9f) return nullptr;
    switch (static_cast<long>(std::trunc(damping))) {
    case kDampingRestoreBackup: return notes.restore;
    case kDampingHart7: return notes.hart7;
    case kDampingHart5: return notes.hart5;
    default: return nullptr;
    }
}

}  // namespace

// A service code makes the device restart without an answer: one attempt
// only, and the silence is expected (a note instead of the failure). A
// device that answers with a refusal has not done it.
int32_t WriteDamping(float damping, plat::HWND owner, const DampingNoteKeys& notes) {
    const char* note = ServiceNoteKey(damping, notes);
    if (!note) return RunPageStep(34, HartRequest().Float(damping));
    SetHostAttempts(1);
    HartReplyBuffer reply{};
    const int32_t r = RunCommandStep(34, HartRequest().Float(damping), reply);
    SetHostAttempts(3);
    if (r == 1) {
        CallHost(marbolt::HostStepProgress);
        return 1;
    }
    if (DeviceRefused(reply)) return 0;
    DictMessageBox(note, "note", owner, kNoteBox);
    return 1;
}

int32_t WriteBasicSettingsSequence(const BasicSettingsFields& f, plat::HWND owner,
                                   const BasicSettingsWriteSteps& steps) {
    if (f.writeProtect.changed && f.writeProtect.code == 0 && RunPageStep(169, HartRequest().Byte(0)) != 1) return 0;
    if (f.lowerRange.changed || f.upperRange.changed) {
        HartRequest q;
        q.Byte(Code(f.rangeUnit)).Float(f.upperRange.value).Float(f.lowerRange.value);
        if (RunPageStep(35, q) != 1) return 0;
    }
    if (steps.afterRange && steps.afterRange() != 1) return 0;
    if (f.damping.changed && WriteDamping(f.damping.value, owner) != 1) return 0;
    if (f.transferFunction.changed && RunPageStep(47, HartRequest().Byte(Code(f.transferFunction))) != 1) return 0;
    if (steps.sqrtMode && steps.sqrtMode() != 1) return 0;
    if (steps.afterSqrtMode && steps.afterSqrtMode() != 1) return 0;
    if (f.faultDirection.changed && RunPageStep(163, HartRequest().Byte(Code(f.faultDirection))) != 1) return 0;
    if (const AlarmCurrentsForm* c = steps.currents; c && c->Changed()) {
        // All four go together, the unchanged ones as the device reported them.
        HartRequest q;
        q.Float(c->alarmHigh.value).Float(c->alarmLow.value).Float(c->saturationHigh.value).Float(c->saturationLow.value);
        if (RunPageStep(155, q) != 1) return 0;
    }
    bool lcdChanged = false;
    for (const ChoiceField& c : f.lcd) lcdChanged |= c.changed;
    if (lcdChanged) {
        HartRequest q;
        for (const ChoiceField& c : f.lcd) q.Byte(Code(c));
        if (RunPageStep(165, q) != 1) return 0;
    }
    if (steps.cutoff && steps.cutoff() != 1) return 0;
    if (f.writeProtect.changed && f.writeProtect.code == 1 && RunPageStep(169, HartRequest().Byte(1)) != 1) return 0;
    return 1;
}

namespace {

int32_t WriteSequence(const BasicSettingsForm& f, plat::HWND owner, const BasicSettingsExtra& extra) {
    BasicSettingsWriteSteps steps;
    steps.afterSqrtMode = extra.afterSqrtMode;
    steps.sqrtMode = [&]() -> int32_t {
        if (!f.sqrtMode.changed) return 1;
        return RunPageStep(167, HartRequest().Byte(kSubSqrtMode).Byte(Code(f.sqrtMode))) == 1 ? 1 : 0;
    };
    steps.currents = &f;
    steps.cutoff = [&]() -> int32_t {
        if (f.cutoffMode.changed && RunPageStep(167, HartRequest().Byte(kSubCutoffMode).Byte(Code(f.cutoffMode))) != 1)
            return 0;
        if (f.cutoffValue.changed) {
            // The byte ahead of the value goes back as the device reported it.
            HartRequest q;
            q.Byte(kSubCutoffValue).Byte(static_cast<uint8_t>(g_DeviceData.CutoffByte.UInt())).Float(f.cutoffValue.value);
            if (RunPageStep(167, q) != 1) return 0;
        }
        return 1;
    };
    return WriteBasicSettingsSequence(f, owner, steps);
}

}  // namespace

int32_t ReadBasicSettings(int mode, plat::HWND owner, const BasicSettingsExtra& extra) {
    HartDeviceData& d = g_DeviceData;
    std::vector<ReadStep> list = {
        {15, {}, {&d.WriteProtect, &d.TransferFunction, &d.RangeUnit, &d.UpperRangeValue, &d.LowerRangeValue,
                  &d.Damping}},
        {162, {}, {&d.FaultCurrentDirection}},
        {164, {}, {&d.LcdVariable1, &d.LcdVariable2, &d.LcdDecimals1, &d.LcdDecimals2}},
        {166, HartRequest().Byte(kSubSqrtMode), {&d.SqrtMode}},
        {166, HartRequest().Byte(kSubCutoffValue), {&d.CutoffValue}},
        {166, HartRequest().Byte(kSubCutoffMode), {&d.CutoffMode}},
        {189, {}, {&d.AlarmHighCurrent, &d.AlarmLowCurrent, &d.SaturationHighCurrent, &d.SaturationLowCurrent}},
    };
    list.insert(list.end(), extra.reads.begin(), extra.reads.end());
    return RunVerifiedRead(owner, extra.readSteps, mode, list);
}

int32_t CheckCutoffValue(const BasicSettingsFields& form, plat::HWND owner) {
    if (!form.cutoffMode.changed && !form.cutoffValue.changed) return 1;
    const float v = form.cutoffValue.value;
    if (v >= kCutoffMin && v <= kCutoffMax) return 1;
    DictMessageBox("BASIC_DLG_MSG_S2", "error", owner, kErrorBox);
    return 0;
}

int32_t WriteBasicSettings(const BasicSettingsForm& form, plat::HWND owner, const BasicSettingsExtra& extra) {
    if (CheckCutoffValue(form, owner) != 1) return 0;
    return RunReportedRoutine(extra.writeSteps, owner, [&] { return WriteSequence(form, owner, extra); });
}

int32_t RunDataBackup(plat::HWND owner, const DataBackupForm& form) {
    if (DictMessageBox(form.backupQuestionKey, "note", owner, kQuestionBox) != plat::IDYES) return 0;
    const int32_t result = RunProgressBracket(1, [&form] {
        return RunPageStep(240, HartRequest().Bytes(form.backupGuard)) == 0 ? 0 : 1;
    });
    if (result != 1) ShowSendFailed(owner);
    return result;
}

int32_t RunDataRestore(plat::HWND owner, const DataBackupForm& form) {
    if (DictMessageBox(form.restoreQuestionKey, "note", owner, kQuestionBox) != plat::IDYES) return 0;
    HartReplyBuffer reply{};
    // A write: a device that answers with a warning has restored.
    RunAsWrite(owner, [&] {
        return RunProgressBracket(1, [&] {
            SetHostAttempts(1);
            // The device restarts with its backup and does not answer.
            RunCommandStep(34, HartRequest().Float(static_cast<float>(kDampingRestoreBackup)), reply);
            CallHost(marbolt::HostStepProgress);
            plat::Pause(g_RestorePauseMs);
            return 1;
        });
    });
    SetHostAttempts(3);
    // Silence is the device restarting; a refusal (write protection, for
    // one) means nothing was restored.
    if (DeviceRefused(reply)) {
        ShowSendFailed(owner);
        return 0;
    }
    DictMessageBox(form.restoredNoteKey, "note", owner, kNoteBox);
    return 1;
}

}  // namespace pcore

// ---------------------------------------------------------------------------
// The page

#include "platform/ui_window.h"
#include "plugincore/enum_tables.h"

namespace pcore {

namespace {

constexpr int kIdCutoffValueLabel = 17090;

constexpr DictLabel kLabels[] = {
    {kIdPageTitle, "BASIC_DLG_TITLE", true}, {3014, "BASIC_DLG_STATIC_S0", true},
    {CBasicSetDlg::kIdBackup, "BASIC_DLG_BTN_S0", false}, {18220, "BASIC_DLG_STATIC_S1", true},
    {CBasicSetDlg::kIdRestore, "BASIC_DLG_BTN_S1", false}, {3008, "BASIC_DLG_STATIC_S2", true},
    {15023, "state", true}, {18225, "BASIC_DLG_MSG_S0", false}, {18224, "BASIC_DLG_MSG_S1", false},
    {17077, "BASIC_DLG_STATIC_S3", false}, {17078, "BASIC_DLG_STATIC_S4", true},
    {3017, "BASIC_DLG_STATIC_S5", true}, {17084, "BASIC_DLG_STATIC_S6", true},
    {17087, "BASIC_DLG_STATIC_S7", true}, {17088, "BASIC_DLG_STATIC_S8", true},
    {17089, "BASIC_DLG_STATIC_S9", true}, {18221, "BASIC_DLG_STATIC_S10", false},
    {18255, "BASIC_DLG_STATIC_S11", false}, {18256, "BASIC_DLG_STATIC_S12", false},
    {18257, "BASIC_DLG_STATIC_S13", false}, {18258, "BASIC_DLG_STATIC_S14", false},
    {18259, "BASIC_DLG_STATIC_S15", false}, {3010, "BASIC_DLG_STATIC_S16", true},
    {15024, "BASIC_DLG_STATIC_S17", true}, {15025, "BASIC_DLG_STATIC_S19", true},
    {15026, "BASIC_DLG_STATIC_S18", true}, {3011, "BASIC_DLG_STATIC_S20", true},
    {17076, "BASIC_DLG_STATIC_S21", true}, {17079, "BASIC_DLG_STATIC_S22", true},
    {3012, "BASIC_DLG_STATIC_S23", true}, {17080, "BASIC_DLG_STATIC_S24", true},
    {17081, "BASIC_DLG_STATIC_S25", true}, {17082, "BASIC_DLG_STATIC_S26", true},
    {17083, "BASIC_DLG_STATIC_S27", true}, {3013, "BASIC_DLG_STATIC_S28", true},
    {17085, "BASIC_DLG_STATIC_S29", true}, {17086, "BASIC_DLG_STATIC_S30", true},
    {18223, "BASIC_DLG_STATIC_S31", false}, {kIdCutoffValueLabel, "BASIC_DLG_STATIC_S32", true},
    {18238, "note", true}, {kIdReadButton, "read", false}, {kIdWriteButton, "write", false},
    {kIdEntryFailedText, "enter_failed", false}, {kIdReenterButton, "resend", false},
};

// Row layout of the template (dialog units).
constexpr int kLeftLabel = 14, kLeftControl = 100, kLeftUnit = 172;
constexpr int kRightLabel = 224, kRightControl = 318;
// The left lists are wider than the edits: each shows its longest entry
// whole, and ends before the right column's headings.
constexpr int kControlWidth = 70, kLeftComboWidth = 116, kRightWidth = 96, kCutoffModeWidth = 130, kNoteWidth = 190;
constexpr int kPageWidth = kRightControl + kCutoffModeWidth + 6;

void Row(std::vector<plat::ControlTemplate>& b, int labelId, const char* label, int x, int controlX, int y) {
    b.push_back(plat::LText(label, labelId, x, y + 2, controlX - x - 2, 10));
}

}  // namespace

plat::DialogTemplate CBasicSetDlg::Template(int saturationHighId) {
    std::vector<plat::ControlTemplate> b;
    const auto heading = [&](int id, const char* text, int x, int y) {
        b.push_back(plat::LText(text, id, x - 4, y, 110, 10));
    };
    const auto combo = [&](int labelId, const char* label, int id, int x, int cx, int y) {
        const int controlX = x == kLeftLabel ? kLeftControl : kRightControl;
        Row(b, labelId, label, x, controlX, y);
        b.push_back(plat::ComboBox(id, controlX, y, cx, 120, plat::CBS_DROPDOWNLIST | plat::WS_VSCROLL | plat::WS_TABSTOP));
    };
    const auto edit = [&](int labelId, const char* label, int id, int y, const char* unit, int unitId) {
        Row(b, labelId, label, kLeftLabel, kLeftControl, y);
        b.push_back(plat::EditText(id, kLeftControl, y, kControlWidth, 12));
        b.push_back(plat::LText(unit, unitId, kLeftUnit, y + 2, 46, 10));
    };
    heading(3014, "写保护设置:", kLeftLabel, 22);
    combo(15023, "设置写保护:", 2017, kLeftLabel, kLeftComboWidth, 33);
    heading(3017, "量程设置:", kLeftLabel, 50);
    combo(17078, "量程单位:", kIdRangeUnit, kLeftLabel, kLeftComboWidth, 61);
    edit(15025, "量程下限:", 15004, 74, "=  4 mA", 17077);
    edit(15026, "量程上限:", 15005, 87, "=  20 mA", plat::IDC_STATIC);
    edit(17084, "阻尼:", 15006, 100, "s", plat::IDC_STATIC);
    heading(3010, "输出设置:", kLeftLabel, 117);
    combo(17087, "电流输出特性:", kIdTransferFunction, kLeftLabel, kLeftComboWidth, 128);
    combo(17088, "开方模式:", kIdSqrtMode, kLeftLabel, kLeftComboWidth, 141);
    combo(17089, "故障电流输出:", 19100, kLeftLabel, kLeftComboWidth, 154);
    heading(3011, "报警电流设置:", kLeftLabel, 171);
    edit(15024, "报警下限电流:", 2014, 182, "mA", plat::IDC_STATIC);
    edit(17076, "报警上限电流:", 2015, 195, "mA", plat::IDC_STATIC);
    edit(17079, "饱和下限电流:", 2016, 208, "mA", plat::IDC_STATIC);
    edit(17080, "饱和上限电流:", saturationHighId, 221, "mA", plat::IDC_STATIC);
    b.push_back(plat::PushButton("读取", kIdReadButton, kLeftControl, 244, 44, 14));
    b.push_back(plat::PushButton("写入", kIdWriteButton, kLeftControl + 50, 244, 44, 14));

    heading(3012, "液晶显示:", kRightLabel, 22);
    combo(17081, "第1显示变量:", 19092, kRightLabel, kRightWidth, 33);
    combo(17082, "第1显示变量小数点:", 19093, kRightLabel, kRightWidth, 46);
    combo(17083, "第2显示变量:", 19094, kRightLabel, kRightWidth, 59);
    combo(17085, "第2显示变量小数点:", 19095, kRightLabel, kRightWidth, 72);
    heading(3013, "小信号切除:", kRightLabel, 89);
    // The cut-off modes are the longest entries: their list reaches
    // further right than the column.
    combo(17086, "小信号切除模式:", 12116, kRightLabel, kCutoffModeWidth, 100);
    Row(b, kIdCutoffValueLabel, "小信号切除值:", kRightLabel, kRightControl, 113);
    b.push_back(plat::EditText(2013, kRightControl, 113, kRightWidth, 12));
    b.push_back(plat::LText("% (范围: 0~20%)", 18223, kRightControl, 127, kRightWidth, 10));
    heading(18220, "数据备份:", kRightLabel, 141);
    b.push_back(plat::PushButton("数据备份", kIdBackup, kRightControl, 139, 60, 14));
    b.push_back(plat::LText("注: 备份按键可修改的所有参数.", 18225, kRightLabel, 156, kNoteWidth, 22));
    heading(3008, "数据恢复:", kRightLabel, 181);
    b.push_back(plat::PushButton("数据恢复", kIdRestore, kRightControl, 179, 60, 14));
    b.push_back(plat::LText("注: 恢复到最后一次数据备份状态. 输入阻尼3917.0也可数据恢复.", 18224, kRightLabel, 196, kNoteWidth, 22));
    b.push_back(plat::LText("注:", 18238, kRightLabel - 4, 220, 60, 10));
    const std::pair<int, const char*> limits[] = {
        {18221, "1,报警下限电流范围: 3.60~3.80mA"}, {18255, "2,报警上限电流范围: 21.0~23.0mA"},
        {18256, "3,饱和下限电流范围: 3.70~3.90mA"}, {18257, "4,饱和上限电流范围: 20.30~22.90mA"},
        {18258, "5,报警下限电流至少比饱和下限电流小0.1mA"}, {18259, "6,报警上限电流至少比饱和上限电流大0.1mA"}};
    int y = 230;
    for (const auto& [id, text] : limits) {
        const int height = id == 18258 || id == 18259 ? 22 : 10;
        b.push_back(plat::LText(text, id, kRightLabel, y, kNoteWidth, height));
        y += height;
    }
    return PageTemplate(kDialogId, kPageWidth, 318, "基本设置:", std::move(b));
}

void BasicSettingsPageBase::AttachSharedControls(HartDeviceData& d, std::span<const EnumEntry> cutoffModes) {
    const std::pair<CDDLComboBox*, int> combos[] = {
        {&writeProtect_, 2017}, {&rangeUnit_, kIdRangeUnit}, {&transferFunction_, kIdTransferFunction},
        {&sqrtMode_, kIdSqrtMode}, {&faultDirection_, 19100}, {&cutoffMode_, 12116}, {&lcd_[0], 19092},
        {&lcd_[1], 19093}, {&lcd_[2], 19094}, {&lcd_[3], 19095}};
    for (auto [c, id] : combos) c->SubclassDlgItem(id, m_hWnd);
    const std::pair<CDDLEdit*, int> edits[] = {{&lower_, 15004}, {&upper_, 15005}, {&damping_, 15006}, {&cutoff_, 2013}};
    for (auto [e, id] : edits) e->SubclassDlgItem(id, m_hWnd);
    d.LcdDecimals1.Attach(g_Decimals);
    d.LcdDecimals2.Attach(g_Decimals);
    FillCombo(writeProtect_, g_List1);
    FillCombo(rangeUnit_, g_RangeUnits);
    FillCombo(transferFunction_, g_List2);
    FillCombo(sqrtMode_, g_List3);
    FillCombo(faultDirection_, g_List4);
    FillCombo(lcd_[0], g_List0);
    FillCombo(lcd_[1], g_Decimals);
    FillCombo(lcd_[2], g_List0);
    FillCombo(lcd_[3], g_Decimals);
    FillCombo(cutoffMode_, cutoffModes);
}

bool BasicSettingsPageBase::IsSettingCombo(int id) const {
    return (id >= 19092 && id <= 19095) || id == kIdSqrtMode || id == 19100;
}

void BasicSettingsPageBase::FillSharedFields(BasicSettingsFields& f) {
    f.writeProtect = ChoiceOf(writeProtect_);
    f.rangeUnit = ChoiceOf(rangeUnit_);
    f.lowerRange = ValueOf(lower_);
    f.upperRange = ValueOf(upper_);
    f.damping = ValueOf(damping_);
    f.transferFunction = ChoiceOf(transferFunction_);
    f.sqrtMode = ChoiceOf(sqrtMode_);
    f.faultDirection = ChoiceOf(faultDirection_);
    // The display combos in the order of the device's four bytes.
    f.lcd = {ChoiceOf(lcd_[0]), ChoiceOf(lcd_[2]), ChoiceOf(lcd_[1]), ChoiceOf(lcd_[3])};
    f.cutoffMode = ChoiceOf(cutoffMode_);
    f.cutoffValue = ValueOf(cutoff_);
}

void BasicSettingsPageBase::ShowSharedValues(const HartDeviceData& d) {
    const std::pair<CDDLComboBox*, const HartVariable*> combos[] = {
        {&writeProtect_, &d.WriteProtect}, {&transferFunction_, &d.TransferFunction},
        {&faultDirection_, &d.FaultCurrentDirection}, {&cutoffMode_, &d.CutoffMode}, {&lcd_[0], &d.LcdVariable1},
        {&lcd_[1], &d.LcdDecimals1}, {&lcd_[2], &d.LcdVariable2}, {&lcd_[3], &d.LcdDecimals2}};
    for (auto [c, v] : combos) c->SelectByCode(v->Int());
    rangeUnit_.SelectDeviceCode(d.RangeUnit.Int(), g_HartUnits);
    const std::pair<CDDLEdit*, const HartVariable*> edits[] = {
        {&lower_, &d.LowerRangeValue}, {&upper_, &d.UpperRangeValue}, {&damping_, &d.Damping}, {&cutoff_, &d.CutoffValue}};
    for (auto [e, v] : edits) ShowValue(*e, v->Float(), 3);
}

bool BasicSettingsPageBase::EnableSharedControls(const HartDeviceData& d) {
    EnableControlsByWriteProtect(m_hWnd);
    if (d.WriteProtect.UInt() == 0) {
        plat::EnableWindow(sqrtMode_.GetSafeHwnd(), d.TransferFunction.UInt() != 0);
        return true;
    }
    // Only the protection itself can be changed.
    plat::EnableWindow(writeProtect_.GetSafeHwnd(), true);
    plat::EnableWindow(GetDlgItem(kIdWriteButton), true);
    return false;
}

bool BasicSettingsPageBase::OnCommand(int id, plat::UINT code, plat::HWND control) {
    if (code == plat::CBN_SELCHANGE && id == kIdRangeUnit) {
        StartWorkerOperation(this, kOpWritePvUnit);
        return true;
    }
    if (code == plat::CBN_SELCHANGE && id == kIdTransferFunction) {
        plat::EnableWindow(sqrtMode_.GetSafeHwnd(), SelectedCode(transferFunction_) != 0);
        plat::SetFocus(GetDlgItem(kIdWriteButton));
        return true;
    }
    // Backup and restore talk to the device on the UI thread; never while
    // a page operation runs.
    if (code == plat::BN_CLICKED && (id == kIdBackup || id == kIdRestore)) {
        if (!IsWorkerBusy()) id == kIdBackup ? RunDataBackup(m_hWnd, backupForm_) : RunDataRestore(m_hWnd, backupForm_);
        return true;
    }
    return SettingsPage::OnCommand(id, code, control);
}

plat::BOOL CBasicSetDlg::OnInitDialog() {
    SettingsPage::OnInitDialog();
    InitPage(kLabels);
    AttachSharedControls(g_DeviceData, g_List5);
    const std::pair<CDDLEdit*, int> edits[] = {
        {&alarmLow_, 2014}, {&alarmHigh_, 2015}, {&saturationLow_, 2016}, {&saturationHigh_, saturationHighId_}};
    for (auto [e, id] : edits) e->SubclassDlgItem(id, m_hWnd);
    return plat::TRUE;
}

BasicSettingsForm CBasicSetDlg::Form() {
    BasicSettingsForm f;
    FillSharedFields(f);
    f.alarmHigh = ValueOf(alarmHigh_);
    f.alarmLow = ValueOf(alarmLow_);
    f.saturationHigh = ValueOf(saturationHigh_);
    f.saturationLow = ValueOf(saturationLow_);
    return f;
}

int32_t CBasicSetDlg::ReadSettings(int mode) { return ReadBasicSettings(mode, m_hWnd); }

int32_t CBasicSetDlg::WriteSettings() { return WriteBasicSettings(Form(), m_hWnd); }

void CBasicSetDlg::ShowDeviceValues() {
    const HartDeviceData& d = g_DeviceData;
    ShowSharedValues(d);
    sqrtMode_.SelectByCode(d.SqrtMode.Int());
    const std::pair<CDDLEdit*, const HartVariable*> edits[] = {
        {&alarmLow_, &d.AlarmLowCurrent}, {&alarmHigh_, &d.AlarmHighCurrent},
        {&saturationLow_, &d.SaturationLowCurrent}, {&saturationHigh_, &d.SaturationHighCurrent}};
    for (auto [e, v] : edits) ShowValue(*e, v->Float(), 3);
    EnableSharedControls(d);
}

}  // namespace pcore
