// The level CH2 settings page: what the second output follows (float 2 or
// the temperature) and the ranges and alarm limits of both, parameters by
// code read with 144 and written one by one with 145.
#include <algorithm>

#include "platform/ui_window.h"
#include "plugincore/language.h"
#include "plugincore/page_routines.h"
#include "plugincore2/level_lists.h"
#include "plugincore2/level_model.h"
#include "plugincore2/level_pages.h"

namespace pcore2 {

namespace {

constexpr int kIdSource = 15010;
// The arrays of ids, codes and unit ids run in parallel with float2_: lower range, upper range,
// low alarm, high alarm. Index 2, for example, is edit 15006, parameter 9 and unit text 17081.
// Reordering one array alone would write a value under the wrong parameter.
constexpr std::array<int, 4> kFloat2Ids = {15004, 15005, 15006, 2013};
constexpr std::array<uint8_t, 4> kFloat2Codes = {7, 8, 9, 10};
// The same four roles for the temperature, in step with temperature_ and TemperatureUnits. Index 1
// is edit 30026, parameter 13 and unit text 17085.
constexpr std::array<int, 4> kTemperatureIds = {2015, 30026, 15007, 19008};
constexpr std::array<uint8_t, 4> kTemperatureCodes = {12, 13, 14, 15};
constexpr std::array<int, 4> kFloat2UnitIds = {17079, 17080, 17081, 17082};
constexpr std::array<int, 4> kTemperatureUnitIds = {17084, 17085, 17086, 17087};
constexpr uint8_t kParamSource = 36;

// The unit texts start as degrees Celsius and millimetres. ShowDeviceValues replaces the
// millimetres with the range unit, and the Celsius texts only if the form takes temperature units
// from the device.
constexpr pcore::DictLabel kLabels[] = {
    {pcore::kIdPageTitle, "DIALOG3_STATIC_TITLE", false}, {15031, "DIALOG3_STATIC_S0", false},
    {15024, "DIALOG3_STATIC_S1", false},  {15025, "DIALOG3_STATIC_S2", false},
    {15026, "DIALOG3_STATIC_S3", false},  {17077, "DIALOG3_STATIC_S4", false},
    {15027, "DIALOG3_STATIC_S5", false},  {15028, "DIALOG3_STATIC_S6", false},
    {15029, "DIALOG3_STATIC_S7", false},  {15030, "DIALOG3_STATIC_S8", false},
    {17084, "unit_degc", false},          {17085, "unit_degc", false},
    {17086, "unit_degc", false},          {17087, "unit_degc", false},
    {17079, "unit_mm", false},            {17080, "unit_mm", false},
    {17081, "unit_mm", false},            {17082, "unit_mm", false},
    {pcore::kIdReadButton, "read", false}, {pcore::kIdWriteButton, "write", false},
    {pcore::kIdReenterButton, "resend", false}, {pcore::kIdEntryFailedText, "enter_failed", false},
};

// The temperature parameters' own unit records, in page order.
std::array<const pcore::HartChoiceVariable*, 4> TemperatureUnits(const LevelDeviceData& d) {
    // The order has to match kTemperatureCodes, because WriteSettings pairs code and unit by index
    // and ShowDeviceValues places the unit texts the same way.
    return {&d.TempRangeLowerUnit, &d.TempRangeUpperUnit, &d.TempLowAlarmUnit, &d.TempHighAlarmUnit};
}

}  // namespace

// Source on top, then the float 2 block and the temperature block between etched lines. Rows are
// 15 apart: float 2 takes 56, 71, 86 and 101 and ends at 113, above the line at 120; the
// temperature rows start at 128 and end at 185, above the line at 192.
plat::DialogTemplate CHFloat2Dlg::Template() {
    constexpr int kL = 20, kC = 150, kW = 90, kU = 246;
    std::vector<plat::ControlTemplate> b;
    const auto row = [&](int labelId, int id, int unitId, int y) {
        b.push_back(plat::LText("", labelId, kL, y + 2, kC - kL - 2, 10));
        b.push_back(plat::EditText(id, kC, y, kW, 12));
        b.push_back(plat::LText("", unitId, kU, y + 2, 60, 10));
    };
    b.push_back(plat::LText("", 15031, kL, 30, kC - kL - 2, 10));
    b.push_back(plat::ComboBox(kIdSource, kC, 28, kW + 40, 80, plat::CBS_DROPDOWNLIST | plat::WS_TABSTOP));
    b.push_back(plat::EtchedLine(15013, 12, 48, 396));
    const int float2Labels[] = {15024, 15025, 15026, 17077};
    for (int i = 0; i < 4; ++i) row(float2Labels[i], kFloat2Ids[i], kFloat2UnitIds[i], 56 + 15 * i);
    b.push_back(plat::EtchedLine(15014, 12, 120, 396));
    const int temperatureLabels[] = {15027, 15028, 15029, 15030};
    for (int i = 0; i < 4; ++i) row(temperatureLabels[i], kTemperatureIds[i], kTemperatureUnitIds[i], 128 + 15 * i);
    b.push_back(plat::EtchedLine(15015, 12, 192, 396));
    b.push_back(plat::PushButton("", pcore::kIdReadButton, kC, 200, 44, 14));
    b.push_back(plat::PushButton("", pcore::kIdWriteButton, kC + 50, 200, 44, 14));
    return pcore::PageTemplate(kDialogId, 420, 230, "", std::move(b));
}

plat::BOOL CHFloat2Dlg::OnInitDialog() {
    SettingsPage::OnInitDialog();
    InitPage(kLabels);
    for (size_t i = 0; i < 4; ++i) {
        float2_[i].SubclassDlgItem(kFloat2Ids[i], m_hWnd);
        temperature_[i].SubclassDlgItem(kTemperatureIds[i], m_hWnd);
    }
    source_.SubclassDlgItem(kIdSource, m_hWnd);
    // The write button is subclassed so that OnEnterKey can give it the pushed look.
    write_.SubclassDlgItem(pcore::kIdWriteButton, m_hWnd);
    pcore::FillCombo(source_, Lists().ch2Outputs);
    return plat::TRUE;
}

int32_t CHFloat2Dlg::ReadSettings(int mode) {
    LevelDeviceData& d = LevelData();
    // Command 15 supplies the PV range unit, in which the float 2 values are shown and written;
    // without it their numbers would have no unit.
    std::vector<pcore::ReadStep> list = {{15, {}, {&d.WriteProtect, &d.PvRangeUnit}, true}};
    const std::pair<uint8_t, const pcore::HartVariable*> params[] = {
        {kParamSource, &d.Ch2OutputSource}, {32, &d.MagnetNumber},          {7, &d.Float2LowerRangeValue},
        {8, &d.Float2UpperRangeValue},      {9, &d.Float2LowAlarmLimit},    {10, &d.Float2HighAlarmLimit},
        {11, &d.AdditionalOffset},          {12, &d.TempRangeLower},        {13, &d.TempRangeUpper},
        {14, &d.TempLowAlarm},              {15, &d.TempHighAlarm}};
    // One request per parameter, each reply filling one record. Code 11 fills AdditionalOffset,
    // which this page reads but does not display.
    for (auto [code, v] : params) list.push_back({144, ParameterRead(code), {v}});
    return RunLevelRead(m_hWnd, form_.readSteps, mode, list);
}

// Recognises a field by its address, not its id. The four float 2 edits are covered; for a
// temperature edit the answer is false.
bool CHFloat2Dlg::ChecksEmptyField(int, const pcore::CDDLEdit& field) const {
    return std::any_of(float2_.begin(), float2_.end(), [&](const pcore::CDDLEdit& e) { return &e == &field; });
}

// The message key of a float 2 field comes from the form and may be null, which WriteSettings
// tests before it shows a box. Other fields get the base page's key.
const char* CHFloat2Dlg::EmptyMessageKeyOf(int buttonId, const pcore::CDDLEdit& field) const {
    for (size_t i = 0; i < float2_.size(); ++i)
        if (&float2_[i] == &field) return form_.emptyValueKeys[i];
    return SettingsPage::EmptyMessageKeyOf(buttonId, field);
}

int32_t CHFloat2Dlg::WriteSettings() {
    // A float 2 value emptied by the operator writes nothing at all.
    for (size_t i = 0; i < float2_.size(); ++i) {
        // Both conditions are needed: a field blank from the start was not emptied by the operator
        // and does not stop the write. The loop ends before the first request, so a refusal leaves
        // the device unchanged. With a null key the refusal shows no message.
        if (!float2_[i].IsModified() || !float2_[i].IsBlank()) continue;
        if (const char* key = form_.emptyValueKeys[i]) pcore::DictMessageBox(key, "error", m_hWnd, pcore::kErrorBox);
        return 0;
    }
    const LevelDeviceData& d = LevelData();
    const bool sourceChanged = source_.IsHighlighted();
    // Counts the requests to be sent, one for a changed source and one per edited field. A new
    // source with two edited limits gives 3.
    int32_t total = sourceChanged ? 1 : 0;
    for (size_t i = 0; i < 4; ++i) total += float2_[i].IsModified() + temperature_[i].IsModified();
    // The source goes first, then float 2, then the temperature. The first failed step ends the
    // routine with 0, and values already written stay on the device. The lambda holds locals by
    // reference, so it has to finish before this function returns.
    return pcore::RunReportedRoutine(total, m_hWnd, [&]() -> int32_t {
        if (sourceChanged &&
            pcore::RunPageStep(145, SettingWrite(kParamSource, static_cast<uint8_t>(pcore::SelectedCode(source_)))) != 1)
            return 0;
        const uint8_t rangeUnit = static_cast<uint8_t>(d.PvRangeUnit.UInt());
        for (size_t i = 0; i < 4; ++i)
            if (float2_[i].IsModified() &&
                pcore::RunPageStep(145, ParameterWrite(kFloat2Codes[i], rangeUnit, float2_[i].GetFloatValue())) != 1)
                return 0;
        // Each temperature value goes in the unit read for that same parameter, so the four may
        // differ. This holds even where the form leaves the Celsius texts in place.
        const auto units = TemperatureUnits(d);
        for (size_t i = 0; i < 4; ++i)
            if (temperature_[i].IsModified() &&
                pcore::RunPageStep(145, ParameterWrite(kTemperatureCodes[i], static_cast<uint8_t>(units[i]->UInt()),
                                                       temperature_[i].GetFloatValue())) != 1)
                return 0;
        return 1;
    });
}

void CHFloat2Dlg::ShowDeviceValues() {
    const LevelDeviceData& d = LevelData();
    source_.SelectByCode(d.Ch2OutputSource.Int());
    const pcore::HartVariable* f2[] = {&d.Float2LowerRangeValue, &d.Float2UpperRangeValue, &d.Float2LowAlarmLimit,
                                       &d.Float2HighAlarmLimit};
    const pcore::HartVariable* t[] = {&d.TempRangeLower, &d.TempRangeUpper, &d.TempLowAlarm, &d.TempHighAlarm};
    for (size_t i = 0; i < 4; ++i) {
        pcore::ShowValue(float2_[i], f2[i]->Float(), 3);
        pcore::ShowValue(temperature_[i], t[i]->Float(), 2);
        SetDlgItemText(kFloat2UnitIds[i], d.PvRangeUnit.FormatText());
    }
    if (form_.temperatureUnitsFromDevice) {
        const auto units = TemperatureUnits(d);
        for (size_t i = 0; i < 4; ++i) SetDlgItemText(kTemperatureUnitIds[i], units[i]->FormatText());
    }
    // Called after the source is selected, so the open half matches what the device reported.
    EnableHalves(d.Ch2OutputSource.Int());
}

// Source 0 opens the float 2 fields and closes the temperature fields; another code does the
// reverse, so one half is open at a time.
void CHFloat2Dlg::EnableHalves(int32_t source) {
    for (size_t i = 0; i < 4; ++i) {
        plat::EnableWindow(float2_[i].GetSafeHwnd(), source == 0);
        plat::EnableWindow(temperature_[i].GetSafeHwnd(), source != 0);
    }
}

// Enter starts a write if a float 2 field was edited. A changed source or temperature value does
// not trigger it, but goes along once the write runs. The click is passed through OnCommand, so it
// takes the same path as the button.
plat::LRESULT CHFloat2Dlg::OnEnterKey() {
    bool changed = false;
    for (const pcore::CDDLEdit& e : float2_) changed |= e.IsModified();
    if (!changed) return 0;
    write_.StartPushedLook();
    OnCommand(pcore::kIdWriteButton, plat::BN_CLICKED, write_.GetSafeHwnd());
    return 0;
}

bool CHFloat2Dlg::OnCommand(int id, plat::UINT code, plat::HWND control) {
    if (code == plat::CBN_SELCHANGE && id == kIdSource) {
        // Without a selection GetCurSel is negative and there is no code to go by, so the halves
        // stay as they are. The choice reaches the device with the write button, not here.
        if (source_.GetCurSel() >= 0) EnableHalves(pcore::SelectedCode(source_));
        return true;
    }
    return SettingsPage::OnCommand(id, code, control);
}

}  // namespace pcore2
