#include "plugincore/pages/additional_functions.h"

#include "marbolt/maker_values.h"
#include "plugincore/page_routines.h"

namespace pcore {

namespace {

constexpr int32_t kReadSteps = 7;
constexpr int32_t kCorrectionSteps = 7;

constexpr uint8_t kSubDensity = 1;
constexpr uint8_t kSubPressureDirection = 11;
constexpr uint8_t kSubLcdTemperature = 13;
constexpr uint8_t kSubTemperatureCorrection = 32;
constexpr uint8_t kSensorTemperatureVariable = 1;

HartRequest Setting(uint8_t sub, const ChoiceField& c) {
    return HartRequest().Byte(sub).Byte(static_cast<uint8_t>(c.code));
}

int32_t WriteSequence(const AdditionalFunctionsForm& f) {
    if (f.customUnitChanged) {
        HartRequest q;
        q.Bytes(marbolt::maker::kGuard238).Float(f.customUnitFactor);
        for (char c : f.customUnitText) q.Byte(static_cast<uint8_t>(c));
        for (int i = 0; i < 5; ++i) q.Byte(0);
        if (RunPageStep(238, q) != 1) return 0;
    }
    if (f.density.changed &&
        RunPageStep(167, HartRequest().Byte(kSubDensity).Byte(kUnitGramPerCm3).Float(f.density.value)) != 1)
        return 0;
    if (f.temperatureUnit.changed &&
        RunPageStep(53, HartRequest().Byte(kSensorTemperatureVariable).Byte(static_cast<uint8_t>(f.temperatureUnit.code))) != 1)
        return 0;
    if (f.lcdTemperature.changed && RunPageStep(167, Setting(kSubLcdTemperature, f.lcdTemperature)) != 1) return 0;
    if (f.temperatureCorrection.changed) {
        // In the unit the device holds now: a unit written just before
        // has already come back in its reply.
        HartRequest q;
        q.Byte(kSubTemperatureCorrection).Byte(static_cast<uint8_t>(g_DeviceData.SensorTemperatureUnit.UInt()));
        q.Float(f.temperatureCorrection.value);
        if (RunPageStep(167, q) != 1) return 0;
    }
    if (f.pressureDirection.changed && RunPageStep(167, Setting(kSubPressureDirection, f.pressureDirection)) != 1)
        return 0;
    return 1;
}

}  // namespace

int32_t ReadAdditionalFunctions(int mode, plat::HWND owner, const AdditionalFunctionsExtra& extra) {
    HartDeviceData& d = g_DeviceData;
    std::vector<ReadStep> list = {
        {15, {}, {&d.WriteProtect}, true},
        {54, HartRequest().Byte(kSensorTemperatureVariable), {&d.SensorTemperatureUnit}},
        {166, HartRequest().Byte(kSubLcdTemperature), {&d.LcdTemperatureDisplay}},
        {239, HartRequest().Bytes(marbolt::maker::kGuard238), {&d.CustomUnitText, &d.CustomUnitFactor}},
        {166, HartRequest().Byte(kSubDensity), {&d.MediumDensity}},
        {166, HartRequest().Byte(kSubPressureDirection), {&d.PressureDirection}},
    };
    list.insert(list.end(), extra.reads.begin(), extra.reads.end());
    return RunVerifiedRead(owner, kReadSteps + static_cast<int32_t>(extra.reads.size()), mode, list);
}

int32_t WriteAdditionalFunctions(const AdditionalFunctionsForm& f, plat::HWND owner,
                                 const AdditionalFunctionsExtra& extra) {
    const int32_t steps = (f.customUnitChanged ? 1 : 0) + (f.temperatureUnit.changed ? 1 : 0) +
                          (f.density.changed ? 1 : 0) + (f.lcdTemperature.changed ? 1 : 0) +
                          (f.pressureDirection.changed ? 1 : 0) + (f.temperatureCorrection.changed ? kCorrectionSteps : 0) +
                          extra.writeSteps;
    if (!CheckWrittenTexts(f.texts, owner)) return 0;
    return RunReportedRoutine(steps, owner, [&] {
        if (WriteSequence(f) != 1) return 0;
        return extra.writeSteps && extra.write ? extra.write() : 1;
    });
}

}  // namespace pcore

// ---------------------------------------------------------------------------
// The page

#include <algorithm>

#include "platform/text.h"
#include "platform/ui_window.h"
#include "plugincore/enum_tables.h"
#include "plugincore/language.h"
#include "plugincore/page_worker.h"

namespace pcore {

namespace {

constexpr DictLabel kLabels[] = {
    {kIdPageTitle, "EXFUNC_DLG_TITLE", true}, {17083, "EXFUNC_DLG_STATIC_S0", true},
    {17079, "EXFUNC_DLG_STATIC_S1", true},    {17081, "EXFUNC_DLG_STATIC_S2", true},
    {3014, "EXFUNC_DLG_STATIC_S3", true},     {15023, "EXFUNC_DLG_STATIC_S4", true},
    {17082, "EXFUNC_DLG_STATIC_S5", true},    {15024, "EXFUNC_DLG_STATIC_S6", false},
    {17080, "EXFUNC_DLG_STATIC_S7", true},    {18227, "EXFUNC_DLG_MSG_S0", false},
    {18228, "EXFUNC_DLG_MSG_S1", false},      {18229, "EXFUNC_DLG_MSG_S2", false},
    {18231, "EXFUNC_DLG_MSG_S3", false},      {18232, "EXFUNC_DLG_MSG_S4", false},
    {kIdReadButton, "read", false},           {kIdWriteButton, "write", false},
    {kIdEntryFailedText, "enter_failed", false}, {kIdReenterButton, "resend", false},
};

// The controls the page repaints after an operation.
constexpr int kRepainted[] = {17079, 15010, 2017, 18227, 17081, 15013, 15016, 13027, 13028, 2014, 15026, 18228, 3014,
                              15006, 18232, 15023, 2013, 15024, 18229, 17082, 17083, 2015, 18230, 18231, 12059, 12060};
// The controls write protection locks.
constexpr int kProtected[] = {15010, 2017, 2014, 15006, 2013, 2015, kIdWriteButton};
// Edits in which Enter writes.
constexpr int kEnterWrites[] = {2014, 15006, 2013, 2015};

std::string TemperatureUnitName(uint32_t code) {
    for (const EnumEntry& e : g_TemperatureUnits)
        if (static_cast<uint32_t>(e.code) == code) return e.Text();
    return {};
}

}  // namespace

plat::DialogTemplate CAdditionalFuncDlg::Template() { return Template(AdditionalFunctionsRows{}); }

plat::DialogTemplate CAdditionalFuncDlg::Template(const AdditionalFunctionsRows& rows) {
    // The lists reach nearly to the notes: their longest entries ("ZigBee
    // signal strength") show whole.
    constexpr int kLabel = 18, kControl = 124, kWidth = 80, kComboWidth = 122, kNote = 252;
    std::vector<plat::ControlTemplate> b;
    int y = 30;
    const auto row = [&](int labelId, const char* label, int noteId, const char* note) {
        b.push_back(plat::LText(label, labelId, kLabel, y + 2, kControl - kLabel - 2, 10));
        if (noteId) b.push_back(plat::LText(note, noteId, kNote, y + 1, 160, 22));
    };
    const uint32_t kCombo = plat::CBS_DROPDOWNLIST | plat::WS_VSCROLL | plat::WS_TABSTOP;
    if (rows.temperatureUnit) {
        row(17079, "传感器温度单位:", 0, "");
        b.push_back(plat::ComboBox(kIdTemperatureUnit, kControl, y, kComboWidth, 80, kCombo));
        y += 22;
    }
    row(17081, "传感器温度显示:", 18227, "注: 控制LCD温度显示.");
    b.push_back(plat::ComboBox(kIdLcdTemperature, kControl, y, kComboWidth, 80, kCombo));
    y += 22;
    row(3014, "温度值修正:", 18228, "注: 将当前传感器温度值修正为输入值.");
    b.push_back(plat::EditText(kIdCorrection, kControl, y, kWidth, 12));
    b.push_back(plat::LText("degC", kIdCorrectionUnit, kControl + kWidth + 4, y + 2, 40, 10));
    y += 28;
    row(15023, "自定义单位:", 18232, "注：自定义单位LCD显示, 可输入大写字母,小写字母,数字,空格,'-'.");
    b.push_back(plat::EditText(kIdCustomUnit, kControl, y, kWidth, 12));
    y += 28;
    row(17082, "自定义单位系数:", 18229, "注：自定义单位和KPa之间换算系数.");
    b.push_back(plat::EditText(kIdCustomFactor, kControl, y, kWidth, 12));
    b.push_back(plat::LText("倍KPa", 15024, kControl + kWidth + 4, y + 2, 40, 10));
    y += 28;
    row(17080, "被测介质密度:", 18231, "注: 本设置仅对单位m,cm,mm,inch,feet有效.");
    b.push_back(plat::EditText(kIdDensity, kControl, y, kWidth, 12));
    b.push_back(plat::LText("g/cm3", 18230, kControl + kWidth + 4, y + 2, 40, 10));
    y += 28;
    if (rows.pressureDirection) {
        row(17083, "压力方向:", 0, "");
        b.push_back(plat::ComboBox(kIdPressureDirection, kControl, y, kComboWidth, 80, kCombo));
        y += 28;
    }
    b.push_back(plat::PushButton("读取", kIdReadButton, kControl, y, 42, 14));
    b.push_back(plat::PushButton("写入", kIdWriteButton, kControl + 48, y, 42, 14));
    return PageTemplate(kDialogId, 420, 300, "自定义功能:", std::move(b));
}

plat::BOOL CAdditionalFuncDlg::OnInitDialog() {
    SettingsPage::OnInitDialog();
    InitPage(kLabels);
    temperatureUnit_.SubclassDlgItem(kIdTemperatureUnit, m_hWnd);
    lcdTemperature_.SubclassDlgItem(kIdLcdTemperature, m_hWnd);
    pressureDirection_.SubclassDlgItem(kIdPressureDirection, m_hWnd);
    correction_.SubclassDlgItem(kIdCorrection, m_hWnd);
    customUnit_.SubclassDlgItem(kIdCustomUnit, m_hWnd);
    customFactor_.SubclassDlgItem(kIdCustomFactor, m_hWnd);
    density_.SubclassDlgItem(kIdDensity, m_hWnd);
    customUnit_.LimitText(kCustomUnitChars);
    FillCombo(temperatureUnit_, g_TemperatureUnits);
    FillCombo(lcdTemperature_, g_List1);
    FillCombo(pressureDirection_, g_List7);
    return plat::TRUE;
}

AdditionalFunctionsForm CAdditionalFuncDlg::Form() {
    AdditionalFunctionsForm f;
    f.customUnitChanged = customUnit_.IsModified() || customFactor_.IsModified();
    customUnit_.GetPaddedAnsiText(f.customUnitText.data(), kCustomUnitBytes);
    if (customUnit_.IsModified()) f.texts.push_back(TypedText(m_hWnd, kIdCustomUnit, 15023, TextCoding::kCodePage));
    f.customUnitFactor = customFactor_.GetFloatValue();
    f.density = ValueOf(density_);
    f.temperatureUnit = ChoiceOf(temperatureUnit_);
    f.lcdTemperature = ChoiceOf(lcdTemperature_);
    f.temperatureCorrection = ValueOf(correction_);
    f.pressureDirection = ChoiceOf(pressureDirection_);
    return f;
}

OperationResult CAdditionalFuncDlg::RunOperation(int32_t operation) {
    int32_t r = 0;
    switch (operation) {
    case kOpEnterRead: r = ReadFunctions(kReadStale); break;
    case kOpReadAll: r = ReadFunctions(kReadAll); break;
    case kOpWrite: {
        const AdditionalFunctionsForm f = Form();
        r = WriteFunctions(f);
        // The device never reports the correction back: once written, the
        // typed value is what the edit shows, so it is not sent again.
        if (r == 1 && f.temperatureCorrection.changed) correction_.SetText(correction_.GetWindowText());
        break;
    }
    default: break;
    }
    return {r, Completion::PostAfterIdle};
}

plat::LRESULT CAdditionalFuncDlg::OnOperationDone(int32_t operation, int32_t result) {
    if (result == 1) {
        if (operation == kOpEnterRead) ShowPageContent(m_hWnd, 1);
        if (operation == kOpEnterRead || operation == kOpReadAll || operation == kOpWrite) ShowDeviceValues();
        for (int id : kRepainted)
            if (plat::HWND h = GetDlgItem(id)) plat::RedrawWindow(h, plat::RDW_INVALIDATE | plat::RDW_ERASE);
    } else if (operation == kOpEnterRead) {
        ShowPageContent(m_hWnd, 0);
    }
    return 0;
}

void CAdditionalFuncDlg::ShowDeviceValues() {
    const HartDeviceData& d = g_DeviceData;
    temperatureUnit_.SelectDeviceCode(d.SensorTemperatureUnit.Int(), pcore::g_HartUnits);
    lcdTemperature_.SelectByCode(d.LcdTemperatureDisplay.Int());
    pressureDirection_.SelectByCode(d.PressureDirection.Int());
    // The device pads its unit with spaces; a text longer than the operator
    // may type is still shown whole, so it is not cut by showing it.
    std::string unit = d.CustomUnitText.GetAnsiText();
    unit.erase(unit.find_last_not_of(' ') + 1);
    customUnit_.LimitText(std::max<int>(kCustomUnitChars, static_cast<int>(plat::Utf8ToUtf16(unit).size())));
    customUnit_.SetText(unit);
    ShowValue(customFactor_, d.CustomUnitFactor.Float(), 3);
    ShowValue(density_, d.MediumDensity.Float(), 3);
    SetDlgItemText(kIdCorrectionUnit, TemperatureUnitName(d.SensorTemperatureUnit.UInt()));
    const bool enable = IsWriteProtected() == 0;
    for (int id : kProtected) plat::EnableWindow(GetDlgItem(id), enable);
}

void CAdditionalFuncDlg::ShowCorrectionInCelsius() { SetDlgItemText(kIdCorrectionUnit, DictUnitText("degC")); }

bool CAdditionalFuncDlg::PreTranslateMessage(plat::MSG& msg) {
    if (msg.message == plat::WM_KEYDOWN && msg.wParam == plat::VK_RETURN) {
        const int focus = plat::GetDlgCtrlID(plat::GetFocus());
        plat::HWND write = GetDlgItem(kIdWriteButton);
        for (int id : kEnterWrites)
            if (focus == id && write && plat::IsWindowEnabled(write)) {
                OnCommand(kIdWriteButton, plat::BN_CLICKED, write);
                break;
            }
        return true;
    }
    if (msg.message == plat::WM_KEYDOWN && msg.wParam == plat::VK_ESCAPE) return true;
    return plat::Dialog::PreTranslateMessage(msg);
}

}  // namespace pcore
