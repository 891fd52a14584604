// The shared page: page protocol, error view, colours, cursor and keys.
#include "plugincore/page_base.h"

#include <algorithm>

#include "marbolt/plugin_abi.h"
#include "platform/text.h"
#include "plugincore/ddl_controls.h"
#include "plugincore/host_link.h"
#include "plugincore/language.h"
#include "plugincore/page_routines.h"
#include "plugincore/page_worker.h"

namespace pcore {

plat::Brush g_PageBrush(kPageBackground);
plat::ModuleId g_PluginModule = plat::kNoModule;

namespace {

constexpr int kFailedTextOffset = 30;
constexpr int kReenterButtonOffset = 70;

EntryViewIds g_EntryView;

constexpr int32_t kCommStateBusy = 2;

bool IsVisibleFlag(plat::HWND h) { return (plat::GetWindowStyle(h) & plat::WS_VISIBLE) != 0; }

}  // namespace

void SetEntryViewIds(const EntryViewIds& ids) { g_EntryView = ids; }
const EntryViewIds& EntryView() { return g_EntryView; }
void SetEntryViewKeys(const char* failedKey, const char* reenterKey) {
    g_EntryView.failedKey = failedKey;
    g_EntryView.reenterKey = reenterKey;
}

PageBase::PageBase(int dialogId) : plat::Dialog(g_PluginModule, dialogId) {}

PageBase::~PageBase() {
    if (variable_ && *variable_ == this) *variable_ = nullptr;
}

OperationResult PageBase::RunOperation(int32_t) { return NotPosted(); }

plat::LRESULT PageBase::OnEnterPage() {
    // The page takes nothing until its read has ended: what were typed
    // meanwhile would go nowhere, and the read would overwrite it.
    entryReading_ = true;
    if (!WaitsForEntryTurn(kOpEnterRead)) entryReading_ = StartWorkerOperation(this, kOpEnterRead);
    RefreshWorkerHolds();
    return 0;
}

bool PageBase::WaitsForEntryTurn(int32_t entryOperation) {
    const bool waits = WaitForEntryTurn(this, m_hWnd, entryOperation);
    HoldForEntryTurn(AwaitsEntryTurn(this) || entryReading_);
    return waits;
}

namespace {

bool IsPushButton(plat::HWND h) {
    if (!plat::EqualsNoCase(plat::GetClassName(h), "Button")) return false;
    const uint32_t type = plat::GetWindowStyle(h) & plat::BS_TYPEMASK;
    return type == plat::BS_PUSHBUTTON || type == plat::BS_DEFPUSHBUTTON || type == plat::BS_OWNERDRAW;
}

void CollectPushButtons(plat::HWND parent, std::vector<plat::HWND>& buttons) {
    for (plat::HWND c : plat::GetChildren(parent)) {
        if (IsPushButton(c)) buttons.push_back(c);
        CollectPushButtons(c, buttons);
    }
}

}  // namespace

void PageBase::RefreshWorkerHolds() {
    if (!m_hWnd) return;
    if (entryReading_ && !AwaitsEntryTurn(this) && !IsWorkerRunning(this, kOpEnterRead)) entryReading_ = false;
    HoldForEntryTurn(AwaitsEntryTurn(this) || entryReading_);
    const bool busy = !CanStartWorkerOperation();
    std::vector<plat::HWND> buttons;
    CollectPushButtons(m_hWnd, buttons);
    for (plat::HWND b : buttons) plat::HoldWindow(b, busy && !StopsWhatRuns(plat::GetDlgCtrlID(b)));
}

void PageBase::HoldForEntryTurn(bool hold) {
    if (hold == heldForTurn_) return;
    heldForTurn_ = hold;
    EnableWindow(!hold);
}

bool PageBase::IsUnread() const {
    if (entryReading_ || AwaitsEntryTurn(this)) return true;
    const plat::HWND failed = GetDlgItem(g_EntryView.failedLabel);
    return failed && IsVisibleFlag(failed);
}

bool PageBase::RefusesTypedClick(int buttonId) {
    // Nothing read to go with what was typed: the click is not taken.
    if (IsUnread()) {
        plat::MessageBeep();
        return true;
    }
    return !CheckTypedNumbers(buttonId);
}

plat::LRESULT PageBase::OnClosePage() {
    SendMessage(marbolt::WM_PAGE_STOP);
    DestroyWindow();
    return 0;
}

plat::LRESULT PageBase::OnStopPage() { return 0; }

plat::LRESULT PageBase::OnOperationDone(int32_t operation, int32_t result) {
    if (operation == kOpEnterRead) ShowPageContent(m_hWnd, result == 1 ? 1 : 0);
    return 0;
}

plat::LRESULT PageBase::OnEnterKey() { return 0; }
plat::LRESULT PageBase::OnSample() { return 0; }
plat::LRESULT PageBase::OnKeyTest(int32_t) { return 0; }

plat::BOOL PageBase::OnInitDialog() {
    plat::Dialog::OnInitDialog();
    ShowDictTextsOfLabels(m_hWnd);
    SetDlgItemDictText(m_hWnd, g_EntryView.reenterButton, g_EntryView.reenterKey);
    SetDlgItemDictText(m_hWnd, g_EntryView.failedLabel, g_EntryView.failedKey);
    if (LaysOutErrorView()) LayoutReenterControls(m_hWnd);
    WatchWorkerState(m_hWnd, true);
    RefreshWorkerHolds();
    return plat::TRUE;
}

bool PageBase::OnCommand(int id, plat::UINT code, plat::HWND control) {
    if (code == plat::BN_CLICKED) {
        if (id == g_EntryView.reenterButton && HasReenterButton()) {
            SendMessage(marbolt::WM_PAGE_ENTER);
            return true;
        }
        if (id != 0 && id == ReadButtonId()) {
            StartWorkerOperation(this, kOpReadAll);
            return true;
        }
        if (id != 0 && id == WriteButtonId()) {
            StartWorkerOperation(this, kOpWrite);
            return true;
        }
    }
    if (code == plat::CBN_SELCHANGE && IsSettingCombo(id) && WriteButtonId() != 0) {
        plat::SetFocus(GetDlgItem(WriteButtonId()));
        return true;
    }
    return plat::Dialog::OnCommand(id, code, control);
}

plat::HBRUSH PageBase::OnCtlColor(plat::DC& dc, plat::HWND ctl, plat::UINT ctlType) {
    if (plat::GetDlgCtrlID(ctl) == g_EntryView.failedLabel) {
        dc.SetTextColor(kEntryFailedTextColor);
        dc.SetBkColor(kPageBackground);
    }
    if (ctlType == plat::WM_CTLCOLORSTATIC) {
        dc.SetBkColor(kPageBackground);
        return &g_PageBrush;
    }
    return nullptr;
}

bool PageBase::PreTranslateMessage(plat::MSG& msg) {
    if (msg.message == plat::WM_KEYDOWN) {
        if (msg.wParam == plat::VK_RETURN) {
            if (PostsEnterKey()) PostMessage(marbolt::WM_PAGE_ENTERKEY);
            return true;
        }
        if (msg.wParam == plat::VK_ESCAPE) return true;
    }
    return plat::Dialog::PreTranslateMessage(msg);
}

bool PageBase::OnSetCursor(plat::HWND under) {
    return SetBusyOrEditCursor(GetModule(), under && plat::EqualsNoCase(plat::GetClassName(under), "Edit"));
}

bool SetBusyOrEditCursor(plat::ModuleId module, bool overEdit) {
    int32_t state = 0;
    CallHost(marbolt::HostGetCommState, nullptr, 0, nullptr, 0, &state);
    if (state == kCommStateBusy) {
        plat::SetCursor(plat::LoadSystemCursor(plat::IDC_WAIT));
        return true;
    }
    if (overEdit) {
        plat::HCURSOR cursor = plat::LoadCursor(module, g_EntryView.editCursor);
        plat::SetCursor(cursor ? cursor : plat::LoadSystemCursor(plat::IDC_IBEAM));
        return true;
    }
    return false;
}

void PageBase::PostNcDestroy() { delete this; }

namespace {

void CollectNumberFields(plat::HWND parent, std::vector<CDDLEdit*>& fields) {
    for (plat::HWND c : plat::GetChildren(parent)) {
        if (auto* edit = dynamic_cast<CDDLEdit*>(plat::Window::FromHandle(c)); edit && edit->IsNumberField())
            fields.push_back(edit);
        CollectNumberFields(c, fields);
    }
}

}  // namespace

bool PageBase::TakesTypedNumbers(int buttonId) const {
    if (buttonId == 0) return false;
    return buttonId == WriteButtonId() || std::find(numberButtons_.begin(), numberButtons_.end(), buttonId) != numberButtons_.end();
}

void PageBase::TakeTypedNumbers(std::initializer_list<int> buttons, std::initializer_list<CDDLEdit*> fields) {
    numberButtons_.insert(numberButtons_.end(), buttons.begin(), buttons.end());
    for (CDDLEdit* f : fields) f->SetNumberRange();
}

void PageBase::ShowInputMessage(const CDDLEdit& field) {
    DictMessageBox(InputMessageKeyOf(field), "error", m_hWnd, plat::MB_OK | plat::MB_ICONERROR);
}

void PageBase::ShowEmptyMessage(int buttonId, const CDDLEdit& field) {
    // The input message shows as the page shows it (its caption, its row).
    const char* key = EmptyMessageKeyOf(buttonId, field);
    if (std::string_view(key) == InputMessageKeyOf(field)) return ShowInputMessage(field);
    DictMessageBox(key, "error", m_hWnd, plat::MB_OK | plat::MB_ICONERROR);
}

bool PageBase::CheckTypedNumbers(int buttonId) {
    std::vector<CDDLEdit*> fields;
    CollectNumberFields(m_hWnd, fields);
    for (CDDLEdit* f : fields) {
        // A disabled field (a row beyond the point count) is not used.
        if (!plat::IsWindowEnabled(f->GetSafeHwnd()) || !TakesTypedNumber(buttonId, *f) || f->IsNumberValid())
            continue;
        if (f->IsBlank()) {
            if (ChecksEmptyField(buttonId, *f) || !EmptyMessageKeyOf(buttonId, *f)) continue;
            ShowEmptyMessage(buttonId, *f);
        } else {
            ShowInputMessage(*f);
        }
        plat::SetFocus(f->GetSafeHwnd());
        return false;
    }
    return true;
}

plat::LRESULT PageBase::WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) {
    switch (msg) {
    case plat::WM_COMMAND:
        if (plat::HIWORD(wParam) == plat::BN_CLICKED && TakesTypedNumbers(plat::LOWORD(wParam)) &&
            RefusesTypedClick(plat::LOWORD(wParam)))
            return 0;
        break;
    case marbolt::WM_TAKES_NUMBERS: {
        const int button = static_cast<int>(wParam);
        if (!TakesTypedNumbers(button)) return 0;
        auto* field = dynamic_cast<CDDLEdit*>(plat::Window::FromHandle(reinterpret_cast<plat::HWND>(lParam)));
        if (!field) return reinterpret_cast<plat::LRESULT>(InputMessageKey());
        return TakesTypedNumber(button, *field) ? reinterpret_cast<plat::LRESULT>(InputMessageKeyOf(*field)) : 0;
    }
    case marbolt::WM_EMPTY_NUMBER: {
        auto* field = dynamic_cast<CDDLEdit*>(plat::Window::FromHandle(reinterpret_cast<plat::HWND>(lParam)));
        const int button = static_cast<int>(wParam);
        if (!field || !TakesTypedNumbers(button) || !TakesTypedNumber(button, *field)) return 0;
        return reinterpret_cast<plat::LRESULT>(EmptyMessageKeyOf(button, *field));
    }
    case marbolt::WM_PAGE_ENTERKEY:
        if (TakesTypedNumbers(WriteButtonId()) && RefusesTypedClick(WriteButtonId())) return 0;
        return OnEnterKey();
    case marbolt::WM_PAGE_ENTER: return OnEnterPage();
    case WM_PAGE_ENTRYTURN: return AwaitsEntryTurn(this) ? OnEnterPage() : 0;
    case WM_PAGE_WORKERSTATE: RefreshWorkerHolds(); return 0;
    case marbolt::WM_PAGE_CLOSE: return OnClosePage();
    case marbolt::WM_PAGE_STOP:
        DropEntryTurn(this);
        entryReading_ = false;
        HoldForEntryTurn(false);
        CancelOutsideWaitsFor(this);
        return OnStopPage();
    case marbolt::WM_PAGE_SAMPLE: return OnSample();
    case marbolt::WM_PAGE_OPDONE:
        return OnOperationDone(static_cast<int32_t>(wParam), static_cast<int32_t>(lParam));
    case marbolt::WM_PAGE_KEYTEST: return OnKeyTest(static_cast<int32_t>(wParam));
    case plat::WM_SETCURSOR:
        if (UsesSharedCursor() && OnSetCursor(reinterpret_cast<plat::HWND>(wParam))) return plat::TRUE;
        break;
    case plat::WM_DESTROY:
        // An operation still running for the page ends before the page goes.
        WatchWorkerState(m_hWnd, false);
        DropEntryTurn(this);
        StopWorkerFor(this);
        break;
    default: break;
    }
    return plat::Dialog::WindowProc(msg, wParam, lParam);
}

void LayoutReenterControls(plat::HWND page) {
    plat::HWND separator = plat::GetDlgItem(page, g_EntryView.separator);
    if (!separator) return;
    const plat::RECT sep = plat::GetWindowRectInParent(separator);
    const auto place = [&](int id, int offset) {
        plat::HWND control = plat::GetDlgItem(page, id);
        if (!control) return;
        const plat::RECT rc = plat::GetWindowRectInParent(control);
        plat::MoveWindow(control, sep.left, sep.bottom + offset, rc.Width(), rc.Height(), true);
    };
    place(g_EntryView.failedLabel, kFailedTextOffset);
    place(g_EntryView.reenterButton, kReenterButtonOffset);
}

void ShowPageContent(plat::HWND page, int32_t ok) {
    const int kept[] = {g_EntryView.separator, g_EntryView.title};
    TogglePageContent(page, ok == 1, kept);
}

void TogglePageContent(plat::HWND page, bool shown, std::span<const int> untouched) {
    for (plat::HWND child : plat::GetChildren(page)) {
        const int id = plat::GetDlgCtrlID(child);
        if (std::find(untouched.begin(), untouched.end(), id) != untouched.end()) continue;
        const bool errorView = id == g_EntryView.reenterButton || id == g_EntryView.failedLabel;
        const bool want = errorView ? !shown : shown;
        if (IsVisibleFlag(child) != want) plat::ShowWindow(child, want ? plat::SW_SHOW : plat::SW_HIDE);
    }
}

plat::DialogTemplate PageTemplate(int dialogId, int cx, int cy, const std::string& title,
                                  std::vector<plat::ControlTemplate> body) {
    plat::DialogTemplate t;
    t.id = dialogId;
    t.cx = cx;
    t.cy = cy;
    t.style = plat::WS_CHILD;
    const EntryViewIds& v = g_EntryView;
    t.controls.push_back(plat::LText(title, v.title, 10, 6, cx - 20, 10));
    t.controls.push_back(plat::EtchedLine(v.separator, 10, 18, cx - 20));
    for (auto& c : body) t.controls.push_back(std::move(c));
    t.controls.push_back(plat::Hidden(plat::LText(v.failedResourceText, v.failedLabel, 10, 40, cx - 20, 12)));
    t.controls.push_back(plat::Hidden(plat::PushButton(v.reenterResourceText, v.reenterButton, 10, 60, 70, 14)));
    return t;
}

void SetDictLabels(plat::HWND page, std::span<const DictLabel> labels) {
    for (const DictLabel& l : labels) SetDlgItemDictText(page, l.id, l.key, l.colon ? ":" : "");
}

void SetDictLabels(plat::HWND page, std::span<const DictLabel> labels, const DictLabelForm& form) {
    for (const DictLabel& l : labels) {
        const bool other = std::find(form.otherColon.begin(), form.otherColon.end(), l.id) != form.otherColon.end();
        SetDlgItemDictText(page, l.id, l.key, l.colon != other ? ":" : "");
    }
    SetDictLabels(page, form.added);
}

}  // namespace pcore
