// Internal state of the window layer: the handle table, the per-window
// record, the hook that links a toolkit widget to its record, and the
// helpers every part of the layer shares. Only the UI thread touches
// widgets and records (the table's lock only guards lookups by handle).
#pragma once

#include <QColor>
#include <QEvent>
#include <QFontMetrics>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ui.h"
#include "platform/ui_test.h"

class QTimer;
class QPainter;

namespace plat::ui {

// ---------------------------------------------------------------- colours

inline QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
inline COLORREF ToColorRef(const QColor& c) {
    return RGB(static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()), static_cast<uint8_t>(c.blue()));
}
inline COLORREF ToColorRef(unsigned int qrgb) {
    return RGB(static_cast<uint8_t>((qrgb >> 16) & 0xFF), static_cast<uint8_t>((qrgb >> 8) & 0xFF),
               static_cast<uint8_t>(qrgb & 0xFF));
}

inline constexpr COLORREF kFaceColor = 0xF0F0F0;

// ---------------------------------------------------------------- records

enum class Kind {
    Custom,    // plain window painting through WM_PAINT (views, panes, graphs)
    Dialog,
    Frame,
    Button,
    Edit,
    Combo,
    List,
    Static,
    Progress,
    Tree,
    Tab,
};

// The children of a window in z-order (first = top). Every change goes
// through here, so the index of their control ids GetDlgItem uses (made at
// its first look-up, under the handle table's lock) never outlives the
// list it was made from.
class ChildList {
public:
    const std::vector<HWND>& All() const { return list_; }
    std::vector<HWND>::const_iterator begin() const { return list_.begin(); }
    std::vector<HWND>::const_iterator end() const { return list_.end(); }
    bool empty() const { return list_.empty(); }
    HWND front() const { return list_.front(); }
    void Add(HWND h) {
        list_.push_back(h);
        Changed();
    }
    void Insert(std::vector<HWND>::const_iterator at, HWND h) {
        list_.insert(at, h);
        Changed();
    }
    void Remove(HWND h) {
        list_.erase(std::remove(list_.begin(), list_.end(), h), list_.end());
        Changed();
    }

    // Per control id: the first child that had it when the index was made,
    // and how many had it.
    struct IdEntry {
        HWND first = nullptr;
        int count = 0;
    };
    std::unordered_map<int, IdEntry> ids;
    bool indexed = false;

private:
    void Changed() {
        indexed = false;
        ids.clear();
    }
    std::vector<HWND> list_;
};

struct WindowRec {
    HWND hwnd = nullptr;
    Kind kind = Kind::Custom;
    std::string className;
    int id = 0;
    uint32_t style = 0;
    uint32_t exStyle = 0;
    ModuleId module = kHostModule;
    HWND parent = nullptr;
    ChildList children;
    QPointer<QWidget> widget;
    Window* handler = nullptr;
    bool destroying = false;
    bool held = false;  // HoldWindow: disabled, whatever WS_DISABLED says
    std::map<UINT_PTR, QTimer*> timers;

    COLORREF background = kFaceColor;  // dialogs and custom windows
    bool hasFont = false;
    Font font;

    // Dialog state.
    Dialog* dialog = nullptr;

    // Controls.
    HBITMAP bitmap = nullptr;       // statics and bitmap buttons
    COLORREF transparent = CLR_INVALID;
    bool pushedLook = false;        // BM_SETSTATE
    int progressStep = 10;

    std::string text;               // the window text (buttons, statics, captions)
    // While the test hooks record them: the texts the window's last paint
    // drew itself, and those drawn into the picture it shows.
    std::vector<std::string> paintedTexts;
    std::vector<std::string> pictureTexts;
    // The class's own handling of messages beyond the common defaults
    // (views scroll, frames end the program); true when it handled msg.
    std::function<bool(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result)> classProc;
    // A wrapper the window lives in (a dock), removed with the window.
    QPointer<QWidget> outer;

    // Set by DefWindowProc while a toolkit event is dispatched as a message:
    // the class's own handling should run.
    bool wantDefault = false;
};

using RecPtr = std::shared_ptr<WindowRec>;

// The handle table.
RecPtr Lookup(HWND h);
WindowRec* Rec(HWND h);  // UI thread; nullptr for a dead handle
// The first live child of parent with the control id (UI thread).
HWND FindChildById(WindowRec* parent, int id);
RecPtr NewRec();         // allocates a fresh handle
void Forget(HWND h);
std::vector<RecPtr> AllRecs();

// The window of a widget the layer created for one (its hook holds the
// handle; the widget's own sub-widgets find it through their parents).
HWND HandleOfWidget(const QWidget* w);         // this widget only
HWND HandleOfWidgetOrParent(const QWidget* w); // nearest window up the parents

// ---------------------------------------------------------------- threads

// Runs fn on the UI thread and returns its value (directly when there).
template <typename F>
auto OnUi(F&& fn) -> decltype(fn()) {
    using R = decltype(fn());
    if (IsUiThreadNow()) return fn();
    if constexpr (std::is_void_v<R>) {
        RunOnUiThread([&] { fn(); });
    } else {
        R r{};
        RunOnUiThread([&] { r = fn(); });
        return r;
    }
}
// Queues fn for the UI thread's message loop without waiting.
void PostTask(std::function<void()> fn);
// Queues fn with the cross-thread calls (served by the message loop and by
// UI-thread waits alike) without waiting for it.
void CallAsync(std::function<void()> fn);
void DrainCalls();
// Whether posted messages or tasks still wait for the message loop.
bool PostsPending();
// The test observer of handled posted messages (empty: none).
std::function<void(HWND, UINT, WPARAM, LPARAM)>& PostedObserver();

// ---------------------------------------------------------------- messages

// Sends a message on the UI thread (the handler or the class default).
LRESULT Dispatch(HWND h, UINT msg, WPARAM wp, LPARAM lp);
// The class default of a message.
LRESULT DefProc(WindowRec* r, UINT msg, WPARAM wp, LPARAM lp);
// Dispatches a message on behalf of a toolkit event; true when the class's
// own handling should run (no handler, or the handler asked for the default).
bool DispatchEvent(HWND h, UINT msg, WPARAM wp, LPARAM lp);

// Asks the control (reflected) and then its parent for colours.
// Returns the brush colour to fill with (or the default) and fills dc.
struct CtlColors {
    COLORREF text = 0;
    COLORREF back = kFaceColor;
    COLORREF brush = kFaceColor;
    bool brushNull = false;
    int bkMode = OPAQUE;
};
CtlColors QueryCtlColor(HWND control, UINT ctlMessage);
UINT CtlColorMessageFor(WindowRec* r);

// Messages-position bookkeeping (GetMessagePos).
void SetMessagePos(POINT screen);
// Virtual keys and toolkit keys (app.cpp).
WPARAM VirtualKeyOfQtKey(int key);
int QtKeyOfVirtualKey(WPARAM vk);

// Keyboard: pre-translation and the dialog keys. True when consumed.
bool PreTranslateAndDialogKeys(MSG& msg);
// Set while the layer delivers a key it has already pre-translated.
extern bool g_keyAlreadyTranslated;

// ---------------------------------------------------------------- creation

// Creates the widget and record of a window of the class; nullptr when the
// class is unknown.
HWND CreateWindowRec(uint32_t exStyle, const std::string& className, const std::string& text, uint32_t style,
                     const RECT& rc, HWND parent, int id, ModuleId module, Window* handler);
// The widget children of the window are placed in.
QWidget* ChildContainer(WindowRec* parent);
void ApplyStyle(WindowRec* r);
bool IsRegisteredClass(const std::string& name);
Kind KindOfClass(const std::string& name, bool* known);
void AttachHandler(HWND h, Window* handler, bool owns);
void DetachHandler(HWND h);

// Fonts and text.
QFont QFontOf(const Font& f);
const Font& DialogFontOf(WindowRec* r);  // the window's font or its dialog's
QString QStr(const std::string& s);
std::string Str(const QString& s);
QString StripMnemonic(const QString& s);  // "&&" -> "&", single '&' dropped
// The flags to lay a text out in a width with: a single line of text whose
// measured width (in whole pixels) is no more than the width shows on one
// line, so word wrapping goes for it; else the flags as they are.
int WrapFlagsFor(const QFontMetrics& fm, const QString& text, int width, int flags);
// Where a static of the size given draws its top-aligned text (flags as
// WrapFlagsFor gives them): a text lower than its lines moves up into the
// empty room above its letters (top: 0 or less) as far as the letters of
// its last line need; whole: every letter shows.
struct TextPlace {
    int top = 0;
    int width = 0;   // of its widest line
    int height = 0;  // of its lines
    bool whole = true;
};
TextPlace PlaceText(const QFontMetrics& fm, const QString& text, int width, int height, int flags);

// Paint context of the window being painted (WM_PAINT handlers use it).
std::unique_ptr<DC> MakeWidgetDC(QWidget* w);
std::unique_ptr<DC> MakeColorDC();

// Timers of a window go with it.
void KillAllTimers(WindowRec* r);

// Modal bookkeeping (for the test hooks and GetActiveWindow).
void PushModal(HWND h);
void PopModal(HWND h);
HWND TopModal();

// The nested loops of the boxes and modal dialogs running on the UI
// thread, innermost last, each with how to end it without an answer (a box
// gives the answer that leaves things as they are, a dialog is closed as by
// its close button). A close of the main window must not tear down what
// their callers below on the stack still use: it ends the innermost one and
// comes again once that has returned.
class ModalLoopMark {
public:
    explicit ModalLoopMark(std::function<void()> end);
    ~ModalLoopMark();
    ModalLoopMark(const ModalLoopMark&) = delete;
    ModalLoopMark& operator=(const ModalLoopMark&) = delete;
};
// Ends the innermost running loop; false when none runs.
bool EndInnermostModalLoop();
// Whether the program loop was told to end: every nested loop has ended
// with it, and a new one returns at once.
bool QuitRequested();

// Main frame.
void SetMainWindow(HWND h);
HWND MainWindow();

// ---------------------------------------------------------------- hooks

// The test hooks' side of the message box, modal dialog and file dialog
// paths (testhooks.cpp).
std::optional<int> TakeBoxAnswer();
// Records a box when it opens (returns its index) and its result when it closes.
size_t RecordBox(const test::ShownMessageBox& box);
void SetBoxResult(size_t index, int result);
// While a box is open: how to answer it and its widget (cleared when it
// closes).
void SetOpenBox(const test::ShownMessageBox* box, std::function<void(int)> answer, QWidget* widget = nullptr);
std::function<void(HWND)> TakeModalHandler();
void RecordModal(const test::ShownDialog& d);
std::optional<std::string> TakeFileAnswer();
void RecordFile(const test::ShownFileDialog& d);
// Watches a box or dialog that is open without a queued answer (UI thread):
// in headless runs, when nobody answers it in time, reports what and the
// answer it is closed with, and calls close.
class UnansweredGuard {
public:
    UnansweredGuard(std::string what, std::string answer, std::function<void()> close);
    ~UnansweredGuard();
    UnansweredGuard(const UnansweredGuard&) = delete;
    UnansweredGuard& operator=(const UnansweredGuard&) = delete;

private:
    QTimer* timer_ = nullptr;
};

}  // namespace plat::ui

namespace plat {
// A cursor: a system shape or a picture (resource cursors).
struct Cursor__ {
    Qt::CursorShape shape = Qt::ArrowCursor;
    QImage image;
    int hotX = 0, hotY = 0;
};
}  // namespace plat
