#include "soreb/basic_settings_page.h"

#include "marbolt/maker_values.h"
#include "platform/ui_window.h"
#include "plugincore/language.h"
#include "plugincore/page_routines.h"
#include "plugincore/page_worker.h"
#include "plugincore/pages/basic_settings.h"
#include "plugincore2/level_pages.h"
#include "soreb/tables.h"

namespace soreb {

namespace {

constexpr int kIdFault = CBasicSetDlg::kIdFaultCurrent;
constexpr int kIdAlarmLower = 2015, kIdAlarmUpper = 15009, kIdAlarmOutput = 19101;
constexpr int kIdLanguage = 19095, kIdDecimals = 19093, kIdSecondDisplay = 19094, kIdCutoff = 2013;
constexpr int kSettingCombos[] = {kIdDecimals, kIdSecondDisplay, kIdAlarmOutput, kIdLanguage};
using Page = CBasicSetDlg;
constexpr int kEnterWrites[] = {kIdCutoff,       kIdAlarmLower,     Page::kIdLower,
                                Page::kIdUpper, Page::kIdDamping, kIdAlarmUpper};
constexpr uint8_t kUnitPercent = 57;

constexpr pcore::DictLabel kLabels[] = {
    {kIdRead, "read", false},                    {kIdWrite, "write", false},
    {pcore::kIdEntryFailedText, "enter_failed", false}, {pcore::kIdReenterButton, "resend", false},
    {pcore::kIdPageTitle, "DIALOG9_TITLE", false}, {3014, "DIALOG9_STATIC_S0", false},
    {18225, "DIALOG9_STATIC_S1", false},         {18220, "DIALOG9_STATIC_S2", false},
    {18224, "DIALOG9_STATIC_S3", false},         {3010, "DIALOG2_STATIC_S5", false},
    {15024, "DIALOG2_STATIC_S6", false},         {15025, "DIALOG2_STATIC_S7", false},
    {15026, "DIALOG2_STATIC_S8", false},         {18226, "DIALOG2_STATIC_S10", false},
    {18227, "DIALOG2_STATIC_S11", false},        {3011, "DIALOG9_STATIC_S17", false},
    {17076, "DIALOG9_STATIC_S4", false},         {17077, "DIALOG9_STATIC_S5", false},
    {17079, "DIALOG9_STATIC_S6", false},         {17078, "DIALOG9_STATIC_S7", false},
    {17085, "DIALOG9_STATIC_S8", false},         {17080, "DIALOG9_STATIC_S9", false},
    {3012, "DIALOG9_STATIC_S10", false},         {17083, "DIALOG9_STATIC_S11", false},
    {17081, "DIALOG9_STATIC_S12", false},        {17082, "DIALOG9_STATIC_S13", false},
    {3013, "DIALOG9_STATIC_S14", false},         {17086, "DIALOG9_STATIC_S15", false},
    {18223, "DIALOG9_STATIC_S16", false},        {CBasicSetDlg::kIdBackup, "DIALOG9_BUTTON_S0", false},
    {CBasicSetDlg::kIdRestore, "DIALOG9_BUTTON_S1", false},
};

const pcore::DampingNoteKeys kDampingNotes{"DIALOG9_MSG_S0", "DIALOG9_MSG_S1", "DIALOG9_MSG_S2"};
const pcore::DataBackupForm kBackupForm{"DIALOG9_MSG_S6", "DIALOG9_MSG_S5", "DIALOG9_MSG_S4",
                                        marbolt::maker::kMakerGuard};

uint8_t Byte(const pcore::HartVariable& v) { return static_cast<uint8_t>(v.UInt()); }

}  // namespace

plat::DialogTemplate CBasicSetDlg::Template() {
    // Two columns: range and output on the left, display, cut-off and the
    // backup on the right.
    constexpr int kL = 12, kLC = 120, kR = 248, kRC = 356, kW = 72, kLabelW = 106, kColumn = 224;
    std::vector<plat::ControlTemplate> b;
    const SettingsColumns cols{b, kW, kLabelW - 8, kColumn - 10, 2, 48, 104};

    cols.Heading(3010, kL, 26);
    cols.Label(15024, kL, 40);
    cols.Combo(kIdUnit, kLC, 40);
    cols.Label(15025, kL, 55);
    cols.Edit(kIdLower, kLC, 55);
    cols.Beside(18226, kLC, 55);
    cols.Label(15026, kL, 70);
    cols.Edit(kIdUpper, kLC, 70);
    cols.Beside(18227, kLC, 70);
    cols.Label(17076, kL, 85);
    cols.Edit(kIdDamping, kLC, 85);
    cols.Beside(18222, kLC, 85, "s");
    cols.Label(17077, kL, 100);
    cols.Edit(kIdTransfer, kLC, 100, plat::ES_AUTOHSCROLL | plat::ES_READONLY);
    b.push_back(plat::EtchedLine(18228, kL, 118, kColumn));
    cols.Heading(3011, kL, 124);
    cols.Label(17079, kL, 138);
    cols.Combo(kIdFault, kLC, 138);
    cols.Label(17078, kL, 153);
    cols.Edit(kIdAlarmLower, kLC, 153);
    cols.Beside(18234, kLC, 153, "%");
    cols.Label(17085, kL, 168);
    cols.Edit(kIdAlarmUpper, kLC, 168);
    cols.Beside(18235, kLC, 168, "%");
    cols.Label(17080, kL, 183);
    cols.Combo(kIdAlarmOutput, kLC, 183);

    cols.Heading(3012, kR, 26);
    cols.Label(17083, kR, 40);
    cols.Combo(kIdLanguage, kRC, 40);
    cols.Label(17081, kR, 55);
    cols.Combo(kIdDecimals, kRC, 55);
    cols.Label(17082, kR, 70);
    cols.Combo(kIdSecondDisplay, kRC, 70);
    b.push_back(plat::EtchedLine(18229, kR, 88, kColumn - 12));
    cols.Heading(3013, kR, 94);
    cols.Label(17086, kR, 108);
    cols.Edit(kIdCutoff, kRC, 108);
    b.push_back(plat::LText("", 18223, kR + 8, 124, kColumn - 20, 10));
    b.push_back(plat::EtchedLine(18231, kR, 138, kColumn - 12));
    cols.Heading(3014, kR, 144);
    b.push_back(plat::LText("", 18225, kR + 8, 156, kColumn - 20, 10));
    b.push_back(plat::PushButton("", kIdBackup, kRC, 168, kW, 14));
    b.push_back(plat::EtchedLine(18232, kR, 186, kColumn - 12));
    cols.Heading(18220, kR, 192);
    b.push_back(plat::LText("", 18224, kR + 8, 204, kColumn - 20, 10));
    b.push_back(plat::PushButton("", kIdRestore, kRC, 216, kW, 14));

    b.push_back(plat::EtchedLine(18233, kL, 238, 448));
    b.push_back(plat::PushButton("", kIdRead, kRC - 108, 246, 46, 14));
    b.push_back(plat::PushButton("", kIdWrite, kRC - 54, 246, 46, 14));
    return pcore::PageTemplate(kDialogId, 472, 270, "", std::move(b));
}

CBasicSetDlg::CBasicSetDlg()
    : FloatBasicSettingsPage({kLabels, kIdCutoff, kSettingCombos}, kBackupForm, kEnterWrites) {}

void CBasicSetDlg::AttachModelControls() {
    const std::pair<pcore::CDDLComboBox*, int> combos[] = {{&alarmOutput_, kIdAlarmOutput},
                                                           {&language_, kIdLanguage},
                                                           {&decimals_, kIdDecimals},
                                                           {&secondDisplay_, kIdSecondDisplay}};
    for (auto [c, id] : combos) c->SubclassDlgItem(id, m_hWnd);
    alarmLower_.SubclassDlgItem(kIdAlarmLower, m_hWnd);
    alarmUpper_.SubclassDlgItem(kIdAlarmUpper, m_hWnd);
    const SorebLists& l = Lists();
    pcore::FillCombo(unit_, Data().WorkMode.UInt() == kModeFlow ? std::span<const pcore::EnumEntry>(l.flowUnits)
                                                                : std::span<const pcore::EnumEntry>(l.lengthUnits));
    pcore::FillCombo(secondDisplay_, l.secondDisplay);
    pcore::FillCombo(decimals_, l.decimalPlaces);
    pcore::FillCombo(faultCurrent_, l.faultCurrents);
    pcore::FillCombo(alarmOutput_, l.alarmOutputs);
    pcore::FillCombo(language_, l.displayLanguages);
}

int32_t CBasicSetDlg::ReadSettings(int mode) {
    SorebDeviceData& d = Data();
    const std::vector<pcore::ReadStep> list = {
        {15, {}, {&d.WriteProtect}, true},
        {15, {}, {&d.WriteProtect, &d.TransferFunction, &d.RangeUnit, &d.UpperRangeValue, &d.LowerRangeValue,
                  &d.Damping}},
        {162, {}, {&d.CurrentAlarmMode}},
        {164, {}, {&d.Display1Variable, &d.Display2Variable, &d.Display1Decimals, &d.Display2Decimals}},
        {144, pcore::HartRequest().Byte(group::kCutoff), {&d.SmallSignalCutoff}},
        {144, pcore::HartRequest().Byte(group::kAlarmOutput), {&d.AlarmOutput}},
        {138, {}, {&d.AlarmUpperLimit, &d.AlarmLowerLimit}},
        pcore::MakerReadStep(makersub::kDisplayLanguage, {&d.DisplayLanguage}),
    };
    return pcore2::RunLevelRead(m_hWnd, 9, mode, list);
}

int32_t CBasicSetDlg::WriteSequence() {
    const SorebDeviceData& d = Data();
    const pcore2::RangeOutputWrite shared = ChangedRangeOutput(
        ChosenCode(unit_, d.RangeUnit), ChoiceChanged(faultCurrent_), ChosenCode(faultCurrent_, d.CurrentAlarmMode));
    if (pcore2::SendRangeOutputWrite(shared, m_hWnd, kDampingNotes) != 1) return 0;
    if (ChoiceChanged(decimals_) || ChoiceChanged(secondDisplay_)) {
        pcore::HartRequest q;
        q.Byte(Byte(d.Display1Variable))
            .Byte(ChosenCode(secondDisplay_, d.Display2Variable))
            .Byte(ChosenCode(decimals_, d.Display1Decimals))
            .Byte(Byte(d.Display2Decimals));
        if (pcore::RunPageStep(165, q) != 1) return 0;
    }
    if (cutoff_.IsModified() &&
        pcore::RunPageStep(145, pcore2::Guarded().Byte(group::kCutoff).Byte(kUnitPercent).Float(cutoff_.GetFloatValue())) != 1)
        return 0;
    if (alarmLower_.IsModified() || alarmUpper_.IsModified()) {
        pcore::HartRequest q = pcore2::Guarded();
        q.Byte(Byte(d.AlarmUpperLimitUnit)).Float(alarmUpper_.GetFloatValue());
        q.Byte(Byte(d.AlarmLowerLimitUnit)).Float(alarmLower_.GetFloatValue());
        if (pcore::RunPageStep(139, q) != 1) return 0;
    }
    if (ChoiceChanged(alarmOutput_) &&
        pcore::RunPageStep(145, pcore2::Guarded().Byte(group::kAlarmOutput).Byte(ChosenCode(alarmOutput_, d.AlarmOutput))) != 1)
        return 0;
    if (ChoiceChanged(language_)) {
        pcore::HartRequest q = pcore2::Guarded();
        q.Byte(makersub::kDisplayLanguage).Byte(ChosenCode(language_, d.DisplayLanguage));
        for (int i = 4; i < 20; ++i) q.Byte(0);
        if (pcore::RunPageStep(201, q) != 1) return 0;
    }
    return 1;
}

int32_t CBasicSetDlg::WriteSettings() {
    // The cut-off's range is checked before anything goes to the device.
    if (cutoff_.IsModified()) {
        const float v = cutoff_.GetFloatValue();
        if (!(v >= pcore::kCutoffMin && v <= pcore::kCutoffMax)) {
            pcore::DictMessageBox("DIALOG9_MSG_S7", "error", m_hWnd, pcore::kErrorBox);
            return 0;
        }
    }
    return pcore::RunReportedRoutine(8, m_hWnd, [this] { return WriteSequence(); });
}

int32_t CBasicSetDlg::RestoreBackup() {
    if (pcore::DictMessageBox(kBackupForm.restoreQuestionKey, "note", m_hWnd, pcore::kQuestionBox) != plat::IDYES)
        return 0;
    pcore::RunProgressBracket(1, [] {
        // The device restarts with its backup and may not answer.
        pcore::SetHostAttempts(1);
        pcore::RunCommandStep(34, pcore::HartRequest().Float(static_cast<float>(pcore::kDampingRestoreBackup)), nullptr,
                              true);
        pcore::SetHostAttempts(3);
        return 1;
    });
    const int32_t r = ReadSettings(pcore::kReadAll);
    if (r == 1) pcore::DictMessageBox(kBackupForm.restoredNoteKey, "note", m_hWnd, pcore::kNoteBox);
    return r;
}

void CBasicSetDlg::ShowDeviceValues() {
    const SorebDeviceData& d = Data();
    const SorebLists& l = Lists();
    const bool flow = d.WorkMode.UInt() == kModeFlow;
    pcore::FillCombo(unit_, flow ? std::span<const pcore::EnumEntry>(l.flowUnits)
                                 : std::span<const pcore::EnumEntry>(l.lengthUnits));
    pcore::FillCombo(secondDisplay_, flow ? std::span<const pcore::EnumEntry>(l.secondDisplay)
                                          : std::span<const pcore::EnumEntry>(l.secondDisplayLevel));
    ShowRangeAndOutput();
    transfer_.SetText(d.TransferFunction.FormatText());
    decimals_.SelectByCode(d.Display1Decimals.Int());
    secondDisplay_.SelectByCode(d.Display2Variable.Int());
    pcore::ShowValue(alarmLower_, d.AlarmLowerLimit.Float(), 3);
    pcore::ShowValue(alarmUpper_, d.AlarmUpperLimit.Float(), 3);
    alarmOutput_.SelectByCode(d.AlarmOutput.Int());
    language_.SelectByCode(d.DisplayLanguage.Int());
    pcore::EnableControls(m_hWnd, {kIdBackup}, Writable());
}

}  // namespace soreb
