// Windows, messages, timers and the UI thread.
//
// Every window (frame, view, dialog page, control) has an HWND. Windows are
// addressed by handle and child controls by number, as in Win32. A C++
// object derived from plat::Window can be attached to a handle; it then
// receives the window's messages in WindowProc (and the typed handlers that
// the default WindowProc dispatches to).
//
// Threads. The toolkit's widgets belong to the UI thread (the thread that
// created the UiApp). Every function in this header may be called from any
// thread: off the UI thread the call is carried out on the UI thread while
// the caller waits, and its result comes back (as a cross-thread
// SendMessage does on Windows). PostMessage only queues. While the UI thread
// waits in plat::WaitOne / WaitMultiple / Sleep / WaitUntil (sync.h), it
// keeps serving the cross-thread calls, so a UI thread waiting for a worker
// that itself calls into the UI never deadlocks. (A UI thread blocked in a
// bare std::mutex or std::thread::join does not serve them: use plat waits.)
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ui_gdi.h"
#include "platform/ui_types.h"

namespace plat {

// ---------------------------------------------------------------------------
// The application and the UI thread
// ---------------------------------------------------------------------------

// The toolkit application. Create exactly one, on the thread that is to be
// the UI thread, before any window. It installs the wait pump of sync.h,
// the keyboard pre-translation chain and the font substitutions.
class UiApp {
public:
    UiApp(int& argc, char** argv);
    ~UiApp();
    UiApp(const UiApp&) = delete;
    UiApp& operator=(const UiApp&) = delete;

    // Runs the message loop until PostQuitMessage; returns its exit code.
    int Run();
    static UiApp* Instance();

private:
    struct Impl;
    Impl* impl_;
};

// Creates the UiApp on first use (for tests and tools), on the calling
// thread, with no command-line arguments. Safe to call again.
void EnsureUiApp();
// True on the UI thread.
bool IsUiThreadNow();
// Runs fn on the UI thread and waits for it (directly when already there).
// Exceptions thrown by fn are rethrown in the caller. Returns false without
// running fn when the UI thread has ended.
bool RunOnUiThread(const std::function<void()>& fn);
// Runs the UI's pending events for up to ms milliseconds (UI thread only;
// tests use it to let posted messages and timers run).
void PumpMessages(uint32_t ms = 0);
// Ends Run() with the exit code (nothing while Run() is not running).
void PostQuitMessage(int exitCode);

// ---------------------------------------------------------------------------
// The window object
// ---------------------------------------------------------------------------

class Window {
public:
    Window() = default;
    virtual ~Window();  // destroys a window this object created; detaches a subclassed one
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return m_hWnd; }

    // Creates a child or top-level window of a class ("Button", "Edit",
    // "ComboBox", "Static", "ListBox", "msctls_progress32",
    // "SysTreeView32", "SysTabControl32", or a class registered with
    // RegisterWindowClass; an empty class gives a plain custom window) and
    // attaches this object. rect is in pixels, in the parent's client
    // coordinates. The module is the parent's (kHostModule without parent)
    // unless given.
    bool Create(const std::string& className, const std::string& text, uint32_t style, const RECT& rect,
                HWND parent, int id, uint32_t exStyle = 0, ModuleId module = kNoModule);
    // Attaches this object to the dialog's existing control (subclassing):
    // the control's messages reach this object's WindowProc first; its
    // default handling is the control's own.
    bool SubclassDlgItem(int id, HWND dialog);
    bool SubclassWindow(HWND hwnd);
    HWND Detach();  // the window stays, without this object
    bool DestroyWindow();

    // The message handler. The default dispatches to the typed handlers
    // below and hands everything else to DefWindowProc.
    virtual LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam);
    // The built-in handling of the window's class (the control's own
    // behaviour, the dialog manager's for dialogs).
    LRESULT DefWindowProc(UINT msg, WPARAM wParam, LPARAM lParam);

    // Typed handlers (called by the default WindowProc).
    // WM_COMMAND: return true when handled; otherwise the default runs
    // (for dialogs: IDOK -> OnOK, IDCANCEL -> OnCancel).
    virtual bool OnCommand(int id, UINT code, HWND control);
    // WM_NOTIFY: return true when handled (result = the message's result).
    virtual bool OnNotify(const NMHDR& hdr, LRESULT& result);
    virtual void OnTimer(UINT_PTR id);
    // WM_PAINT: return false to let the class paint itself.
    virtual bool OnPaint(DC& dc);
    // WM_CTLCOLOR*: the colour question of a child control about to paint
    // (ctlType = the message: WM_CTLCOLORSTATIC for statics, read-only and
    // disabled edits, group boxes and check boxes; WM_CTLCOLOREDIT for
    // editable edits; WM_CTLCOLORBTN for push buttons; WM_CTLCOLORDLG for
    // the dialog's own background, ctl = the dialog). Set text and
    // background colours on dc; return the brush for the background, or
    // nullptr for the default colours.
    virtual HBRUSH OnCtlColor(DC& dc, HWND ctl, UINT ctlType);
    virtual void OnSize(UINT type, int cx, int cy);
    virtual void OnDestroy();
    // WM_CLOSE: return false to refuse closing; the default destroys the
    // window (dialogs: IDCANCEL).
    virtual bool OnClose();

    // Reflected notifications: a notification this control sends to its
    // parent (WM_COMMAND, WM_NOTIFY, WM_CTLCOLOR*, WM_DRAWITEM,
    // WM_MEASUREITEM) reaches the control first. Return true to consume it
    // (result then is the answer; for WM_CTLCOLOR* the HBRUSH); false lets
    // the parent see it too.
    virtual bool OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);

    // Keyboard and mouse messages before they are dispatched (see
    // WalkPreTranslateTree). Return true to consume the message.
    virtual bool PreTranslateMessage(MSG& msg);

    // Called after the window has been destroyed (WM_NCDESTROY). Pages that
    // own themselves override it with `delete this;`.
    virtual void PostNcDestroy();

    // Convenience wrappers of the handle functions below.
    HWND GetDlgItem(int id) const;
    void SetDlgItemText(int id, const std::string& text) const;
    std::string GetDlgItemText(int id) const;
    void SetWindowText(const std::string& text) const;
    std::string GetWindowText() const;
    bool ShowWindow(int cmd) const;
    bool IsWindowVisible() const;
    bool EnableWindow(bool enable) const;
    bool IsWindowEnabled() const;
    void Invalidate(bool erase = true) const;
    void UpdateWindow() const;
    RECT GetClientRect() const;
    RECT GetWindowRect() const;
    bool MoveWindow(int x, int y, int w, int h, bool repaint = true) const;
    bool MoveWindow(const RECT& rc, bool repaint = true) const;
    HWND GetParent() const;
    int GetDlgCtrlID() const;
    uint32_t GetStyle() const;
    bool ModifyStyle(uint32_t remove, uint32_t add) const;
    void SetFont(const Font& f, bool redraw = true) const;
    LRESULT SendMessage(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) const;
    bool PostMessage(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) const;
    UINT_PTR SetTimer(UINT_PTR id, UINT ms) const;
    bool KillTimer(UINT_PTR id) const;

    // The handle forms, so that page code can call them unqualified inside
    // its member functions, as it would on Windows.
    static LRESULT SendMessage(HWND h, UINT msg, WPARAM wParam, LPARAM lParam);
    static bool PostMessage(HWND h, UINT msg, WPARAM wParam, LPARAM lParam);
    static HWND GetDlgItem(HWND dialog, int id);
    static bool SetDlgItemText(HWND dialog, int id, const std::string& text);
    static std::string GetDlgItemText(HWND dialog, int id);
    static bool SetWindowText(HWND h, const std::string& text);
    static std::string GetWindowText(HWND h);
    static bool ShowWindow(HWND h, int cmd);
    static bool IsWindowVisible(HWND h);
    static bool EnableWindow(HWND h, bool enable);
    static bool IsWindowEnabled(HWND h);
    static RECT GetClientRect(HWND h);
    static RECT GetWindowRect(HWND h);
    static bool MoveWindow(HWND h, int x, int y, int w, int hgt, bool repaint = true);
    static HWND GetParent(HWND h);
    static int GetDlgCtrlID(HWND h);
    static bool UpdateWindow(HWND h);
    static bool DestroyWindow(HWND h);
    static bool ModifyStyle(HWND h, uint32_t remove, uint32_t add);
    static UINT_PTR SetTimer(HWND h, UINT_PTR id, UINT ms);
    static bool KillTimer(HWND h, UINT_PTR id);

    // The attached object of a handle (nullptr when none).
    static Window* FromHandle(HWND hwnd);

protected:
    HWND m_hWnd = nullptr;

private:
    friend struct WindowAccess;
    bool owns_ = false;  // created by this object (destroyed by its destructor)
};

// Registers a custom window class usable by Create and in dialog templates
// (a plain window that paints through WM_PAINT). Returns false when the
// name is taken.
bool RegisterWindowClass(const std::string& className);

// ---------------------------------------------------------------------------
// Messages
// ---------------------------------------------------------------------------

// Runs the window's handler and returns its result; on another thread the
// caller waits (the UI thread keeps serving cross-thread calls while it
// waits elsewhere). 0 for a window that does not exist.
LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
// Queues the message for the UI thread; false when the window does not
// exist. A message whose window is gone when its turn comes is dropped.
bool PostMessage(HWND hwnd, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);

// Per-window timers: WM_TIMER with the id every ms milliseconds until
// KillTimer or the window's destruction. Setting an existing id restarts it.
// Returns the id (0 on failure).
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT ms);
bool KillTimer(HWND hwnd, UINT_PTR id);

// Sends WM_COMMAND (id, code) from a control to its parent the way a control
// does: the control sees it first (OnChildNotify), then the parent.
LRESULT SendCommandNotify(HWND control, UINT code);
// The same for WM_NOTIFY with a header (hdr.hwndFrom and idFrom are filled in).
LRESULT SendNotify(HWND control, NMHDR& hdr);

// The pre-translation walk: from msg.hwnd up through its parents, calls
// PreTranslateMessage of every attached object that belongs to module;
// true as soon as one consumes the message. The layer runs it for every key
// and mouse-button message with the module of the top-level window; a host
// frame that forwards messages to a plug-in lets the plug-in run the walk
// for its own module, so each module's objects see the message once.
bool WalkPreTranslateTree(ModuleId module, MSG& msg);
// The screen position of the mouse at the last mouse message (GetMessagePos).
POINT GetMessagePos();
POINT GetCursorPos();

// ---------------------------------------------------------------------------
// Windows by handle
// ---------------------------------------------------------------------------

// Creates a window without an attached object (see Window::Create).
HWND CreateWindowEx(uint32_t exStyle, const std::string& className, const std::string& text, uint32_t style,
                    int x, int y, int w, int h, HWND parent, int id, ModuleId module = kNoModule);
bool DestroyWindow(HWND hwnd);  // children first get WM_DESTROY after the parent
bool IsWindow(HWND hwnd);
ModuleId GetWindowModule(HWND hwnd);

HWND GetParent(HWND hwnd);
// Makes the window a child of parent (null: top level). Keeps its position
// (now in the new parent's client coordinates), its visibility and its
// module. Returns the previous parent (null also when it had none).
HWND SetParent(HWND hwnd, HWND parent);
// Z-order walk: GW_CHILD (first child), GW_HWNDNEXT / GW_HWNDPREV (siblings),
// GW_HWNDFIRST / GW_HWNDLAST, GW_OWNER (the parent of a child).
HWND GetWindow(HWND hwnd, UINT cmd);
std::vector<HWND> GetChildren(HWND hwnd);  // direct children in z-order
HWND GetTopLevel(HWND hwnd);

// Child controls by number (direct children; first in z-order with the id).
HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND hwnd);
bool SetDlgItemText(HWND dialog, int id, const std::string& text);
std::string GetDlgItemText(HWND dialog, int id);
bool SetDlgItemInt(HWND dialog, int id, int value, bool isSigned = true);
int GetDlgItemInt(HWND dialog, int id, bool* ok = nullptr, bool isSigned = true);
bool CheckDlgButton(HWND dialog, int id, UINT state);
UINT IsDlgButtonChecked(HWND dialog, int id);
bool CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId);

// Class names: "Button" (push buttons, check boxes, radios, group boxes),
// "Edit", "ComboBox", "Static", "ListBox", "msctls_progress32",
// "SysTreeView32", "SysTabControl32", "#32770" (dialogs), or the
// registered name of a custom class.
std::string GetClassName(HWND hwnd);

// Text: UTF-8. For an edit, setting the text sends EN_CHANGE (also when the
// text is the same); for a combo box the text is the current entry's.
bool SetWindowText(HWND hwnd, const std::string& text);
std::string GetWindowText(HWND hwnd);
int GetWindowTextLength(HWND hwnd);

bool ShowWindow(HWND hwnd, int cmd);
bool IsWindowVisible(HWND hwnd);  // shown and all parents shown
bool EnableWindow(HWND hwnd, bool enable);
// Whether the window takes input as far as its own state goes: enabled and
// not held (HoldWindow). A disabled parent is not asked.
bool IsWindowEnabled(HWND hwnd);
// Holds the window disabled whatever EnableWindow says meanwhile, or lets
// it go: then it is as EnableWindow last left it. For who disables
// controls for a while on top of their owner's own enabling (a page's
// buttons while the worker runs an operation). Returns whether it was held.
bool HoldWindow(HWND hwnd, bool hold);
// Whether the window takes input and shows so: enabled, not held, and
// every parent enabled.
bool IsWindowEnabledOnScreen(HWND hwnd);
// The sign of an input the program does not take (a click on a button
// whose work cannot start now): the system's beep.
void MessageBeep();
HWND SetFocus(HWND hwnd);
HWND GetFocus();
HWND GetActiveWindow();  // the active modal dialog, else the main window

// Positions in pixels; x, y in the parent's client coordinates.
bool MoveWindow(HWND hwnd, int x, int y, int w, int h, bool repaint = true);
bool SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
RECT GetWindowRect(HWND hwnd);  // screen coordinates
RECT GetClientRect(HWND hwnd);  // 0, 0, width, height of the client area
POINT ScreenToClient(HWND hwnd, POINT p);
POINT ClientToScreen(HWND hwnd, POINT p);
RECT ScreenToClient(HWND hwnd, const RECT& rc);
// The window's rectangle in its parent's client coordinates.
RECT GetWindowRectInParent(HWND hwnd);
// The work area (the screen without task bars and docks, screen
// coordinates) of the screen the window is on; the primary one for null.
RECT GetWorkArea(HWND hwnd = nullptr);

uint32_t GetWindowStyle(HWND hwnd);
uint32_t GetWindowExStyle(HWND hwnd);
// Changes style bits; the control updates what depends on them
// (ES_READONLY, WS_DISABLED, WS_VISIBLE, TVS_*, SS_* alignment, BS_DEFPUSHBUTTON).
bool ModifyStyle(HWND hwnd, uint32_t remove, uint32_t add);
bool ModifyStyleEx(HWND hwnd, uint32_t remove, uint32_t add);

// Painting. InvalidateRect marks for repaint (rc null = all); UpdateWindow
// paints pending parts now; RedrawWindow combines both (RDW_*).
bool InvalidateRect(HWND hwnd, const RECT* rc = nullptr, bool erase = true);
bool UpdateWindow(HWND hwnd);
bool RedrawWindow(HWND hwnd, UINT flags = RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);

// Fonts: the window copies the font.
void SetWindowFont(HWND hwnd, const Font& f, bool redraw = true);
Font GetWindowFont(HWND hwnd);

// Background of a dialog or custom window (default 0xF0F0F0).
void SetBackgroundColor(HWND hwnd, COLORREF c);

// Captures the window (and its children) as it is drawn on screen.
bool GrabWindow(HWND hwnd, Bitmap& out);

// ---------------------------------------------------------------------------
// Cursors
// ---------------------------------------------------------------------------

struct Cursor__;
using HCURSOR = Cursor__*;
enum SystemCursor : int { IDC_ARROW = 32512, IDC_IBEAM = 32513, IDC_WAIT = 32514, IDC_HAND = 32649 };
HCURSOR LoadSystemCursor(SystemCursor id);
// Sets the cursor shown over the window the mouse is over (from a
// WM_SETCURSOR handler) or, outside one, application-wide.
HCURSOR SetCursor(HCURSOR c);
// Application-wide wait cursor, nested (BeginWaitCursor / EndWaitCursor).
void BeginWaitCursor();
void EndWaitCursor();

}  // namespace plat
