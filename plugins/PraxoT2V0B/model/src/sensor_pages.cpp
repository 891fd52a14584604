/*
 * Describes this model's sensor front end and implements the pages that configure it, one by hand
 * and one by an automatic run. SensorFrontEnd() gathers the excitation list, the gain list and the
 * figures of the automatic run; the pages pass their front end on to the shared write or
 * procedure. On both pages the sensor kind decides which controls are enabled, and on the manual
 * page also which gains are listed. Currents become device codes through ExcitationCodeFor. The
 * control ids link templates, label tables and bound members, so they have to be changed together.
 */
#include "praxot2v0b/sensor_pages.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/text.h"
#include "platform/ui_window.h"
#include "plugincore/enum_tables.h"
#include "plugincore/language.h"
#include "plugincore/page_routines.h"
#include "praxot2v0b/device_data.h"

namespace praxot2v0b {

namespace {

using pcore::DictLabel;
using pcore::EnumEntry;
using pcore::kErrorBox;
using pcore::kNoteBox;
using pcore::kQuestionBox;
using pcore::SensorKind;
using pcore::SensorMessage;
using pcore::SpanAction;
using pcore::SpanWindow;

// 255 codes span 3300 / 470 mA.
constexpr double kMilliampsPerCodeSpan = 3300.0 / 470.0;

constexpr EnumEntry kExcitations[] = {{3, u"0.1 mA"},  {7, u"0.2 mA"},  {14, u"0.4 mA"}, {21, u"0.6 mA"},
                                      {29, u"0.8 mA"}, {36, u"1.0 mA"}, {43, u"1.2 mA"}, {50, u"1.4 mA"},
                                      {58, u"1.6 mA"}, {65, u"1.8 mA"}, {72, u"2.0 mA"}};
// Same order and length as kExcitations, because OnCommand uses the position in the list as the
// index here.
constexpr double kExcitationMa[] = {0.1, 0.2, 0.4, 0.6, 0.8, 1.0, 1.2, 1.4, 1.6, 1.8, 2.0};

constexpr SensorMessage Note(const char* key, plat::UINT style = kNoteBox) { return {key, "note", style}; }
constexpr SensorMessage Error(const char* key) { return {key, "error", kErrorBox}; }

constexpr float kGainBounds[] = {4, 8, 16, 32, 64, 128};

// The three stages of the constant-current span test: 1.955 against
// 0.826 mA, then 0.826 against 0.413 mA, then 0.413 against 0.19274 mA.
constexpr SpanWindow kFirstWindows[] = {
    {0.98, 1.02, true, true, SpanAction::TargetHigh, {}},
    {0.40, 0.44, true, true, SpanAction::NextStage, {}},
    {0.44, 0.98, false, false, SpanAction::TargetProportional, {}},
};
// The middle window lies around the ratio of the stage's two currents, 0.413 / 0.826 = 0.5, and
// leads on to the next stage. The last window fills the gap up to the one around 1 and leaves its
// ends to its neighbours, so a ratio of 0.52 or 0.98 matches one window only.
constexpr SpanWindow kSecondWindows[] = {
    {0.98, 1.02, true, true, SpanAction::TargetHigh, {}},
    {0.48, 0.52, true, true, SpanAction::NextStage, {}},
    {0.52, 0.98, false, false, SpanAction::TargetProportional, {}},
};
// Here the expected ratio is 0.19274 / 0.413 = 0.467. No lower stage follows, so the window around
// it refuses with a message where the earlier stages go on.
constexpr SpanWindow kThirdWindows[] = {
    {0.98, 1.02, true, true, SpanAction::TargetHigh, {}},
    {0.44, 0.49, true, true, SpanAction::Refuse, Error("AUTOCONFIG_MSG_S22")},
    {0.49, 0.98, false, false, SpanAction::TargetProportional, {}},
};
// Current and code of a stage belong together: code 15 gives 15 * 3300 / 119850 = 0.413 mA and
// code 7 gives 0.19274 mA. Changing one without the other would put the ratio windows off centre.
constexpr pcore::SpanStage kNextStages[] = {
    {0.413, 15, kSecondWindows, Error("AUTOCONFIG_MSG_S19"), Error("AUTOCONFIG_MSG_S20")},
    {0.19274, 7, kThirdWindows, Error("AUTOCONFIG_MSG_S21"), Error("AUTOCONFIG_MSG_S23")},
};

}  // namespace

// Starts from the shared model and replaces what differs here, so a field not set below keeps its
// shared value.
pcore::AutoConfigModel AutoConfigModel() {
    pcore::AutoConfigModel m = pcore::SharedAutoConfigModel();
    m.converterSpan = 16777214.0;
    m.voltageMargin = 1.2;
    m.currentShare = 1.0;
    m.gains = {1, kGainBounds};
    m.voltageFirstGain = 1;
    m.currentFirstGain = 2;
    m.highCurrentMa = 1.955;
    m.lowCurrentMa = 0.826;
    // Codes 71 and 30 are the excitation codes of the 1.955 and 0.826 mA above; their ratio of
    // 0.42 is the centre of the second window in kFirstWindows.
    m.highCurrentCode = 71;
    m.lowCurrentCode = 30;
    // The readings have no limit of their own: the ratios judge them.
    m.highReadingLimit = m.lowReadingLimit = std::numeric_limits<double>::infinity();
    m.targetShare = 0.8;
    m.windows = kFirstWindows;
    m.nextStages = kNextStages;
    m.excitationCodeFor = ExcitationCodeFor;
    m.voltageLeastExcitation = 2;
    m.flapExcitationFor = FlapExcitationForResistance;
    pcore::AutoConfigTexts& t = m.texts;
    t.voltageQuestion = Note("AUTOCONFIG_MSG_S7", kQuestionBox);
    t.voltageApplyPressure = t.currentApplyPressure = Note("AUTOCONFIG_MSG_S8");
    t.voltageSignalTooLarge = Error("AUTOCONFIG_MSG_S9");
    t.currentQuestion = Note("AUTOCONFIG_MSG_S24", kQuestionBox);
    t.firstGainFailed = Error("AUTOCONFIG_MSG_S10");
    t.highExcitationFailed = Error("AUTOCONFIG_MSG_S11");
    t.highReadingFailed = Error("AUTOCONFIG_MSG_S12");
    t.noSpan = Error("AUTOCONFIG_MSG_S13");
    t.readingOverLimit = t.spanUnfit = Error("AUTOCONFIG_MSG_S14");
    t.excitationFailed = Error("AUTOCONFIG_MSG_S15");
    t.codeReadFailed = t.checkCodeReadFailed = Error("AUTOCONFIG_MSG_S16");
    t.gainFailed = Error("AUTOCONFIG_MSG_S17");
    t.reducedGainFailed = Error("AUTOCONFIG_MSG_S18");
    t.flapQuestion = Note("AUTOCONFIG_MSG_S6", kQuestionBox);
    t.temperatureQuestion = Note("AUTOCONFIG_MSG_S27", kQuestionBox);
    t.pt1000Question = Note("AUTOCONFIG_MSG_S28", kQuestionBox);
    t.bridgeSucceeded = t.kindSucceeded = Note("AUTOCONFIG_MSG_S2");
    // Also the closing box of a constant-current run whose request went
    // unanswered, which would otherwise end without a word.
    t.bridgeFailed = t.kindFailed = Error("AUTOCONFIG_MSG_S3");
    return m;
}

// The device's lists by work mode.
std::span<const EnumEntry> GainsOf(SensorKind kind) {
    // The default covers constant current and also the temperature kinds, whose disabled gain list
    // still needs an entry to show.
    switch (kind) {
    case SensorKind::ConstantVoltage: return GainListFor(pcore::kWorkModePressure, pcore::kExcitationVoltage);
    case SensorKind::Ceramic: return GainListFor(pcore::kWorkModeOtherPressure, 0);
    case SensorKind::MagnetFlap: return GainListFor(pcore::kWorkModeMagnetFlap, 0);
    default: return GainListFor(pcore::kWorkModePressure, pcore::kExcitationCurrent);
    }
}

namespace {

// The lists start disabled; OnKindShown enables those that suit the sensor kind.
constexpr uint32_t kCombo = plat::CBS_DROPDOWNLIST | plat::WS_VSCROLL | plat::WS_TABSTOP | plat::WS_DISABLED;
// The lower group starts below the sensor-type group of six radios.
constexpr int kLowerTop = 164 + pcore::SensorPage::kSixKindsExtra;
constexpr int kTempSensorRow = 16;

constexpr DictLabel kCommonLabels[] = {
    {3002, "AUTOCONFIG_DLG_STATIC_S0", true},
    {3003, "AUTOCONFIG_DLG_STATIC_S4", true},
    {pcore::SensorPage::kIdCeramic, "AUTOCONFIG_DLG_STATIC_S21", false},
    {pcore::SensorPage::kIdPt1000, "AUTOCONFIG_DLG_STATIC_S22", false},
};

constexpr DictLabel kManualLabels[] = {
    {pcore::kIdPageTitle, "MANUCONFIG_DLG_TITLE", true}, {3029, "MANUCONFIG_DLG_STATIC_S0", true},
    {3010, "AUTOCONFIG_DLG_STATIC_S20", true},           {3011, "AUTOCONFIG_DLG_STATIC_S15", true},
    {3012, "AUTOCONFIG_DLG_STATIC_S16", true},
};

// The temperature-sensor labels of a model with the setting.
constexpr DictLabel kTempSensorLabels[] = {
    {CT2SnsrManuConfigDlg::kIdTempSensorLabel, "MANUCONFIG_DLG_STATIC_S1", true},
};
constexpr DictLabel kAutoTempSensorLabels[] = {
    {CT2SnsrAutoConfigDlg::kIdTempSensorLabel, "MANUCONFIG_DLG_STATIC_S1", true},
};

constexpr DictLabel kAutoLabels[] = {
    {pcore::kIdPageTitle, "AUTOCONFIG_DLG_TITLE", true}, {3029, "AUTOCONFIG_DLG_STATIC_S14", true},
    {3010, "AUTOCONFIG_DLG_STATIC_S15", true},           {3011, "AUTOCONFIG_DLG_STATIC_S16", true},
    {3013, "AUTOCONFIG_DLG_STATIC_S17", true},
};

}  // namespace

// Limits the current to 0.1 to 2.0 mA before converting it, so the codes run from 3 to 72 and fit
// the byte: 0.5 mA gives 18 and 5 mA gives 72.
uint8_t ExcitationCodeFor(float milliamps) {
    // No number at all: the smallest current, which no bridge is harmed by.
    const double i = std::isnan(milliamps) ? 0.1 : std::clamp(static_cast<double>(milliamps), 0.1, 2.0);
    // The cast cuts off the fraction, so the coded current does not exceed the one asked for: 1.0
    // mA comes to 36.3 and is sent as 36.
    return static_cast<uint8_t>(i * 255.0 / kMilliampsPerCodeSpan);
}

// A current outside 0.1 to 2.0 becomes 2.0, code 72. NaN fails both comparisons and ends there
// too, unlike in ExcitationCodeFor, which gives it the smallest code.
uint8_t ManualFlapExcitationCode(float milliamps) {
    return ExcitationCodeFor(milliamps >= 0.1f && milliamps <= 2.0f ? milliamps : 2.0f);
}

// Chooses the current that puts 1.2 V across the resistance, at most 1 mA: 6000 ohm gives 0.2 mA
// and code 7, while anything below 1200 ohm gets code 36. Below 0.09 mA, as with 15000 ohm, the
// code is 3.
uint8_t FlapExcitationForResistance(float ohm) {
    const double i = 1200.0 / ohm;
    if (i > 1.0) return 36;
    if (i < 0.09) return 3;
    return ExcitationCodeFor(static_cast<float>(i));
}

const pcore::SensorFrontEnd& SensorFrontEnd() {
    // Built on the first call and kept for the rest of the run, so pages may hold the reference.
    static const pcore::SensorFrontEnd fe{false, praxot4::kCmdDeviceVariables, kExcitations,
                                          GainsOf(SensorKind::ConstantCurrent), AutoConfigModel(), true, true, true};
    return fe;
}

// The manual page ------------------------------------------------------------

plat::DialogTemplate CT2SnsrManuConfigDlg::Template(bool tempSensorList, int fieldWidth) {
    std::vector<plat::ControlTemplate> b;
    AddSensorTypeControls(b, true);
    const int y = kLowerTop, w = fieldWidth;
    // The temperature-sensor row below the gain moves the buttons down.
    const int more = tempSensorList ? kTempSensorRow : 0;
    // The box grows by the height of the extra row, 66 to 82, and the buttons below move by the
    // same amount, which keeps them 10 units under it.
    b.push_back(plat::GroupBox("手动配置参数", 3029, 12, y, 396, 66 + more));
    b.push_back(plat::LText("激励电流选择:", 3010, 24, y + 16, 100, 10));
    b.push_back(plat::ComboBox(kIdExcitation, 130, y + 14, w, 120, kCombo));
    b.push_back(plat::LText("激励电流:", 3011, 24, y + 32, 100, 10));
    b.push_back(plat::EditText(kIdExcitationMa, 130, y + 30, w, 12,
                               plat::ES_AUTOHSCROLL | plat::WS_TABSTOP | plat::WS_DISABLED));
    b.push_back(plat::LText("mA", 3013, 130 + w + 4, y + 32, 30, 10));
    b.push_back(plat::LText("放大倍数:", 3012, 24, y + 48, 100, 10));
    b.push_back(plat::ComboBox(kIdGain, 130, y + 46, w, 120, kCombo));
    // These two controls exist only in a template made with the list, so code that uses them has
    // to know that the page has the setting.
    if (tempSensorList) {
        b.push_back(plat::LText("温度传感器:", kIdTempSensorLabel, 24, y + 64, 100, 10));
        b.push_back(plat::ComboBox(kIdTempSensor, 130, y + 62, w, 120, kCombo));
    }
    b.push_back(plat::PushButton("读取", pcore::kIdReadButton, 130, y + 76 + more, 52, 14));
    b.push_back(plat::PushButton("写入", pcore::kIdWriteButton, 188, y + 76 + more, 52, 14));
    return pcore::PageTemplate(kDialogId, 420, 300, "传感器手动配置", std::move(b));
}

plat::BOOL CT2SnsrManuConfigDlg::OnInitDialog() {
    CSnsrManuConfigDlg::OnInitDialog();
    pcore::SetDictLabels(m_hWnd, kCommonLabels);
    pcore::SetDictLabels(m_hWnd, kManualLabels);
    pcore::SetDictLabels(m_hWnd, kTempSensorLabels);
    // The field has to be bound before ShowExcitationCurrent puts a value into it.
    excitationMa_.SubclassDlgItem(kIdExcitationMa, m_hWnd);
    return plat::TRUE;
}

// Excitation can be set for constant current and the magnet flap alone, the gain for every kind
// but the temperature ones. The temperature sensor is offered where the gain is, except for the
// flap.
void CT2SnsrManuConfigDlg::OnKindShown(SensorKind kind) {
    const bool excitation = kind == SensorKind::ConstantCurrent || kind == SensorKind::MagnetFlap;
    pcore::EnableControls(m_hWnd, {3010, kIdExcitation, 3011, kIdExcitationMa, 3013}, excitation);
    pcore::EnableControls(m_hWnd, {3012, kIdGain}, !pcore::IsTemperature(kind));
    if (HasTempSensor())
        pcore::EnableControls(m_hWnd, {kIdTempSensorLabel, kIdTempSensor},
                              !pcore::IsTemperature(kind) && kind != SensorKind::MagnetFlap);
    // The list has to hold the gains of this kind before a gain is selected by its code, since the
    // same code can stand for another input range in another list.
    pcore::FillCombo(gain_, GainsOf(kind));
    // A temperature sensor has no gain to choose: the list shows its first.
    if (pcore::IsTemperature(kind)) gain_.SetCurSel(0);
}

void CT2SnsrManuConfigDlg::ShowExcitationCurrent() {
    const pcore::HartDeviceData& d = pcore::g_DeviceData;
    const double ma = ExcitationCodeToMilliamps(static_cast<uint8_t>(d.ExcitationCurrentCode.UInt()));
    excitationMa_.SetText(plat::FormatDouble("%.3f", ma));
    // The stored value keeps the full number while the text is rounded to three decimals: code 30
    // reads 0.826 but is stored as 0.82603.
    excitationMa_.SetStoredValue(ma);
    excitation_.SelectByCode(d.ExcitationCurrentCode.Int());
    gain_.SelectByCode(d.SensorGainCode.Int());
}

void CT2SnsrManuConfigDlg::ShowDeviceValues() {
    SensorPage::ShowDeviceValues();
    ShowExcitationCurrent();
    // Has to stay last: enabling controls by sensor kind after this would open them again on a
    // write-protected device.
    if (pcore::IsWriteProtected() != 0) pcore::EnableControlsByWriteProtect(m_hWnd);
}

bool CT2SnsrManuConfigDlg::OnCommand(int id, plat::UINT code, plat::HWND control) {
    if (code == plat::CBN_SELCHANGE && id == kIdExcitation) {
        // The field follows the list; the gain list stays as it is.
        const int i = excitation_.GetCurSel();
        // Without a selection the index is -1, and the field then keeps what it holds.
        if (i >= 0 && i < static_cast<int>(std::size(kExcitationMa))) {
            excitationMa_.SetText(plat::FormatDouble("%.3f", kExcitationMa[i]));
            excitationMa_.SetStoredValue(kExcitationMa[i]);
        }
        plat::SetFocus(GetDlgItem(pcore::kIdWriteButton));
        return true;
    }
    // The test relies on the radio ids forming one unbroken range, so a new radio has to get an id
    // inside it to be handled here.
    if (code == plat::BN_CLICKED && id >= kIdConstCurrent && id <= kIdFlapSensor) {
        // A sensor radio shows its type with the device's excitation and gain;
        // a work-mode radio leaves the lists without a selection.
        const bool handled = SensorPage::OnCommand(id, code, control);
        ShowExcitationCurrent();
        return handled;
    }
    return CSnsrManuConfigDlg::OnCommand(id, code, control);
}

// Form() collects the choices and the typed current then overrides excitation codes in it. With
// fieldExcitationCode_ set, the field decides for constant current and flap alike; otherwise it
// decides for the flap only, and constant current keeps the code that Form() supplied.
int32_t CT2SnsrManuConfigDlg::WriteSettings() {
    pcore::SensorConfigForm f = Form();
    if (fieldExcitationCode_) {
        // Every bridge takes the field's current.
        f.excitationCode = f.flapExcitationCode = fieldExcitationCode_(excitationMa_.GetFloatValue());
        return pcore::WriteSensorConfig(f, m_hWnd, frontEnd_);
    }
    f.flapExcitationCode = ManualFlapExcitationCode(excitationMa_.GetFloatValue());
    return pcore::WriteSensorConfig(f, m_hWnd, frontEnd_);
}

// The auto-configuration page -------------------------------------------------

plat::DialogTemplate CT2SnsrAutoConfigDlg::Template(bool tempSensorList, int fieldWidth) {
    std::vector<plat::ControlTemplate> b;
    AddSensorTypeControls(b, true);
    // Current and gain are read-only here, since they show what the device uses; the resistance is
    // the field meant for typing and starts disabled.
    const uint32_t kReadOnly = plat::ES_AUTOHSCROLL | plat::ES_READONLY;
    const int y = kLowerTop, w = fieldWidth;
    const int more = tempSensorList ? kTempSensorRow : 0;
    b.push_back(plat::GroupBox("传感器配置", 3029, 12, y, 396, 66 + more));
    b.push_back(plat::LText("激励电流:", 3010, 24, y + 16, 100, 10));
    b.push_back(plat::EditText(kIdExcitation, 130, y + 14, w, 12, kReadOnly));
    b.push_back(plat::LText("mA", 3012, 130 + w + 4, y + 16, 30, 10));
    b.push_back(plat::LText("放大倍数:", 3011, 24, y + 32, 100, 10));
    b.push_back(plat::EditText(kIdGain, 130, y + 30, w, 12, kReadOnly));
    b.push_back(plat::LText("总电阻:", 3013, 24, y + 48, 100, 10));
    b.push_back(plat::EditText(kIdResistance, 130, y + 46, w, 12,
                               plat::ES_AUTOHSCROLL | plat::WS_TABSTOP | plat::WS_DISABLED));
    b.push_back(plat::LText("ohm", 3014, 130 + w + 4, y + 48, 30, 10));
    if (tempSensorList) {
        b.push_back(plat::LText("温度传感器:", kIdTempSensorLabel, 24, y + 64, 100, 10));
        b.push_back(plat::ComboBox(kIdTempSensor, 130, y + 62, w, 120, kCombo));
    }
    b.push_back(plat::PushButton("读取", pcore::kIdReadButton, 130, y + 76 + more, 52, 14));
    b.push_back(plat::PushButton("自动配置", kIdAutoConfig, 188, y + 76 + more, 80, 14));
    return pcore::PageTemplate(kDialogId, 420, 300, "传感器自动配置", std::move(b));
}

plat::BOOL CT2SnsrAutoConfigDlg::OnInitDialog() {
    CSnsrAutoConfigDlg::OnInitDialog();
    pcore::SetDictLabels(m_hWnd, kCommonLabels);
    pcore::SetDictLabels(m_hWnd, kAutoLabels);
    // The list exists only in the template with the temperature-sensor row. It has to be bound and
    // filled here before ShowDeviceValues can select the device's entry by code.
    if (showTempSensor_) {
        pcore::SetDictLabels(m_hWnd, kAutoTempSensorLabels);
        shownTempSensor_.SubclassDlgItem(kIdTempSensor, m_hWnd);
        pcore::FillCombo(shownTempSensor_, pcore::g_List6);
    }
    return plat::TRUE;
}

void CT2SnsrAutoConfigDlg::OnKindShown(SensorKind kind) {
    CSnsrAutoConfigDlg::OnKindShown(kind);
    // Same rule as on the manual page, applied after the base class has set its own controls.
    if (showTempSensor_)
        pcore::EnableControls(m_hWnd, {kIdTempSensorLabel, kIdTempSensor},
                              !pcore::IsTemperature(kind) && kind != SensorKind::MagnetFlap);
}

void CT2SnsrAutoConfigDlg::ShowDeviceValues() {
    if (showTempSensor_) shownTempSensor_.SelectByCode(pcore::g_DeviceData.TempSensorSource.Int());
    CSnsrAutoConfigDlg::ShowDeviceValues();
}

// Sets ohm only when it returns true. An empty field and an entry that is no number or lies
// outside 150 to 15000 get separate messages, and both return false so that no run is started.
bool CT2SnsrAutoConfigDlg::EnteredResistance(double& ohm) {
    const std::string text = GetDlgItemText(kIdResistance);
    if (text.empty()) {
        pcore::DictMessageBox("AUTOCONFIG_MSG_S0", "error", m_hWnd, kErrorBox);
        return false;
    }
    const std::optional<double> value = plat::ParseTypedNumber(text, 150.0, 15000.0);
    if (!value) {
        pcore::DictMessageBox("AUTOCONFIG_MSG_S1", "error", m_hWnd, kErrorBox);
        return false;
    }
    ohm = *value;
    return true;
}

// Only the magnet flap needs the resistance; other kinds pass 0. A rejected entry returns 0 before
// anything is started. The 1 at the end says that the procedure was run, not that it succeeded.
int32_t CT2SnsrAutoConfigDlg::RunAutoConfig() {
    const SensorKind kind = SelectedKind();
    double ohm = 0;
    if (kind == SensorKind::MagnetFlap && !EnteredResistance(ohm)) return 0;
    pcore::RunAutoConfigProcedure(kind, m_hWnd, 0, frontEnd_, static_cast<float>(ohm));
    return 1;
}

}  // namespace praxot2v0b
