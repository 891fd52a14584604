#include "praxowd/basic_settings_page.h"

#include <algorithm>

#include "platform/text.h"
#include "platform/ui_window.h"
#include "plugincore/language.h"
#include "plugincore/page_reads.h"
#include "plugincore/page_worker.h"
#include "plugincore/pages/basic_settings.h"
#include "praxowd/device_data.h"
#include "praxowd/page_outcome.h"
#include "plugincore/enum_tables.h"

namespace praxowd {

using namespace pcore;

namespace {

constexpr int32_t kReadSteps = 4;
constexpr int32_t kWriteSteps = 7;
constexpr uint8_t kCmdWriteProtect = 169;
constexpr uint8_t kCmdDamping = 34;

uint8_t Code(const ChoiceField& c) { return static_cast<uint8_t>(c.code); }

constexpr DictLabel kLabels[] = {
    {kIdReadButton, "read", false},         {kIdWriteButton, "write", false},
    {kIdEntryFailedText, "enter_failed", false}, {kIdReenterButton, "resend", false},
    {kIdPageTitle, "BASIC_DLG_TITLE", false}, {3014, "BASIC_DLG_STATIC_S0", false},
    {CBasicSetDlg::kIdBackup, "BASIC_DLG_BTN_S0", false}, {18225, "BASIC_DLG_MSG_S0", false},
    {18220, "BASIC_DLG_STATIC_S1", false},  {CBasicSetDlg::kIdRestore, "BASIC_DLG_BTN_S1", false},
    {18224, "BASIC_DLG_MSG_S1", false},     {3008, "BASIC_DLG_STATIC_S2", false},
    {15023, "BASIC_DLG_STATIC_S3", false},  {3010, "RANGE_DLG_STATIC_S5", false},
    {15024, "RANGE_DLG_STATIC_S6", false},  {15025, "RANGE_DLG_STATIC_S7", false},
    {15026, "RANGE_DLG_STATIC_S8", false},  {3011, "BASIC_DLG_STATIC_S4", false},
    {17076, "BASIC_DLG_STATIC_S5", false},  {17077, "BASIC_DLG_STATIC_S6", false},
    {17079, "BASIC_DLG_STATIC_S7", false},  {17084, "BASIC_DLG_STATIC_S8", false},
    {17087, "BASIC_DLG_STATIC_S9", false},  {17088, "BASIC_DLG_STATIC_S10", false},
    {17089, "BASIC_DLG_STATIC_S11", false}, {17090, "note", false},
    {18236, "BASIC_DLG_STATIC_S12", false}, {18223, "BASIC_DLG_STATIC_S13", false},
    {18238, "BASIC_DLG_STATIC_S14", false}, {18237, "BASIC_DLG_STATIC_S15", false},
    {18240, "BASIC_DLG_STATIC_S16", false}, {18239, "BASIC_DLG_STATIC_S17", false},
    {3012, "BASIC_DLG_STATIC_S18", false},  {17080, "BASIC_DLG_STATIC_S19", false},
    {17081, "BASIC_DLG_STATIC_S20", false}, {17082, "BASIC_DLG_STATIC_S21", false},
    {17083, "BASIC_DLG_STATIC_S22", false},
};

}  // namespace

std::vector<BasicWriteStep> BasicSettingsWrites(const BasicSettingsForm& f) {
    std::vector<BasicWriteStep> w;
    if (f.writeProtect.changed && f.writeProtect.code == 0) w.push_back({kCmdWriteProtect, HartRequest().Byte(0)});
    if (f.lowerRange.changed || f.upperRange.changed)
        w.push_back({35, HartRequest().Byte(Code(f.rangeUnit)).Float(f.upperRange.value).Float(f.lowerRange.value)});
    if (f.damping.changed) w.push_back({kCmdDamping, HartRequest().Float(f.damping.value)});
    if (f.faultCurrent.changed) w.push_back({163, HartRequest().Byte(Code(f.faultCurrent))});
    if (f.lcd[0].changed || f.lcd[1].changed || f.lcd[2].changed || f.lcd[3].changed)
        w.push_back({165, HartRequest().Byte(Code(f.lcd[0])).Byte(Code(f.lcd[2])).Byte(Code(f.lcd[1])).Byte(Code(f.lcd[3]))});
    if (f.alarmLow.changed || f.alarmHigh.changed || f.saturationLow.changed || f.saturationHigh.changed)
        w.push_back({155, HartRequest()
                              .Float(f.alarmHigh.value)
                              .Float(f.alarmLow.value)
                              .Float(f.saturationHigh.value)
                              .Float(f.saturationLow.value)});
    if (f.writeProtect.changed && f.writeProtect.code == 1) w.push_back({kCmdWriteProtect, HartRequest().Byte(1)});
    return w;
}

int32_t ReadBasicSettings(int mode, plat::HWND owner) {
    const PraxoWDDeviceData& d = Data();
    return RunReportedRoutine(kReadSteps, owner, [&] {
        return RunReadList(mode, {
            {15, {}, {&d.WriteProtect, &d.TransferFunction, &d.RangeUnit, &d.UpperRangeValue, &d.LowerRangeValue,
                      &d.Damping}},
            {162, {}, {&d.FaultCurrentDirection}},
            {164, {}, {&d.LcdVariable1, &d.LcdVariable2, &d.LcdDecimals1, &d.LcdDecimals2}},
            {189, {}, {&d.AlarmHighCurrent, &d.AlarmLowCurrent, &d.SaturationHighCurrent, &d.SaturationLowCurrent}},
        });
    });
}

int32_t WriteBasicSettings(const BasicSettingsForm& f, plat::HWND owner) {
    return RunReportedRoutine(kWriteSteps, owner, [&]() -> int32_t {
        for (const BasicWriteStep& s : BasicSettingsWrites(f)) {
            // The damping's service codes: one attempt, the device's silence
            // expected and noted.
            const int32_t r = s.command == kCmdDamping ? WriteDamping(f.damping.value, owner)
                                                       : RunPageStep(s.command, s.request);
            if (r != 1) return 0;
        }
        return 1;
    });
}

plat::DialogTemplate CBasicSetDlg::Template() {
    // The notes stand right of the lists, which are wider than the edits:
    // their longest entries ("Alarm high current") show whole.
    constexpr int kLabel = 24, kControl = 150, kWidth = 90, kNote = 260, kComboWidth = 106, kLcdWidth = 116;
    constexpr int kGroupWidth = 450;
    std::vector<plat::ControlTemplate> b;
    const auto label = [&](int id, const char* text, int y) {
        b.push_back(plat::LText(text, id, kLabel, y + 2, kControl - kLabel - 4, 10));
    };
    const auto combo = [&](int id, int y, int cx) {
        b.push_back(plat::ComboBox(id, kControl, y, cx, 140, plat::CBS_DROPDOWNLIST | plat::WS_VSCROLL | plat::WS_TABSTOP));
    };
    const auto edit = [&](int id, int y, uint32_t style = plat::ES_AUTOHSCROLL) {
        b.push_back(plat::EditText(id, kControl, y, kWidth, 12, style));
    };
    const auto note = [&](int id, const char* text, int y) { b.push_back(plat::LText(text, id, kNote, y + 2, 200, 10)); };
    label(3014, "数据备份:", 26);
    b.push_back(plat::PushButton("数据备份", kIdBackup, kControl, 26, kWidth, 14));
    b.push_back(plat::LText("注: 备份所有参数.", 18225, kNote, 26, 200, 20));
    label(18220, "数据恢复:", 47);
    b.push_back(plat::PushButton("数据恢复", kIdRestore, kControl, 47, kWidth, 14));
    b.push_back(plat::LText("注: 恢复到最后一次备份.", 18224, kNote, 47, 200, 20));
    b.push_back(plat::GroupBox("写保护", 3008, 12, 70, kGroupWidth, 30));
    label(15023, "状态:", 82);
    combo(kIdWriteProtect, 82, kComboWidth);
    b.push_back(plat::GroupBox("量程设置", 3010, 12, 104, kGroupWidth, 60));
    label(15024, "量程单位:", 116);
    combo(kIdRangeUnit, 116, kComboWidth);
    label(15025, "量程下限:", 131);
    edit(kIdLowerRange, 131);
    note(18226, "=  4 mA", 131);
    label(15026, "量程上限:", 146);
    edit(kIdUpperRange, 146);
    note(18227, "=  20 mA", 146);
    b.push_back(plat::GroupBox("输出设置", 3011, 12, 168, kGroupWidth, 156));
    label(17076, "阻尼:", 180);
    edit(kIdDamping, 180);
    label(17077, "输出特性:", 195);
    edit(kIdCharacteristic, 195, plat::ES_AUTOHSCROLL | plat::ES_READONLY);
    label(17079, "故障电流:", 210);
    combo(kIdFaultCurrent, 210, kComboWidth);
    label(17084, "报警低电流:", 225);
    edit(kIdAlarmLow, 225);
    label(17087, "报警高电流:", 240);
    edit(kIdAlarmHigh, 240);
    label(17088, "饱和低电流:", 255);
    edit(kIdSaturationLow, 255);
    label(17089, "饱和高电流:", 270);
    edit(kIdSaturationHigh, 270);
    b.push_back(plat::LText("注:", 17090, kNote, 182, 190, 10));
    note(18236, "1. 报警低电流: 3.5~3.75mA", 192);
    note(18223, "2. 报警高电流: 21.0~23.0mA", 204);
    note(18238, "3. 饱和低电流: 3.6~3.9mA", 216);
    note(18237, "4. 饱和高电流: 20.5~22.9mA", 228);
    note(18240, "5. 报警低电流比饱和低电流至少低0.1mA", 240);
    note(18239, "6. 报警高电流比饱和高电流至少高0.1mA", 252);
    b.push_back(plat::GroupBox("LCD显示", 3012, 12, 328, kGroupWidth, 72));
    label(17080, "第一行显示:", 340);
    combo(kIdLcd[0], 340, kLcdWidth);
    label(17081, "第一行小数位:", 355);
    combo(kIdLcd[1], 355, kLcdWidth);
    label(17082, "第二行显示:", 370);
    combo(kIdLcd[2], 370, kLcdWidth);
    label(17083, "第二行小数位:", 385);
    combo(kIdLcd[3], 385, kLcdWidth);
    b.push_back(plat::PushButton("读取", kIdReadButton, kControl, 408, 44, 14));
    b.push_back(plat::PushButton("写入", kIdWriteButton, kControl + 50, 408, 44, 14));
    return PageTemplate(kDialogId, 12 + kGroupWidth + 18, 430, "基本设置", std::move(b));
}

plat::BOOL CBasicSetDlg::OnInitDialog() {
    SettingsPage::OnInitDialog();
    InitPage(kLabels);
    const std::string mA = GetDictText("mA");
    plat::SetDlgItemText(m_hWnd, 18226, plat::SafeFormat("=  4 %s", mA));
    plat::SetDlgItemText(m_hWnd, 18227, plat::SafeFormat("=  20 %s", mA));
    const std::pair<CDDLComboBox*, int> combos[] = {{&writeProtect_, kIdWriteProtect}, {&rangeUnit_, kIdRangeUnit},
                                                    {&faultCurrent_, kIdFaultCurrent}, {&lcd_[0], kIdLcd[0]},
                                                    {&lcd_[1], kIdLcd[1]},             {&lcd_[2], kIdLcd[2]},
                                                    {&lcd_[3], kIdLcd[3]}};
    for (auto [c, id] : combos) c->SubclassDlgItem(id, m_hWnd);
    const std::pair<CDDLEdit*, int> edits[] = {{&lower_, kIdLowerRange},          {&upper_, kIdUpperRange},
                                               {&damping_, kIdDamping},           {&characteristic_, kIdCharacteristic},
                                               {&alarmLow_, kIdAlarmLow},         {&alarmHigh_, kIdAlarmHigh},
                                               {&saturationLow_, kIdSaturationLow}, {&saturationHigh_, kIdSaturationHigh}};
    for (auto [e, id] : edits) e->SubclassDlgItem(id, m_hWnd);
    write_.SubclassDlgItem(kIdWriteButton, m_hWnd);
    FillCombo(writeProtect_, g_WriteProtectList);
    FillCombo(rangeUnit_, kTemperatureUnits);
    FillCombo(faultCurrent_, g_FaultCurrentList);
    FillCombo(lcd_[0], g_DisplayVariableList);
    FillCombo(lcd_[1], kDecimalsList);
    FillCombo(lcd_[2], g_DisplayVariableList);
    FillCombo(lcd_[3], kDecimalsList);
    return plat::TRUE;
}

BasicSettingsForm CBasicSetDlg::Form() {
    return {ChoiceOf(writeProtect_),
            ChoiceOf(rangeUnit_),
            ChoiceOf(faultCurrent_),
            ValueOf(lower_),
            ValueOf(upper_),
            ValueOf(damping_),
            {ChoiceOf(lcd_[0]), ChoiceOf(lcd_[1]), ChoiceOf(lcd_[2]), ChoiceOf(lcd_[3])},
            ValueOf(alarmLow_),
            ValueOf(alarmHigh_),
            ValueOf(saturationLow_),
            ValueOf(saturationHigh_)};
}

void CBasicSetDlg::ShowDeviceValues() {
    const PraxoWDDeviceData& d = Data();
    writeProtect_.SelectByCode(d.WriteProtect.Int());
    rangeUnit_.SelectDeviceCode(d.RangeUnit.Int(), pcore::g_HartUnits);
    lcd_[0].SelectByCode(d.LcdVariable1.Int());
    lcd_[1].SelectByCode(d.LcdDecimals1.Int());
    lcd_[2].SelectByCode(d.LcdVariable2.Int());
    lcd_[3].SelectByCode(d.LcdDecimals2.Int());
    faultCurrent_.SelectByCode(d.FaultCurrentDirection.Int());
    const std::pair<CDDLEdit*, const HartVariable*> values[] = {
        {&lower_, &d.LowerRangeValue},          {&upper_, &d.UpperRangeValue},
        {&damping_, &d.Damping},                {&saturationLow_, &d.SaturationLowCurrent},
        {&saturationHigh_, &d.SaturationHighCurrent}, {&alarmLow_, &d.AlarmLowCurrent},
        {&alarmHigh_, &d.AlarmHighCurrent}};
    for (auto [e, v] : values) ShowValue(*e, v->Float(), 3);
    // The output is linear whatever the device reports.
    characteristic_.SetText(g_TransferFunctionList[0].Text());
    // Write protection can always be switched off.
    EnableByWriteProtect(m_hWnd);
    plat::EnableWindow(GetDlgItem(kIdWriteProtect), true);
    plat::EnableWindow(GetDlgItem(kIdWriteButton), true);
}

bool CBasicSetDlg::IsSettingCombo(int id) const {
    return id == kIdWriteProtect || id == kIdFaultCurrent || std::find(kIdLcd.begin(), kIdLcd.end(), id) != kIdLcd.end();
}

bool CBasicSetDlg::OnCommand(int id, plat::UINT code, plat::HWND control) {
    if (code == plat::CBN_SELCHANGE && id == kIdRangeUnit) {
        StartWorkerOperation(this, kOpWritePvUnit);
        return true;
    }
    // Backup and restore talk to the device on the UI thread; never while
    // a page operation runs.
    if (code == plat::BN_CLICKED && (id == kIdBackup || id == kIdRestore)) {
        if (!IsWorkerBusy()) id == kIdBackup ? RunDataBackup(m_hWnd) : RunDataRestore(m_hWnd);
        return true;
    }
    return SettingsPage::OnCommand(id, code, control);
}

plat::LRESULT CBasicSetDlg::OnEnterKey() {
    // The write protection takes part only through the Write button.
    bool changed = rangeUnit_.IsHighlighted() || faultCurrent_.IsHighlighted();
    for (const CDDLComboBox& c : lcd_) changed = changed || c.IsHighlighted();
    for (const CDDLEdit* e : {&lower_, &upper_, &damping_, &alarmLow_, &alarmHigh_, &saturationLow_, &saturationHigh_})
        changed = changed || e->IsModified();
    if (!changed) return 0;
    write_.StartPushedLook();
    OnCommand(kIdWriteButton, plat::BN_CLICKED, write_.GetSafeHwnd());
    return 0;
}

plat::LRESULT CBasicSetDlg::OnOperationDone(int32_t operation, int32_t result) {
    const bool settings = operation == kOpEnterRead || operation == kOpReadAll || operation == kOpWrite ||
                          operation == kOpWritePvUnit;
    ShowEntryOutcome(m_hWnd, result == 1 && settings, result == 0 && operation == kOpEnterRead,
                     [this] { ShowDeviceValues(); });
    return 0;
}

}  // namespace praxowd
