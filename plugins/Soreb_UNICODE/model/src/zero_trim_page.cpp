/*
 * Sets and cancels the zero trim and, in level mode, writes a level from which the device works
 * out its migration. OnCommand turns a button into an operation code, RunOperation carries it out
 * on the worker thread, and OnOperationDone redraws from Data() on the UI thread. Routines that
 * change the device ask the user first and return 0 when the answer is no. One bit in TrimFlags
 * drives both state fields and decides whether a migration value is shown.
 */
#include "soreb/zero_trim_page.h"

#include <array>

#include "marbolt/plugin_abi.h"
#include "platform/ui_window.h"
#include "plugincore/hart_decoder.h"
#include "plugincore/host_link.h"
#include "plugincore/language.h"
#include "plugincore/maker_commands.h"
#include "plugincore/page_reads.h"
#include "plugincore/page_routines.h"
#include "plugincore/page_worker.h"
#include "plugincore/pages/settings_page.h"
#include "plugincore/pages/settings_routines.h"
#include "plugincore2/level_messages.h"
#include "plugincore2/level_model.h"
#include "plugincore2/level_pages.h"
#include "plugincore2/loop_current_page.h"
#include "soreb/characteristics_pages.h"
#include "soreb/device_data.h"

namespace soreb {

namespace {

constexpr int kIdZeroState = 19012, kIdMigrationState = 19011, kIdLevelUnit = 3008, kIdMigrationUnit = 3010;
constexpr uint8_t kZeroTrimBit = 0x20;
constexpr uint8_t kEndSub = 0xFF;
using Frame = pcore::MakerRequestFrame;

// The zero group and the migration group (level mode only).
constexpr std::array<int, 6> kZeroGroup = {17077, 17082, kIdZeroState, 19045, 19044, 18231};
constexpr std::array<int, 14> kMigrationGroup = {17078, 3013, 17081, kIdMigrationState, 17079, CZeroTrimDlg::kIdLevel, kIdLevelUnit,
                                                 17080, CZeroTrimDlg::kIdMigration, kIdMigrationUnit, 2016, kIdRead, kIdWrite, 18232};

constexpr pcore::DictLabel kLabels[] = {
    {pcore::kIdPageTitle, "DIALOG4_TITLE", true}, {17077, "DIALOG4_STATIC_S1", true},
    {17082, "DIALOG4_STATIC_S0", true},           {19044, "DIALOG4_BUTTON_S0", false},
    {19045, "DIALOG4_BUTTON_S1", false},          {17078, "DIALOG4_STATIC_S2", true},
    {3013, "DIALOG4_STATIC_S5", false},           {17081, "DIALOG4_STATIC_S0", true},
    {17079, "DIALOG4_STATIC_S3", true},           {17080, "DIALOG4_STATIC_S4", true},
    {2016, "DIALOG4_BUTTON_S2", false},           {kIdRead, "read", false},
    {kIdWrite, "write", false},                   {pcore::kIdEntryFailedText, "enter_failed", false},
    {pcore::kIdReenterButton, "resend", false},
};

// Any mode code other than kModeFlow counts as level mode, including codes added later.
bool LevelMode() { return Data().WorkMode.UInt() != kModeFlow; }

// Only Yes gives true. The callers ask before they open a progress routine, so a refusal sends
// nothing to the device.
bool Confirmed(plat::HWND owner, const char* key) {
    return pcore::DictMessageBox(key, "note", owner, plat::MB_YESNO | plat::MB_ICONWARNING) == plat::IDYES;
}

}  // namespace

plat::DialogTemplate CZeroTrimDlg::Template() {
    constexpr int kL = 20, kC = 130, kW = 90;
    const uint32_t readOnly = plat::ES_AUTOHSCROLL | plat::ES_READONLY;
    std::vector<plat::ControlTemplate> b = {
        plat::LText("", 17077, 12, 26, 300, 10),
        plat::LText("", 17082, kL, 42, kC - kL - 2, 10),
        plat::EditText(kIdZeroState, kC, 40, kW, 12, readOnly),
        plat::PushButton("", kIdPvZero, kL, 60, 100, 14),
        plat::PushButton("", kIdCancelZero, kL + 108, 60, 100, 14),
        plat::EtchedLine(18231, 12, 82, 396),
        plat::LText("", 17078, 12, 90, 300, 10),
        plat::LText("", 3013, kL, 104, 360, 10),
        plat::LText("", 17081, kL, 120, kC - kL - 2, 10),
        plat::EditText(kIdMigrationState, kC, 118, kW, 12, readOnly),
        plat::LText("", 17079, kL, 136, kC - kL - 2, 10),
        plat::EditText(kIdLevel, kC, 134, kW, 12, plat::ES_AUTOHSCROLL),
        plat::LText("", kIdLevelUnit, kC + kW + 4, 136, 60, 10),
        plat::LText("", 17080, kL, 152, kC - kL - 2, 10),
        plat::EditText(kIdMigration, kC, 150, kW, 12, readOnly),
        plat::LText("", kIdMigrationUnit, kC + kW + 4, 152, 60, 10),
        plat::PushButton("", kIdCancelMigration, kL, 172, 100, 14),
        plat::PushButton("", kIdRead, kC, 172, 44, 14),
        plat::PushButton("", kIdWrite, kC + 50, 172, 44, 14),
        plat::EtchedLine(18232, 12, 194, 396),
    };
    return pcore::PageTemplate(kDialogId, 420, 210, "", std::move(b));
}

plat::BOOL CZeroTrimDlg::OnInitDialog() {
    PageBase::OnInitDialog();
    SetBackgroundColor(pcore::kPageBackground);
    pcore::SetDialogFont(m_hWnd);
    pcore::SetDictLabels(m_hWnd, kLabels);
    level_.SubclassDlgItem(kIdLevel, m_hWnd);
    migration_.SubclassDlgItem(kIdMigration, m_hWnd);
    return plat::TRUE;
}

// ---------------------------------------------------------------------------
// Device routines (worker thread)

int32_t CZeroTrimDlg::ReadSettings(int mode) {
    SorebDeviceData& d = Data();
    const std::vector<pcore::ReadStep> list = {
        {14, {}, {&d.SensorLimitsUnit, &d.SensorUpperLimit, &d.SensorLowerLimit}},
        {15, {}, {&d.RangeUnit, &d.UpperRangeValue, &d.LowerRangeValue, &d.WriteProtect}},
        {144, pcore2::ParameterRead(group::kShift), {&d.ShiftValue}},
        pcore::MakerReadStep(makersub::kTrimFlags, {&d.TrimFlags}),
    };
    // The announced count of 5 is one more than the entries in list. The caller picks the mode:
    // kReadStale on entry, kReadAll for a full read.
    return pcore2::RunLevelRead(m_hWnd, 5, mode, list);
}

int32_t CZeroTrimDlg::ZeroTrimPv() {
    if (!Confirmed(m_hWnd, "DIALOG4_MSG_S0")) return 0;
    // HART command 43 makes the present primary variable the zero point. The two reads after it
    // fetch the new shift and the flags, because ShowDeviceValues takes the trimmed state from the
    // record and not from the success of the command.
    return pcore::RunReportedRoutine(3, m_hWnd, []() -> int32_t {
        if (pcore::RunPageStep(43) != 1) return 0;
        if (pcore::RunDecodedPageStep(202, Frame::Read(makersub::kZeroShift)) != 1) return 0;
        return pcore::RunDecodedPageStep(202, Frame::Read(makersub::kTrimFlags));
    });
}

// Serves both cancel buttons, which differ only in the question they ask. The work is the same for
// each, so cancelling the migration also clears the zero trim, and the other way round.
int32_t CZeroTrimDlg::CancelZeroTrim(const char* question) {
    if (!Confirmed(m_hWnd, question)) return 0;
    // Five steps in a fixed order: zero the shift, read the flags, write them back without the
    // trim bit, send the end sub-command, read the shift. The first failure stops the rest, and
    // what was already written stays on the device.
    const int32_t r = pcore::RunProgressBracket(5, []() -> int32_t {
        SorebDeviceData& d = Data();
        if (pcore::RunDecodedPageStep(201, Frame::WriteFloats(makersub::kZeroShift, 0, 0, 0, {0.0f, 0.0f, 0.0f}, 1)) != 1)
            return 0;
        // The flags written back are those the device has just answered.
        if (pcore::RunPageStepAfresh(202, Frame::Read(makersub::kTrimFlags), {&d.TrimFlags, &d.TrimFlags2}) != 1)
            return 0;
        // Clears the one bit and leaves its neighbours: 0x35 becomes 0x15, and 0x15 stays 0x15.
        // The complement is wider than a byte, so the cast brings the result back to eight bits.
        const uint8_t flags = static_cast<uint8_t>(d.TrimFlags.UInt() & ~kZeroTrimBit);
        // The write frame carries both flag bytes, so the second goes back exactly as read.
        // Leaving it out of the read above would send an older value.
        const uint8_t functions = static_cast<uint8_t>(d.TrimFlags2.UInt());
        if (pcore::RunDecodedPageStep(201, Frame::Write(makersub::kTrimFlags, flags, functions)) != 1) return 0;
        if (pcore::RunDecodedPageStep(201, Frame::Write(kEndSub)) != 1) return 0;
        return pcore::RunDecodedPageStep(202, Frame::Read(makersub::kZeroShift));
    });
    // The box covers any failed step, but not a refused question, which has already returned.
    // Every code other than 1 leaves here as 0.
    if (r != 1) pcore::DictFailureBox("DIALOG4_MSG_S3", "error", m_hWnd, pcore::kErrorBox);
    return r == 1 ? 1 : 0;
}

int32_t CZeroTrimDlg::ReadPointShift() {
    return pcore::RunReportedRoutine(2, m_hWnd, [] {
        // Command 15 brings the range unit up to date, and ShowDeviceValues prints that unit
        // beside the shift read next.
        if (pcore::RunPageStep(15) != 1) return 0;
        return pcore::RunPageStep(144, pcore2::ParameterRead(group::kShift)) == 1 ? 1 : 0;
    });
}

int32_t CZeroTrimDlg::WritePointShift() {
    // A level that is not a number would go out as 0: refused like none.
    const auto level = plat::ParseTypedNumber(level_.GetWindowText());
    // Zero and negative levels pass, unlike on the trim range page; only text that does not parse
    // stops here, before the user is asked to confirm.
    if (!level) {
        pcore::DictMessageBox("MSG_S23", "error", m_hWnd, pcore::kErrorBox);
        return 0;
    }
    if (!Confirmed(m_hWnd, "DIALOG4_MSG_S4")) return 0;
    const float value = static_cast<float>(*level);
    // The device derives the migration from the level: the page reads the
    // new value back and changes no trim flag.
    return pcore::RunReportedRoutine(3, m_hWnd, [value]() -> int32_t {
        // The range unit has to be fresh before the write, because the level is sent together with
        // it. A stale unit would give the same number another meaning on the device.
        if (pcore::RunPageStep(15) != 1) return 0;
        const uint8_t unit = static_cast<uint8_t>(Data().RangeUnit.UInt());
        if (pcore::RunPageStep(145, pcore2::ParameterWrite(group::kShift, unit, value)) != 1) return 0;
        return pcore::RunPageStep(144, pcore2::ParameterRead(group::kShift)) == 1 ? 1 : 0;
    });
}

pcore::OperationResult CZeroTrimDlg::RunOperation(int32_t operation) {
    switch (operation) {
    // Entry may keep records that are still valid, while a full read fetches everything again.
    case pcore::kOpEnterRead: return pcore::Posted(ReadSettings(pcore::kReadStale));
    case pcore::kOpReadAll: return pcore::Posted(ReadSettings(pcore::kReadAll));
    case kOpPvZero: return pcore::Posted(ZeroTrimPv());
    case kOpCancelZero: return pcore::Posted(CancelZeroTrim("DIALOG4_MSG_S1"));
    case kOpCancelMigration: return pcore::Posted(CancelZeroTrim("DIALOG4_MSG_S2"));
    case kOpReadShift: return pcore::Posted(ReadPointShift());
    case kOpWriteShift: return pcore::Posted(WritePointShift());
    default: return pcore::Posted(0);
    }
}

// ---------------------------------------------------------------------------
// Display (UI thread)

void CZeroTrimDlg::ShowContent(bool shown) {
    // Looked up on each call, so the page follows a mode changed elsewhere. In flow mode a
    // successful read shows the zero group alone; in level mode it shows both.
    const bool level = LevelMode();
    for (int id : kZeroGroup) plat::ShowWindow(GetDlgItem(id), shown ? plat::SW_SHOW : plat::SW_HIDE);
    for (int id : kMigrationGroup) plat::ShowWindow(GetDlgItem(id), shown && level ? plat::SW_SHOW : plat::SW_HIDE);
    // These two are the reverse of the content: they appear only when the groups are hidden, so
    // the user can try the entry read again.
    for (int id : {pcore::kIdEntryFailedText, pcore::kIdReenterButton})
        plat::ShowWindow(GetDlgItem(id), shown ? plat::SW_HIDE : plat::SW_SHOW);
    pcore::LayoutReenterControls(m_hWnd);
}

void CZeroTrimDlg::ShowDeviceValues() {
    const SorebDeviceData& d = Data();
    // Level and migration share the range unit. The level field itself is not filled from the
    // device and keeps what the user typed.
    const std::string unit = d.RangeUnit.FormatText();
    SetDlgItemText(kIdLevelUnit, unit);
    SetDlgItemText(kIdMigrationUnit, unit);
    // Without the trim bit the migration field is cleared, even when a shift value is on record.
    const bool trimmed = (d.TrimFlags.UInt() & kZeroTrimBit) != 0;
    if (trimmed)
        migration_.SetText(pcore::FormatFloat(d.ShiftValue.Float(), -1));
    else
        migration_.ClearValue();
    const std::string state = pcore::GetDictText(trimmed ? "trimed" : "not_trimed");
    SetDlgItemText(kIdZeroState, state);
    SetDlgItemText(kIdMigrationState, state);
    pcore::EnableControls(m_hWnd, {kIdCancelMigration, kIdPvZero, kIdCancelZero, kIdLevel, kIdWrite}, Writable());
    // Reading needs no write access, so this button is enabled apart from the list above.
    pcore::EnableControls(m_hWnd, {kIdRead}, true);
}

plat::LRESULT CZeroTrimDlg::OnOperationDone(int32_t operation, int32_t result) {
    // Success of any operation restores the full page, including one hidden by an earlier failed
    // entry. The groups are shown before the values are filled in, and the redraw comes last.
    if (result == 1) {
        ShowContent(true);
        ShowDeviceValues();
        pcore::RedrawDialogControls(m_hWnd);
    } else if (operation == pcore::kOpEnterRead) {
        ShowContent(false);
    }
    return 0;
}

bool CZeroTrimDlg::OnCommand(int id, plat::UINT code, plat::HWND control) {
    if (code == plat::BN_CLICKED) {
        // Zero stands for "not one of these buttons", so no operation code of this page may be 0.
        // Such clicks fall through to PageBase.
        int32_t op = 0;
        switch (id) {
        case kIdPvZero: op = kOpPvZero; break;
        case kIdCancelZero: op = kOpCancelZero; break;
        case kIdCancelMigration: op = kOpCancelMigration; break;
        // The page's Read button fetches only the range unit and the shift. It does not start the
        // full read of ReadSettings.
        case kIdRead: op = kOpReadShift; break;
        case kIdWrite: op = kOpWriteShift; break;
        default: break;
        }
        if (op != 0) {
            pcore::StartWorkerOperation(this, op);
            return true;
        }
    }
    return PageBase::OnCommand(id, code, control);
}

}  // namespace soreb
