#include "tavik/basic_settings_page.h"

#include <vector>

#include "marbolt/maker_values.h"
#include "marbolt/plugin_abi.h"
#include "platform/ui_window.h"
#include "plugincore/language.h"
#include "plugincore/lcd_unit_code.h"
#include "plugincore/page_reads.h"
#include "plugincore/page_routines.h"
#include "plugincore/page_worker.h"
#include "plugincore/pages/settings_routines.h"
#include "plugincore/pages/basic_settings.h"
#include "plugincore2/level_pages.h"
#include "tavik/device_data.h"
#include "tromek/basic_settings_page.h"
#include "tavik/tables.h"

namespace tavik {

namespace {

using Page = CBasicSetDlg;

constexpr int kIdFault = CBasicSetDlg::kIdFaultCurrent;
constexpr int kIdDisplay1 = 19101, kIdDecimals1 = 12068, kIdDisplay2 = 12069, kIdDecimals2 = 30014;
constexpr int kIdCutoff = 2013, kIdUnitText = 12073, kIdUnitFactor = 2017;
constexpr int kSettingCombos[] = {kIdDisplay1, kIdDecimals1, kIdDisplay2, kIdDecimals2};
constexpr int kEnterWrites[] = {kIdCutoff, Page::kIdLower, Page::kIdUpper, Page::kIdDamping};
constexpr uint8_t kUnitPercent = 57;
constexpr uint8_t kCmdWriteUserUnit = 238, kCmdReadUserUnit = 239;

using tromek::kBasicBackupForm;
using tromek::kBasicDampingNotes;
constexpr plat::UINT kQuestion = plat::MB_YESNO | plat::MB_ICONEXCLAMATION;
constexpr plat::UINT kExclamation = plat::MB_OK | plat::MB_ICONEXCLAMATION;

constexpr pcore::DictLabel kLabels[] = {
    {pcore::kIdPageTitle, "DIALOG9_TITLE", false},    {3014, "DIALOG9_STATIC_S0", false},
    {Page::kIdBackup, "DIALOG9_BUTTON_S0", false},     {18225, "DIALOG9_STATIC_S1", false},
    {18220, "DIALOG9_STATIC_S2", false},               {Page::kIdRestore, "DIALOG9_BUTTON_S1", false},
    {18224, "DIALOG9_STATIC_S3", false},               {3010, "DIALOG2_STATIC_S5", false},
    {15024, "DIALOG2_STATIC_S6", false},               {15025, "DIALOG2_STATIC_S7", false},
    {18226, "DIALOG2_STATIC_S10", false},              {15026, "DIALOG2_STATIC_S8", false},
    {18227, "DIALOG2_STATIC_S11", false},              {3011, "DIALOG9_STATIC_S24", true},
    {17076, "DIALOG9_STATIC_S4", false},               {17077, "DIALOG9_STATIC_S5", false},
    {17079, "DIALOG9_STATIC_S6", false},               {3012, "DIALOG9_STATIC_S10", false},
    {17080, "DIALOG9_STATIC_S11", false},              {17083, "DIALOG9_STATIC_S12", false},
    {17081, "DIALOG9_STATIC_S13", false},              {17082, "DIALOG9_STATIC_S14", false},
    {3013, "DIALOG9_STATIC_S15", false},               {17086, "DIALOG9_STATIC_S16", false},
    {18223, "DIALOG9_STATIC_S17", false},              {3017, "DIALOG9_STATIC_S18", false},
    {17087, "DIALOG9_STATIC_S19", false},              {18230, "DIALOG9_STATIC_S22", false},
    {17088, "DIALOG9_STATIC_S20", false},              {18235, "DIALOG9_STATIC_S21", false},
    {18234, "DIALOG9_STATIC_S23", false},              {kIdRead, "read", false},
    {kIdWrite, "write", false},                        {pcore::kIdEntryFailedText, "enter_failed", false},
    {pcore::kIdReenterButton, "resend", false},
};

// The five characters the edit holds, padded with spaces, in the legacy
// code page.
std::string PaddedUnitText(const pcore::CDDLEdit& edit) {
    char text[pcore::kLcdUnitChars];
    edit.GetPaddedAnsiText(text, static_cast<int>(pcore::kLcdUnitChars));
    return std::string(text, sizeof text);
}

}  // namespace

std::string UserUnitChars(const TavikDeviceData& d) {
    return pcore::DecodeLcdUnit(pcore::LevelLcdCharset(),
                                std::span<const uint8_t, pcore::kLcdUnitChars>(d.UserUnitText.TextBytes(),
                                                                               pcore::kLcdUnitChars));
}

const char* RefusedBasicSetting(bool cutoffChanged, float cutoff, bool unitChanged, const std::string& ansiUnit) {
    if (cutoffChanged && !(cutoff >= pcore::kCutoffMin && cutoff <= pcore::kCutoffMax))
        return "错误: 小信号切除值范围超限!";
    if (unitChanged && !pcore::IsLcdUnitText(pcore::LevelLcdCharset(), ansiUnit)) return "错误: 用户单位无效字符!";
    return nullptr;
}

plat::DialogTemplate CBasicSetDlg::Template() {
    // Two columns: range, output and display on the left; cut-off, the
    // display's own unit, backup and restore on the right.
    constexpr int kL = 12, kLC = 136, kR = 276, kRC = 396, kW = 80, kLabelW = 124, kColumn = 252;
    std::vector<plat::ControlTemplate> b;
    const soreb::SettingsColumns cols{b, kW, kLabelW - 10, kColumn - 10, 3, 44, 104};
    const auto note = [&](int id, int x, int y, int lines = 1) {
        b.push_back(plat::LText("", id, x + 8, y, kColumn - 16, 10 * lines));
    };

    cols.Heading(3010, kL, 26);
    cols.Label(15024, kL, 40);
    cols.Combo(kIdUnit, kLC, 40);
    cols.Label(15025, kL, 55);
    cols.Edit(kIdLower, kLC, 55);
    cols.Beside(18226, kLC, 55);
    cols.Label(15026, kL, 70);
    cols.Edit(kIdUpper, kLC, 70);
    cols.Beside(18227, kLC, 70);
    b.push_back(plat::EtchedLine(18228, kL, 88, kColumn));
    cols.Heading(3011, kL, 94);
    cols.Label(17076, kL, 108);
    cols.Edit(kIdDamping, kLC, 108);
    cols.Beside(18222, kLC, 108, "s");
    cols.Label(17077, kL, 123);
    cols.Edit(kIdTransfer, kLC, 123, plat::ES_AUTOHSCROLL | plat::ES_READONLY);
    cols.Label(17079, kL, 138);
    cols.Combo(kIdFault, kLC, 138);
    b.push_back(plat::EtchedLine(18229, kL, 156, kColumn));
    cols.Heading(3012, kL, 162);
    cols.Label(17080, kL, 176);
    cols.Combo(kIdDisplay1, kLC, 176);
    cols.Label(17083, kL, 191);
    cols.Combo(kIdDecimals1, kLC, 191);
    cols.Label(17081, kL, 206);
    cols.Combo(kIdDisplay2, kLC, 206);
    cols.Label(17082, kL, 221);
    cols.Combo(kIdDecimals2, kLC, 221);

    cols.Heading(3013, kR, 26);
    cols.Label(17086, kR, 40);
    cols.Edit(kIdCutoff, kRC, 40);
    note(18223, kR, 55);
    b.push_back(plat::EtchedLine(18231, kR, 70, kColumn - 12));
    cols.Heading(3017, kR, 76);
    cols.Label(17087, kR, 90);
    cols.Edit(kIdUnitText, kRC, 90, plat::ES_AUTOHSCROLL | plat::ES_UPPERCASE);
    note(18230, kR, 105);
    cols.Label(17088, kR, 119);
    cols.Edit(kIdUnitFactor, kRC, 119);
    cols.Beside(18235, kRC, 119);
    note(18234, kR, 134, 3);
    b.push_back(plat::EtchedLine(18232, kR, 166, kColumn - 12));
    cols.Heading(3014, kR, 172);
    note(18225, kR, 184, 2);
    b.push_back(plat::PushButton("", kIdBackup, kRC, 206, kW, 14));
    cols.Heading(18220, kR, 226);
    note(18224, kR, 238, 2);
    b.push_back(plat::PushButton("", kIdRestore, kRC, 260, kW, 14));

    b.push_back(plat::EtchedLine(18233, kL, 280, 516));
    b.push_back(plat::PushButton("", kIdRead, kLC, 288, 50, 14));
    b.push_back(plat::PushButton("", kIdWrite, kLC + 58, 288, 50, 14));
    return pcore::PageTemplate(kDialogId, 530, 312, "", std::move(b));
}

CBasicSetDlg::CBasicSetDlg()
    : FloatBasicSettingsPage({kLabels, kIdCutoff, kSettingCombos}, kBasicBackupForm, kEnterWrites) {}

void CBasicSetDlg::AttachModelControls() {
    const std::pair<pcore::CDDLComboBox*, int> combos[] = {
        {&display1_, kIdDisplay1}, {&decimals1_, kIdDecimals1}, {&display2_, kIdDisplay2}, {&decimals2_, kIdDecimals2}};
    for (auto [c, id] : combos) c->SubclassDlgItem(id, m_hWnd);
    unitText_.SubclassDlgItem(kIdUnitText, m_hWnd);
    unitFactor_.SubclassDlgItem(kIdUnitFactor, m_hWnd);
    unitText_.LimitText(static_cast<int>(pcore::kLcdUnitChars));
    const TavikLists& l = Lists();
    pcore::FillCombo(unit_, l.lengthUnitOverrides);
    pcore::FillCombo(faultCurrent_, l.faultCurrents);
    pcore::FillCombo(display1_, l.lcdVariables);
    pcore::FillCombo(display2_, l.lcdVariables);
    pcore::FillCombo(decimals1_, l.decimals);
    pcore::FillCombo(decimals2_, l.decimals);
}

int32_t CBasicSetDlg::ReadSettings(int mode) {
    TavikDeviceData& d = Data();
    const std::vector<pcore::ReadStep> list = {
        {15, {}, {&d.WriteProtect, &d.TransferFunction, &d.RangeUnit, &d.UpperRangeValue, &d.LowerRangeValue,
                  &d.Damping}},
        {162, {}, {&d.FaultCurrentSelection}},
        {164, {}, {&d.LcdVariable1, &d.LcdVariable2, &d.LcdDecimals1, &d.LcdDecimals2}},
        {144, pcore::HartRequest().Byte(kCutoffParameter), {&d.SmallSignalCutoff}},
        {kCmdReadUserUnit, {}, {&d.UserUnitText, &d.UserUnitValue1, &d.UserUnitByte, &d.UserUnitValue2}},
    };
    const int32_t r = pcore2::RunLevelRead(m_hWnd, 6, mode, list);
    // Taken here on the worker: the window thread then sends nothing.
    if (r == 1) writable_ = soreb::Writable();
    return r;
}

int32_t CBasicSetDlg::WriteSettings() {
    const TavikDeviceData& d = Data();
    // What the operator left on the page, taken before anything is sent.
    const pcore2::RangeOutputWrite shared =
        ChangedRangeOutput(static_cast<uint8_t>(pcore::SelectedCode(unit_)), soreb::ChoiceChanged(faultCurrent_),
                           static_cast<uint8_t>(pcore::SelectedCode(faultCurrent_)));
    const bool display = soreb::ChoiceChanged(display1_) || soreb::ChoiceChanged(decimals1_) ||
                         soreb::ChoiceChanged(display2_) || soreb::ChoiceChanged(decimals2_);
    pcore::HartRequest displayRequest;
    for (const pcore::CDDLComboBox* c : {&display1_, &display2_, &decimals1_, &decimals2_})
        displayRequest.Byte(static_cast<uint8_t>(pcore::SelectedCode(*c)));
    const bool cutoff = cutoff_.IsModified();
    const float cutoffValue = cutoff_.GetFloatValue();
    const bool userUnit = unitText_.IsModified() || unitFactor_.IsModified();
    const std::string unitText = PaddedUnitText(unitText_);
    const float factor = unitFactor_.GetFloatValue();
    if (const char* refused = RefusedBasicSetting(cutoff, cutoffValue, userUnit, unitText)) {
        pcore::DictMessageBox(refused, "错误", m_hWnd, pcore::kErrorBox);
        return 0;
    }
    const plat::HWND owner = m_hWnd;
    return pcore::RunReportedRoutine(6, owner, [&]() -> int32_t {
        // The first failure skips the settings after it, but the display's
        // own unit still goes when it changed; any failure fails the write.
        const auto settings = [&]() -> int32_t {
            if (pcore2::SendRangeOutputWrite(shared, owner, kBasicDampingNotes) != 1) return 0;
            if (display && pcore::RunPageStep(165, displayRequest) != 1) return 0;
            if (cutoff && pcore::RunPageStep(145, pcore2::ParameterWrite(kCutoffParameter, kUnitPercent, cutoffValue)) != 1)
                return 0;
            return 1;
        };
        const int32_t settingsResult = settings();
        if (!userUnit) return settingsResult;
        const pcore::LcdUnitCodes codes = pcore::EncodeLcdUnit(pcore::LevelLcdCharset(), unitText);
        const int32_t unitResult = pcore::RunPageStep(
            kCmdWriteUserUnit,
            pcore::LcdUnitWriteRequest(codes, factor, static_cast<uint8_t>(d.UserUnitByte.UInt()), 0.0f));
        return settingsResult == 1 && unitResult == 1 ? 1 : 0;
    });
}

int32_t CBasicSetDlg::RestoreBackup() {
    if (pcore::DictMessageBox(kBasicBackupForm.restoreQuestionKey, "提示", m_hWnd, kQuestion) != plat::IDYES) return 0;
    // The device restarts with its backup and does not answer; one that
    // answers with a refusal (write protection) restored nothing.
    pcore::HartReplyBuffer reply{};
    pcore::CallHost(marbolt::HostSetBusy);
    pcore::SetHostAttempts(1);
    pcore::RunCommandStep(34, pcore::HartRequest().Float(static_cast<float>(pcore::kDampingRestoreBackup)), reply);
    pcore::SetHostAttempts(3);
    pcore::CallHost(marbolt::HostSetIdle);
    if (pcore::DeviceRefused(reply)) {
        pcore::ShowSendFailed(m_hWnd);
        return 0;
    }
    const int32_t r = ReadSettings(pcore::kReadAll);
    if (r != 1) return r;
    pcore::MarkAllVariablesStale();
    pcore::DictMessageBox(kBasicBackupForm.restoredNoteKey, "提示", m_hWnd, kExclamation);
    return r;
}

void CBasicSetDlg::ShowDeviceValues() {
    const TavikDeviceData& d = Data();
    ShowRangeAndOutput();
    transfer_.SetText(pcore::GetDictText("DIALOG9_LIST3_S0"));
    display1_.SelectByCode(d.LcdVariable1.Int());
    decimals1_.SelectByCode(d.LcdDecimals1.Int());
    display2_.SelectByCode(d.LcdVariable2.Int());
    decimals2_.SelectByCode(d.LcdDecimals2.Int());
    std::string unitText = UserUnitChars(d);
    unitText.erase(unitText.find_last_not_of(' ') + 1);
    unitText_.SetText(unitText);
    pcore::ShowValue(unitFactor_, d.UserUnitValue1.Float(), 3);
    pcore::EnableControls(m_hWnd, {kIdBackup}, writable_);
}

}  // namespace tavik
