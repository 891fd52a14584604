// The level self-test page: the device's additional status (48) and the key
// test on the level spine's key loop (244), with an indicator per key.
#include "marbolt/plugin_abi.h"
#include "platform/sync.h"
#include "platform/ui_window.h"
#include "plugincore/host_link.h"
#include "plugincore/language.h"
#include "plugincore/page_routines.h"
#include "plugincore/page_worker.h"
#include "plugincore2/level_pages.h"
#include "plugincore2/level_worker.h"

namespace pcore2 {

namespace {

// S, M and Z, in the order of pcore::SelfTestKey.
using pcore::kKeyIndicatorIds;
using pcore::kKeyStateTextIds;
using pcore::kSelfTestStatusFields;
constexpr uint32_t kButtonPauseMs = 300;

constexpr pcore::DictLabel kLabels[] = {
    {pcore::kIdEntryFailedText, "enter_failed", false}, {pcore::kIdReenterButton, "resend", false},
    {pcore::kIdPageTitle, "DIALOG12_TITLE", false}, {3010, "DIALOG12_STATIC_S0", false},
    {3012, "DIALOG12_STATIC_S2", false},            {3013, "DIALOG12_STATIC_S3", false},
    {3014, "DIALOG12_STATIC_S4", false},            {15023, "DIALOG12_STATIC_S5", false},
    {15024, "DIALOG12_STATIC_S6", false},           {3011, "DIALOG12_STATIC_S7", false},
    {CSelfTestDlg::kIdStart, "DIALOG12_STATIC_S8", false}, {CSelfTestDlg::kIdStop, "DIALOG12_STATIC_S9", false},
    {CSelfTestDlg::kIdRead, "read", false},
};

}  // namespace

const SelfTestTexts& LevelSelfTestTexts() {
    static const SelfTestTexts texts{kLabels, "DIALOG12_STATIC_S10", "DIALOG12_STATIC_S11"};
    return texts;
}

plat::DialogTemplate CSelfTestDlg::Template() {
    std::vector<plat::ControlTemplate> body = pcore::SelfTestStatusControls({"", "", "", "", "", "", ""}, kIdRead);
    pcore::AddKeyTestControls(body, {"", {15025, 15026, 15027}, "", "", ""}, kIdStart, kIdStop);
    return pcore::PageTemplate(kDialogId, 420, 230, "", std::move(body));
}

plat::BOOL CSelfTestDlg::OnInitDialog() {
    PageBase::OnInitDialog();
    SetBackgroundColor(pcore::kPageBackground);
    for (size_t k = 0; k < keys_.size(); ++k) {
        keys_[k].SubclassDlgItem(kKeyIndicatorIds[k], m_hWnd);
        const plat::RECT at = plat::GetWindowRectInParent(keys_[k]);
        keys_[k].MoveWindow(at.left, at.top, pcore::CSwitchStatic::kWidth, pcore::CSwitchStatic::kHeight);
    }
    pcore::SetDialogFont(m_hWnd);
    pcore::SetDictLabels(m_hWnd, texts_.labels);
    pressedText_ = pcore::GetDictText(texts_.pressedKey);
    releasedText_ = pcore::GetDictText(texts_.releasedKey);
    for (int id : kKeyStateTextIds) pcore::SetDlgItemTextIfChanged(releasedText_, m_hWnd, id);
    return plat::TRUE;
}

pcore::OperationResult CSelfTestDlg::RunOperation(int32_t operation) {
    if (operation == pcore::kOpEnterRead) {
        if (!entryReads_) return pcore::Posted(1);
        const plat::HWND page = m_hWnd;
        return pcore::Posted(pcore::RunReportedRoutine(1, page, [] {
            const int32_t r = ReadMakerCmd239();
            if (r == 1) pcore::CallHost(marbolt::HostStepProgress);
            return r;
        }));
    }
    if (operation != pcore::kOpSelfTestLoop) return UnservedOperation(false);
    const plat::HWND page = m_hWnd;
    RunKeyTestLoop(keyLock_, keyState_, [page](int32_t r) {
        plat::PostMessage(page, marbolt::WM_PAGE_KEYTEST, static_cast<plat::WPARAM>(r), 0);
    });
    return pcore::NotPosted();
}

plat::LRESULT CSelfTestDlg::OnOperationDone(int32_t operation, int32_t result) {
    if (operation != pcore::kOpEnterRead) return 0;
    pcore::ShowPageContent(m_hWnd, result == 1 ? 1 : 0);
    if (result == 1)
        for (plat::HWND child : plat::GetChildren(m_hWnd)) plat::InvalidateRect(child);
    return 0;
}

plat::LRESULT CSelfTestDlg::OnKeyTest(int32_t) {
    keyLock_.Lock();
    std::array<bool, 3> pressed{};
    for (size_t k = 0; k < pressed.size(); ++k) pressed[k] = (keyState_[0] & releasedMasks_[k]) != releasedMasks_[k];
    for (size_t k = 0; k < keys_.size(); ++k) {
        keys_[k].state = pressed[k] ? 1 : 0;
        pcore::SetDlgItemTextIfChanged(pressed[k] ? pressedText_ : releasedText_, m_hWnd, kKeyStateTextIds[k]);
        plat::InvalidateRect(GetDlgItem(kKeyStateTextIds[k]));
        keys_[k].Invalidate();
    }
    keyLock_.Unlock();
    return 0;
}

bool CSelfTestDlg::OnCommand(int id, plat::UINT code, plat::HWND control) {
    if (code == plat::BN_CLICKED) {
        switch (id) {
        case kIdRead: OnBnClickedRead(); return true;
        case kIdStart: OnBnClickedStart(); return true;
        case kIdStop: OnBnClickedStop(); return true;
        default: break;
        }
    }
    return PageBase::OnCommand(id, code, control);
}

void CSelfTestDlg::EnableStartAndRead(bool on) {
    plat::EnableWindow(GetDlgItem(kIdStart), on);
    plat::EnableWindow(GetDlgItem(kIdRead), on);
}

void CSelfTestDlg::OnBnClickedRead() {
    // Never beside a page operation: the two would share the host's one
    // staging buffer.
    if (pcore::RefuseWhileWorkerBusy()) return;
    const plat::HWND page = m_hWnd;
    plat::BeginWaitCursor();
    const int32_t r = pcore::RunAsExclusiveOperation([page] { return pcore::SelfTestRead(page); });
    plat::EndWaitCursor();
    // Any answer counts as normal: the status bytes are not evaluated.
    const std::string text = pcore::GetDictText(r == 0 ? "unknown" : "normal");
    for (int id : kSelfTestStatusFields) SetDlgItemText(id, text);
}

void CSelfTestDlg::OnBnClickedStart() {
    pcore::CallHost(marbolt::HostSetBusy);
    plat::BeginWaitCursor();
    plat::Pause(kButtonPauseMs);
    pcore::CallHost(marbolt::HostSetIdle);
    plat::EndWaitCursor();
    EnableStartAndRead(false);
    // A start refused because another operation runs leaves the buttons usable.
    if (!pcore::StartWorkerOperation(this, pcore::kOpSelfTestLoop)) EnableStartAndRead(true);
}

void CSelfTestDlg::OnBnClickedStop() {
    if (pcore::IsWorkerBusy()) StopWorkerOperation(true);
    EnableStartAndRead(true);
}

plat::LRESULT CSelfTestDlg::OnStopPage() {
    SendMessage(plat::WM_COMMAND, plat::MAKEWPARAM(kIdStop, plat::BN_CLICKED), 0);
    return 0;
}

}  // namespace pcore2
