/*
 * Extends the ZomilV50 basic settings page with alarm and fault settings by adding steps to its
 * read and write instead of repeating them. A read fills the device records, ShowDeviceValues
 * copies these into the controls, and Form collects the edits that WriteBasicSettings turns into
 * requests. The shared fields are left to the base class throughout. The alarm limits must have
 * been read before they are written, since their request takes the limit codes from the last read.
 */
#include "zomilv30/basic_settings_page.h"

#include "platform/ui_window.h"
#include "plugincore/maker_commands.h"
#include "plugincore/page_reads.h"
#include "zomilv30/device_data.h"
#include "zomilv50/alarm_output_page.h"
#include "zomilv50/device_data.h"

namespace zomilv30 {

using namespace pcore;
using zomilv50::Data;
using zomilv50::ZomilV50DeviceData;

namespace {

// The base page's 4 steps plus the three added below: 138, 162 and the alarm current mode.
constexpr int32_t kReadSteps = 7;
// The base page's 7 steps plus the alarm limits and the alarm current mode; the number stays 9
// even when an unchanged field sends no request.
constexpr int32_t kWriteSteps = 9;

}  // namespace

int32_t ReadBasicSettings(int mode, plat::HWND owner) {
    const ZomilV50DeviceData& d = Data();
    zomilv50::FlowBasicSettingsExtras extras;
    extras.readSteps = kReadSteps;
    extras.readsAfterOutput = {
        {zomilv50::kCmdReadAlarmLimits,
         {},
         {&d.AlarmLowerLimitCode, &d.AlarmLowerLimit, &d.AlarmUpperLimitCode, &d.AlarmUpperLimit}},
        {162, {}, {&d.FaultOutput}},
    };
    extras.readsAfterCutoff = {MakerReadStep(zomilv50::kSubAlarmCurrentMode, {&d.AlarmCurrentMode})};
    return zomilv50::ReadFlowBasicSettings(mode, owner, extras);
}

int32_t WriteBasicSettings(const BasicSettingsForm& f, plat::HWND owner) {
    // The functions stored here hold the form by reference, so they must not be kept beyond this
    // call.
    zomilv50::FlowBasicSettingsExtras extras;
    extras.writeSteps = kWriteSteps;
    // Both limits travel in one request, so an edit of either sends the other as its field holds
    // it: with 5 and 100 shown, changing only the lower one to 10 sends 100 and 10. With neither
    // changed the step returns 1, the same result as a request that succeeded.
    extras.writeAfterRange = [&]() -> int32_t {
        if (!f.lowerLimit.changed && !f.upperLimit.changed) return 1;
        const HartRequest q = zomilv50::AlarmLimitsRequest(f.upperLimit.value, f.lowerLimit.value);
        return RunPageStep(zomilv50::kCmdWriteAlarmLimits, q) == 1 ? 1 : 0;
    };
    extras.writeAfterCutoff = [&]() -> int32_t {
        if (!f.alarmCurrentMode.changed) return 1;
        const HartRequest q =
            MakerRequestFrame::Write(zomilv50::kSubAlarmCurrentMode, static_cast<uint8_t>(f.alarmCurrentMode.code));
        return RunPageStep(kCmdMakerWrite, q) == 1 ? 1 : 0;
    };
    return zomilv50::WriteFlowBasicSettings(f, owner, extras);
}

// ---------------------------------------------------------------------------
// The page

namespace {

constexpr const char* kNotes[] = {"低饱和电流=3.9mA; 高饱和电流=21.0mA;", "低报警电流=3.8mA; 高报警电流=22.0mA;"};
constexpr int kNoteIds[] = {18221, 18255};

// The rows this page adds under the damping; its Chinese resource texts
// are the keys of their translations.
constexpr DictLabel kLabels[] = {
    {15024, "报警电流模式:", false}, {17087, "故障电流输出:", false}, {17076, "报警下限:", false},
    {17079, "报警上限:", false},     {kNoteIds[0], kNotes[0], false}, {kNoteIds[1], kNotes[1], false},
};

// Below ZomilV50's damping row, in its left column (wider labels); the
// cut-off mode under the buttons.
constexpr int kLabelX = 14, kControlX = 124, kFirstRow = 135, kRowHeight = 14;
constexpr int kButtonsX = 104;
// Used twice, as the space the base template keeps free and in the y of the button row (176 + 76 =
// 252), so that both move together.
constexpr int kOutputRows = 76;

}  // namespace

plat::DialogTemplate CBasicSetDlg::Template() {
    plat::DialogTemplate t = zomilv50::CBasicSetDlg::Template(kOutputRows);
    std::vector<plat::ControlTemplate>& b = t.controls;
    // Each combo or edit row moves y down by 14, so the four rows start at 135, 149, 163 and 177,
    // and the notes follow at 191 and 202.
    int y = kFirstRow;
    const auto label = [&](int id, const char* text) {
        b.push_back(plat::LText(text, id, kLabelX, y + 2, kControlX - kLabelX - 2, 10));
    };
    const auto combo = [&](int labelId, const char* text, int id) {
        label(labelId, text);
        b.push_back(plat::ComboBox(id, kControlX, y, 90, 80, plat::CBS_DROPDOWNLIST | plat::WS_VSCROLL | plat::WS_TABSTOP));
        y += kRowHeight;
    };
    const auto edit = [&](int labelId, const char* text, int id) {
        label(labelId, text);
        b.push_back(plat::EditText(id, kControlX, y, 62, 12));
        b.push_back(plat::LText("%", plat::IDC_STATIC, kControlX + 65, y + 2, 20, 10));
        y += kRowHeight;
    };
    combo(15024, "报警电流模式:", kIdAlarmCurrentMode);
    combo(17087, "故障电流输出:", kIdFaultOutput);
    edit(17076, "报警下限:", kIdLowerLimit);
    edit(17079, "报警上限:", kIdUpperLimit);
    for (size_t i = 0; i < std::size(kNotes); ++i, y += 11)
        b.push_back(plat::LText(kNotes[i], kNoteIds[i], kLabelX, y, 200, 10));
    // Under the Read and Write buttons, without a label.
    constexpr int kButtonsY = 176 + kOutputRows;
    // As wide as its longest mode ("Zero-flow, 4 mA and 20 mA cut-off").
    b.push_back(plat::ComboBox(kIdCutoffMode, kButtonsX, kButtonsY + 20, 176, 80,
                               plat::CBS_DROPDOWNLIST | plat::WS_VSCROLL | plat::WS_TABSTOP));
    // The mode combo sits at 252 + 20 = 272, so the dialog must be at least 294 units high; a
    // taller base template keeps its height.
    t.cy = std::max<int>(t.cy, kButtonsY + 42);
    return t;
}

plat::BOOL CBasicSetDlg::OnInitDialog() {
    zomilv50::CBasicSetDlg::OnInitDialog();
    SetDictLabels(m_hWnd, kLabels);
    alarmCurrentMode_.SubclassDlgItem(kIdAlarmCurrentMode, m_hWnd);
    faultDirection_.SubclassDlgItem(kIdFaultOutput, m_hWnd);
    cutoffMode_.SubclassDlgItem(kIdCutoffMode, m_hWnd);
    lowerLimit_.SubclassDlgItem(kIdLowerLimit, m_hWnd);
    upperLimit_.SubclassDlgItem(kIdUpperLimit, m_hWnd);
    // The combos have to be attached to their controls before they can be filled.
    FillCombo(alarmCurrentMode_, AlarmCurrentModes());
    FillCombo(faultDirection_, zomilv50::g_FaultOutputs);
    FillCombo(cutoffMode_, g_CutoffModes);
    return plat::TRUE;
}

bool CBasicSetDlg::IsSettingCombo(int id) const {
    return id == kIdAlarmCurrentMode || id == kIdFaultOutput || zomilv50::CBasicSetDlg::IsSettingCombo(id);
}

// The cut-off state enables both its mode and its value.
bool CBasicSetDlg::OnCommand(int id, plat::UINT code, plat::HWND control) {
    // This case does not reach the base class, so the enabling of both controls and the move of
    // the focus are done here. State code 1 means on.
    if (code == plat::CBN_SELCHANGE && id == kIdCutoffState) {
        const bool on = SelectedCode(cutoffState_) == 1;
        EnableControls(m_hWnd, {kIdCutoffMode, kIdCutoffValue}, on);
        plat::SetFocus(GetDlgItem(kIdWriteButton));
        return true;
    }
    return zomilv50::CBasicSetDlg::OnCommand(id, code, control);
}

BasicSettingsForm CBasicSetDlg::Form() {
    BasicSettingsForm f;
    // Assigns the whole base part at once, so the fault direction and the cut-off mode have to be
    // set after it or they would be overwritten.
    static_cast<zomilv50::FlowBasicSettingsForm&>(f) = zomilv50::CBasicSetDlg::Form();
    f.faultDirection = ChoiceOf(faultDirection_);
    // Never set from the device: changed against the choice the page had
    // when it last showed the device.
    f.cutoffMode = {cutoffMode_.GetCurSel() != cutoffModeShown_, SelectedCode(cutoffMode_)};
    f.alarmCurrentMode = ChoiceOf(alarmCurrentMode_);
    f.lowerLimit = ValueOf(lowerLimit_);
    f.upperLimit = ValueOf(upperLimit_);
    return f;
}

void CBasicSetDlg::ShowDeviceValues() {
    zomilv50::CBasicSetDlg::ShowDeviceValues();
    const ZomilV50DeviceData& d = Data();
    alarmCurrentMode_.SelectByCode(d.AlarmCurrentMode.Int());
    faultDirection_.SelectByCode(d.FaultOutput.Int());
    ShowValue(lowerLimit_, d.AlarmLowerLimit.Float(), -1);
    ShowValue(upperLimit_, d.AlarmUpperLimit.Float(), -1);
    // The mode is never shown from the device; it goes with the value.
    cutoffModeShown_ = cutoffMode_.GetCurSel();
    // At write protection code 0 the mode combo follows the cut-off flag read from the device, not
    // the state combo's selection; at another code this method leaves the combo as it stands.
    if (d.WriteProtect.UInt() == 0)
        plat::EnableWindow(cutoffMode_.GetSafeHwnd(), (d.FunctionFlags.UInt() & zomilv50::kFunctionCutoffOn) != 0);
}

}  // namespace zomilv30
