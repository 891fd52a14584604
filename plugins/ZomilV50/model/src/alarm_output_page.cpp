#include "zomilv50/alarm_output_page.h"

#include "marbolt/maker_values.h"
#include "plugincore/maker_commands.h"
#include "plugincore/page_reads.h"
#include "plugincore/page_routines.h"
#include "zomilv50/device_data.h"

namespace zomilv50 {

using namespace pcore;

namespace {

constexpr int32_t kReadSteps = 7;
constexpr int32_t kWriteSteps = 6;
// The byte that travels with the hysteresis.
constexpr uint8_t kHysteresisCode = 0x57;

uint8_t Code(const ChoiceField& c) { return static_cast<uint8_t>(c.code); }

}  // namespace

int32_t ReadAlarmOutput(int mode, plat::HWND owner) {
    const ZomilV50DeviceData& d = Data();
    return RunReportedRoutine(kReadSteps, owner, [&] {
        return RunReadList(mode, {
            // The write protection the display enables by, read here so
            // that the display sends nothing from the page's thread.
            {15, {}, {&d.WriteProtect}, true},
            {kCmdReadAlarmLimits, {}, {&d.AlarmLowerLimitCode, &d.AlarmLowerLimit, &d.AlarmUpperLimitCode, &d.AlarmUpperLimit}},
            {162, {}, {&d.FaultOutput}},
            MakerReadStep(kSubAlarmCurrentMode, {&d.AlarmCurrentMode}),
            {kCmdReadAlarmSetting, HartRequest().Byte(kSelectHysteresis), {&d.AlarmHysteresis}},
            {kCmdReadAlarmSetting, HartRequest().Byte(kSelectAlarmMode), {&d.AlarmMode}},
            {189, {}, {&d.AlarmHighCurrent, &d.AlarmLowCurrent, &d.SaturationHighCurrent, &d.SaturationLowCurrent}},
        });
    });
}

HartRequest AlarmLimitsRequest(float upper, float lower) {
    const ZomilV50DeviceData& d = Data();
    HartRequest q;
    q.Bytes(marbolt::maker::kMakerGuard);
    q.Byte(static_cast<uint8_t>(d.AlarmUpperLimitCode.UInt())).Float(upper);
    q.Byte(static_cast<uint8_t>(d.AlarmLowerLimitCode.UInt())).Float(lower);
    return q;
}

int32_t WriteAlarmOutput(const AlarmOutputForm& f, plat::HWND owner) {
    return RunReportedRoutine(kWriteSteps, owner, [&]() -> int32_t {
        std::vector<std::pair<uint8_t, HartRequest>> writes;
        if (f.lowerLimit.changed || f.upperLimit.changed)
            writes.push_back({kCmdWriteAlarmLimits, AlarmLimitsRequest(f.upperLimit.value, f.lowerLimit.value)});
        if (f.faultOutput.changed) writes.push_back({163, HartRequest().Byte(Code(f.faultOutput))});
        if (f.alarmCurrentMode.changed)
            writes.push_back({kCmdMakerWrite, MakerRequestFrame::Write(kSubAlarmCurrentMode, Code(f.alarmCurrentMode))});
        if (const AlarmCurrentsForm& c = f.currents; c.Changed()) {
            HartRequest q;
            q.Float(c.alarmHigh.value).Float(c.alarmLow.value).Float(c.saturationHigh.value).Float(c.saturationLow.value);
            writes.push_back({155, q});
        }
        if (f.alarmMode.changed)
            writes.push_back({kCmdWriteAlarmSetting, HartRequest().Byte(kSelectAlarmMode).Byte(Code(f.alarmMode))});
        if (f.hysteresis.changed)
            writes.push_back(
                {kCmdWriteAlarmSetting, HartRequest().Byte(kSelectHysteresis).Byte(kHysteresisCode).Float(f.hysteresis.value)});
        for (const auto& [command, request] : writes)
            if (RunPageStep(command, request) != 1) return 0;
        return 1;
    });
}

// ---------------------------------------------------------------------------
// The page

namespace {

constexpr const char* kNotes[] = {
    "1,报警下限电流范围: 3.60~3.80mA", "2,报警上限电流范围: 21.0~23.0mA",
    "3,饱和下限电流范围: 3.70~3.90mA", "4,饱和上限电流范围: 20.30~22.90mA",
    "5,报警下限电流至少比饱和下限电流小0.1mA", "6,报警上限电流至少比饱和上限电流大0.1mA"};
constexpr int kNoteIds[] = {18221, 18255, 18256, 18257, 18258, 18259};

// The page sets no texts of its own: its Chinese resource texts are the
// keys of their translations.
constexpr DictLabel kLabels[] = {
    {kIdPageTitle, "报警输出:", false},
    {3010, "报警输出设置:", false},
    {3011, "故障输出:", false},
    {3012, "报警模式:", false},
    {3013, "报警下限:", false},
    {3014, "报警上限:", false},
    {3017, "报警回差:", false},
    {15023, "电流报警输出:", false},
    {15024, "报警电流模式:", false},
    {15025, "报警下限电流:", false},
    {15026, "报警上限电流:", false},
    {17076, "饱和下限电流:", false},
    {17077, "饱和上限电流:", false},
    {18221, kNotes[0], false},
    {18255, kNotes[1], false},
    {18256, kNotes[2], false},
    {18257, kNotes[3], false},
    {18258, kNotes[4], false},
    {18259, kNotes[5], false},
    {kIdReadButton, "读取", false},
    {kIdWriteButton, "写入", false},
    {kIdEntryFailedText, "读取设备参数失败。", false},
    {kIdReenterButton, "重新进入", false},
};

}  // namespace

plat::DialogTemplate CAlarmOutputDlg::Template() {
    constexpr int kLabel = 16, kField = 140, kWidth = 76, kUnit = kField + kWidth + 4;
    std::vector<plat::ControlTemplate> b;
    const auto label = [&](int id, const char* text, int y) {
        b.push_back(plat::LText(text, id, kLabel, y + 2, kField - kLabel - 4, 10));
    };
    const auto combo = [&](int labelId, const char* text, int id, int y) {
        label(labelId, text, y);
        b.push_back(plat::ComboBox(id, kField, y, kWidth + 40, 80, plat::CBS_DROPDOWNLIST | plat::WS_VSCROLL | plat::WS_TABSTOP));
    };
    const auto edit = [&](int labelId, const char* text, int id, int y, const char* unit) {
        label(labelId, text, y);
        b.push_back(plat::EditText(id, kField, y, kWidth, 12));
        b.push_back(plat::LText(unit, plat::IDC_STATIC, kUnit, y + 2, 20, 10));
    };
    b.push_back(plat::LText("报警输出设置:", 3010, kLabel - 6, 22, 120, 10));
    combo(3011, "故障输出:", kIdFaultOutput, 34);
    combo(3012, "报警模式:", kIdAlarmMode, 48);
    edit(3013, "报警下限:", kIdLowerLimit, 62, "%");
    edit(3014, "报警上限:", kIdUpperLimit, 76, "%");
    edit(3017, "报警回差:", kIdHysteresis, 90, "%");
    b.push_back(plat::LText("电流报警输出:", 15023, kLabel - 6, 110, 120, 10));
    combo(15024, "报警电流模式:", kIdAlarmCurrentMode, 122);
    edit(15025, "报警下限电流:", kIdAlarmLow, 136, "mA");
    edit(15026, "报警上限电流:", kIdAlarmHigh, 150, "mA");
    edit(17076, "饱和下限电流:", kIdSaturationLow, 164, "mA");
    edit(17077, "饱和上限电流:", kIdSaturationHigh, 178, "mA");
    int y = 110;
    for (size_t i = 0; i < std::size(kNotes); ++i, y += 21) b.push_back(plat::LText(kNotes[i], kNoteIds[i], 262, y, 156, 20));
    b.push_back(plat::PushButton("读取", kIdReadButton, kField, 200, 44, 14));
    b.push_back(plat::PushButton("写入", kIdWriteButton, kField + 50, 200, 44, 14));
    return PageTemplate(kDialogId, 420, 250, "报警输出:", std::move(b));
}

plat::BOOL CAlarmOutputDlg::OnInitDialog() {
    SettingsPage::OnInitDialog();
    InitPage(kLabels);
    const std::pair<CDDLComboBox*, int> combos[] = {
        {&faultOutput_, kIdFaultOutput}, {&alarmMode_, kIdAlarmMode}, {&alarmCurrentMode_, kIdAlarmCurrentMode}};
    for (auto [c, id] : combos) c->SubclassDlgItem(id, m_hWnd);
    const std::pair<CDDLEdit*, int> edits[] = {
        {&lowerLimit_, kIdLowerLimit}, {&upperLimit_, kIdUpperLimit},         {&hysteresis_, kIdHysteresis},
        {&alarmLow_, kIdAlarmLow},     {&alarmHigh_, kIdAlarmHigh},           {&saturationLow_, kIdSaturationLow},
        {&saturationHigh_, kIdSaturationHigh}};
    for (auto [e, id] : edits) e->SubclassDlgItem(id, m_hWnd);
    FillCombo(alarmCurrentMode_, g_AlarmCurrentModes);
    FillCombo(faultOutput_, g_FaultOutputs);
    FillCombo(alarmMode_, g_AlarmModes);
    return plat::TRUE;
}

AlarmOutputForm CAlarmOutputDlg::Form() {
    AlarmOutputForm f;
    f.faultOutput = ChoiceOf(faultOutput_);
    f.alarmMode = ChoiceOf(alarmMode_);
    f.alarmCurrentMode = ChoiceOf(alarmCurrentMode_);
    f.lowerLimit = ValueOf(lowerLimit_);
    f.upperLimit = ValueOf(upperLimit_);
    f.hysteresis = ValueOf(hysteresis_);
    f.currents = {ValueOf(alarmHigh_), ValueOf(alarmLow_), ValueOf(saturationHigh_), ValueOf(saturationLow_)};
    return f;
}

void CAlarmOutputDlg::ShowDeviceValues() {
    const ZomilV50DeviceData& d = Data();
    alarmCurrentMode_.SelectByCode(d.AlarmCurrentMode.Int());
    faultOutput_.SelectByCode(d.FaultOutput.Int());
    alarmMode_.SelectByCode(d.AlarmMode.Int());
    const std::pair<CDDLEdit*, const HartVariable*> values[] = {
        {&lowerLimit_, &d.AlarmLowerLimit},      {&upperLimit_, &d.AlarmUpperLimit},
        {&hysteresis_, &d.AlarmHysteresis},      {&alarmLow_, &d.AlarmLowCurrent},
        {&alarmHigh_, &d.AlarmHighCurrent},      {&saturationLow_, &d.SaturationLowCurrent},
        {&saturationHigh_, &d.SaturationHighCurrent}};
    for (auto [e, v] : values) ShowValue(*e, v->Float(), 3);
    EnableControlsByWriteProtect(m_hWnd);
}

}  // namespace zomilv50
