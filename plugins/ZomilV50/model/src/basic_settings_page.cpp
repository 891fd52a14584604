#include "zomilv50/basic_settings_page.h"

#include <algorithm>

#include "marbolt/maker_values.h"
#include "marbolt/plugin_abi.h"
#include "platform/ui_window.h"
#include "plugincore/maker_commands.h"
#include "plugincore/page_reads.h"
#include "plugincore/page_routines.h"
#include "praxot4/basic_settings_page.h"
#include "praxot4/maker_operations.h"
#include "zomilv50/device_data.h"
#include "plugincore/enum_tables.h"

namespace zomilv50 {

using namespace pcore;

namespace {

constexpr uint8_t kUnitPercent = 57;

// The user unit factor, the code as last read and a float 0.0 behind the
// guard and five zeros.
HartRequest UserUnitRequest(float factor) {
    HartRequest q;
    q.Bytes(marbolt::maker::kMakerGuard).Bytes(std::array<uint8_t, 5>{});
    return q.Float(factor).Byte(static_cast<uint8_t>(Data().UserUnitCode.UInt())).Float(0.0f);
}

}  // namespace

int32_t ReadFlowBasicSettings(int mode, plat::HWND owner, const FlowBasicSettingsExtras& extras) {
    ZomilV50DeviceData& d = Data();
    return RunReportedRoutine(extras.readSteps, owner, [&]() -> int32_t {
        std::vector<ReadStep> list = {
            {15, {}, {&d.WriteProtect, &d.TransferFunction, &d.RangeUnit, &d.UpperRangeValue, &d.LowerRangeValue,
                      &d.Damping}},
        };
        list.insert(list.end(), extras.readsAfterOutput.begin(), extras.readsAfterOutput.end());
        list.push_back({164, {}, {&d.LcdVariable1, &d.LcdVariable2, &d.LcdDecimals1, &d.LcdDecimals2}});
        if (const int32_t r = RunReadList(mode, list); r != 1) return r;
        // The flags and the cut-off do not decide the read: what fails
        // stays as it was (a short reply stops it).
        if (mode == kReadAll || d.FunctionFlags.IsStale() || d.CutoffValue.IsStale()) {
            if (pcore::ToleratedStep(praxot4::ReadMakerSub0A()) != 1) return 0;
            CallHost(marbolt::HostStepProgress);
        }
        std::vector<ReadStep> rest = extras.readsAfterCutoff;
        rest.push_back({kCmdReadUserUnit, {}, {&d.UserUnitFactor}});
        return RunReadList(mode, rest);
    });
}

int32_t WriteFlowBasicSettings(const FlowBasicSettingsForm& f, plat::HWND owner, const FlowBasicSettingsExtras& extras) {
    if (CheckCutoffValue(f, owner) != 1) return 0;
    BasicSettingsWriteSteps steps;
    steps.afterRange = extras.writeAfterRange;
    // The cut-off state, its value and the user unit factor come after the
    // display and before the protection goes on.
    steps.cutoff = [&]() -> int32_t {
        if (f.cutoffState.changed && praxot4::WriteCutoffState(f.cutoffState.code != 0) != 1) return 0;
        if (f.cutoffValue.changed || f.cutoffMode.changed) {
            const HartRequest q = MakerRequestFrame::WriteFloats(
                kSubCutoff, 0, 0, kUnitPercent, {static_cast<float>(f.cutoffValue.value), 0.0f, 0.0f}, 1);
            if (RunPageStep(kCmdMakerWrite, q) != 1) return 0;
        }
        if (extras.writeAfterCutoff && extras.writeAfterCutoff() != 1) return 0;
        if (f.userUnitFactor.changed && RunPageStep(kCmdWriteUserUnit, UserUnitRequest(f.userUnitFactor.value)) != 1)
            return 0;
        return 1;
    };
    return RunReportedRoutine(extras.writeSteps, owner, [&] { return WriteBasicSettingsSequence(f, owner, steps); });
}

// ---------------------------------------------------------------------------
// The page

namespace {

// The page sets no texts of its own: its Chinese resource texts are the
// keys of their translations.
constexpr DictLabel kLabels[] = {
    {kIdPageTitle, "基本设置:", false},
    {3014, "写保护设置:", false},
    {15023, "设置写保护:", false},
    {3017, "量程设置:", false},
    {17078, "量程单位:", false},
    {15025, "量程下限:", false},
    {15026, "量程上限:", false},
    {17077, "=  4 mA", false},
    {17091, "=  20 mA", false},
    {3010, "输出设置:", false},
    {17084, "阻尼:", false},
    {3012, "液晶显示:", false},
    {17081, "第1显示变量:", false},
    {17082, "第1显示变量小数点:", false},
    {17083, "第2显示变量:", false},
    {17085, "第2显示变量小数点:", false},
    {3013, "小信号切除:", false},
    {17086, "状态:", false},
    {17090, "切除值:", false},
    {18223, "% (范围: 3~20%)", false},
    {3011, "用户单位系数:", false},
    {17092, "用户单位系数:", false},
    {18220, "数据备份:", false},
    {CBasicSetDlg::kIdBackup, "数据备份", false},
    {18225, "注: 备份按键可修改的所有参数.", false},
    {3008, "数据恢复:", false},
    {CBasicSetDlg::kIdRestore, "数据恢复", false},
    {18224, "注: 恢复到最后一次数据备份状态. 输入阻尼3917.0也可数据恢复.", false},
    {kIdReadButton, "读取", false},
    {kIdWriteButton, "写入", false},
    {kIdEntryFailedText, "读取设备参数失败。", false},
    {kIdReenterButton, "重新进入", false},
};

constexpr int kLeftLabel = 14, kLeftControl = 104, kRightLabel = 227, kRightControl = 321;
// The lists are wider than the edits: their longest entries ("UKG/min
// (UKgal/min)") show whole, the left ones ending before the right column.
constexpr int kWidth = 62, kLeftComboWidth = 118, kRightWidth = 90, kRightComboWidth = 116, kNoteWidth = 190;

}  // namespace

plat::DialogTemplate CBasicSetDlg::Template(int outputRows) {
    std::vector<plat::ControlTemplate> b;
    const auto heading = [&](int id, const char* text, int x, int y) {
        b.push_back(plat::LText(text, id, x - 4, y, 120, 10));
    };
    const auto label = [&](int id, const char* text, int x, int controlX, int y) {
        b.push_back(plat::LText(text, id, x, y + 2, controlX - x - 2, 10));
    };
    const auto combo = [&](int labelId, const char* text, int id, bool left, int y) {
        const int x = left ? kLeftLabel : kRightLabel, cx = left ? kLeftControl : kRightControl;
        label(labelId, text, x, cx, y);
        b.push_back(plat::ComboBox(id, cx, y, left ? kLeftComboWidth : kRightComboWidth, 160,
                                   plat::CBS_DROPDOWNLIST | plat::WS_VSCROLL | plat::WS_TABSTOP));
    };
    const auto edit = [&](int labelId, const char* text, int id, int y, const char* unit, int unitId) {
        label(labelId, text, kLeftLabel, kLeftControl, y);
        b.push_back(plat::EditText(id, kLeftControl, y, kWidth, 12));
        b.push_back(plat::LText(unit, unitId, kLeftControl + kWidth + 3, y + 2, 48, 10));
    };
    heading(3014, "写保护设置:", kLeftLabel, 22);
    combo(15023, "设置写保护:", kIdWriteProtect, true, 33);
    heading(3017, "量程设置:", kLeftLabel, 52);
    combo(17078, "量程单位:", kIdRangeUnit, true, 63);
    edit(15025, "量程下限:", kIdLowerRange, 77, "=  4 mA", 17077);
    edit(15026, "量程上限:", kIdUpperRange, 91, "=  20 mA", 17091);
    heading(3010, "输出设置:", kLeftLabel, 110);
    edit(17084, "阻尼:", kIdDamping, 121, "s", plat::IDC_STATIC);
    const int y = outputRows;
    heading(3011, "用户单位系数:", kLeftLabel, 140 + y);
    edit(17092, "用户单位系数:", kIdUserUnitFactor, 151 + y, "* Nm3/h", plat::IDC_STATIC);
    b.push_back(plat::PushButton("读取", kIdReadButton, kLeftControl, 176 + y, 44, 14));
    b.push_back(plat::PushButton("写入", kIdWriteButton, kLeftControl + 50, 176 + y, 44, 14));

    heading(3012, "液晶显示:", kRightLabel, 22);
    combo(17081, "第1显示变量:", kIdDisplay[0], false, 33);
    combo(17082, "第1显示变量小数点:", kIdDisplay[1], false, 46);
    combo(17083, "第2显示变量:", kIdDisplay[2], false, 59);
    combo(17085, "第2显示变量小数点:", kIdDisplay[3], false, 72);
    heading(3013, "小信号切除:", kRightLabel, 91);
    combo(17086, "状态:", kIdCutoffState, false, 102);
    label(17090, "切除值:", kRightLabel, kRightControl, 115);
    b.push_back(plat::EditText(kIdCutoffValue, kRightControl, 115, kRightWidth, 12));
    b.push_back(plat::LText("% (范围: 3~20%)", 18223, kRightControl, 129, kRightWidth, 10));
    heading(18220, "数据备份:", kRightLabel, 145);
    b.push_back(plat::PushButton("数据备份", kIdBackup, kRightControl, 143, 60, 14));
    b.push_back(plat::LText("注: 备份按键可修改的所有参数.", 18225, kRightLabel, 160, kNoteWidth, 22));
    heading(3008, "数据恢复:", kRightLabel, 188);
    b.push_back(plat::PushButton("数据恢复", kIdRestore, kRightControl, 186, 60, 14));
    b.push_back(plat::LText("注: 恢复到最后一次数据备份状态. 输入阻尼3917.0也可数据恢复.", 18224, kRightLabel, 203,
                            kNoteWidth, 30));
    return PageTemplate(kDialogId, kRightControl + kRightComboWidth + 6, 245 + y, "基本设置:", std::move(b));
}

plat::BOOL CBasicSetDlg::OnInitDialog() {
    SettingsPage::OnInitDialog();
    InitPage(kLabels);
    const std::pair<CDDLComboBox*, int> combos[] = {
        {&writeProtect_, kIdWriteProtect}, {&rangeUnit_, kIdRangeUnit},  {&lcd_[0], kIdDisplay[0]},
        {&lcd_[1], kIdDisplay[1]},         {&lcd_[2], kIdDisplay[2]},    {&lcd_[3], kIdDisplay[3]},
        {&cutoffState_, kIdCutoffState}};
    for (auto [c, id] : combos) c->SubclassDlgItem(id, m_hWnd);
    const std::pair<CDDLEdit*, int> edits[] = {{&lower_, kIdLowerRange},
                                               {&upper_, kIdUpperRange},
                                               {&damping_, kIdDamping},
                                               {&cutoff_, kIdCutoffValue},
                                               {&userUnitFactor_, kIdUserUnitFactor}};
    for (auto [e, id] : edits) e->SubclassDlgItem(id, m_hWnd);
    FillCombo(rangeUnit_, g_FlowUnits);
    FillCombo(writeProtect_, g_OnOff);
    FillCombo(lcd_[0], g_DisplayVariables);
    FillCombo(lcd_[2], g_DisplayVariables);
    FillCombo(lcd_[1], g_DisplayDecimals);
    FillCombo(lcd_[3], g_DisplayDecimals);
    FillCombo(cutoffState_, g_OnOff);
    return plat::TRUE;
}

bool CBasicSetDlg::IsSettingCombo(int id) const {
    return id == kIdWriteProtect || std::find(kIdDisplay.begin(), kIdDisplay.end(), id) != kIdDisplay.end();
}

bool CBasicSetDlg::OnCommand(int id, plat::UINT code, plat::HWND control) {
    if (code == plat::CBN_SELCHANGE && id == kIdCutoffState) {
        plat::EnableWindow(cutoff_.GetSafeHwnd(), SelectedCode(cutoffState_) == 1);
        plat::SetFocus(GetDlgItem(kIdWriteButton));
        return true;
    }
    return BasicSettingsPageBase::OnCommand(id, code, control);
}

FlowBasicSettingsForm CBasicSetDlg::Form() {
    FlowBasicSettingsForm f;
    f.writeProtect = ChoiceOf(writeProtect_);
    f.rangeUnit = ChoiceOf(rangeUnit_);
    f.lowerRange = ValueOf(lower_);
    f.upperRange = ValueOf(upper_);
    f.damping = ValueOf(damping_);
    // The display combos in the order of the device's four bytes: both
    // variables, then both decimals.
    f.lcd = {ChoiceOf(lcd_[0]), ChoiceOf(lcd_[2]), ChoiceOf(lcd_[1]), ChoiceOf(lcd_[3])};
    f.cutoffState = ChoiceOf(cutoffState_);
    f.cutoffValue = ValueOf(cutoff_);
    f.userUnitFactor = ValueOf(userUnitFactor_);
    return f;
}

void CBasicSetDlg::ShowDeviceValues() {
    const ZomilV50DeviceData& d = Data();
    writeProtect_.SelectByCode(d.WriteProtect.Int());
    rangeUnit_.SelectDeviceCode(d.RangeUnit.Int(), pcore::g_HartUnits);
    ShowValue(lower_, d.LowerRangeValue.Float(), 3);
    ShowValue(upper_, d.UpperRangeValue.Float(), 3);
    ShowValue(damping_, d.Damping.Float(), 3);
    lcd_[0].SelectByCode(d.LcdVariable1.Int());
    lcd_[1].SelectByCode(d.LcdDecimals1.Int());
    lcd_[2].SelectByCode(d.LcdVariable2.Int());
    lcd_[3].SelectByCode(d.LcdDecimals2.Int());
    const bool cutoffOn = (d.FunctionFlags.UInt() & kFunctionCutoffOn) != 0;
    cutoffState_.SelectByCode(cutoffOn ? 1 : 0);
    ShowValue(cutoff_, d.CutoffValue.Float(), 3);
    ShowValue(userUnitFactor_, d.UserUnitFactor.Float(), -1);
    EnableControlsByWriteProtect(m_hWnd);
    if (d.WriteProtect.UInt() != 0) {
        plat::EnableWindow(writeProtect_.GetSafeHwnd(), true);
        plat::EnableWindow(GetDlgItem(kIdWriteButton), true);
    } else {
        plat::EnableWindow(cutoff_.GetSafeHwnd(), cutoffOn);
    }
}

}  // namespace zomilv50
