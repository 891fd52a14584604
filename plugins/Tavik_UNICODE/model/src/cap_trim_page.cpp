/*
 * Lets the operator trim the capacitance measurement of the device with either no points or two,
 * low and high. Reads and writes go through RunOperation on the worker thread and share the
 * records behind Data(); when an operation ends, OnOperationDone brings those records back into
 * the controls on the window thread. A collected value comes from a popup opened by CollectPoint
 * and stays in its edit until the operator writes. WriteTrim checks all four edits before it sends
 * the points, and the point count goes out last.
 */
#include "tavik/cap_trim_page.h"

#include <cmath>
#include <memory>

#include "platform/text.h"
#include "platform/ui_window.h"
#include "plugincore/language.h"
#include "plugincore/maker_commands.h"
#include "plugincore/page_reads.h"
#include "plugincore/page_routines.h"
#include "plugincore/pages/settings_page.h"
#include "plugincore/pages/settings_routines.h"
#include "plugincore2/level_model.h"
#include "plugincore2/level_pages.h"
#include "plugincore2/loop_current_page.h"
#include "tavik/collect_popup.h"
#include "tavik/device_data.h"

namespace tavik {

namespace {

using Frame = pcore::MakerRequestFrame;

constexpr int kIdCollectedHeader = 3013, kIdStandardHeader = 3008;
constexpr int32_t kEntrySteps = 4;

// The two column headers, 3013 and 3008, have no entry here because their text is composed with
// the unit in OnInitDialog.
constexpr pcore::DictLabel kLabels[] = {
    {pcore::kIdPageTitle, "DIALOG4_TITLE", false},
    {17082, "DIALOG4_STATIC_S0", true},
    {17083, "DIALOG4_STATIC_S1", true},
    {17084, "DIALOG4_STATIC_S2", true},
    {CCapTrimDlg::kIdCollectLow, "DIALOG4_BUTTON_S1", false},
    {CCapTrimDlg::kIdCollectHigh, "DIALOG4_BUTTON_S1", false},
    {CCapTrimDlg::kIdCancel, "DIALOG4_BUTTON_S0", false},
    {CCapTrimDlg::kIdRead, "read", false},
    {CCapTrimDlg::kIdWrite, "write", false},
    {pcore::kIdEntryFailedText, "enter_failed", false},
    {pcore::kIdReenterButton, "resend", false},
};

// The controls of a point, low first.
constexpr int kPointControls[] = {CCapTrimDlg::kIdLowCollected,  CCapTrimDlg::kIdHighCollected,
                                  CCapTrimDlg::kIdLowStandard,   CCapTrimDlg::kIdHighStandard,
                                  CCapTrimDlg::kIdCollectLow,    CCapTrimDlg::kIdCollectHigh};

// The point write: the selector, the collected and the standard capacitance.
pcore::HartRequest PointWrite(uint8_t point, float collected, float standard) {
    // Collected goes before standard, the same order in which the point table of the device data
    // stores them, at offsets 3 and 8. The third float carries no value of this page and is a
    // fixed zero.
    return Frame::WriteFloats(makersub::kCapTrimPoint, point, 0, 0, {collected, standard, 0.0f});
}

// WriteTrim sends this after its points; CancelTrim sends it alone, with a count of 0.
pcore::HartRequest CountWrite(uint8_t count) { return Frame::Write(makersub::kCapTrimPointCount, count); }

// Joins the dictionary text and the translated unit as "text(unit)". Strings returned as
// temporaries live until the end of the return expression, so both c_str() pointers hold through
// the format call.
std::string ColumnHeader(const char* key) {
    return plat::SafeFormat("%s(%s)", pcore::GetDictText(key).c_str(), pcore::GetDictText("unit_pf").c_str());
}

// The stored value is the record's own float, not one parsed back from the formatted text.
void ShowValue(pcore::CDDLEdit& edit, const pcore::HartVariable& v) {
    edit.SetText(pcore::FormatFloat(v.Float(), -1));
    edit.SetStoredValue(v.Float());
}

}  // namespace

// The four value edits and both collect buttons start disabled. They become usable once
// ShowDeviceValues has seen a count of 2 on a writable device, or the operator selects 2. The
// widest row ends at 316 + 80 = 396, inside the page width of 420.
plat::DialogTemplate CCapTrimDlg::Template() {
    constexpr int kLabelX = 16, kLabelW = 70, kCollectedX = 92, kStandardX = 204, kEditW = 104, kButtonX = 316;
    std::vector<plat::ControlTemplate> b = {
        plat::LText("", 17082, kLabelX, 29, kLabelW, 10),
        plat::ComboBox(kIdPoints, kCollectedX, 27, 60, 60),
        plat::EtchedLine(18231, 10, 46, 400),
        plat::LText("", kIdCollectedHeader, kCollectedX, 52, kEditW + 8, 11),
        plat::LText("", kIdStandardHeader, kStandardX, 52, kEditW + 8, 10),
        plat::LText("", 17083, kLabelX, 68, kLabelW, 10),
        plat::EditText(kIdLowCollected, kCollectedX, 66, kEditW, 13, plat::ES_AUTOHSCROLL | plat::WS_DISABLED),
        plat::EditText(kIdLowStandard, kStandardX, 66, kEditW, 13, plat::ES_AUTOHSCROLL | plat::WS_DISABLED),
        plat::PushButton("", kIdCollectLow, kButtonX, 65, 80, 15, plat::WS_DISABLED),
        plat::LText("", 17084, kLabelX, 86, kLabelW, 10),
        plat::EditText(kIdHighCollected, kCollectedX, 84, kEditW, 13, plat::ES_AUTOHSCROLL | plat::WS_DISABLED),
        plat::EditText(kIdHighStandard, kStandardX, 84, kEditW, 13, plat::ES_AUTOHSCROLL | plat::WS_DISABLED),
        plat::PushButton("", kIdCollectHigh, kButtonX, 83, 80, 15, plat::WS_DISABLED),
        plat::EtchedLine(18232, 10, 106, 400),
        plat::PushButton("", kIdCancel, kLabelX, 114, 120, 16),
        plat::PushButton("", kIdRead, kStandardX, 114, 60, 16),
        plat::PushButton("", kIdWrite, kStandardX + 66, 114, 60, 16),
    };
    return pcore::PageTemplate(kDialogId, 420, 140, "", std::move(b));
}

// The member controls are attached to their dialog items before the later steps use them; the
// combo is filled through the handle that points_ holds after subclassing.
plat::BOOL CCapTrimDlg::OnInitDialog() {
    PageBase::OnInitDialog();
    SetBackgroundColor(pcore::kPageBackground);
    lowCollected_.SubclassDlgItem(kIdLowCollected, m_hWnd);
    lowStandard_.SubclassDlgItem(kIdLowStandard, m_hWnd);
    highCollected_.SubclassDlgItem(kIdHighCollected, m_hWnd);
    highStandard_.SubclassDlgItem(kIdHighStandard, m_hWnd);
    TakeTypedNumbers({kIdWrite}, {&lowCollected_, &lowStandard_, &highCollected_, &highStandard_});
    points_.SubclassDlgItem(kIdPoints, m_hWnd);
    pcore::SetDialogFont(m_hWnd);
    pcore::SetDictLabels(m_hWnd, kLabels);
    SetDlgItemText(kIdCollectedHeader, ColumnHeader("DIALOG4_STATIC_S3"));
    SetDlgItemText(kIdStandardHeader, ColumnHeader("DIALOG4_STATIC_S4"));
    const plat::HWND combo = points_.GetSafeHwnd();
    plat::ComboResetContent(combo);
    // The count travels as item data because it differs from the list index: the second entry has
    // index 1 but data 2. SelectedCount reads the data back, so another count needs an entry here
    // and a matching case in WriteTrim and ShowDeviceValues.
    for (int count : {0, 2}) plat::ComboSetItemData(combo, plat::ComboAddString(combo, std::to_string(count)), count);
    return plat::TRUE;
}

// ---------------------------------------------------------------------------
// Device routines (worker thread)

int32_t CCapTrimDlg::ReadSettings(int mode) {
    TavikDeviceData& d = Data();
    // The count is listed first, then the low and the high point. A point request carries its
    // point number as argument, and PointFields uses the argument to choose the pair of records to
    // fill. Entering the page passes kReadStale as the mode, the Read button kReadAll.
    const std::vector<pcore::ReadStep> list = {
        pcore::MakerReadStep(makersub::kCapTrimPointCount, {&d.CapTrimPointCount}),
        {pcore::kCmdMakerRead, Frame::Read(makersub::kCapTrimPoint, kCapLowPoint), {&d.CapLowCollected, &d.CapLowStandard}},
        {pcore::kCmdMakerRead, Frame::Read(makersub::kCapTrimPoint, kCapHighPoint), {&d.CapHighCollected, &d.CapHighStandard}},
    };
    return pcore2::RunLevelRead(m_hWnd, kEntrySteps, mode, list);
}

// Returning 0 lets a caller show the message and end in one statement. The 0 then reaches
// OnOperationDone as a result other than 1, so the operation does not count as a success.
int32_t CCapTrimDlg::Refused(const char* key, plat::UINT icon) {
    pcore::DictMessageBox(key, "error", m_hWnd, plat::MB_OK | icon);
    return 0;
}

// Takes the values as low collected, low standard, high collected, high standard and returns the
// key of the first refusal, or nullptr when all pass. The check for missing values must stay
// first, because the later ones dereference every entry.
const char* CapacitanceRefusal(const std::array<std::optional<float>, 4>& v) {
    for (const auto& x : v)
        if (!x) return "MSG_S19";
    // A negative capacitance is no reading either: collected ones are
    // refused like standard ones.
    for (const auto& x : v)
        if (*x < 0.0f) return "DIALOG4_MSG_S0";
    // The span is measured between the two collected values, entries 0 and 2; the standard values
    // do not enter into it. Its sign is dropped, so 80 and 30 give the same 50 as 30 and 80, and a
    // span of exactly kMinimumSpanPf passes.
    if (std::fabs(static_cast<double>(*v[0]) - *v[2]) < CCapTrimDlg::kMinimumSpanPf) return "DIALOG4_MSG_S1";
    return nullptr;
}

// Every check comes before the first request, so a refusal leaves the device untouched. The four
// edits are checked even when the selected count is 0, although their values are then not sent.
int32_t CCapTrimDlg::WriteTrim() {
    // An empty selection has to be caught here: SelectedCount returns 0 for it, which would
    // otherwise go out as a real count of 0.
    if (plat::ComboGetCurSel(points_.GetSafeHwnd()) < 0) return Refused("MSG_S17", plat::MB_ICONERROR);
    // A text that is no number would go out as 0: it counts as missing.
    pcore::CDDLEdit* const edits[] = {&lowCollected_, &lowStandard_, &highCollected_, &highStandard_};
    std::array<std::optional<float>, 4> v;
    for (size_t i = 0; i < v.size(); ++i)
        if (plat::ParseTypedNumber(edits[i]->GetWindowText())) v[i] = edits[i]->GetFloatValue();
    if (const char* refusal = CapacitanceRefusal(v)) return Refused(refusal, plat::MB_ICONWARNING);
    const float lowCollected = *v[0], lowStandard = *v[1], highCollected = *v[2], highStandard = *v[3];
    const uint8_t count = static_cast<uint8_t>(SelectedCount());
    // The step total matches the requests sent: two points and the count make 3, the count alone
    // makes 1.
    return pcore::RunReportedRoutine(count == 2 ? 3 : 1, m_hWnd, [&]() -> int32_t {
        if (count == 2) {
            // The first failure ends the write; points written stay written.
            if (pcore::RunPageStep(pcore::kCmdMakerWrite, PointWrite(kCapLowPoint, lowCollected, lowStandard)) != 1)
                return 0;
            if (pcore::RunPageStep(pcore::kCmdMakerWrite, PointWrite(kCapHighPoint, highCollected, highStandard)) != 1)
                return 0;
        }
        // The count follows the points so that a failed point write ends the routine before the
        // device is told to use two points.
        return pcore::RunPageStep(pcore::kCmdMakerWrite, CountWrite(count));
    });
}

// Sends a count of 0 without looking at the edits, so cancelling works even when they are empty or
// hold no number.
int32_t CCapTrimDlg::CancelTrim() {
    return pcore::RunReportedRoutine(1, m_hWnd, [] { return pcore::RunPageStep(pcore::kCmdMakerWrite, CountWrite(0)); });
}

// An operation this page does not know posts 0, the same result as a refused one.
pcore::OperationResult CCapTrimDlg::RunOperation(int32_t operation) {
    switch (operation) {
    case pcore::kOpEnterRead: return pcore::Posted(ReadSettings(pcore::kReadStale));
    case pcore::kOpReadAll: return pcore::Posted(ReadSettings(pcore::kReadAll));
    case pcore::kOpWrite: return pcore::Posted(WriteTrim());
    case kOpCancel: return pcore::Posted(CancelTrim());
    default: return pcore::Posted(0);
    }
}

// ---------------------------------------------------------------------------
// Display and the operator (UI thread)

int CCapTrimDlg::SelectedCount() const {
    // No selection and a selected 0 both give 0; a caller that must tell them apart has to test
    // the selection itself, as WriteTrim does.
    const plat::HWND combo = points_.GetSafeHwnd();
    const int sel = plat::ComboGetCurSel(combo);
    return sel < 0 ? 0 : static_cast<int>(plat::ComboGetItemData(combo, sel));
}

void CCapTrimDlg::EnablePoints(bool on) {
    for (int id : kPointControls) plat::EnableWindow(GetDlgItem(id), on);
}

void CCapTrimDlg::ShowDeviceValues() {
    const TavikDeviceData& d = Data();
    const uint32_t count = d.CapTrimPointCount.UInt();
    // The list offers just 0 and 2. With another count, such as 1, the selection is cleared and
    // the edits keep the text they had.
    const bool known = count == 0 || count == 2;
    if (known) {
        points_.SelectByCode(static_cast<int32_t>(count));
        ShowValue(lowCollected_, d.CapLowCollected);
        ShowValue(highCollected_, d.CapHighCollected);
        ShowValue(lowStandard_, d.CapLowStandard);
        ShowValue(highStandard_, d.CapHighStandard);
    } else {
        points_.SelectByCode(-1);
    }
    // On a write-protected device the combo, Write, Cancel and the point controls are greyed,
    // while Read is left as it is.
    const bool writable = pcore2::IsWriteProtected() == 0;
    pcore::EnableControls(m_hWnd, {kIdCancel, kIdWrite, kIdPoints}, writable);
    // A selection made in code raises no CBN_SELCHANGE under Windows, so the point controls are
    // set here and not left to OnPointCountChanged.
    EnablePoints(writable && count == 2);
}

// Changes the controls alone; the new count reaches the device with the next write.
void CCapTrimDlg::OnPointCountChanged() { EnablePoints(SelectedCount() == 2); }

void CCapTrimDlg::CollectPoint(bool high) {
    // The popup's OK and Cancel end the worker's operation: never another's.
    if (pcore::IsWorkerBusy()) return;
    // The standard value has to be entered before collecting. Emptiness is the one thing tested
    // here; WriteTrim later checks that the text is a number.
    pcore::CDDLEdit& standard = high ? highStandard_ : lowStandard_;
    if (standard.IsEmpty()) {
        pcore::DictMessageBox("err_input_data", "error", m_hWnd, pcore::kErrorBox);
        return;
    }
    CCollectDlg popup(CapacitanceCollectForm());
    // Leaving the popup by anything but OK keeps the earlier collected value.
    if (popup.DoModal(m_hWnd) != plat::IDOK) return;
    pcore::CDDLEdit& collected = high ? highCollected_ : lowCollected_;
    collected.SetText(pcore::FormatFloat(popup.Value(), -1));
    collected.SetStoredValue(popup.Value());
}

// After a successful operation the edits are filled from the device records, not from what was
// typed. Of the failures, only that of the entry read is passed on as an entry failure.
plat::LRESULT CCapTrimDlg::OnOperationDone(int32_t operation, int32_t result) {
    const bool shows = operation == pcore::kOpEnterRead || operation == pcore::kOpReadAll ||
                       operation == pcore::kOpWrite || operation == kOpCancel;
    pcore::ShowOperationOutcome(m_hWnd, result == 1 && shows, result != 1 && operation == pcore::kOpEnterRead,
                                [this] { ShowDeviceValues(); });
    plat::SetFocus(GetDlgItem(kIdRead));
    return 0;
}

// Read, Write and Cancel are handed to the worker, while collecting runs its modal popup directly
// on the window thread. What is not handled here goes on to the base page.
bool CCapTrimDlg::OnCommand(int id, plat::UINT code, plat::HWND control) {
    if (id == kIdPoints && code == plat::CBN_SELCHANGE) {
        OnPointCountChanged();
        return true;
    }
    if (code == plat::BN_CLICKED) {
        switch (id) {
        case kIdRead: pcore::StartWorkerOperation(this, pcore::kOpReadAll); return true;
        case kIdWrite: pcore::StartWorkerOperation(this, pcore::kOpWrite); return true;
        case kIdCancel: pcore::StartWorkerOperation(this, kOpCancel); return true;
        case kIdCollectLow: CollectPoint(false); return true;
        case kIdCollectHigh: CollectPoint(true); return true;
        default: break;
        }
    }
    return PageBase::OnCommand(id, code, control);
}

}  // namespace tavik
