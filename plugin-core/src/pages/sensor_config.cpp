/*
 * Reads, shows and writes the sensor setup of a HART device: sensor type, excitation, gain and
 * temperature-sensor source. ReadSensorSettings fills g_DeviceData; ShowDeviceValues derives a
 * SensorKind from it, and ShowKind sets radios, picture and caption from kDisplays before the
 * OnKindShown hook sets the lists. In the other direction Form gathers the controls into a
 * SensorConfigForm, and WriteSensorConfig sends it as a run of commands, adding a unit change and
 * rereads when the kind of measurement changes. SensorFrontEnd carries what differs between
 * models. The step counts in KindWriteOf have to follow the command sequences in WriteKind and
 * RereadForNewKind.
 */
#include "plugincore/pages/sensor_config.h"

#include "marbolt/plugin_abi.h"
#include "plugincore/maker_commands.h"
#include "plugincore/page_routines.h"

namespace pcore {

namespace {

// The mode must be below 32, the width of the mask; WriteSensorConfig checks this itself for the
// mode it gets from the device.
constexpr uint32_t Bit(uint8_t mode) { return 1u << mode; }

// What one sensor type writes and how it leaves its previous kind; the
// step counts include the temperature-sensor write.
struct KindWrite {
    uint32_t sameKindModes;  // bits of the previous modes that keep the unit
    // Sent by RereadForNewKind, so a write within the same kind leaves the device's unit alone.
    uint8_t unit;
    int32_t steps;          // without the change of kind
    int32_t stepsWithUnit;  // with it
};

// The sensor type's sub-commands, then the temperature sensor's when the
// model has the setting.
int32_t WriteKind(const SensorConfigForm& f, const SensorFrontEnd& fe) {
    // Without the setting this yields 1, the success value, so the result then rests on the writes
    // before it.
    const auto tempSensor = [&] { return fe.tempSensorSetting ? Stepped(WriteMakerSub0F(f.tempSensorCode)) : 1; };
    switch (f.kind) {
    // The writes run in order and the first result other than 1 ends the run with 0. Nothing is
    // rolled back: if the gain write fails, the work mode and excitation have already been sent.
    case SensorKind::ConstantCurrent:
        if (Stepped(WriteMakerSub42(kWorkModePressure)) != 1) return 0;
        if (Stepped(WriteMakerSub41(kExcitationCurrent)) != 1) return 0;
        if (Stepped(WriteMakerSub44(f.excitationCode)) != 1) return 0;
        if (Stepped(WriteMakerSub40(f.gainCode)) != 1) return 0;
        return tempSensor();
    case SensorKind::ConstantVoltage:
    case SensorKind::Ceramic:
        // The ceramic sensor is written as a constant-voltage one in its own
        // work mode.
        if (Stepped(WriteMakerSub42(f.kind == SensorKind::Ceramic ? kWorkModeOtherPressure : kWorkModePressure)) != 1)
            return 0;
        if (Stepped(WriteMakerSub41(kExcitationVoltage)) != 1) return 0;
        if (Stepped(WriteMakerSub40(f.gainCode)) != 1) return 0;
        return tempSensor();
    // Neither an excitation code nor a gain is sent here, which is why WriteSensorConfig accepts a
    // temperature form without a selected gain.
    case SensorKind::Pt100:
    case SensorKind::Pt1000:
        if (Stepped(WriteMakerSub42(f.kind == SensorKind::Pt1000 ? kWorkModePt1000 : kWorkModePt100)) != 1) return 0;
        if (Stepped(WriteMakerSub41(kExcitationCurrent)) != 1) return 0;
        return tempSensor();
    case SensorKind::MagnetFlap:
        if (Stepped(WriteMakerSub42(kWorkModeMagnetFlap)) != 1) return 0;
        // These two writes are not in the flap's count in KindWriteOf; WriteSensorConfig adds them
        // as flapSteps.
        if (fe.flapExcitation) {
            if (Stepped(WriteMakerSub41(kExcitationCurrent)) != 1) return 0;
            if (Stepped(WriteMakerSub44(f.flapExcitationCode)) != 1) return 0;
        }
        // The flap has no gain to choose.
        if (Stepped(WriteMakerSub40(0)) != 1) return 0;
        return tempSensor();
    case SensorKind::None: break;
    }
    return 0;
}

// The counts follow the code: constant current makes four writes plus the temperature sensor, so
// 5, and a change of kind adds the five commands of RereadForNewKind, so 10. Constant voltage has
// no excitation code and gets 4 and 9. The temperature types go from 3 to 10 because they also
// send command 165 and read the primary variable. A command added to either routine needs its
// count changed here.
KindWrite KindWriteOf(SensorKind kind) {
    switch (kind) {
    case SensorKind::ConstantCurrent: return {Bit(kWorkModePressure) | Bit(kWorkModeOtherPressure), kUnitKpa, 5, 10};
    case SensorKind::ConstantVoltage:
    case SensorKind::Ceramic: return {Bit(kWorkModePressure) | Bit(kWorkModeOtherPressure), kUnitKpa, 4, 9};
    case SensorKind::Pt100:
    case SensorKind::Pt1000: return {Bit(kWorkModePt100) | Bit(kWorkModePt1000), kUnitDegC, 3, 10};
    case SensorKind::MagnetFlap: return {Bit(kWorkModeMagnetFlap), kUnitMm, 3, 8};
    case SensorKind::None: break;
    }
    // An empty mask matches no previous mode. WriteSensorConfig returns before asking for None.
    return {0, 0, 0, 0};
}

}  // namespace

bool IsTemperature(SensorKind kind) { return kind == SensorKind::Pt100 || kind == SensorKind::Pt1000; }

// Pressure mode alone does not tell the two bridges apart, so the excitation kind decides; an
// excitation that is neither voltage nor current gives None. Ceramic and Pt1000 have work modes of
// their own, but a page with four types reports them as None because it has no radio to show them.
SensorKind DeviceSensorKind(const HartDeviceData& d, bool sixKinds) {
    switch (d.SensorWorkMode.UInt()) {
    case kWorkModePressure:
        if (d.ExcitationKind.UInt() == kExcitationVoltage) return SensorKind::ConstantVoltage;
        if (d.ExcitationKind.UInt() == kExcitationCurrent) return SensorKind::ConstantCurrent;
        return SensorKind::None;
    case kWorkModePt100: return SensorKind::Pt100;
    case kWorkModeMagnetFlap: return SensorKind::MagnetFlap;
    case kWorkModePt1000: return sixKinds ? SensorKind::Pt1000 : SensorKind::None;
    case kWorkModeOtherPressure: return sixKinds ? SensorKind::Ceramic : SensorKind::None;
    default: return SensorKind::None;
    }
}

// The unit is written first, so the reads after it run with the new unit in place. Any step before
// the last that does not return 1 ends the routine with 0; the last step's own result is passed
// on. It takes five steps, or six with readPv.
int32_t RereadForNewKind(uint8_t unitCode, bool readPv, uint8_t variableCommand) {
    if (RunPageStep(44, HartRequest().Byte(unitCode)) != 1) return 0;
    if (readPv && RunPageStep(1) != 1) return 0;
    for (uint8_t command : {14, 15, 128})
        if (RunPageStep(command) != 1) return 0;
    return RunPageStep(variableCommand, HartRequest().Byte(4).Byte(4).Byte(4).Byte(4));
}

// The list has six requests with the temperature-sensor setting and five without it. The lambda
// holds the list and the mode by reference, so the routine has to finish before this function
// returns.
int32_t ReadSensorSettings(int mode, plat::HWND owner, const SensorFrontEnd& fe) {
    HartDeviceData& d = g_DeviceData;
    std::vector<ReadStep> list = {
        {15, {}, {&d.WriteProtect, &d.TransferFunction, &d.RangeUnit, &d.UpperRangeValue, &d.LowerRangeValue,
                  &d.Damping}, true},
    };
    if (fe.tempSensorSetting) list.push_back(MakerReadStep(kSubTempSensorSource, {&d.TempSensorSource}));
    list.push_back(MakerReadStep(kSubSensorGain, {&d.SensorGainCode}));
    list.push_back(MakerReadStep(kSubExcitationKind, {&d.ExcitationKind}));
    list.push_back(MakerReadStep(kSubSensorWorkMode, {&d.SensorWorkMode}));
    list.push_back(MakerReadStep(kSubExcitationCurrent, {&d.ExcitationCurrentCode}));
    // The progress counts every request of the list, also on an entry that
    // finds everything read.
    return RunReportedRoutine(static_cast<int32_t>(list.size()), owner, [&] { return RunReadList(mode, list); });
}

// Checks the form, works out the number of steps to announce, then runs the writes. A form without
// a sensor type returns 0 with no message, while a missing gain is reported to the user. The
// magnet flap also needs a selected gain to pass, although WriteKind sends 0 for it.
int32_t WriteSensorConfig(const SensorConfigForm& f, plat::HWND owner, const SensorFrontEnd& fe) {
    if (f.kind == SensorKind::None) return 0;
    if (!IsTemperature(f.kind) && !f.gainSelected) {
        DictMessageBox("MANUCONFIG_DLG_MSG_S2", "error", owner, kErrorBox);
        return 0;
    }
    // Taken before the run, since both the announced count and the choice to reread depend on what
    // the device was set to before these writes.
    const uint32_t previous = g_DeviceData.SensorWorkMode.UInt();
    const KindWrite k = KindWriteOf(f.kind);
    // The range check comes first because shifting a 32-bit value by 32 or more is undefined. A
    // mode of 32 or above therefore counts as a change of kind. Going from a bridge to ceramic
    // keeps the kind, as both pressure modes are in the mask.
    const bool sameKind = previous < 32 && (k.sameKindModes & (1u << previous)) != 0;
    // The temperature writes announce their short run only from a Pt100
    // device.
    const bool shortRun = IsTemperature(f.kind) ? previous == kWorkModePt100 : sameKind;
    const int32_t flapSteps = f.kind == SensorKind::MagnetFlap && fe.flapExcitation ? 2 : 0;
    // For example, a change to the magnet flap on a model with flap excitation but no
    // temperature-sensor setting announces 8 - 1 + 2 = 9 steps: four writes, then five for the
    // unit and the rereads.
    const int32_t steps = (shortRun ? k.steps : k.stepsWithUnit) - (fe.tempSensorSetting ? 0 : 1) + flapSteps;
    return RunReportedRoutine(steps, owner, [&]() -> int32_t {
        if (WriteKind(f, fe) != 1) return 0;
        // Within the same kind the unit still fits, so the run ends after the sensor writes.
        if (sameKind) return 1;
        if (IsTemperature(f.kind) && RunPageStep(165, HartRequest().Byte(2).Byte(2).Byte(1).Byte(1)) != 1)
            return 0;
        return RereadForNewKind(k.unit, IsTemperature(f.kind), fe.variableCommand);
    });
}

}  // namespace pcore

// ---------------------------------------------------------------------------
// The pages

#include <algorithm>
#include <cmath>

#include "platform/text.h"
#include "platform/ui_window.h"
#include "plugincore/enum_tables.h"
#include "plugincore/language.h"
#include "plugincore/page_worker.h"

namespace pcore {

namespace {

constexpr int kModeRadios[] = {SensorPage::kIdPressure, SensorPage::kIdTemperature, SensorPage::kIdMagnetFlap};
// A page of a model with four types has no ceramic and Pt1000 radios; the
// calls on them change nothing.
constexpr int kSensorRadios[] = {SensorPage::kIdConstCurrent, SensorPage::kIdConstVoltage, SensorPage::kIdCeramic,
                                 SensorPage::kIdPt100,         SensorPage::kIdPt1000,       SensorPage::kIdFlapSensor};

// How each sensor type shows: its radios, the sensor radios it offers, its
// pair of wiring pictures (Chinese, English) and the caption.
struct KindDisplay {
    SensorKind kind;
    int modeRadio;
    int sensorRadio;
    // Unused places hold 0. ShowKind enables just the sensor radios found here, so this also sets
    // which types can be reached without changing the mode.
    std::array<int, 3> offeredSensorRadios;
    // The second picture of the pair must have the next id, since ShowKind adds 1 for it. Both ids
    // have to be among those AddWiringPictures registers.
    int firstPicture;
    const char* captionKey;
};
// SelectedKind and DisplayOf search this table, so a sensor type without a row can be neither
// shown nor selected. Pt100 and Pt1000 share their pictures and differ in radio and caption.
constexpr KindDisplay kDisplays[] = {
    {SensorKind::ConstantCurrent, SensorPage::kIdPressure, SensorPage::kIdConstCurrent,
     {SensorPage::kIdConstCurrent, SensorPage::kIdConstVoltage, SensorPage::kIdCeramic}, 12097,
     "AUTOCONFIG_DLG_STATIC_S9"},
    {SensorKind::ConstantVoltage, SensorPage::kIdPressure, SensorPage::kIdConstVoltage,
     {SensorPage::kIdConstCurrent, SensorPage::kIdConstVoltage, SensorPage::kIdCeramic}, 12099,
     "AUTOCONFIG_DLG_STATIC_S10"},
    {SensorKind::Ceramic, SensorPage::kIdPressure, SensorPage::kIdCeramic,
     {SensorPage::kIdConstCurrent, SensorPage::kIdConstVoltage, SensorPage::kIdCeramic}, 12117,
     "AUTOCONFIG_DLG_STATIC_S19"},
    {SensorKind::Pt100, SensorPage::kIdTemperature, SensorPage::kIdPt100, {SensorPage::kIdPt100, SensorPage::kIdPt1000, 0},
     12101, "AUTOCONFIG_DLG_STATIC_S12"},
    {SensorKind::Pt1000, SensorPage::kIdTemperature, SensorPage::kIdPt1000,
     {SensorPage::kIdPt100, SensorPage::kIdPt1000, 0}, 12101, "AUTOCONFIG_DLG_STATIC_S18"},
    {SensorKind::MagnetFlap, SensorPage::kIdMagnetFlap, SensorPage::kIdFlapSensor, {SensorPage::kIdFlapSensor, 0, 0},
     12095, "AUTOCONFIG_DLG_STATIC_S13"},
};

// Each entry pairs the code sent to the device with its text. The codes are not evenly spaced, so
// a list position cannot stand in for a code.
const std::array<EnumEntry, 6> kExcitationCurrents = {{{39, u"0.5 mA"}, {46, u"0.6 mA"}, {54, u"0.7 mA"},
                                                       {62, u"0.8 mA"}, {70, u"0.9 mA"}, {77, u"1.0 mA"}}};
// Code n stands for a gain of 2 to the power n, and the input span is 1000 mV divided by it: code
// 3 gives 8 and ±125 mV. RebuildGainList uses the same codes for constant current, with spans that
// depend on the current.
const std::array<EnumEntry, 5> kFixedGains = {{{0, u"1 (±1000mV)"}, {1, u"2 (±500mV)"}, {2, u"4 (±250mV)"},
                                               {3, u"8 (±125mV)"}, {4, u"16 (±62.5mV)"}}};

// The caption starts with the constant-current text, matching the picture the manual page loads
// before its first read. ShowKind later replaces both.
constexpr DictLabel kSharedLabels[] = {
    {3002, "AUTOCONFIG_DLG_STATIC_S0", false},  {SensorPage::kIdPressure, "AUTOCONFIG_DLG_STATIC_S1", false},
    {SensorPage::kIdTemperature, "AUTOCONFIG_DLG_STATIC_S2", false},
    {SensorPage::kIdMagnetFlap, "AUTOCONFIG_DLG_STATIC_S3", false}, {3003, "AUTOCONFIG_DLG_STATIC_S4", false},
    {SensorPage::kIdConstCurrent, "AUTOCONFIG_DLG_STATIC_S5", false},
    {SensorPage::kIdConstVoltage, "AUTOCONFIG_DLG_STATIC_S6", false},
    {SensorPage::kIdPt100, "AUTOCONFIG_DLG_STATIC_S7", false},
    {SensorPage::kIdFlapSensor, "AUTOCONFIG_DLG_STATIC_S8", false},
    {SensorPage::kIdCaption, "AUTOCONFIG_DLG_STATIC_S9", false}, {kIdReadButton, "read", false},
    {kIdEntryFailedText, "enter_failed", false}, {kIdReenterButton, "resend", false},
};

constexpr DictLabel kManualLabels[] = {
    {kIdPageTitle, "MANUCONFIG_DLG_TITLE", false}, {3029, "MANUCONFIG_DLG_STATIC_S0", false},
    {3010, "AUTOCONFIG_DLG_STATIC_S15", false},    {3012, "AUTOCONFIG_DLG_STATIC_S16", false},
    {3011, "MANUCONFIG_DLG_STATIC_S1", false},     {kIdWriteButton, "write", false},
};

// Gives a null pointer for None, which ShowKind takes as the sign to leave the page as it is.
const KindDisplay* DisplayOf(SensorKind kind) {
    for (const KindDisplay& d : kDisplays)
        if (d.kind == kind) return &d;
    return nullptr;
}

}  // namespace

// The spans view arrays of static duration, so callers may keep them.
std::span<const EnumEntry> SharedExcitationList() { return kExcitationCurrents; }
std::span<const EnumEntry> SharedGainList() { return kFixedGains; }

// Built on the first call and kept until the program ends, so pages can hold the reference.
const SensorFrontEnd& SharedSensorFrontEnd() {
    static const SensorFrontEnd fe{true, 233, kExcitationCurrents, kFixedGains, SharedAutoConfigModel()};
    return fe;
}

// The range 12095 to 12102 covers the four pairs for flap, constant current, constant voltage and
// temperature. The ceramic pair, 12117 and 12118, is added for models with six types. A new
// picture in kDisplays must be added here too.
void AddWiringPictures(plat::ModuleResources& resources, bool sixKinds) {
    std::vector<int> ids;
    for (int id = 12095; id <= 12102; ++id) ids.push_back(id);
    if (sixKinds) ids.insert(ids.end(), {12117, 12118});
    for (int id : ids) resources.bitmaps.push_back({id, plat::SafeFormat("wiring/wiring_%d.png", id)});
}

// The radios start disabled and are enabled by ShowKind once a sensor type is known. WS_GROUP on
// the first radio of each set keeps the work mode and the sensor type as separate choices.
void SensorPage::AddSensorTypeControls(std::vector<plat::ControlTemplate>& b, bool sixKinds) {
    b.push_back(plat::GroupBox("工作模式", 3002, 12, 26, 190, 56));
    b.push_back(plat::RadioButton("差压/压力", kIdPressure, 24, 38, 170, 12, plat::WS_GROUP | plat::WS_DISABLED));
    b.push_back(plat::RadioButton("温度", kIdTemperature, 24, 52, 170, 12, plat::WS_DISABLED));
    b.push_back(plat::RadioButton("磁翻板", kIdMagnetFlap, 24, 66, 170, 12, plat::WS_DISABLED));
    const int extra = sixKinds ? kSixKindsExtra : 0;
    b.push_back(plat::GroupBox("传感器类型", 3003, 12, 88, 190, 70 + extra, plat::WS_GROUP));
    // Each radio moves y down by 14, so leaving out ceramic and Pt1000 closes the gaps. The flap
    // radio ends up at 142 with four types and at 170 with six, and the group box grows by
    // kSixKindsExtra to hold them.
    int y = 100;
    const auto radio = [&](const char* text, int id, uint32_t style = plat::WS_DISABLED) {
        b.push_back(plat::RadioButton(text, id, 24, y, 170, 12, style));
        y += 14;
    };
    radio("恒流源电桥", kIdConstCurrent, plat::WS_GROUP | plat::WS_DISABLED);
    radio("恒压源电桥", kIdConstVoltage);
    if (sixKinds) radio("陶瓷电容", kIdCeramic);
    radio("Pt100, 4线制", kIdPt100);
    if (sixKinds) radio("Pt1000, 4线制", kIdPt1000);
    radio(sixKinds ? "150~15K欧姆" : "50~14K欧姆", kIdFlapSensor);
    b.push_back(plat::Picture(kIdPicture, 0, 214, 30, 194, 112,
                              plat::SS_BITMAP | plat::SS_CENTERIMAGE | plat::WS_GROUP));
    b.push_back(plat::CText("恒流源电桥接线图", kIdCaption, 214, 146, 194, 10));
}

// The shared labels go first, then those of the particular page. The temperature-sensor list is
// attached to its control before it is filled, and it stays disabled until a page enables it from
// the device values.
void SensorPage::InitSensorPage(std::span<const DictLabel> labels) {
    InitPage(kSharedLabels);
    SetDictLabels(m_hWnd, labels);
    if (!HasTempSensor()) return;
    tempSensor_.SubclassDlgItem(kIdTempSensor, m_hWnd);
    FillCombo(tempSensor_, g_List6);
    plat::EnableWindow(tempSensor_.GetSafeHwnd(), false);
}

// The 0 for a page without the list is a filler: WriteKind sends the code only when the front end
// has the setting.
uint8_t SensorPage::TempSensorCode() const {
    return HasTempSensor() ? static_cast<uint8_t>(SelectedCode(tempSensor_)) : 0;
}

// Both the mode radio and the sensor radio of a row must be checked. With nothing checked, as
// after reading an unknown work mode, this gives None and WriteSensorConfig refuses the write.
SensorKind SensorPage::SelectedKind() const {
    const auto on = [this](int id) { return plat::IsDlgButtonChecked(m_hWnd, id) == plat::BST_CHECKED; };
    for (const KindDisplay& d : kDisplays)
        if (on(d.modeRadio) && on(d.sensorRadio)) return d.kind;
    return SensorKind::None;
}

// Serves both the device's values and the user's clicks. None returns early and changes nothing,
// so a caller that wants an empty page has to clear the radios itself.
void SensorPage::ShowKind(SensorKind kind) {
    const KindDisplay* d = DisplayOf(kind);
    if (!d) return;
    for (int id : kModeRadios) {
        plat::CheckDlgButton(m_hWnd, id, id == d->modeRadio ? plat::BST_CHECKED : plat::BST_UNCHECKED);
        plat::EnableWindow(GetDlgItem(id), true);
    }
    for (int id : kSensorRadios) {
        plat::CheckDlgButton(m_hWnd, id, id == d->sensorRadio ? plat::BST_CHECKED : plat::BST_UNCHECKED);
        const auto& offered = d->offeredSensorRadios;
        plat::EnableWindow(GetDlgItem(id), std::find(offered.begin(), offered.end(), id) != offered.end());
    }
    const int32_t language = g_LanguageDictionary.languageIndex;
    // With the flag set, any language but Chinese gets the second picture; otherwise only
    // kLanguageOther does. For constant voltage that means 12100 instead of 12099.
    const bool other = frontEnd_.otherPictureOutsideChinese ? language != kLanguageChinese : language == kLanguageOther;
    const int picture = d->firstPicture + (other ? 1 : 0);
    plat::StaticSetBitmap(GetDlgItem(kIdPicture), plat::LoadBitmap(GetModule(), picture));
    SetDlgItemDictText(m_hWnd, kIdCaption, d->captionKey);
    // This comes last because the manual page's hook calls RebuildGainList, which reads the
    // constant-current radio set above.
    OnKindShown(kind);
}

// The radios are cleared first because ShowKind does nothing for None. A device with an unknown
// type then shows no selection and no sensor radio enabled, instead of the previous device's type.
void SensorPage::ShowDeviceValues() {
    for (int id : kModeRadios) plat::CheckDlgButton(m_hWnd, id, plat::BST_UNCHECKED);
    for (int id : kSensorRadios) {
        plat::CheckDlgButton(m_hWnd, id, plat::BST_UNCHECKED);
        plat::EnableWindow(GetDlgItem(id), false);
    }
    ShowKind(DeviceSensorKind(g_DeviceData, frontEnd_.sixKinds));
    if (HasTempSensor()) tempSensor_.SelectByCode(g_DeviceData.TempSensorSource.Int());
}

bool SensorPage::OnCommand(int id, plat::UINT code, plat::HWND control) {
    // The range test relies on the radio ids lying between kIdPressure and kIdFlapSensor. A click
    // on an id in that range counts as handled even when KindOfRadio has no type for it.
    if (code == plat::BN_CLICKED && id >= kIdPressure && id <= kIdFlapSensor) {
        if (const SensorKind kind = KindOfRadio(id); kind != SensorKind::None) ShowKind(kind);
        return true;
    }
    return SettingsPage::OnCommand(id, code, control);
}

// The manual page --------------------------------------------------------------

plat::DialogTemplate CSnsrManuConfigDlg::Template(bool tempSensorList) {
    std::vector<plat::ControlTemplate> b;
    AddSensorTypeControls(b);
    const uint32_t kCombo = plat::CBS_DROPDOWNLIST | plat::WS_VSCROLL | plat::WS_TABSTOP | plat::WS_DISABLED;
    // Without the temperature-sensor row the group and the buttons move up.
    const int lower = tempSensorList ? 0 : 16;
    b.push_back(plat::GroupBox("手动配置参数", 3029, 12, 164, 396, 66 - lower));
    b.push_back(plat::LText("激励电流:", 3010, 24, 180, 100, 10));
    b.push_back(plat::ComboBox(kIdExcitation, 130, 178, 110, 120, kCombo));
    b.push_back(plat::LText("放大倍数:", 3012, 24, 196, 100, 10));
    b.push_back(plat::ComboBox(kIdGain, 130, 194, 110, 120, kCombo));
    if (tempSensorList) {
        b.push_back(plat::LText("温度传感器:", 3011, 24, 212, 100, 10));
        b.push_back(plat::ComboBox(kIdTempSensor, 130, 210, 110, 120, kCombo));
    }
    b.push_back(plat::PushButton("读取", kIdReadButton, 130, 240 - lower, 52, 14));
    b.push_back(plat::PushButton("写入", kIdWriteButton, 188, 240 - lower, 52, 14));
    return PageTemplate(kDialogId, 420, 300, "传感器手动配置", std::move(b));
}

// The lists and the button are attached to their controls before anything is filled in. The front
// end must be set by then, as the choices come from it.
plat::BOOL CSnsrManuConfigDlg::OnInitDialog() {
    SensorPage::OnInitDialog();
    InitSensorPage(kManualLabels);
    excitation_.SubclassDlgItem(kIdExcitation, m_hWnd);
    gain_.SubclassDlgItem(kIdGain, m_hWnd);
    write_.SubclassDlgItem(kIdWriteButton, m_hWnd);
    FillCombo(excitation_, frontEnd_.excitations);
    FillCombo(gain_, frontEnd_.gains);
    // Before the first read: the constant-current picture.
    const int picture = 12097 + (g_LanguageDictionary.languageIndex != kLanguageChinese ? 1 : 0);
    plat::StaticSetBitmap(GetDlgItem(kIdPicture), plat::LoadBitmap(GetModule(), picture));
    return plat::TRUE;
}

// A mode radio stands for the first type of its mode: clicking pressure selects constant current
// even if constant voltage was chosen, and clicking temperature selects Pt100.
SensorKind SensorPage::KindOfRadio(int id) {
    switch (id) {
    case kIdPressure:
    case kIdConstCurrent: return SensorKind::ConstantCurrent;
    case kIdConstVoltage: return SensorKind::ConstantVoltage;
    case kIdCeramic: return SensorKind::Ceramic;
    case kIdTemperature:
    case kIdPt100: return SensorKind::Pt100;
    case kIdPt1000: return SensorKind::Pt1000;
    case kIdMagnetFlap:
    case kIdFlapSensor: return SensorKind::MagnetFlap;
    default: return SensorKind::None;
    }
}

// Goes by the checked radio, not by the device. The entries are rebuilt from scratch, so both
// callers select a gain again afterwards.
void CSnsrManuConfigDlg::RebuildGainList() {
    const bool constantCurrent = plat::IsDlgButtonChecked(m_hWnd, kIdConstCurrent) == plat::BST_CHECKED;
    if (!constantCurrent) {
        FillCombo(gain_, frontEnd_.gains);
        return;
    }
    gain_.ResetContent();
    // Without a current no span can be worked out, so the list stays empty. Form then reports no
    // selected gain and WriteSensorConfig shows its message.
    if (excitation_.GetCurSel() < 0) return;
    // The input span follows the excitation current.
    const double milliamps = ExcitationCodeToMilliamps(static_cast<uint8_t>(SelectedCode(excitation_)));
    for (int n = 0; n <= 4; ++n) {
        // At 0.5 mA the full span is 0.5 * 2000 = 1000 mV, so n = 4 gives a gain of 16 and ±62.5
        // mV, as in the fixed list. At 1.0 mA the same gain gives ±125.0 mV. The item data keeps
        // n, which is the code written to the device.
        const double g = std::ldexp(1.0, n);
        const int i = gain_.AddString(WithDictUnits(plat::FormatDouble("%.0f", g) + " (±" +
                                                    plat::FormatDouble("%.1f", milliamps * 2000.0 / g) + "mV)"));
        gain_.SetItemData(i, n);
    }
}

// Selects the device's excitation and gain again, so choices not yet written are dropped when the
// user clicks a sensor type.
void CSnsrManuConfigDlg::OnKindShown(SensorKind kind) {
    const HartDeviceData& d = g_DeviceData;
    EnableControls(m_hWnd, {3010, kIdExcitation}, kind == SensorKind::ConstantCurrent);
    const bool bridge = kind == SensorKind::ConstantCurrent || kind == SensorKind::ConstantVoltage;
    EnableControls(m_hWnd, {3012, kIdGain}, bridge);
    excitation_.SelectByCode(d.ExcitationCurrentCode.Int());
    // The excitation has to be selected before this, since the constant-current spans are computed
    // from it. For types other than the bridges the list comes from the front end, so its first
    // entry does not depend on the excitation. For ceramic that entry's code is also the gain that
    // gets written.
    RebuildGainList();
    // The other types have no gain to choose: the list shows its first entry.
    gain_.SelectByCode(bridge ? d.SensorGainCode.Int() : static_cast<int32_t>(gain_.GetItemData(0)));
}

// The base class goes first, because it enables controls through ShowKind; write protection comes
// last so that nothing enables them again. The temperature-sensor list follows the device's work
// mode, not the checked radio, so clicking another type does not change its state.
void CSnsrManuConfigDlg::ShowDeviceValues() {
    SensorPage::ShowDeviceValues();
    if (HasTempSensor())
        plat::EnableWindow(tempSensor_.GetSafeHwnd(), g_DeviceData.SensorWorkMode.UInt() == kWorkModePressure);
    if (IsWriteProtected() != 0) EnableControlsByWriteProtect(m_hWnd);
}

SensorConfigForm CSnsrManuConfigDlg::Form() const {
    SensorConfigForm f;
    f.kind = SelectedKind();
    f.excitationCode = static_cast<uint8_t>(SelectedCode(excitation_));
    // Kept apart from the code because a byte has no room for "nothing selected"; 0 is a valid
    // gain code.
    f.gainSelected = gain_.GetCurSel() >= 0;
    f.gainCode = static_cast<uint8_t>(SelectedCode(gain_));
    f.tempSensorCode = TempSensorCode();
    return f;
}

plat::LRESULT CSnsrManuConfigDlg::OnEnterKey() {
    // Enter writes a new excitation or gain; the temperature sensor alone
    // waits for the Write button.
    if (excitation_.GetCurSel() == excitation_.DeviceSelection() && gain_.GetCurSel() == gain_.DeviceSelection())
        return 0;
    // The write takes the same path as a click on the button, so both go through the same checks.
    write_.StartPushedLook();
    OnCommand(kIdWriteButton, plat::BN_CLICKED, write_.GetSafeHwnd());
    return 0;
}

// A new excitation current changes the span of every gain, so the labels are rebuilt. The
// selection returns to the device's gain, not to one the user had picked but not written. Radio
// clicks and the buttons go on to the base classes.
bool CSnsrManuConfigDlg::OnCommand(int id, plat::UINT code, plat::HWND control) {
    if (code == plat::CBN_SELCHANGE && id == kIdExcitation) {
        RebuildGainList();
        gain_.SelectByCode(g_DeviceData.SensorGainCode.Int());
        plat::SetFocus(GetDlgItem(kIdWriteButton));
        return true;
    }
    return SensorPage::OnCommand(id, code, control);
}

}  // namespace pcore
