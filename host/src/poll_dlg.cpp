/*
 * Runs the address search dialog: two combo boxes give the range, a worker thread polls it, and
 * the operator picks one of the listed devices. The dialog passes itself to the search as its
 * observer, so Begin, Step, Found and End change the controls from the worker's thread. polling_
 * tells the poll button whether to start or stop, while running_ is the flag the search is given
 * and is cleared to end it. Stopping and cancelling wait for the worker before they go on.
 */
#include "poll_dlg.h"

#include <platform/ui_controls.h>

#include "host_dict.h"
#include "host_fonts.h"
#include "host_resources.h"
#include "my_global.h"

namespace host {

namespace {
enum : int {
    kIdList = 1008,
    kIdAddressGroup = 1019,
    kIdPoll = 1026,
    kIdCancel = 1002,
    kIdConnect = 1003,
    kIdProgress = 1009,
    kIdRangeGroup = 1007,
    kIdFirst = 1024,
    kIdLast = 1025,
    kIdFirstLabel = 1005,
    kIdLastLabel = 1006,
};
}  // namespace

CPollDlg::CPollDlg() : plat::Dialog(plat::kHostModule, kPollDialogId) { RegisterHostResources(); }

// The worker uses this object and its flags, so it must have ended before the members are
// destroyed.
CPollDlg::~CPollDlg() {
    running_ = 0;
    worker_.Join();
}

plat::BOOL CPollDlg::OnInitDialog() {
    plat::Dialog::OnInitDialog();
    const plat::Font& font = GetLanguageFont(-1);
    for (int id : {kIdList, kIdAddressGroup, kIdPoll, kIdConnect, kIdCancel, kIdRangeGroup, kIdFirstLabel,
                   kIdLastLabel, kIdFirst, kIdLast})
        plat::SendMessage(Item(id), plat::WM_SETFONT, reinterpret_cast<plat::WPARAM>(&font), 1);
    InitDictTexts();
    for (int combo : {kIdFirst, kIdLast}) {
        for (int a = 0; a <= 63; ++a) {
            const int i = plat::ComboAddString(Item(combo), std::to_string(a));
            // The address travels as item data, and OnBnClickedPoll reads it back from there, not
            // from the position or the text.
            plat::ComboSetItemData(Item(combo), i, a);
        }
    }
    plat::ComboSetCurSel(Item(kIdFirst), 0);
    plat::ComboSetCurSel(Item(kIdLast), 63);
    return plat::TRUE;
}

void CPollDlg::InitDictTexts() {
    const plat::HWND h = GetSafeHwnd();
    SetDlgItemDictText(h, kIdRangeGroup, "POLL_STATIC_S0", ":");
    SetDlgItemDictText(h, kIdFirstLabel, "POLL_STATIC_S1", ":");
    SetDlgItemDictText(h, kIdLastLabel, "POLL_STATIC_S2", ":");
    SetDlgItemDictText(h, kIdPoll, "POLL_BUTTON_S0");
    SetDlgItemDictText(h, kIdConnect, "POLL_BUTTON_S1");
    SetDlgItemDictText(h, kIdCancel, "cancel");
    SetDlgItemDictText(h, kIdAddressGroup, "POLL_BUTTON_S2", ":");
    SetWindowText(GetDictText("POLL_DLG_TITLE"));
}

bool CPollDlg::OnCommand(int id, plat::UINT code, plat::HWND control) {
    if (code == plat::BN_CLICKED && id == kIdPoll) {
        OnBnClickedPoll();
        return true;
    }
    if (code == plat::BN_CLICKED && id == kIdConnect) {
        OnBnClickedConnect();
        return true;
    }
    if (code == plat::BN_CLICKED && id == kIdCancel) {
        OnCancel();
        return true;
    }
    if (code == plat::CBN_SELCHANGE && (id == kIdFirst || id == kIdLast)) {
        plat::SetFocus(Item(kIdPoll));
        return true;
    }
    return plat::Dialog::OnCommand(id, code, control);
}

void CPollDlg::OnBnClickedPoll() {
    const int a = plat::ComboGetCurSel(Item(kIdFirst));
    const int b = plat::ComboGetCurSel(Item(kIdLast));
    // A combo box without a selection gives a negative index, and the click is ignored.
    if (a < 0 || b < 0) return;
    const int first = static_cast<int>(plat::ComboGetItemData(Item(kIdFirst), a));
    const int last = static_cast<int>(plat::ComboGetItemData(Item(kIdLast), b));
    // Equal bounds are allowed and search a single address.
    if (last < first) {
        DictMessageBox(GetSafeHwnd(), "POLL_MSG_S1", "error", plat::MB_ICONERROR);
        return;
    }
    if (polling_) {
        polling_ = 0;
        plat::EnableWindow(Item(kIdCancel), true);
        plat::EnableWindow(Item(kIdConnect), true);
        WaitForWorker();
        // Set after the wait, so a label written by End on the worker's thread cannot replace it.
        SetDlgItemDictText(GetSafeHwnd(), kIdPoll, "POLL_BUTTON_S0");
        return;
    }
    first_ = first;
    last_ = last;
    polling_ = 1;
    SetDlgItemText(kIdPoll, GetDictText("stop"));
    plat::EnableWindow(Item(kIdCancel), false);
    plat::EnableWindow(Item(kIdConnect), false);
    // Set before the thread starts; otherwise the search could find the flag still 0 and stop at
    // once.
    running_ = 1;
    worker_.Start([this] { RunAddressPoll(first_, last_, running_, *this); });
}

// Clears the flag, waits until the worker has ended, then joins it. A bare Join could hang,
// because the worker may be inside a window call that this thread has to answer. If no search is
// running, the wait has nothing to wait for.
void CPollDlg::WaitForWorker() {
    running_ = 0;
    // The wait keeps serving the window calls the worker makes meanwhile.
    plat::WaitNotified([this] { return !worker_.Running(); }, plat::kInfinite);
    worker_.Join();
}

void CPollDlg::OnBnClickedConnect() {
    const int sel = plat::ListGetCurSel(Item(kIdList));
    if (sel < 0) {
        DictMessageBox(GetSafeHwnd(), "POLL_MSG_S0", "error", plat::MB_ICONERROR);
        return;
    }
    // Stored before the dialog ends, since the caller reads it after IDOK; it comes from the item
    // data that Found attached.
    chosenAddress = static_cast<int>(plat::ListGetItemData(Item(kIdList), sel));
    EndDialog(plat::IDOK);
}

void CPollDlg::OnCancel() {
    plat::BeginWaitCursor();
    WaitForWorker();
    plat::EndWaitCursor();
    EndDialog(plat::IDCANCEL);
}

void CPollDlg::Begin(int total) {
    // Empties the list, so results of an earlier search do not mix with the new ones.
    plat::ListResetContent(Item(kIdList));
    plat::ProgressSetRange(Item(kIdProgress), 0, total);
    // With a step of 1, total calls of Step fill the bar.
    plat::ProgressSetStep(Item(kIdProgress), 1);
}

void CPollDlg::Step() { plat::ProgressStepIt(Item(kIdProgress)); }

void CPollDlg::Found(int address, const std::string& line) {
    const int i = plat::ListAddString(Item(kIdList), line);
    plat::ListSetItemData(Item(kIdList), i, address);
}

void CPollDlg::End() {
    plat::ProgressSetPos(Item(kIdProgress), 0);
    // From here a click on the poll button starts a new search instead of stopping one.
    polling_ = 0;
    SetDlgItemText(kIdPoll, GetDictText("poll"));
    // Connect becomes available only if the search listed something, so an empty result leaves it
    // disabled.
    plat::EnableWindow(Item(kIdConnect), plat::ListGetCount(Item(kIdList)) > 0);
    plat::EnableWindow(Item(kIdCancel), true);
}

}  // namespace host
