/*
 * Shows and writes the transmitter's range, output, fault current, display and small-signal
 * cut-off, and starts the backup and restore of its data. Reads fill the shared records returned
 * by Data(), and ShowDeviceValues puts those records on the controls. Most edits wait for the
 * write button, where WriteSettings compares the controls with what the device last reported and
 * sends only the differences. Two actions do not wait: choosing another unit starts a worker
 * operation at once, and backup or restore runs from its button as an exclusive operation. The
 * level framework's page supplies the common range and output handling, and unhandled commands and
 * operations fall through to it.
 */
#include "tromek/basic_settings_page.h"

#include <vector>

#include "marbolt/maker_values.h"
#include "platform/ui_window.h"
#include "plugincore/language.h"
#include "plugincore/maker_commands.h"
#include "plugincore/page_reads.h"
#include "plugincore/page_routines.h"
#include "plugincore/page_worker.h"
#include "plugincore/pages/basic_settings.h"
#include "plugincore2/level_model.h"
#include "tromek/device_data.h"
#include "tromek/requests.h"
#include "tromek/tables.h"

namespace tromek {

namespace {

using Page = CBasicSetDlg;

// Decimal 57, the HART percent code, sent as the tag of the cut-off value. The limit trims use
// 0x57, which is a different byte (87).
constexpr uint8_t kUnitPercent = 57;
constexpr uint8_t kSubUnitChanged = 0x37;

// Template creates its texts and buttons empty, so a control added there needs a row here to get
// its wording. The keys are of two kinds, symbolic names and literal Chinese texts, and both are
// looked up in the dictionary.
constexpr pcore::DictLabel kLabels[] = {
    {pcore::kIdPageTitle, "BASIC_DLG_TITLE", false},
    {3014, "BASIC_DLG_S0", false},
    {Page::kIdBackup, "BASIC_DLG_BTN0", false},
    {18225, "BASIC_DLG_S6", false},
    {18220, "BASIC_DLG_S9", false},
    {Page::kIdRestore, "BASIC_DLG_BTN1", false},
    {18224, "BASIC_DLG_S7", false},
    {3010, "量程设置:", false},
    {15024, "量程单位:", false},
    {15025, "量程下限:", false},
    {18226, "=  4 mA", false},
    {15026, "量程上限:", false},
    {18227, "=  20 mA", false},
    {3011, "BASIC_DLG_S1", false},
    {17076, "BASIC_DLG_S2", false},
    {18222, "s", false},
    {17077, "BASIC_DLG_S3", false},
    {3013, "BASIC_DLG_S10", false},
    {17079, "BASIC_DLG_S8", false},
    {3012, "BASIC_DLG_S5", false},
    {17080, "BASIC_DLG_S4", false},
    {3017, "BASIC_DLG_S11", false},
    {17081, "BASIC_DLG_S12", false},
    {17078, "BASIC_DLG_S13", false},
    {18223, "% (范围: 0% ~ 3%)", false},
    {pcore::kIdReadButton, "read", false},
    {pcore::kIdWriteButton, "write", false},
    {pcore::kIdReenterButton, "resend", false},
    {pcore::kIdEntryFailedText, "enter_failed", false},
};

constexpr int kLeftX = 10, kRightX = 260;
// The lists are wider than the edits: their longest entries ("Output
// maximum (22.0 mA)", "Максимальный выход (22.0 мА)") show whole.
constexpr int kLabelWidth = 90, kFieldWidth = 110, kComboWidth = 150, kRowHeight = 16;

constexpr int kSettingCombos[] = {Page::kIdDisplay};

// Compares positions, not edits: an operator who picks another entry and then returns to the
// device's one has changed nothing, and nothing is sent. A selection cleared to -1 counts as
// changed while the device's entry is a real one.
bool SelectionChanged(const pcore::CDDLComboBox& combo) { return combo.GetCurSel() != combo.DeviceSelection(); }

// The code a combo sends: the chosen entry's, or the record's as last read
// when nothing is chosen.
uint8_t ChosenOr(const pcore::CDDLComboBox& combo, const pcore::HartVariable& lastRead) {
    const int i = combo.GetCurSel();
    return static_cast<uint8_t>(i < 0 ? lastRead.UInt() : combo.GetItemData(i));
}

}  // namespace

const pcore::DampingNoteKeys kBasicDampingNotes{"提示: \"数据恢复\"成功!", "提示: 设置HART7变送器成功!",
                                                "提示: 设置HART5变送器成功!"};
const pcore::DataBackupForm kBasicBackupForm{"提示: 确定要将组态数据备份到变送器EEPROM中吗?",
                                             "提示: 确定要恢复变送器的备份数据吗?", "提示: 数据恢复成功!",
                                             marbolt::maker::kMakerGuard};

// Lays out two columns from y = 26, each advancing its own y, so a row added to one column moves
// only what lies below it there. The helpers place a label and its control on one row; in the left
// column the control starts at 10 + 6 + 90 + 2 = 108.
plat::DialogTemplate CBasicSetDlg::Template() {
    std::vector<plat::ControlTemplate> b;
    const auto heading = [&](int id, int x, int y) { b.push_back(plat::LText("", id, x, y, 220, 10)); };
    const auto label = [&](int id, int x, int y) { b.push_back(plat::LText("", id, x + 6, y + 2, kLabelWidth, 10)); };
    const auto field = [&](int x) { return x + 6 + kLabelWidth + 2; };
    const auto combo = [&](int labelId, int id, int x, int y) {
        label(labelId, x, y);
        b.push_back(plat::ComboBox(id, field(x), y, kComboWidth, 100,
                                   plat::CBS_DROPDOWNLIST | plat::WS_VSCROLL | plat::WS_TABSTOP));
    };
    const auto edit = [&](int labelId, int id, int unitId, int x, int y, uint32_t style = 0) {
        label(labelId, x, y);
        // An edit with a unit text gives up 40 of its 110 units of width: the edit is 70 wide and
        // the unit text starts at 74, leaving a gap of 4.
        b.push_back(plat::EditText(id, field(x), y, kFieldWidth - (unitId ? 40 : 0), 12, plat::ES_AUTOHSCROLL | style));
        if (unitId) b.push_back(plat::LText("", unitId, field(x) + kFieldWidth - 36, y + 2, 60, 10));
    };
    // Left: backup, restore, range.
    int y = 26;
    heading(3014, kLeftX, y);
    b.push_back(plat::PushButton("", kIdBackup, kLeftX + 6, y + 13, 70, 15));
    b.push_back(plat::LText("", 18225, kLeftX + 82, y + 15, 150, 24));
    y += 40;
    heading(18220, kLeftX, y);
    b.push_back(plat::PushButton("", kIdRestore, kLeftX + 6, y + 13, 70, 15));
    b.push_back(plat::LText("", 18224, kLeftX + 82, y + 15, 150, 24));
    y += 40;
    // The dividers reach as far as the lists of their column do.
    b.push_back(plat::EtchedLine(18228, kLeftX, y, field(kLeftX) + kComboWidth - kLeftX));
    y += 6;
    heading(3010, kLeftX, y);
    y += 14;
    combo(15024, kIdUnit, kLeftX, y);
    y += kRowHeight;
    edit(15025, kIdLower, 18226, kLeftX, y);
    y += kRowHeight;
    edit(15026, kIdUpper, 18227, kLeftX, y);
    const int leftEnd = y + kRowHeight;

    // Right: output, fault current, display, cut-off.
    y = 26;
    heading(3011, kRightX, y);
    y += 14;
    edit(17076, kIdDamping, 18222, kRightX, y);
    y += kRowHeight;
    edit(17077, kIdTransfer, 0, kRightX, y, plat::ES_READONLY);
    y += kRowHeight + 4;
    heading(3013, kRightX, y);
    y += 14;
    combo(17079, kIdFaultCurrent, kRightX, y);
    y += kRowHeight + 4;
    heading(3012, kRightX, y);
    y += 14;
    combo(17080, kIdDisplay, kRightX, y);
    y += kRowHeight + 4;
    heading(3017, kRightX, y);
    y += 14;
    combo(17081, kIdCutoffState, kRightX, y);
    y += kRowHeight;
    label(17078, kRightX, y);
    b.push_back(plat::EditText(kIdCutoffValue, field(kRightX), y, 40, 12, plat::ES_AUTOHSCROLL));
    b.push_back(plat::LText("", 18223, field(kRightX) + 44, y + 2, 92, 10));
    // The bottom divider goes below the longer column. Here the left ends at 174 and the right at
    // 174 + 16 = 190, so the line stands at 194 and the read and write buttons at 202.
    y = std::max(y + kRowHeight, leftEnd) + 4;
    b.push_back(plat::EtchedLine(18238, kLeftX, y, field(kRightX) + kComboWidth - kLeftX));
    b.push_back(plat::PushButton("", pcore::kIdReadButton, kRightX + 104, y + 8, 56, 15));
    b.push_back(plat::PushButton("", pcore::kIdWriteButton, kRightX + 166, y + 8, 56, 15));
    return pcore::PageTemplate(kDialogId, kRightX + 6 + kLabelWidth + 2 + kComboWidth + 6, y + 32, "", std::move(b));
}

CBasicSetDlg::CBasicSetDlg() : LevelBasicSettingsPage({kLabels, kIdCutoffValue, kSettingCombos}) {}

// The two combos only this model has are bound to their windows before they are filled, since
// filling needs the window. The entries come from Lists(), so the tables must already have been
// filled in the current language.
void CBasicSetDlg::AttachModelControls() {
    display_.SubclassDlgItem(kIdDisplay, m_hWnd);
    cutoffState_.SubclassDlgItem(kIdCutoffState, m_hWnd);
    const TromekLists& l = Lists();
    pcore::FillCombo(unit_, l.lengthUnits);
    pcore::FillCombo(faultCurrent_, l.faultCurrents);
    pcore::FillCombo(display_, l.lcdDisplays);
    pcore::FillCombo(cutoffState_, l.cutoffStates);
}

// Requests five replies, two of them through maker reads. The cut-off is split over both: its
// on/off state is one bit of FunctionFlags, its value a separate sub-command, so ShowDeviceValues
// needs both steps to show it.
int32_t CBasicSetDlg::ReadSettings(int mode) {
    TromekDeviceData& d = Data();
    const std::vector<pcore::ReadStep> list = {
        {15, {}, {&d.TransferFunction, &d.RangeUnit, &d.UpperRangeValue, &d.LowerRangeValue, &d.Damping, &d.WriteProtect}},
        {162, {}, {&d.FaultCurrentSelection}},
        {164, {}, {&d.LcdDisplayMode}},
        pcore::MakerReadStep(makersub::kTrimFlags, {&d.FunctionFlags}),
        pcore::MakerReadStep(makersub::kCutoffValue, {&d.SmallSignalCutoff}),
    };
    // Every step that fails ends the read as failed.
    return pcore::RunReportedRoutine(5, m_hWnd, [&] { return pcore::RunReadList(mode, list); });
}

int32_t CBasicSetDlg::WriteUnit() {
    // Reading and writing stay disabled while the unit is being changed, and are enabled again
    // whatever the result.
    pcore::EnableControls(m_hWnd, {pcore::kIdReadButton, pcore::kIdWriteButton}, false);
    const uint8_t code = ChosenOr(unit_, Data().RangeUnit);
    // The unit goes out first, then 14 and 15 are read again because the range limits are reported
    // in the unit just set. The maker read comes last and its result becomes the result of the
    // whole change; an earlier failure skips the remaining steps.
    const int32_t r = pcore::RunProgressBracket(5, [code]() -> int32_t {
        if (pcore::RunPageStep(44, pcore::HartRequest().Byte(code)) != 1) return 0;
        if (pcore::RunPageStep(14) != 1 || pcore::RunPageStep(15) != 1) return 0;
        return pcore::RunPageStep(pcore::kCmdMakerRead, pcore::MakerRequestFrame::Read(kSubUnitChanged));
    });
    pcore::EnableControls(m_hWnd, {pcore::kIdReadButton, pcore::kIdWriteButton}, true);
    if (r == 1) return 1;
    // With nothing selected the combo no longer shows a unit the device may not have taken, and
    // ChosenOr falls back to the unit in the record for a later write.
    unit_.SetCurSel(-1);
    pcore::ShowSendFailed(m_hWnd);
    return 0;
}

int32_t CBasicSetDlg::WriteCutoffState(bool on) {
    TromekDeviceData& d = Data();
    // The flags afresh, then written back with only the cut-off bit set
    // or cleared, then the end of the sequence.
    if (pcore::RunPageStepAfresh(pcore::kCmdMakerRead, pcore::MakerRequestFrame::Read(makersub::kTrimFlags),
                                 {&d.TrimFlags, &d.FunctionFlags}) != 1)
        return 0;
    const uint8_t flags = static_cast<uint8_t>(d.FunctionFlags.UInt());
    // Only bit 0x10 moves, the other flags keep the values just read: 0x03 becomes 0x13 when
    // switched on, and 0x13 becomes 0x03 when switched off.
    const uint8_t changed = on ? flags | kCutoffStateBit : flags & ~kCutoffStateBit;
    // TrimFlags goes back unchanged as the argument, and the altered flags travel in the second
    // byte, which is zero in other maker writes of this page. The three float slots stay empty.
    if (pcore::RunPageStep(pcore::kCmdMakerWrite,
                           MakerFloats(makersub::kTrimFlags, static_cast<uint8_t>(d.TrimFlags.UInt()), {}, changed)) != 1)
        return 0;
    return pcore::RunPageStep(pcore::kCmdMakerRead, pcore::MakerRequestFrame::Read(makersub::kEndSequence));
}

// Sends the changed groups in a fixed order: range and output, display, cut-off state, cut-off
// value. A failure in the first two ends the write at once, so the cut-off is then not sent at
// all.
int32_t CBasicSetDlg::WriteSettings() {
    TromekDeviceData& d = Data();
    // What the operator left on the page, taken before anything is sent.
    const pcore2::RangeOutputWrite shared = ChangedRangeOutput(ChosenOr(unit_, d.RangeUnit), SelectionChanged(faultCurrent_),
                                                               static_cast<uint8_t>(pcore::SelectedCode(faultCurrent_)));
    const bool display = SelectionChanged(display_);
    const uint8_t displayCode = static_cast<uint8_t>(pcore::SelectedCode(display_));
    const bool cutoffState = SelectionChanged(cutoffState_);
    const bool cutoffOn = pcore::SelectedCode(cutoffState_) == 1;
    const bool cutoff = cutoff_.IsModified();
    const float cutoffValue = cutoff_.GetFloatValue();
    const plat::HWND owner = m_hWnd;
    return pcore::RunReportedRoutine(6, owner, [&]() -> int32_t {
        if (pcore2::SendRangeOutputWrite(shared, owner, kBasicDampingNotes) != 1) return 0;
        if (display && pcore::RunPageStep(165, pcore::HartRequest().Byte(displayCode).Byte(0).Byte(0).Byte(0)) != 1)
            return 0;
        // A cut-off state the device did not take fails the write; the
        // cut-off value still goes out.
        const int32_t state = cutoffState ? WriteCutoffState(cutoffOn) : 1;
        // The value fills the first slot under the percent tag and the other two stay zero: 1.5
        // typed on the page goes out as tag 57 with the float 1.5.
        if (cutoff && pcore::RunPageStep(pcore::kCmdMakerWrite,
                                         MakerFloats(makersub::kCutoffValue, 0, {{{kUnitPercent, cutoffValue}}})) != 1)
            return 0;
        return state == 1 ? 1 : 0;
    });
}

// Runs the operation that OnCommand starts when the unit changes; reads, writes and the rest
// belong to the base page.
pcore::OperationResult CBasicSetDlg::RunOperation(int32_t operation) {
    if (operation == pcore::kOpWritePvUnit) return pcore::Posted(WriteUnit());
    return LevelBasicSettingsPage::RunOperation(operation);
}

void CBasicSetDlg::ShowDeviceValues() {
    const TromekDeviceData& d = Data();
    ShowRangeAndOutput();
    display_.SelectByCode(d.LcdDisplayMode.Int());
    transfer_.SetText(pcore::GetDictText("LIST2_0"));
    const bool cutoffOn = (d.FunctionFlags.UInt() & kCutoffStateBit) != 0;
    cutoffState_.SelectByCode(cutoffOn ? 1 : 0);
    // The backup follows the write protection both ways.
    const bool writable = pcore2::IsWriteProtected() == 0;
    pcore::EnableControls(m_hWnd, {kIdBackup}, writable);
    // Under write protection the cut-off value's enabled state is left as it stands. Otherwise it
    // follows the state read from the device, so a value can be typed only while the cut-off is
    // on.
    if (writable) pcore::EnableControls(m_hWnd, {kIdCutoffValue}, cutoffOn);
}

plat::LRESULT CBasicSetDlg::OnEnterKey() {
    // The cut-off is not looked at: Enter writes only when one of these changed.
    if (!SelectionChanged(unit_) && !lower_.IsModified() && !upper_.IsModified() && !damping_.IsModified() &&
        !SelectionChanged(faultCurrent_) && !SelectionChanged(display_))
        return 0;
    write_.StartPushedLook();
    // Goes through the write button's own click message, so Enter and a mouse click take the same
    // path to WriteSettings.
    SendMessage(plat::WM_COMMAND, plat::MAKEWPARAM(pcore::kIdWriteButton, plat::BN_CLICKED), 0);
    return 0;
}

void CBasicSetDlg::OnBackupOrRestore(int id) {
    // On this thread, never beside a page operation, whose request would
    // share the host's staging with this one's.
    if (pcore::IsWorkerBusy()) return;
    const plat::HWND page = m_hWnd;
    pcore::RunAsExclusiveOperation([page, id] {
        // Any id other than kIdBackup restores, so callers must pass only the two button ids, as
        // OnCommand does.
        return id == kIdBackup ? pcore::RunDataBackup(page, kBasicBackupForm) : pcore::RunDataRestore(page, kBasicBackupForm);
    });
}

bool CBasicSetDlg::OnCommand(int id, plat::UINT code, plat::HWND control) {
    if (code == plat::BN_CLICKED && (id == kIdBackup || id == kIdRestore)) {
        OnBackupOrRestore(id);
        return true;
    }
    // The unit is sent as soon as it is chosen, on the worker, where RunOperation passes it to
    // WriteUnit.
    if (code == plat::CBN_SELCHANGE && id == kIdUnit) {
        pcore::StartWorkerOperation(this, pcore::kOpWritePvUnit);
        return true;
    }
    // Sends nothing: it only opens or closes the value field to match the chosen state. The state
    // itself goes out with the next write.
    if (code == plat::CBN_SELCHANGE && id == kIdCutoffState) {
        pcore::EnableControls(m_hWnd, {kIdCutoffValue}, pcore::SelectedCode(cutoffState_) != 0);
        return true;
    }
    return LevelBasicSettingsPage::OnCommand(id, code, control);
}

}  // namespace tromek
