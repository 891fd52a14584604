// Test hooks: scripted answers for message boxes, modal dialogs and file
// dialogs with a record of what was shown; user actions by control number;
// waits and screenshots.

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <optional>
#include <thread>

#include "platform/text.h"
#include "platform/ui_gdi.h"
#include "widgets.h"

namespace plat {
namespace ui {

namespace {

// Lets a test script what message boxes, modal dialogs and file dialogs answer, then drives and
// inspects the windows by control. The dialog side takes scripted answers from the front of these
// queues and appends what it showed to the record vectors; the test side fills the queues, reads
// copies of the records and can answer a box that is already open. One mutex guards this shared
// state because test and UI thread both reach it, while widget work goes through OnUi or Act.
// Finding, clicking, measuring and scrolling keep no state here; they read the live window records
// and widgets.
struct HookState {
    std::mutex m;
    std::deque<int> boxAnswers;
    std::vector<test::ShownMessageBox> boxes;
    std::optional<test::ShownMessageBox> openBox;
    std::function<void(int)> answerOpen;  // UI thread only
    QPointer<QWidget> openBoxWidget;      // UI thread only
    std::deque<std::function<void(HWND)>> modalHandlers;
    std::vector<test::ShownDialog> modals;
    std::deque<std::string> fileAnswers;
    std::vector<test::ShownFileDialog> files;
    std::vector<std::string> unanswered;
};

// A function-local static is built on the first call, and the language makes that safe when two
// threads come first together. The mutex lives inside the object, so each caller locks it for
// itself.
HookState& H() {
    static HookState h;
    return h;
}

}  // namespace

// No value means that nothing was scripted, which keeps any int, 0 included, usable as an answer.
// An answer is used up by being taken, so two boxes need two.
std::optional<int> TakeBoxAnswer() {
    std::lock_guard<std::mutex> lk(H().m);
    if (H().boxAnswers.empty()) return std::nullopt;
    int a = H().boxAnswers.front();
    H().boxAnswers.pop_front();
    return a;
}

// The box is recorded before its result is known. The returned index is the handle for
// SetBoxResult, and it is an index and not a pointer because push_back may move the elements.
size_t RecordBox(const test::ShownMessageBox& box) {
    std::lock_guard<std::mutex> lk(H().m);
    H().boxes.push_back(box);
    return H().boxes.size() - 1;
}

void SetBoxResult(size_t index, int result) {
    std::lock_guard<std::mutex> lk(H().m);
    // ClearRecords may have emptied the vector since the index was handed out; a result whose
    // index is past the end is dropped.
    if (index < H().boxes.size()) H().boxes[index].result = result;
}

// Called with a box when one opens and with null when it is gone. The box is copied, so the
// caller's object need not outlive the call, and null also drops the widget whatever was passed
// for it.
void SetOpenBox(const test::ShownMessageBox* box, std::function<void(int)> answer, QWidget* widget) {
    std::lock_guard<std::mutex> lk(H().m);
    if (box) H().openBox = *box;
    else H().openBox.reset();
    H().answerOpen = std::move(answer);
    H().openBoxWidget = box ? widget : nullptr;
}

// The handler is moved out and returned, not run here: the mutex is not recursive, and a handler
// that called a hook such as HandleNextModal under this lock would deadlock. An empty function
// means that none was scripted.
std::function<void(HWND)> TakeModalHandler() {
    std::lock_guard<std::mutex> lk(H().m);
    if (H().modalHandlers.empty()) return nullptr;
    auto f = std::move(H().modalHandlers.front());
    H().modalHandlers.pop_front();
    return f;
}

void RecordModal(const test::ShownDialog& d) {
    std::lock_guard<std::mutex> lk(H().m);
    H().modals.push_back(d);
}

std::optional<std::string> TakeFileAnswer() {
    std::lock_guard<std::mutex> lk(H().m);
    if (H().fileAnswers.empty()) return std::nullopt;
    std::string a = H().fileAnswers.front();
    H().fileAnswers.pop_front();
    return a;
}

void RecordFile(const test::ShownFileDialog& d) {
    std::lock_guard<std::mutex> lk(H().m);
    H().files.push_back(d);
}

namespace {

// atoi gives 0 for text that is not a number, so an unset, non-numeric, zero or negative setting
// falls back to 20000. "500" gives 500, while "abc" and "-5" both give 20000.
int UnansweredLimitMs() {
    const char* env = std::getenv("MARBOLT_UNANSWERED_MS");
    const int ms = env ? std::atoi(env) : 0;
    return ms > 0 ? ms : 20000;
}

}  // namespace

UnansweredGuard::UnansweredGuard(std::string what, std::string answer, std::function<void()> close) {
    // On a screen an engineer answers; only a headless run can wait for ever.
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) return;
    const int limit = UnansweredLimitMs();
    timer_ = new QTimer;
    timer_->setSingleShot(true);
    QObject::connect(timer_, &QTimer::timeout,
                     [what = std::move(what), answer = std::move(answer), close = std::move(close), limit] {
        std::fprintf(stderr, "closed unanswered after %d ms with %s: %s\n", limit, answer.c_str(), what.c_str());
        std::fflush(stderr);
        {
            // The lock ends with this block, before close() runs. Closing is the caller's code and
            // may come back into the hooks, for example to clear the open box, which takes the
            // same mutex.
            std::lock_guard<std::mutex> lk(H().m);
            H().unanswered.push_back(what);
        }
        close();
    });
    timer_->start(limit);
}

// Deleting the timer also drops its connection, so close cannot be called once the guard is gone.
// The guard should therefore live no longer than what close refers to.
UnansweredGuard::~UnansweredGuard() { delete timer_; }

}  // namespace ui

namespace test {

void AnswerMessageBox(int result) {
    // An open box is answered on the UI thread; otherwise the answer waits
    // for the next box.
    bool answered = ui::OnUi([&] {
        // The answer function is copied under the lock but called after it, since answering may
        // lead to SetOpenBox, which locks the same mutex.
        std::function<void(int)> f;
        {
            std::lock_guard<std::mutex> lk(ui::H().m);
            if (!ui::H().openBox) return false;
            f = ui::H().answerOpen;
            // Marks the box as answered at once, even if it takes a while to close. A second
            // AnswerMessageBox in that time finds no open box and queues its result for the next
            // one instead of answering this one twice.
            ui::H().openBox.reset();
        }
        if (f) f(result);
        return true;
    });
    if (answered) return;
    std::lock_guard<std::mutex> lk(ui::H().m);
    ui::H().boxAnswers.push_back(result);
}

std::vector<ShownMessageBox> MessageBoxes() {
    std::lock_guard<std::mutex> lk(ui::H().m);
    return ui::H().boxes;
}

std::optional<ShownMessageBox> LastMessageBox() {
    std::lock_guard<std::mutex> lk(ui::H().m);
    if (ui::H().boxes.empty()) return std::nullopt;
    return ui::H().boxes.back();
}

// The predicate copies the open box out under the lock at each poll, so the result is a snapshot
// that stays valid after the box closes. On a timeout the last poll has left it without a value,
// and that is what is returned.
std::optional<ShownMessageBox> WaitForOpenMessageBox(uint32_t timeoutMs) {
    std::optional<ShownMessageBox> found;
    WaitFor(
        [&] {
            std::lock_guard<std::mutex> lk(ui::H().m);
            found = ui::H().openBox;
            return found.has_value();
        },
        timeoutMs);
    return found;
}

void HandleNextModal(std::function<void(HWND)> handler) {
    std::lock_guard<std::mutex> lk(ui::H().m);
    ui::H().modalHandlers.push_back(std::move(handler));
}

// Queued like any other handler, so it keeps its place among those from HandleNextModal: the first
// one queued meets the first dialog.
void AnswerNextModal(int code) {
    HandleNextModal([code](HWND dlg) { plat::EndDialog(dlg, code); });
}

std::vector<ShownDialog> ModalDialogs() {
    std::lock_guard<std::mutex> lk(ui::H().m);
    return ui::H().modals;
}

HWND OpenModal() {
    return ui::OnUi([] { return ui::TopModal(); });
}

void AnswerFileDialog(const std::string& path) {
    std::lock_guard<std::mutex> lk(ui::H().m);
    ui::H().fileAnswers.push_back(path);
}

// Goes into the same queue as the paths, so cancels and chosen files are met in the order they
// were scripted.
void CancelFileDialog() { AnswerFileDialog(""); }

std::vector<std::string> UnansweredWindows() {
    std::lock_guard<std::mutex> lk(ui::H().m);
    return ui::H().unanswered;
}

std::vector<ShownFileDialog> FileDialogs() {
    std::lock_guard<std::mutex> lk(ui::H().m);
    return ui::H().files;
}

// Drops both the scripted answers still waiting and the records, so one test's leftovers do not
// reach the next. The open box, its answer function and its widget stay, so a box still on screen
// can be answered after this.
void ClearRecords() {
    std::lock_guard<std::mutex> lk(ui::H().m);
    ui::H().boxAnswers.clear();
    ui::H().boxes.clear();
    ui::H().modalHandlers.clear();
    ui::H().modals.clear();
    ui::H().fileAnswers.clear();
    ui::H().files.clear();
    ui::H().unanswered.clear();
}

// ---------------------------------------------------------------- finding

namespace {

// Depth first: a child is tested before its own children, and its whole subtree before the next
// sibling. The visibility test applies to the match alone; the search still goes down through a
// hidden child. The scope itself is not tested.
HWND FindBelow(HWND scope, int id, bool visibleOnly) {
    for (HWND c : GetChildren(scope)) {
        if (GetDlgCtrlID(c) == id && (!visibleOnly || IsWindowVisible(c))) return c;
        if (HWND f = FindBelow(c, id, visibleOnly)) return f;
    }
    return nullptr;
}

// An explicit scope wins. Without one, an open modal dialog is the whole search area, so a control
// of the window behind it is not found; only with no modal open are the live top-level windows
// searched.
std::vector<HWND> Scopes(HWND scope) {
    if (scope) return {scope};
    if (HWND m = ui::TopModal()) return {m};
    std::vector<HWND> tops;
    for (auto& r : ui::AllRecs())
        if (!r->parent && !r->destroying && r->widget) tops.push_back(r->hwnd);
    return tops;
}

HWND FindTextBelow(HWND scope, const std::string& text) {
    for (HWND c : GetChildren(scope)) {
        if (GetWindowText(c) == text) return c;
        if (HWND f = FindTextBelow(c, text)) return f;
    }
    return nullptr;
}

}  // namespace

HWND FindControl(HWND scope, int id) {
    return ui::OnUi([&]() -> HWND {
        auto scopes = Scopes(scope);
        // The visible pass covers all scopes before the hidden one starts. If an id occurs on a
        // hidden page in the first window and on a visible page in the second, the visible control
        // is the one returned.
        for (bool visible : {true, false})
            for (HWND s : scopes)
                if (HWND f = FindBelow(s, id, visible)) return f;
        return nullptr;
    });
}

HWND FindWindowByText(HWND scope, const std::string& text) {
    return ui::OnUi([&]() -> HWND {
        for (HWND s : Scopes(scope)) {
            // Unlike FindControl, this tests the scope window itself too, so a dialog can be found
            // by its title. The comparison is exact, case included.
            if (GetWindowText(s) == text) return s;
            if (HWND f = FindTextBelow(s, text)) return f;
        }
        return nullptr;
    });
}

// ---------------------------------------------------------------- actions

namespace {

// Runs an action on the UI thread. Off the UI thread the action is queued
// and the caller goes on once it has started, so that an action which opens
// a modal dialog does not hold the caller.
bool Act(std::function<bool()> action) {
    // On the UI thread the action runs to its end here and its own result is returned. Queueing
    // and then waiting would block the thread that has to run it.
    if (IsUiThreadNow()) return action();
    struct Shared {
        std::mutex m;
        std::condition_variable cv;
        bool started = false;
    };
    // Held by shared pointer because the caller may give up after the timeout and return while the
    // queued call is still to come; mutex, condition and flag must then still exist.
    auto sh = std::make_shared<Shared>();
    ui::CallAsync([sh, action] {
        {
            std::lock_guard<std::mutex> lk(sh->m);
            sh->started = true;
        }
        sh->cv.notify_all();
        // Runs after the waiting caller was woken, and its result is dropped. What has to be
        // reported to a caller on another thread must be checked before Act, as the actions below
        // do with TakesInput and their range tests.
        action();
    });
    std::unique_lock<std::mutex> lk(sh->m);
    // True says that the action has started, not that it succeeded or ended; call Settle or
    // WaitFor before looking at its effect. False means it had not started within 30 seconds,
    // though it stays queued.
    return sh->cv.wait_for(lk, std::chrono::seconds(30), [&] { return sh->started; });
}

}  // namespace

bool TakesInput(HWND h) {
    return ui::OnUi([&] {
        ui::WindowRec* r = ui::Rec(h);
        // Qt counts a widget as visible or enabled only if its ancestors are too, so a control on
        // a hidden page or in a disabled dialog takes no input.
        return r && r->widget->isVisible() && r->widget->isEnabled();
    });
}

bool Click(HWND control) {
    if (!TakesInput(control)) return false;
    return Act([control] {
        // Looked up again inside the action: between the check above and the queued run the
        // control may have been destroyed.
        ui::WindowRec* r = ui::Rec(control);
        if (!r) return false;
        if (r->kind == ui::Kind::Button) return ButtonClick(control);
        // A static reports clicks to its parent only when it has SS_NOTIFY; without that style the
        // click does nothing here, as in Windows.
        if (r->kind == ui::Kind::Static && (r->style & SS_NOTIFY)) {
            SendCommandNotify(control, STN_CLICKED);
            return true;
        }
        return false;
    });
}

bool TypeText(HWND edit, const std::string& text) {
    if (!TakesInput(edit)) return false;
    if (GetClassName(edit) == "ComboBox") {
        return Act([edit, text] {
            auto* c = ui::WidgetAs<ui::ComboW>(edit);
            if (!c || !c->isEditable()) return false;
            c->setEditText(ui::QStr(text));
            // Setting the text from code is not typing, so the notification a user's typing would
            // cause is sent by hand, after the new text is in place for the parent to read.
            SendCommandNotify(edit, CBN_EDITCHANGE);
            return true;
        });
    }
    if (GetClassName(edit) != "Edit" || EditIsReadOnly(edit)) return false;
    return Act([edit, text] { return EditTypeText(edit, text); });
}

bool SelectIndex(HWND comboOrList, int index) {
    if (!TakesInput(comboOrList)) return false;
    std::string cls = GetClassName(comboOrList);
    // Other window classes count as -1, so the range test below turns down every index for them:
    // even 0 is not below -1. A combo box with three entries accepts 0 to 2.
    int count = cls == "ComboBox" ? ComboGetCount(comboOrList) : cls == "ListBox" ? ListGetCount(comboOrList) : -1;
    if (index < 0 || index >= count) return false;
    return Act([comboOrList, index, cls] {
        return cls == "ComboBox" ? ComboSelectByUser(comboOrList, index) : ListSelectByUser(comboOrList, index);
    });
}

// Picks the first entry that matches exactly, since the loops stop once index is set. With no
// match, or for another window class, index stays -1 and nothing is selected; SelectIndex then
// does the input check.
bool SelectText(HWND comboOrList, const std::string& text) {
    std::string cls = GetClassName(comboOrList);
    int index = -1;
    if (cls == "ComboBox") {
        for (int i = 0, n = ComboGetCount(comboOrList); i < n && index < 0; ++i)
            if (ComboGetLBText(comboOrList, i) == text) index = i;
    } else if (cls == "ListBox") {
        for (int i = 0, n = ListGetCount(comboOrList); i < n && index < 0; ++i)
            if (ListGetText(comboOrList, i) == text) index = i;
    }
    return index >= 0 && SelectIndex(comboOrList, index);
}

bool SelectTreeItem(HWND tree, const std::string& text, bool rowEnd) {
    if (!TakesInput(tree)) return false;
    HTREEITEM found = ui::OnUi([&]() -> HTREEITEM {
        auto* t = ui::WidgetAs<ui::TreeW>(tree);
        if (!t) return nullptr;
        // Walks the whole tree in order, items under collapsed parents included, and takes the
        // first whose first column matches. The handle is the item's address, so it is good only
        // as long as that item exists.
        for (QTreeWidgetItemIterator it(t); *it; ++it)
            if (ui::Str((*it)->text(0)) == text) return reinterpret_cast<HTREEITEM>(*it);
        return nullptr;
    });
    if (!found) return false;
    if (!rowEnd) return Act([tree, found] { return TreeClickItem(tree, found); });
    return Act([tree, found] {
        RECT row{};
        if (!TreeGetItemRect(tree, found, &row, false)) return false;
        // A few pixels inside the tree's frame, well right of the label.
        const RECT client = GetClientRect(tree);
        // The row gives only the height of the click: with a client width of 200 and a row from 40
        // to 56 the click lands at (194, 48).
        return TreeClickAt(tree, POINT{client.right - 6, (row.top + row.bottom) / 2});
    });
}

std::string SelectedTreeText(HWND tree) {
    HTREEITEM item = TreeGetSelectedItem(tree);
    return item ? TreeGetItemText(tree, item) : std::string();
}

bool SelectTab(HWND tab, int index) {
    if (!TakesInput(tab) || index < 0 || index >= TabGetItemCount(tab)) return false;
    return Act([tab, index] { return TabSelectByUser(tab, index); });
}

bool PressKey(HWND target, WPARAM vk) { return PressKey(target, vk, false); }

bool PressKey(HWND target, WPARAM vk, bool shift) {
    if (!IsWindow(target)) return false;
    return Act([target, vk, shift] {
        ui::WindowRec* r = ui::Rec(target);
        if (!r) return false;
        // Focus comes first because the key events further down go to the widget that has it. The
        // target's own widget is the fallback when nothing holds focus.
        SetFocus(target);
        MSG msg;
        msg.hwnd = target;
        msg.message = WM_KEYDOWN;
        msg.wParam = vk;
        // The same order as a message loop: accelerators and dialog keys see the key first, and if
        // one of them uses it, the widget gets no key event at all.
        if (ui::PreTranslateAndDialogKeys(msg)) return true;
        // Shift+Tab comes as its own key, as from the keyboard.
        const int key = shift && vk == VK_TAB ? int(Qt::Key_Backtab) : ui::QtKeyOfVirtualKey(vk);
        const Qt::KeyboardModifiers modifiers = shift ? Qt::ShiftModifier : Qt::NoModifier;
        QWidget* w = QApplication::focusWidget() ? QApplication::focusWidget() : r->widget.data();
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers);
        // Already pre-translated: deliver to the widget directly.
        ui::g_keyAlreadyTranslated = true;
        QApplication::sendEvent(w, &press);
        QApplication::sendEvent(w, &release);
        ui::g_keyAlreadyTranslated = false;
        return true;
    });
}

void Settle(uint32_t maxMs) {
    if (IsUiThreadNow()) {
        // The UI thread cannot wait for a round trip to itself, so it works off its messages
        // directly.
        PumpMessages(0);
        return;
    }
    // Two round trips: the first lets queued actions run, the second what
    // they posted.
    (void)maxMs;
    for (int i = 0; i < 2; ++i) RunOnUiThread([] {});
}

bool PostsPending() { return ui::PostsPending(); }

void ObservePostedMessages(std::function<void(HWND, UINT, WPARAM, LPARAM)> handled) {
    ui::OnUi([&] { ui::PostedObserver() = std::move(handled); });
}

bool WaitFor(const std::function<bool()>& pred, uint32_t timeoutMs) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // The predicate runs on the UI thread, so it may read widgets, and it runs before the
        // clock is looked at: a timeout of 0 still tests it once. The steady clock keeps the
        // deadline right if the system time is changed.
        if (ui::OnUi([&] { return pred(); })) return true;
        if (std::chrono::steady_clock::now() >= until) return false;
        // On the UI thread a plain sleep would stop the very events the predicate waits for, so
        // messages are pumped between tests there.
        if (IsUiThreadNow()) PumpMessages(10);
        else std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

std::string OutputDir() {
    const char* env = std::getenv("MARBOLT_TEST_OUTPUT");
    std::error_code ec;
    std::string dir = env && *env ? env : std::string();
    if (dir.empty()) {
        std::filesystem::path tmp = std::filesystem::temp_directory_path(ec);
        if (ec) tmp = "/tmp";
        dir = (tmp / "marbolt-test-output").string();
    }
    std::filesystem::create_directories(dir, ec);
    // Callers can append a file name directly: "/tmp/out" becomes "/tmp/out/". back() needs a
    // non-empty string, which the fallback above provides when the setting is unset or empty.
    if (dir.back() != '/') dir += '/';
    return dir;
}

bool SaveScreenshot(HWND hwnd, const std::string& path) {
    Bitmap b;
    if (!GrabWindow(hwnd, b)) return false;
    std::error_code ec;
    auto parent = std::filesystem::path(path).parent_path();
    // A bare file name has no parent and needs no directory. An error in creating one is not
    // reported here but shows when the save below fails.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    return b.SavePng(path);
}

bool SaveMessageBoxScreenshot(const std::string& path) {
    return ui::OnUi([&] {
        QPointer<QWidget> box;
        {
            std::lock_guard<std::mutex> lk(ui::H().m);
            // Only the pointer is copied under the lock; the grab runs without it, since painting
            // can run other code. A QPointer turns null when its widget is deleted, so a box that
            // is gone gives false.
            box = ui::H().openBoxWidget;
        }
        if (!box) return false;
        std::error_code ec;
        auto parent = std::filesystem::path(path).parent_path();
        if (!parent.empty()) std::filesystem::create_directories(parent, ec);
        return box->grab().save(QString::fromStdString(path), "PNG");
    });
}

namespace {

// None stands for a control whose text is not measured, such as an icon static. Box is a control
// that takes up its whole area but whose text is not checked for fit.
enum class TextKind { None, Static, PushButton, Check, Radio, Group, OwnerDrawn, Edit, Box };

TextKind KindOf(HWND ctl) {
    ui::WindowRec* r = ui::Rec(ctl);
    if (!r || !r->widget) return TextKind::None;
    const std::string cls = ToLower(r->className);
    // Matched as a part of the lower-cased name, so classes derived by name count as well. The
    // order of the tests decides for a name that holds two of the words: static comes before
    // button, and button before edit.
    if (cls.find("static") != std::string::npos) {
        const uint32_t type = r->style & SS_TYPEMASK;
        // The types up to SS_RIGHT are left, centred and right-aligned text. Icons, etched lines
        // and other non-text types give None and stay out of the text checks.
        return type <= SS_RIGHT || type == SS_LEFTNOWORDWRAP || type == 0x0B /* SS_SIMPLE */ ? TextKind::Static
                                                                                             : TextKind::None;
    }
    if (cls.find("button") != std::string::npos) {
        switch (r->style & 0x0F) {
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_3STATE:
        case BS_AUTO3STATE: return TextKind::Check;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON: return TextKind::Radio;
        case BS_GROUPBOX: return TextKind::Group;
        case BS_OWNERDRAW: return TextKind::OwnerDrawn;
        default: return TextKind::PushButton;
        }
    }
    if (cls.find("edit") != std::string::npos) return TextKind::Edit;
    if (cls == "combobox" || cls == "listbox" || cls.find("progress") != std::string::npos) return TextKind::Box;
    return TextKind::None;
}

// The width the style leaves a button's text inside what it draws around
// it (the bevel of a push button, the box of a check box); a push button's
// text keeps two pixels clear of its bevel on each side.
int ButtonTextRoom(QWidget* w, TextKind kind) {
    QStyleOptionButton opt;
    opt.initFrom(w);
    opt.rect = w->rect();
    opt.text = QStringLiteral("x");
    const QStyle::SubElement part = kind == TextKind::PushButton ? QStyle::SE_PushButtonContents
                                    : kind == TextKind::Check    ? QStyle::SE_CheckBoxContents
                                                                 : QStyle::SE_RadioButtonContents;
    const int room = w->style()->subElementRect(part, &opt, w).width();
    // With a contents rectangle 71 pixels wide, a push button has 67 left for its text and a check
    // box or radio button 70.
    return kind == TextKind::PushButton ? room - 4 : room - 1;
}

struct Measured {
    QRect box;  // where the text is drawn, in the control
    bool fits = true;
};

// Where the control draws its text and whether all of it shows there.
Measured Measure(HWND ctl, TextKind kind, const std::string& text) {
    // The record and its widget are used without a test, so the caller must have had a kind other
    // than None from KindOf, which vouches for both. The box returned is in the control's own
    // coordinates.
    ui::WindowRec* r = ui::Rec(ctl);
    QWidget* w = r->widget.data();
    const QFont font = ui::QFontOf(ui::DialogFontOf(r));
    const QFontMetrics fm(font);
    // The ampersand that marks a mnemonic is not drawn, so it must not count towards the width.
    const QString s = ui::StripMnemonic(ui::QStr(text));
    const int width = w->width(), height = w->height();
    const int advance = fm.horizontalAdvance(s), line = fm.height();
    Measured m;
    switch (kind) {
    case TextKind::PushButton:
    case TextKind::OwnerDrawn: {
        const int room = kind == TextKind::PushButton ? ButtonTextRoom(w, kind) : width - 2;
        m.fits = advance <= room;
        m.box = w->rect();
        break;
    }
    case TextKind::Check:
    case TextKind::Radio: {
        m.fits = advance <= ButtonTextRoom(w, kind);
        // The box covers the indicator and the text, not the empty rest of the control. With a
        // width of 120 and a contents width of 100, ButtonTextRoom gives 99, so 120 - 99 - 1
        // leaves 20 for the indicator; a text of 60 makes the box 80 wide.
        m.box = QRect(0, 0, std::min(width, width - ButtonTextRoom(w, kind) - 1 + advance), std::min(height, line));
        break;
    }
    case TextKind::Group:
        // The title sits on the frame's top line, indented.
        m.fits = advance + 12 <= width;
        // A title 50 pixels wide gives a box of 54 starting at 8, which ends at 62, the same width
        // the test above asks for.
        m.box = QRect(8, 0, std::min(width - 8, advance + 4), std::min(height, line));
        break;
    case TextKind::Edit:
        // Inside the frame and the inner margins of a single-line edit.
        m.fits = advance + 6 <= width;
        m.box = w->rect();
        break;
    case TextKind::Static: {
        const uint32_t type = r->style & SS_TYPEMASK;
        int flags = type == SS_CENTER ? Qt::AlignHCenter : type == SS_RIGHT ? Qt::AlignRight : Qt::AlignLeft;
        if (type != SS_LEFTNOWORDWRAP && !(r->style & SS_CENTERIMAGE)) flags |= Qt::TextWordWrap;
        flags = ui::WrapFlagsFor(fm, s, width, flags);
        int boxHeight, boxWidth;
        if (r->style & SS_CENTERIMAGE) {
            // One line, centred on the static's height.
            const QRect ink = fm.tightBoundingRect(s);
            const int baseline = (height - line) / 2 + fm.ascent();
            m.fits = advance <= width && baseline + ink.top() >= 0 && baseline + ink.bottom() + 1 <= height;
            boxHeight = line;
            boxWidth = advance;
        } else {
            const ui::TextPlace place = ui::PlaceText(fm, s, width, height, flags);
            m.fits = place.whole;
            // The box starts at the control's top, so the offset at which the text begins is added
            // for it to reach the text's last row.
            boxHeight = place.height + place.top;
            boxWidth = place.width;
        }
        boxWidth = std::min(width, boxWidth);
        // The box is as wide as the text, not the control, so neighbours are checked against what
        // is drawn. In a static of 100, a text of 40 starts at 30 when centred and at 60 when
        // right-aligned.
        const int x = flags & Qt::AlignHCenter ? (width - boxWidth) / 2 : flags & Qt::AlignRight ? width - boxWidth : 0;
        m.box = QRect(x, 0, boxWidth, std::min(height, boxHeight));
        break;
    }
    default:
        m.box = w->rect();
        break;
    }
    return m;
}

// The width a closed combo box leaves its text: its edit field inside the
// frame and beside the arrow, less the pixel the label keeps clear of it
// on each side (the line edit's margins in an editable box).
int ComboTextRoom(QComboBox* c) {
    // The option repeats the combo box's own state, because the style works the edit field out
    // from frame and editability. A field of 90 pixels leaves 86 for the text when editable and 88
    // when not.
    QStyleOptionComboBox opt;
    opt.initFrom(c);
    opt.rect = c->rect();
    opt.editable = c->isEditable();
    opt.frame = c->hasFrame();
    opt.subControls = QStyle::SC_All;
    const QRect field = c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
    return field.width() - (c->isEditable() ? 4 : 2);
}

// The widest entry of a closed (drop-down) combo box's list, if it is
// wider than the box shows, as "id \"entry\" width in WxH".
std::optional<std::string> CutComboEntry(HWND ctl) {
    ui::WindowRec* r = ui::Rec(ctl);
    auto* c = r ? qobject_cast<QComboBox*>(r->widget.data()) : nullptr;
    // The low two bits of the style hold the combo type. A simple combo box shows its list
    // permanently and has no closed state to check.
    if (!c || (r->style & 3) == CBS_SIMPLE) return std::nullopt;
    const QFontMetrics fm(ui::QFontOf(GetWindowFont(ctl)));
    std::string widest;
    int widestAdvance = 0;
    for (int i = 0, n = ComboGetCount(ctl); i < n; ++i) {
        const std::string entry = ComboGetLBText(ctl, i);
        const int advance = fm.horizontalAdvance(ui::QStr(entry));
        if (advance > widestAdvance) widest = entry, widestAdvance = advance;
    }
    // Only the widest entry is compared and reported: if it fits, so do all the others. Among
    // equally wide entries the first is kept, and an empty list has a width of 0.
    if (widestAdvance <= ComboTextRoom(c)) return std::nullopt;
    return std::to_string(GetDlgCtrlID(ctl)) + " \"" + widest + "\" " + std::to_string(widestAdvance) + " in " +
           std::to_string(c->width()) + "x" + std::to_string(c->height());
}

}  // namespace

std::vector<std::string> CutTexts(HWND window, bool edits) {
    return ui::OnUi([&] {
        std::vector<std::string> cut;
        for (HWND ctl : GetChildren(window)) {
            // A combo box is judged by its entries, since any of them may come to be shown, and
            // not by the text it shows at the moment.
            if (IsWindowVisible(ctl) && ToLower(GetClassName(ctl)) == "combobox") {
                if (auto entry = CutComboEntry(ctl)) cut.push_back(*entry);
                continue;
            }
            const std::string text = GetWindowText(ctl);
            const TextKind kind = KindOf(ctl);
            if (text.empty() || !IsWindowVisible(ctl) || kind == TextKind::None || kind == TextKind::Box) continue;
            // An edit can scroll a text longer than itself, so its contents count as cut only when
            // the caller asks for it.
            if (kind == TextKind::Edit && !edits) continue;
            if (Measure(ctl, kind, text).fits) continue;
            const RECT client = GetClientRect(ctl);
            QFontMetrics fm(ui::QFontOf(GetWindowFont(ctl)));
            cut.push_back(std::to_string(GetDlgCtrlID(ctl)) + " \"" + text + "\" " +
                          std::to_string(fm.horizontalAdvance(ui::StripMnemonic(ui::QStr(text)))) + " in " +
                          std::to_string(client.Width()) + "x" + std::to_string(client.Height()));
        }
        return cut;
    });
}

// The least gap between a caption and the text before it on its line.
constexpr int kCaptionGap = 6;

std::vector<std::string> CrossingTexts(HWND window) {
    return ui::OnUi([&] {
        struct Shown {
            HWND hwnd;
            QRect box;  // in the window
            bool text;  // a text, not the box of an edit, list or button
        };
        std::vector<Shown> shown;
        for (HWND ctl : GetChildren(window)) {
            ui::WindowRec* r = ui::Rec(ctl);
            const TextKind kind = KindOf(ctl);
            if (!r || !IsWindowVisible(ctl) || kind == TextKind::None) continue;
            const std::string text = GetWindowText(ctl);
            const bool drawsText = kind == TextKind::Static || kind == TextKind::Check || kind == TextKind::Radio ||
                                   kind == TextKind::Group;
            // A text control without text draws nothing to run into. An edit, list or button is
            // kept even when empty, because its box still takes up the place.
            if (drawsText && text.empty()) continue;
            const QRect box = Measure(ctl, kind, text).box.translated(r->widget->pos());
            if (!box.isEmpty()) shown.push_back({ctl, box, drawsText});
        }
        // A caption (a text ending in a colon) starts a field of its own:
        // a text before it on its line keeps clear of it by a gap that
        // shows they are two, not one text.
        // So does the box of an edit, list or button before it.
        const auto tooCloseToCaption = [](const Shown& a, const Shown& b) -> std::string {
            // On the same line means that the two boxes share at least one row; their tops need
            // not agree.
            const bool sameLine = a.box.top() <= b.box.bottom() && b.box.top() <= a.box.bottom();
            if (!sameLine) return {};
            const Shown& left = a.box.left() <= b.box.left() ? a : b;
            const Shown& right = &left == &a ? b : a;
            if (!right.text) return {};
            const QString caption = ui::QStr(GetWindowText(right.hwnd)).trimmed();
            // The second character is the full-width colon of East Asian text.
            if (!caption.endsWith(QLatin1Char(':')) && !caption.endsWith(QChar(0xFF1A))) return {};
            // QRect::right() is the last pixel inside, hence the + 1. A left box covering 10 to 59
            // and a caption at 63 give a gap of 3, which is reported; a caption at 66 gives 6 and
            // passes.
            const int gap = right.box.left() - (left.box.right() + 1);
            if (gap < 0 || gap >= kCaptionGap) return {};
            return std::to_string(GetDlgCtrlID(left.hwnd)) + " \"" + GetWindowText(left.hwnd) + "\" ends " +
                   std::to_string(gap) + " px before " + std::to_string(GetDlgCtrlID(right.hwnd)) + " \"" +
                   GetWindowText(right.hwnd) + "\"";
        };
        std::vector<std::string> crossing;
        for (size_t i = 0; i < shown.size(); ++i) {
            for (size_t j = i + 1; j < shown.size(); ++j) {
                const Shown& a = shown[i];
                const Shown& b = shown[j];
                // Two boxes without text of their own are not compared, so an edit overlapping a
                // list is not reported here.
                if (!a.text && !b.text) continue;
                // Texts keep a pixel clear of each other on either side.
                const QRect ga = a.text ? a.box.adjusted(-1, 0, 1, 0) : a.box;
                const QRect gb = b.text ? b.box.adjusted(-1, 0, 1, 0) : b.box;
                if (!ga.intersects(gb)) {
                    // Reached only for a pair that does not overlap, so each pair gives at most
                    // one line, either about running into each other or about the gap.
                    if (const std::string close = tooCloseToCaption(a, b); !close.empty()) crossing.push_back(close);
                    continue;
                }
                crossing.push_back(std::to_string(GetDlgCtrlID(a.hwnd)) + " \"" + GetWindowText(a.hwnd) +
                                   "\" runs into " + std::to_string(GetDlgCtrlID(b.hwnd)) + " \"" +
                                   GetWindowText(b.hwnd) + "\"");
            }
        }
        return crossing;
    });
}

namespace {

// A line a window draws to part its controls: the frame of a group box (its
// top line through the middle of the title) or an etched frame, or an
// etched divider across or down.
struct PartingLine {
    enum Kind { Frame, Across, Down };
    HWND hwnd;
    Kind kind;
    QRect lines;   // in the window: the rectangle the lines run on
    QRect inside;  // a frame's inside, clear of its lines
};

std::optional<PartingLine> PartingLineOf(HWND ctl) {
    ui::WindowRec* r = ui::Rec(ctl);
    if (!r || !r->widget || !IsWindowVisible(ctl)) return std::nullopt;
    QWidget* w = r->widget.data();
    const QRect whole = w->geometry();
    const std::string cls = ToLower(r->className);
    // Both kinds of frame draw two pixels wide (shadow, then light).
    const auto frame = [&](int top) {
        const QRect lines = whole.adjusted(0, top, 0, 0);
        return PartingLine{ctl, PartingLine::Frame, lines, lines.adjusted(2, 2, -2, -2)};
    };
    if (cls.find("button") != std::string::npos && (r->style & 0x0F) == BS_GROUPBOX)
        return frame(QFontMetrics(w->font()).height() / 2);
    if (cls.find("static") == std::string::npos) return std::nullopt;
    switch (r->style & SS_TYPEMASK) {
    case SS_ETCHEDFRAME: return frame(0);
    case SS_ETCHEDHORZ: return PartingLine{ctl, PartingLine::Across, whole, {}};
    case SS_ETCHEDVERT: return PartingLine{ctl, PartingLine::Down, whole, {}};
    default: return std::nullopt;
    }
}

// A divider's end may miss a control's edge by a little: the page title's
// line ends at the right margin, which a list's arrow or a button may
// overstep by some pixels; a part's divider shorter than its controls by
// more than that is a fault.
constexpr int kLeastOverhang = 12;

}  // namespace

std::vector<std::string> CrossedLines(HWND window) {
    return ui::OnUi([&] {
        std::vector<PartingLine> lines;
        struct Placed {
            HWND hwnd;
            QRect box;  // in the window: what it draws (a text's own extent)
        };
        std::vector<Placed> placed;
        for (HWND ctl : GetChildren(window)) {
            ui::WindowRec* r = ui::Rec(ctl);
            if (!r || !r->widget || !IsWindowVisible(ctl)) continue;
            if (auto line = PartingLineOf(ctl)) {
                lines.push_back(*line);
                // A group inside another is held to the outer one's frame.
                if (line->kind == PartingLine::Frame) placed.push_back({ctl, line->lines});
                continue;
            }
            const TextKind kind = KindOf(ctl);
            const std::string text = GetWindowText(ctl);
            if (kind == TextKind::Static && text.empty()) continue;  // draws nothing
            const QRect box = kind == TextKind::None ? r->widget->geometry()
                                                     : Measure(ctl, kind, text).box.translated(r->widget->pos());
            if (!box.isEmpty()) placed.push_back({ctl, box});
        }
        const auto name = [](HWND h) {
            return std::to_string(GetDlgCtrlID(h)) + " \"" + GetWindowText(h) + "\"";
        };
        // The innermost frame whose inside holds the box (null: none).
        const auto frameAround = [&](const QRect& box, HWND self) -> HWND {
            // A later frame replaces the best one only if it lies wholly inside it, so the result
            // does not depend on the order of the controls. The box's own frame is left out so
            // that it cannot be its own surroundings.
            const PartingLine* best = nullptr;
            for (const PartingLine& l : lines)
                if (l.kind == PartingLine::Frame && l.hwnd != self && l.inside.contains(box) &&
                    (!best || best->inside.contains(l.lines)))
                    best = &l;
            return best ? best->hwnd : nullptr;
        };
        // Whether a divider across (or a frame's edge) lies between the
        // control and the divider, over the control's width.
        const auto partedFrom = [&](const QRect& box, const PartingLine& divider) {
            // These bound the open rows between the two, whichever is on top. For a control on
            // rows 10 to 29 and a divider on 60 to 61 they are 29 and 60: a line at 45 parts them,
            // one at 70 does not.
            const int from = std::min(box.bottom(), divider.lines.bottom());
            const int to = std::max(box.top(), divider.lines.top());
            for (const PartingLine& l : lines) {
                if (l.hwnd == divider.hwnd || l.kind == PartingLine::Down) continue;
                if (l.lines.left() > box.right() || l.lines.right() < box.left()) continue;
                for (int y : {l.lines.top(), l.lines.bottom()})
                    if (y > from && y < to) return true;
            }
            return false;
        };
        std::vector<std::string> crossed;
        for (const PartingLine& l : lines) {
            for (const Placed& c : placed) {
                // A box that holds the whole line is around it, not across it, as an outer group
                // is around the lines of an inner one. Without this test every nested group would
                // be reported against its parent.
                if (c.hwnd == l.hwnd || !c.box.intersects(l.lines) || c.box.contains(l.lines)) continue;
                if (l.kind == PartingLine::Frame) {
                    // Touching the frame's rectangle is normal for what is in the group. Only a
                    // box that is not wholly within the inside lies on the frame's lines or
                    // reaches past them.
                    if (!l.inside.contains(c.box))
                        crossed.push_back(name(c.hwnd) + " crosses the frame of " + name(l.hwnd));
                } else if (!PartingLineOf(c.hwnd)) {
                    crossed.push_back(name(c.hwnd) + " crosses divider " + std::to_string(GetDlgCtrlID(l.hwnd)));
                }
            }
            if (l.kind != PartingLine::Across) continue;
            // The controls of the part a divider across closes (above or
            // below it, up to the next line) end where it ends.
            for (const Placed& c : placed) {
                if (PartingLineOf(c.hwnd) || c.box.intersects(l.lines)) continue;
                // Takes the larger of the overhangs at the two ends. For a divider from 10 to 209
                // and a control from 20 to 229 that is 229 - 209 = 20, which counts. A control
                // from 215 to 300 lies wholly beside the divider and gives 0.
                const int overhang = std::max(
                    c.box.left() <= l.lines.right() ? c.box.right() - l.lines.right() : 0,
                    c.box.right() >= l.lines.left() ? l.lines.left() - c.box.left() : 0);
                if (overhang < kLeastOverhang) continue;
                // The divider rules only its own part of the window: controls in another frame, or
                // beyond another line, may be wider than it.
                if (frameAround(c.box, c.hwnd) != frameAround(l.lines, l.hwnd) || partedFrom(c.box, l)) continue;
                crossed.push_back(name(c.hwnd) + " runs " + std::to_string(overhang) + " px past divider " +
                                  std::to_string(GetDlgCtrlID(l.hwnd)));
            }
        }
        return crossed;
    });
}

namespace {

void CollectVisibleTexts(HWND window, std::vector<std::string>& texts) {
    // A hidden window ends the walk for its whole subtree, so texts on a page that is not showing
    // are left out.
    if (!IsWindowVisible(window)) return;
    const auto add = [&](HWND h, const std::string& what, const std::string& text) {
        if (!text.empty()) texts.push_back(std::to_string(GetDlgCtrlID(h)) + " " + what + ": " + text);
    };
    const std::string cls = ToLower(GetClassName(window));
    add(window, cls, GetWindowText(window));
    if (cls == "combobox") {
        for (int i = 0, n = ComboGetCount(window); i < n; ++i) add(window, "entry", ComboGetLBText(window, i));
    } else if (cls == "listbox") {
        for (int i = 0, n = ListGetCount(window); i < n; ++i) add(window, "entry", ListGetText(window, i));
    } else if (cls == "systabcontrol32") {
        for (int i = 0, n = TabGetItemCount(window); i < n; ++i) add(window, "tab", TabGetItemText(window, i));
    } else if (cls == "systreeview32") {
        std::vector<HTREEITEM> items;
        for (HTREEITEM i = TreeGetRootItem(window); i; i = TreeGetNextSiblingItem(window, i)) items.push_back(i);
        // Works off a stack instead of recursing. An item comes before its children, but siblings
        // come out last first: with roots A and B, B and everything below it precede A. Compare
        // the texts as a set, not by position.
        while (!items.empty()) {
            const HTREEITEM i = items.back();
            items.pop_back();
            add(window, "item", TreeGetItemText(window, i));
            for (HTREEITEM c = TreeGetChildItem(window, i); c; c = TreeGetNextSiblingItem(window, c)) items.push_back(c);
        }
    }
    for (HWND child : GetChildren(window)) CollectVisibleTexts(child, texts);
}

void CollectPaintedTexts(HWND window, std::vector<std::string>& texts) {
    ui::WindowRec* r = ui::Rec(window);
    if (!r || !IsWindowVisible(window)) return;
    const std::string prefix = std::to_string(r->id) + " " + ToLower(r->className) + ": ";
    for (const std::string& t : r->paintedTexts) texts.push_back(prefix + t);
    for (const std::string& t : r->pictureTexts) texts.push_back(prefix + t);
    for (HWND child : GetChildren(window)) CollectPaintedTexts(child, texts);
}

QScrollArea* ScrollAreaAbove(QWidget* w) {
    // Starts at the parent, so a control that is itself a scroll area finds the one around it and
    // not itself.
    for (QWidget* p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget())
        if (auto* a = qobject_cast<QScrollArea*>(p)) return a;
    return nullptr;
}

}  // namespace

std::vector<std::string> VisibleTexts(HWND window) {
    return ui::OnUi([&] {
        std::vector<std::string> texts;
        CollectVisibleTexts(window, texts);
        return texts;
    });
}

std::vector<std::string> PaintedTexts(HWND window) {
    return ui::OnUi([&] {
        std::vector<std::string> texts;
        ui::WindowRec* r = ui::Rec(window);
        if (!r || !r->widget || !IsWindowVisible(window)) return texts;
        // Every visible part paints afresh.
        (void)r->widget->grab();
        CollectPaintedTexts(window, texts);
        return texts;
    });
}

bool ScrollIntoView(HWND control, const RECT* part) {
    return ui::OnUi([&] {
        ui::WindowRec* r = ui::Rec(control);
        QWidget* w = r ? r->widget.data() : nullptr;
        QScrollArea* area = ScrollAreaAbove(w);
        if (!area || !area->widget()) return false;
        // The part is given in the control's own coordinates, with right and bottom exclusive;
        // null stands for the whole control.
        const QRect piece = part ? QRect(part->left, part->top, part->right - part->left, part->bottom - part->top)
                                 : w->rect();
        // Mapped into the scrolled widget and not the viewport, so the position does not depend on
        // the current scroll and can be compared with the bar values.
        const QRect g(w->mapTo(area->widget(), piece.topLeft()), piece.size());
        const QSize vp = area->viewport()->size();
        const auto bring = [](QScrollBar* bar, int from, int to, int page) {
            int v = bar->value();
            // The end is brought in first and the start second, so a piece larger than the page
            // shows its start. From 0 with a page of 100, a piece from 150 to 180 scrolls to 80;
            // one from 50 to 200 goes to 100 and then back to 50.
            if (to > v + page) v = to - page;
            if (from < v) v = from;
            bar->setValue(v);
        };
        bring(area->horizontalScrollBar(), g.left(), g.right() + 1, vp.width());
        bring(area->verticalScrollBar(), g.top(), g.bottom() + 1, vp.height());
        return true;
    });
}

RECT VisiblePart(HWND control) {
    return ui::OnUi([&] {
        ui::WindowRec* r = ui::Rec(control);
        QWidget* w = r ? r->widget.data() : nullptr;
        if (!w || !w->isVisible()) return RECT{};
        QRect part = w->rect();
        QPoint offset(0, 0);  // w's origin in the coordinates of p
        for (QWidget* c = w; !c->isWindow() && c->parentWidget(); c = c->parentWidget()) {
            QWidget* p = c->parentWidget();
            offset = c->mapToParent(offset);
            // Each ancestor's area is moved into the control's coordinates and cuts the part down.
            // A control 20 high at y = 90 in a parent 100 high sees that parent as rows -90 to 9,
            // which leaves its rows 0 to 9 and a bottom of 10.
            part = part.intersected(p->rect().translated(-offset));
        }
        if (part.isEmpty()) return RECT{};
        return RECT{part.left(), part.top(), part.right() + 1, part.bottom() + 1};
    });
}

bool SetViewportSize(HWND view, int width, int height) {
    // The layout need not pass a change of the window's size on to the viewport one to one, for
    // example when a scroll bar comes or goes, so the size is measured again and corrected up to
    // five times.
    for (int attempt = 0; attempt < 5; ++attempt) {
        const bool done = ui::OnUi([&] {
            ui::WindowRec* r = ui::Rec(view);
            QScrollArea* area = ScrollAreaAbove(r ? r->widget.data() : nullptr);
            if (!area) return true;
            const QSize vp = area->viewport()->size();
            if (vp == QSize(width, height)) return true;
            QWidget* top = area->window();
            // Grows the window by what the viewport lacks: going from 300x200 to 320x200 adds 20
            // to the width. The new layout may come later, so the result is read only after
            // Settle.
            top->resize(top->size() + QSize(width, height) - vp);
            return false;
        });
        Settle(200);
        const bool ok = ui::OnUi([&] {
            ui::WindowRec* r = ui::Rec(view);
            QScrollArea* area = ScrollAreaAbove(r ? r->widget.data() : nullptr);
            return area && area->viewport()->size() == QSize(width, height);
        });
        if (ok) return true;
        // With no scroll area above the view there is nothing to resize, and further attempts
        // would change nothing.
        if (done) return false;
    }
    return false;
}

}  // namespace test
}  // namespace plat
