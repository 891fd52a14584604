// The handle table, message dispatch, the Window object and the window
// functions by handle.

#include <QApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <atomic>
#include <unordered_map>

#include "core.h"
#include "widgets.h"

namespace plat {
namespace ui {

// ---------------------------------------------------------------- handle table

namespace {

// One table for the whole program maps handle values to shared records. The mutex guards the map
// and the counter, not the records: a RecPtr taken from the table stays usable after the lock is
// released and after Forget.
struct Table {
    std::mutex m;
    std::unordered_map<uintptr_t, RecPtr> map;
    // NewRec steps this by 0x10 before using it, so the first handle is 0x10010 and the second
    // 0x10020. Forget does not give a value back, so an old handle does not come to mean a newer
    // window.
    uintptr_t next = 0x10000;
};

// The table is built on first use, so a call made during static initialisation elsewhere still
// finds it constructed.
Table& T() {
    static Table t;
    return t;
}

// The window (if any) whose WM_SETCURSOR is being handled.
QPointer<QWidget> g_cursorTarget;

}  // namespace

// How soon a close of the main window held back for an open box or dialog
// comes again (one that stays open is asked again each time).
constexpr int kCloseAgainMs = 20;

// Finds the record even when its widget is gone or its destruction has begun, until Forget drops
// it. Use this instead of Rec when a handler will be called and the record is needed afterwards,
// because the returned pointer keeps it alive.
RecPtr Lookup(HWND h) {
    if (!h) return nullptr;
    std::lock_guard<std::mutex> lk(T().m);
    auto it = T().map.find(reinterpret_cast<uintptr_t>(h));
    return it == T().map.end() ? nullptr : it->second;
}

namespace {
// The live record of h; the table's lock is held.
WindowRec* RecLocked(HWND h) {
    auto it = T().map.find(reinterpret_cast<uintptr_t>(h));
    return it == T().map.end() || it->second->widget.isNull() ? nullptr : it->second.get();
}
}  // namespace

// Returns a record only while its widget exists, but does not look at destroying: a window in the
// middle of DestroyWindow is still found. The raw pointer holds nothing, so it must not be relied
// on after a call that can end the window.
WindowRec* Rec(HWND h) {
    if (!h) return nullptr;
    std::lock_guard<std::mutex> lk(T().m);
    return RecLocked(h);
}

// Finds a child through an index from id to first child and count, built on the first search. The
// table's lock is held throughout, hence RecLocked: calling Rec here would lock the same
// non-recursive mutex twice.
HWND FindChildById(WindowRec* parent, int id) {
    std::lock_guard<std::mutex> lk(T().m);
    ChildList& children = parent->children;
    if (!children.indexed) {
        for (HWND c : children)
            if (const WindowRec* cr = RecLocked(c)) {
                ChildList::IdEntry& e = children.ids[cr->id];
                // The first child in list order is kept for the id and the others are only
                // counted. Children with ids 5, 7, 5 give a count of 2 for 5 and 1 for 7, so 7 can
                // be answered without a walk.
                if (!e.first) e.first = c;
                ++e.count;
            }
        children.indexed = true;
    }
    // No child had the id, or one alone did: the index answers (a child
    // only leaves the list through ChildList, and one whose window ended
    // since does not come back).
    const auto it = children.ids.find(id);
    if (it == children.ids.end()) return nullptr;
    if (it->second.count == 1) {
        const WindowRec* cr = RecLocked(it->second.first);
        return cr && !cr->destroying ? it->second.first : nullptr;
    }
    // Several children had the id, and the one the index remembers may be ending. The walk goes in
    // list order and takes the first that is live and not being destroyed.
    for (HWND c : children)
        if (const WindowRec* cr = RecLocked(c); cr && cr->id == id && !cr->destroying) return c;
    return nullptr;
}

// The record is entered in the table before it is returned, and the table's reference keeps it
// alive until Forget. Its widget is not set here, and Rec does not find the window without one.
RecPtr NewRec() {
    auto r = std::make_shared<WindowRec>();
    std::lock_guard<std::mutex> lk(T().m);
    T().next += 0x10;
    r->hwnd = reinterpret_cast<HWND>(T().next);
    T().map[T().next] = r;
    return r;
}

void Forget(HWND h) {
    std::lock_guard<std::mutex> lk(T().m);
    T().map.erase(reinterpret_cast<uintptr_t>(h));
}

// Returns a snapshot, so callers can run code that changes the table while they walk it. The map
// has no order of its own; sorting by handle gives creation order, which GetWindow uses for
// windows without a parent. Records being destroyed are included.
std::vector<RecPtr> AllRecs() {
    std::lock_guard<std::mutex> lk(T().m);
    std::vector<RecPtr> v;
    v.reserve(T().map.size());
    for (auto& [k, r] : T().map) v.push_back(r);
    std::sort(v.begin(), v.end(), [](const RecPtr& a, const RecPtr& b) { return a->hwnd < b->hwnd; });
    return v;
}

// The cast goes sideways from the toolkit widget to the HookCore that Hooked mixes in, and gives
// null for a plain widget or a null pointer. The handle is then checked against the table, since a
// widget waiting for its deferred delete can outlast its record.
HWND HandleOfWidget(const QWidget* w) {
    const auto* hooked = dynamic_cast<const HookCore*>(w);
    return hooked && Rec(hooked->hwnd) ? hooked->hwnd : nullptr;
}

// Climbs from inner parts, such as the viewport of a list or an edit, to the nearest widget that
// stands for a window.
HWND HandleOfWidgetOrParent(const QWidget* w) {
    for (; w; w = w->parentWidget())
        if (HWND h = HandleOfWidget(w)) return h;
    return nullptr;
}

// ---------------------------------------------------------------- dispatch

LRESULT Dispatch(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    // This reference keeps the record alive while the handler runs, even if the handler destroys
    // the window.
    RecPtr keep = Lookup(h);
    if (!keep || keep->widget.isNull()) return 0;
    // An attached handler sees the message before the class does. The class procedure is reached
    // through DefProc, when the handler passes the message on.
    if (keep->handler) return keep->handler->WindowProc(msg, wp, lp);
    return DefProc(keep.get(), msg, wp, lp);
}

// Tells whether the toolkit's own handling should go on. It is true when there is no live window
// or no handler, or when the message reached a DefProc case that sets wantDefault. A handler that
// answers WM_LBUTTONDOWN itself gives false; one that hands it to DefWindowProc gives true.
bool DispatchEvent(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    RecPtr keep = Lookup(h);
    if (!keep || keep->widget.isNull() || !keep->handler) return true;
    // The handler can cause another event for the same window. Saving and restoring the flag keeps
    // that inner answer from replacing the outer one.
    bool saved = keep->wantDefault;
    keep->wantDefault = false;
    keep->handler->WindowProc(msg, wp, lp);
    bool want = keep->wantDefault;
    keep->wantDefault = saved;
    return want;
}

LRESULT DefProc(WindowRec* r, UINT msg, WPARAM wp, LPARAM lp) {
    if (!r) return 0;
    // The class procedure comes first, and when it returns true its result is final. The switch
    // below sees only what it declined.
    if (r->classProc) {
        LRESULT res = 0;
        auto proc = r->classProc;  // the handler may replace it
        if (proc(msg, wp, lp, res)) return res;
    }
    switch (msg) {
    case WM_PAINT:
    case WM_NCPAINT:
    case WM_ERASEBKGND:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MOUSEWHEEL:
    case WM_MOUSEHOVER:
    case WM_MOUSELEAVE:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_CONTEXTMENU:
    case WM_SIZE:
    case WM_MOVE:
    case WM_SHOWWINDOW:
        // The answer to DispatchEvent travels in this flag; the returned 0 says nothing about
        // whether the message was handled.
        r->wantDefault = true;
        return 0;
    case WM_CLOSE:
        // Closing a dialog is turned into a click on its Cancel button, so the handler's OnCommand
        // can take it. If it does not, the WM_COMMAND case below calls OnCancel. Other windows are
        // destroyed directly.
        if (r->kind == Kind::Dialog) Dispatch(r->hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        else DestroyWindow(r->hwnd);
        return 0;
    case WM_SETTEXT:
        SetWindowText(r->hwnd, lp ? reinterpret_cast<const char*>(lp) : "");
        return TRUE;
    case WM_SETFONT:
        if (wp) SetWindowFont(r->hwnd, *reinterpret_cast<const Font*>(wp), lp != 0);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(&DialogFontOf(r));
    case WM_SETCURSOR: {
        // The parent is asked before this window settles for no answer, and its own default asks
        // its parent in turn. TRUE from an ancestor stops the search; FALSE from all of them
        // leaves the shape to UpdateCursorFor.
        if (r->parent && Dispatch(r->parent, WM_SETCURSOR, wp, lp)) return TRUE;
        return FALSE;
    }
    case WM_COMMAND:
        if (r->kind == Kind::Dialog && r->dialog) {
            int id = LOWORD(wp);
            if (id == IDOK) r->dialog->OnOK();
            else if (id == IDCANCEL) r->dialog->OnCancel();
        }
        return 0;
    case WM_INITDIALOG:
        if (r->dialog) return r->dialog->OnInitDialog();
        return TRUE;
    case WM_VSCROLL:
    case WM_HSCROLL:
        r->wantDefault = true;
        return 0;
    default:
        return 0;
    }
}

UINT CtlColorMessageFor(WindowRec* r) {
    switch (r->kind) {
    case Kind::Edit: {
        // Read-only and disabled edits paint as static text; an edit a
        // disabled parent holds (a page that waits) looks disabled too.
        bool ro = (r->style & ES_READONLY) != 0;
        // The style bit covers a control disabled by itself; the widget's state adds a disabled
        // ancestor and a hold set by HoldWindow.
        bool disabled = (r->style & WS_DISABLED) != 0 || (r->widget && !r->widget->isEnabled());
        return ro || disabled ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
    }
    case Kind::Combo: return WM_CTLCOLOREDIT;
    case Kind::List: return WM_CTLCOLORLISTBOX;
    case Kind::Button: {
        // The type is a value within the masked bits, not a flag, so it is compared after masking.
        // Button types other than the three push styles, check boxes for example, ask for static
        // colours.
        uint32_t t = r->style & BS_TYPEMASK;
        return t == BS_PUSHBUTTON || t == BS_DEFPUSHBUTTON || t == BS_OWNERDRAW ? WM_CTLCOLORBTN : WM_CTLCOLORSTATIC;
    }
    case Kind::Dialog: return WM_CTLCOLORDLG;
    default: return WM_CTLCOLORSTATIC;
    }
}

// Works out a control's colours by putting the defaults into a temporary DC, letting the control's
// handler and then its parent change them, and reading the DC back. The DC lives only for this
// call, so a handler must not keep its address.
CtlColors QueryCtlColor(HWND control, UINT ctlMessage) {
    CtlColors c;
    RecPtr r = Lookup(control);
    if (!r) return c;
    WindowRec* parent = Rec(r->parent);
    // Controls other than edits and lists blend into their parent, so its background is their
    // default. A dialog asks about itself and starts from its own.
    COLORREF face = parent ? parent->background : kFaceColor;
    if (ctlMessage == WM_CTLCOLORDLG) face = r->background;
    bool window = ctlMessage == WM_CTLCOLOREDIT || ctlMessage == WM_CTLCOLORLISTBOX;
    c.text = 0x000000;
    c.back = window ? 0xFFFFFF : face;
    c.brush = c.back;
    auto dc = MakeColorDC();
    dc->SetTextColor(c.text);
    dc->SetBkColor(c.back);
    HBRUSH b = nullptr;
    if (ctlMessage == WM_CTLCOLORDLG) {
        b = reinterpret_cast<HBRUSH>(Dispatch(control, ctlMessage, reinterpret_cast<WPARAM>(dc.get()),
                                              reinterpret_cast<LPARAM>(control)));
    } else {
        // The control's own handler is asked first, and a brush from it ends the search. Without
        // one the parent is asked with the same DC, so text colours the handler already set stay
        // in force unless the parent changes them.
        if (r->handler) {
            LRESULT res = 0;
            if (r->handler->OnChildNotify(ctlMessage, reinterpret_cast<WPARAM>(dc.get()),
                                          reinterpret_cast<LPARAM>(control), &res))
                b = reinterpret_cast<HBRUSH>(res);
        }
        if (!b && parent)
            b = reinterpret_cast<HBRUSH>(Dispatch(parent->hwnd, ctlMessage, reinterpret_cast<WPARAM>(dc.get()),
                                                  reinterpret_cast<LPARAM>(control)));
    }
    // The colours are read back whether or not a brush came. A handler that sets red text on an
    // edit and returns null gets red text, with white as the fill.
    c.text = dc->GetTextColor();
    c.back = dc->GetBkColor();
    c.bkMode = dc->GetBkMode();
    if (b) {
        c.brush = b->Color();
        c.brushNull = b->IsNull();
    } else if (ctlMessage == WM_CTLCOLORDLG || !window) {
        // Without a brush the fill stays the parent's or dialog's face colour. SetBkColor alone
        // changes the colour behind the text, not the fill around it.
        c.brush = face;
    } else {
        c.brush = 0xFFFFFF;
    }
    return c;
}

// Deletion is deferred because this can run inside the timeout of one of these very timers.
// Stopping first means no further tick comes in between, and clearing the map drops pointers that
// are about to dangle.
void KillAllTimers(WindowRec* r) {
    for (auto& [id, t] : r->timers) {
        t->stop();
        t->deleteLater();
    }
    r->timers.clear();
}

void AttachHandler(HWND h, Window* handler, bool owns);
void DetachHandler(HWND h);

}  // namespace ui

// A friend of Window that the layer uses to set its private fields.
struct WindowAccess {
    // The handle and the ownership change together, because the destructor reads both to decide
    // between destroying the window and just letting go of it.
    static void Attach(Window* w, HWND h, bool owns) {
        w->m_hWnd = h;
        w->owns_ = owns;
    }
    static void Clear(Window* w) {
        w->m_hWnd = nullptr;
        w->owns_ = false;
    }
};

namespace ui {

// Links both sides, the record to the object and the object to the handle. A handler already on
// the record would not be told, so SubclassWindow checks for one before calling this.
void AttachHandler(HWND h, Window* handler, bool owns) {
    if (WindowRec* r = Rec(h)) {
        r->handler = handler;
        WindowAccess::Attach(handler, h, owns);
    }
}

// Unlinks both sides but leaves the window itself alone: from then on its messages go straight to
// DefProc.
void DetachHandler(HWND h) {
    if (WindowRec* r = Rec(h)) {
        if (r->handler) WindowAccess::Clear(r->handler);
        r->handler = nullptr;
    }
}

namespace {

// Lists a window before its children. A dialog D with a group G holding B, and then an edit E,
// gives D, G, B, E; read backwards, each child comes before its parent. The shared pointers keep
// the records alive throughout the destruction.
void CollectPreorder(const RecPtr& r, std::vector<RecPtr>& out) {
    out.push_back(r);
    for (HWND c : r->children)
        if (auto cr = Lookup(c)) CollectPreorder(cr, out);
}

}  // namespace
}  // namespace ui

// ---------------------------------------------------------------- destruction

bool DestroyWindow(HWND hwnd) {
    return ui::OnUi([&]() -> bool {
        ui::RecPtr r = ui::Lookup(hwnd);
        // The flag makes a second call for the same window, for instance from its own WM_DESTROY
        // handler, return false instead of starting over.
        if (!r || r->destroying) return false;
        std::vector<ui::RecPtr> all;
        ui::CollectPreorder(r, all);
        // The whole tree is marked before any handler runs. From here IsWindow says false,
        // SetTimer refuses and FindChildById passes over these windows, whichever of them a
        // handler asks about.
        for (auto& x : all) x->destroying = true;
        // WM_DESTROY goes to the parent before its children.
        for (auto& x : all) {
            ui::KillAllTimers(x.get());
            if (x->handler && !x->widget.isNull()) x->handler->WindowProc(WM_DESTROY, 0, 0);
            // The class's own clean-up runs whatever the handler did.
            if (x->classProc) {
                LRESULT ignored = 0;
                // Called through a copy, since the procedure may replace or clear the one in the
                // record while it runs.
                auto proc = x->classProc;
                proc(WM_DESTROY, 0, 0, ignored);
            }
        }
        // Timers the handlers may have armed while being destroyed.
        for (auto& x : all) ui::KillAllTimers(x.get());
        // Only the top of the destroyed tree leaves its parent's list; the lists inside the tree
        // go away with their records.
        if (auto* p = ui::Rec(r->parent)) p->children.Remove(hwnd);
        QPointer<QWidget> w = r->outer ? r->outer : r->widget;
        if (w) {
            w->hide();
            // The call may come from an event of this widget or of one inside it, so the delete
            // waits for the event loop. Hiding takes the widget off the screen at once, and its
            // child widgets are deleted with it.
            w->deleteLater();
        }
        // WM_NCDESTROY and PostNcDestroy: children first.
        for (auto it = all.rbegin(); it != all.rend(); ++it) {
            auto& x = *it;
            ui::PopModal(x->hwnd);
            ui::Forget(x->hwnd);
            Window* h = x->handler;
            // The link is cut on both sides before PostNcDestroy, so an object may delete itself
            // there: its handle is null by then and its destructor returns at once.
            x->handler = nullptr;
            if (h) {
                WindowAccess::Clear(h);
                h->PostNcDestroy();
            }
        }
        return true;
    });
}

// ---------------------------------------------------------------- Window

Window::~Window() {
    if (!m_hWnd) return;
    HWND h = m_hWnd;
    if (owns_) {
        // The object is going: nothing may call into its derived parts.
        ui::OnUi([&] {
            // Detaching first means DestroyWindow finds no handler for this window, so OnDestroy
            // and PostNcDestroy are not called on the object. Handlers of child windows still get
            // theirs.
            ui::DetachHandler(h);
            plat::DestroyWindow(h);
        });
    } else {
        ui::OnUi([&] { ui::DetachHandler(h); });
    }
}

bool Window::Create(const std::string& className, const std::string& text, uint32_t style, const RECT& rect,
                    HWND parent, int id, uint32_t exStyle, ModuleId module) {
    return ui::OnUi([&] {
        // An object stands for one window at a time, so a second Create while it has a handle
        // makes nothing and returns false.
        if (m_hWnd) return false;
        HWND h = ui::CreateWindowRec(exStyle, className, text, style, rect, parent, id, module, this);
        return h != nullptr;
    });
}

// Attaches to an existing window without owning it, so deleting the object leaves the window in
// place. It fails if the window is not live, already has a handler, or if this object already has
// a window.
bool Window::SubclassWindow(HWND hwnd) {
    return ui::OnUi([&] {
        ui::WindowRec* r = ui::Rec(hwnd);
        if (!r || m_hWnd || r->handler) return false;
        ui::AttachHandler(hwnd, this, false);
        return true;
    });
}

bool Window::SubclassDlgItem(int id, HWND dialog) { return SubclassWindow(plat::GetDlgItem(dialog, id)); }

// Gives the window back to the caller, who has to destroy it if the object owned it. The fields
// are also cleared here because DetachHandler does nothing once the widget is gone.
HWND Window::Detach() {
    HWND h = m_hWnd;
    ui::OnUi([&] { ui::DetachHandler(h); });
    m_hWnd = nullptr;
    owns_ = false;
    return h;
}

bool Window::DestroyWindow() { return plat::DestroyWindow(m_hWnd); }

// Turns messages into the virtual methods. A case that returns ends the message there; one that
// breaks goes on to DefWindowProc, where the class procedure and the toolkit's default get their
// turn.
LRESULT Window::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_COMMAND:
        if (OnCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam))) return 0;
        break;
    case WM_NOTIFY: {
        LRESULT res = 0;
        if (lParam && OnNotify(*reinterpret_cast<const NMHDR*>(lParam), res)) return res;
        break;
    }
    case WM_TIMER:
        OnTimer(wParam);
        return 0;
    case WM_PAINT:
        // The DC's address travels in wParam. When OnPaint returns false the message goes on to
        // DefProc, which asks for the class's own painting.
        if (wParam && OnPaint(*reinterpret_cast<DC*>(wParam))) return 0;
        break;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
        if (wParam) {
            HBRUSH b = OnCtlColor(*reinterpret_cast<DC*>(wParam), reinterpret_cast<HWND>(lParam), msg);
            if (b) return reinterpret_cast<LRESULT>(b);
        }
        // No brush means 0 without the default handling; QueryCtlColor then picks the fill, but
        // keeps any colours OnCtlColor set in the DC.
        return 0;
    case WM_SIZE:
        // The size is packed with the width in the low and the height in the high 16 bits:
        // 0x00C80140 is 320 wide and 200 high. The default still runs afterwards.
        OnSize(static_cast<UINT>(wParam), LOWORD(static_cast<uintptr_t>(lParam)), HIWORD(static_cast<uintptr_t>(lParam)));
        break;
    case WM_DESTROY:
        OnDestroy();
        // This does not go on to DefWindowProc, because DestroyWindow calls the class procedure
        // with WM_DESTROY itself and the clean-up would run twice.
        return 0;
    case WM_CLOSE:
        // The boxes and dialogs open over the program go first, innermost
        // first: what their callers below on the stack use must not be
        // torn down under them. The close comes again once they returned.
        if (m_hWnd == ui::MainWindow() && ui::EndInnermostModalLoop()) {
            // The handle is captured rather than the object, which may be gone when the timer
            // fires. Each pass ends one modal loop, so with two open the close comes round twice
            // before OnClose is asked.
            const HWND h = m_hWnd;
            QTimer::singleShot(ui::kCloseAgainMs, qApp, [h] { PostMessage(h, WM_CLOSE, 0, 0); });
            return 0;
        }
        // False from OnClose keeps the window open. True goes on to DefProc, which cancels a
        // dialog and destroys any other window.
        if (!OnClose()) return 0;
        break;
    default:
        break;
    }
    return DefWindowProc(msg, wParam, lParam);
}

LRESULT Window::DefWindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    return ui::DefProc(ui::Rec(m_hWnd), msg, wParam, lParam);
}

// The defaults mean "not handled", so an object that overrides nothing leaves its window to the
// class. OnClose is the exception in sense: its true lets the close go ahead.
bool Window::OnCommand(int, UINT, HWND) { return false; }
bool Window::OnNotify(const NMHDR&, LRESULT&) { return false; }
void Window::OnTimer(UINT_PTR) {}
bool Window::OnPaint(DC&) { return false; }
HBRUSH Window::OnCtlColor(DC&, HWND, UINT) { return nullptr; }
void Window::OnSize(UINT, int, int) {}
void Window::OnDestroy() {}
bool Window::OnClose() { return true; }
bool Window::OnChildNotify(UINT, WPARAM, LPARAM, LRESULT*) { return false; }
bool Window::PreTranslateMessage(MSG&) { return false; }
void Window::PostNcDestroy() {}

// The members below pass the object's own handle to the function of the same name. The plat::
// prefix is needed because inside the class the member names hide the free functions; without it
// the static overloads further down would call themselves.
HWND Window::GetDlgItem(int id) const { return plat::GetDlgItem(m_hWnd, id); }
void Window::SetDlgItemText(int id, const std::string& text) const { plat::SetDlgItemText(m_hWnd, id, text); }
std::string Window::GetDlgItemText(int id) const { return plat::GetDlgItemText(m_hWnd, id); }
void Window::SetWindowText(const std::string& text) const { plat::SetWindowText(m_hWnd, text); }
std::string Window::GetWindowText() const { return plat::GetWindowText(m_hWnd); }
bool Window::ShowWindow(int cmd) const { return plat::ShowWindow(m_hWnd, cmd); }
bool Window::IsWindowVisible() const { return plat::IsWindowVisible(m_hWnd); }
bool Window::EnableWindow(bool enable) const { return plat::EnableWindow(m_hWnd, enable); }
bool Window::IsWindowEnabled() const { return plat::IsWindowEnabled(m_hWnd); }
void Window::Invalidate(bool erase) const { plat::InvalidateRect(m_hWnd, nullptr, erase); }
void Window::UpdateWindow() const { plat::UpdateWindow(m_hWnd); }
RECT Window::GetClientRect() const { return plat::GetClientRect(m_hWnd); }
RECT Window::GetWindowRect() const { return plat::GetWindowRect(m_hWnd); }
bool Window::MoveWindow(int x, int y, int w, int h, bool repaint) const {
    return plat::MoveWindow(m_hWnd, x, y, w, h, repaint);
}
bool Window::MoveWindow(const RECT& rc, bool repaint) const {
    return plat::MoveWindow(m_hWnd, rc.left, rc.top, rc.Width(), rc.Height(), repaint);
}
HWND Window::GetParent() const { return plat::GetParent(m_hWnd); }
int Window::GetDlgCtrlID() const { return plat::GetDlgCtrlID(m_hWnd); }
uint32_t Window::GetStyle() const { return plat::GetWindowStyle(m_hWnd); }
bool Window::ModifyStyle(uint32_t remove, uint32_t add) const { return plat::ModifyStyle(m_hWnd, remove, add); }
void Window::SetFont(const Font& f, bool redraw) const { plat::SetWindowFont(m_hWnd, f, redraw); }
LRESULT Window::SendMessage(UINT msg, WPARAM wParam, LPARAM lParam) const {
    return plat::SendMessage(m_hWnd, msg, wParam, lParam);
}
bool Window::PostMessage(UINT msg, WPARAM wParam, LPARAM lParam) const {
    return plat::PostMessage(m_hWnd, msg, wParam, lParam);
}
UINT_PTR Window::SetTimer(UINT_PTR id, UINT ms) const { return plat::SetTimer(m_hWnd, id, ms); }
bool Window::KillTimer(UINT_PTR id) const { return plat::KillTimer(m_hWnd, id); }

LRESULT Window::SendMessage(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
    return plat::SendMessage(h, msg, wParam, lParam);
}
bool Window::PostMessage(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
    return plat::PostMessage(h, msg, wParam, lParam);
}
HWND Window::GetDlgItem(HWND dialog, int id) { return plat::GetDlgItem(dialog, id); }
bool Window::SetDlgItemText(HWND dialog, int id, const std::string& text) {
    return plat::SetDlgItemText(dialog, id, text);
}
std::string Window::GetDlgItemText(HWND dialog, int id) { return plat::GetDlgItemText(dialog, id); }
bool Window::SetWindowText(HWND h, const std::string& text) { return plat::SetWindowText(h, text); }
std::string Window::GetWindowText(HWND h) { return plat::GetWindowText(h); }
bool Window::ShowWindow(HWND h, int cmd) { return plat::ShowWindow(h, cmd); }
bool Window::IsWindowVisible(HWND h) { return plat::IsWindowVisible(h); }
bool Window::EnableWindow(HWND h, bool enable) { return plat::EnableWindow(h, enable); }
bool Window::IsWindowEnabled(HWND h) { return plat::IsWindowEnabled(h); }
RECT Window::GetClientRect(HWND h) { return plat::GetClientRect(h); }
RECT Window::GetWindowRect(HWND h) { return plat::GetWindowRect(h); }
bool Window::MoveWindow(HWND h, int x, int y, int w, int hgt, bool repaint) {
    return plat::MoveWindow(h, x, y, w, hgt, repaint);
}
HWND Window::GetParent(HWND h) { return plat::GetParent(h); }
int Window::GetDlgCtrlID(HWND h) { return plat::GetDlgCtrlID(h); }
bool Window::UpdateWindow(HWND h) { return plat::UpdateWindow(h); }
bool Window::DestroyWindow(HWND h) { return plat::DestroyWindow(h); }
bool Window::ModifyStyle(HWND h, uint32_t remove, uint32_t add) { return plat::ModifyStyle(h, remove, add); }
UINT_PTR Window::SetTimer(HWND h, UINT_PTR id, UINT ms) { return plat::SetTimer(h, id, ms); }
bool Window::KillTimer(HWND h, UINT_PTR id) { return plat::KillTimer(h, id); }

// Null when the handle is unknown or the window has no object attached. It finds the object during
// WM_DESTROY too, since the link is cut after that.
Window* Window::FromHandle(HWND hwnd) {
    auto r = ui::Lookup(hwnd);
    return r ? r->handler : nullptr;
}

// ---------------------------------------------------------------- messages

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return ui::OnUi([&] { return ui::Dispatch(hwnd, msg, wParam, lParam); });
}

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT ms) {
    return ui::OnUi([&]() -> UINT_PTR {
        ui::WindowRec* r = ui::Rec(hwnd);
        if (!r || r->destroying) return 0;
        // For a new id this makes an empty entry that is filled below. For a known id it finds the
        // running timer, which is restarted with the new interval instead of a second one being
        // added.
        QTimer*& t = r->timers[id];
        if (!t) {
            // The widget is the timer's parent, so the timer cannot outlive it.
            t = new QTimer(r->widget);
            QObject::connect(t, &QTimer::timeout, t, [hwnd, id] {
                // The tick carries the handle and id, not the record, and looks the window up
                // again, so it does nothing once the window is gone.
                if (ui::Rec(hwnd)) ui::Dispatch(hwnd, WM_TIMER, id, 0);
            });
        }
        // An interval of 0 would make the toolkit fire on every pass of the event loop, so the
        // shortest is 1 ms.
        t->start(static_cast<int>(std::max<UINT>(ms, 1)));
        return id;
    });
}

bool KillTimer(HWND hwnd, UINT_PTR id) {
    return ui::OnUi([&] {
        ui::WindowRec* r = ui::Rec(hwnd);
        if (!r) return false;
        auto it = r->timers.find(id);
        if (it == r->timers.end()) return false;
        it->second->stop();
        // OnTimer may kill the timer it is being called for, so the object is deleted later
        // instead of under its own signal.
        it->second->deleteLater();
        r->timers.erase(it);
        return true;
    });
}

LRESULT SendCommandNotify(HWND control, UINT code) {
    return ui::OnUi([&]() -> LRESULT {
        ui::RecPtr r = ui::Lookup(control);
        if (!r || r->widget.isNull()) return 0;
        // The id goes in the low and the code in the high word, the way WindowProc takes them
        // apart: id 1001 with code 0x300 gives 0x030003E9.
        WPARAM wp = MAKEWPARAM(static_cast<uint32_t>(r->id), code);
        LPARAM lp = reinterpret_cast<LPARAM>(control);
        if (r->handler) {
            LRESULT res = 0;
            // The control's own handler can take the notification before the parent; true keeps it
            // from the parent and returns the handler's result.
            if (r->handler->OnChildNotify(WM_COMMAND, wp, lp, &res)) return res;
        }
        // The parent is read after the handler has run, which may have moved or destroyed the
        // control. The shared record makes this read possible even then.
        HWND parent = r->parent;
        if (!ui::Rec(parent)) return 0;
        return ui::Dispatch(parent, WM_COMMAND, wp, lp);
    });
}

// Sends a notification along the same path as SendCommandNotify. The sender's handle and id are
// filled in here; the code is the caller's to set. The header goes by address, so it has to last
// only for the call, and a receiver can write to it.
LRESULT SendNotify(HWND control, NMHDR& hdr) {
    return ui::OnUi([&]() -> LRESULT {
        ui::RecPtr r = ui::Lookup(control);
        if (!r || r->widget.isNull()) return 0;
        hdr.hwndFrom = control;
        hdr.idFrom = static_cast<UINT_PTR>(r->id);
        WPARAM wp = static_cast<WPARAM>(r->id);
        LPARAM lp = reinterpret_cast<LPARAM>(&hdr);
        if (r->handler) {
            LRESULT res = 0;
            if (r->handler->OnChildNotify(WM_NOTIFY, wp, lp, &res)) return res;
        }
        HWND parent = r->parent;
        if (!ui::Rec(parent)) return 0;
        return ui::Dispatch(parent, WM_NOTIFY, wp, lp);
    });
}

// Offers the message to the handlers from its window up through the parents, until one returns
// true. Windows of another module or without a handler are passed over but the climb continues; a
// window whose widget is gone ends it with false.
bool WalkPreTranslateTree(ModuleId module, MSG& msg) {
    return ui::OnUi([&] {
        for (HWND h = msg.hwnd; h;) {
            ui::RecPtr r = ui::Lookup(h);
            if (!r || r->widget.isNull()) return false;
            if (r->handler && r->module == module && r->handler->PreTranslateMessage(msg)) return true;
            h = r->parent;
        }
        return false;
    });
}

// ---------------------------------------------------------------- by handle

HWND CreateWindowEx(uint32_t exStyle, const std::string& className, const std::string& text, uint32_t style, int x,
                    int y, int w, int h, HWND parent, int id, ModuleId module) {
    return ui::OnUi([&] {
        // Position and size become edges, with right and bottom just outside: x 10 and w 80 give a
        // right edge of 90. No object is attached, so one can be added later with SubclassWindow.
        return ui::CreateWindowRec(exStyle, className, text, style, RECT{x, y, x + w, y + h}, parent, id, module,
                                   nullptr);
    });
}

// False from the moment DestroyWindow marks the window, although its record can still be looked up
// while the handlers finish.
bool IsWindow(HWND hwnd) {
    auto r = ui::Lookup(hwnd);
    return r && !r->destroying;
}

ModuleId GetWindowModule(HWND hwnd) {
    auto r = ui::Lookup(hwnd);
    return r ? r->module : kNoModule;
}

HWND GetParent(HWND hwnd) {
    return ui::OnUi([&]() -> HWND {
        ui::WindowRec* r = ui::Rec(hwnd);
        return r && ui::Rec(r->parent) ? r->parent : nullptr;
    });
}

HWND SetParent(HWND hwnd, HWND parent) {
    return ui::OnUi([&]() -> HWND {
        ui::WindowRec* r = ui::Rec(hwnd);
        if (!r || hwnd == parent) return nullptr;
        ui::WindowRec* np = parent ? ui::Rec(parent) : nullptr;
        if (parent && !np) return nullptr;
        // Climbs from the new parent to the top. If A holds B and B holds C, moving A into C
        // visits C, B and then A, and is refused.
        for (HWND a = parent; a; a = ui::Lookup(a) ? ui::Lookup(a)->parent : nullptr)
            if (a == hwnd) return nullptr;  // would make a cycle
        HWND old = r->parent;
        if (auto* op = ui::Rec(old)) op->children.Remove(hwnd);
        // The toolkit hides a widget and moves it to the corner of its new parent when it is
        // reparented, so visibility and geometry are saved here and put back below.
        bool visible = (r->style & WS_VISIBLE) != 0;
        QWidget* w = r->widget;
        QRect g = w->geometry();
        r->parent = parent;
        if (np) {
            np->children.Add(hwnd);
            w->setParent(ui::ChildContainer(np));
        } else {
            w->setParent(nullptr);
        }
        w->setGeometry(g);
        w->setVisible(visible);
        // Null is returned on failure and also when the window had no parent before, so it does
        // not by itself mean that the move failed.
        return old ? old : reinterpret_cast<HWND>(static_cast<uintptr_t>(0));
    });
}

HWND GetWindow(HWND hwnd, UINT cmd) {
    return ui::OnUi([&]() -> HWND {
        ui::WindowRec* r = ui::Rec(hwnd);
        if (!r) return nullptr;
        if (cmd == GW_CHILD) return r->children.empty() ? nullptr : r->children.front();
        if (cmd == GW_OWNER) return r->parent;
        ui::WindowRec* p = ui::Rec(r->parent);
        std::vector<HWND> siblings;
        // Children come in the parent's list order, where the front is the top, as SetWindowPos
        // keeps it. Windows without a parent come in creation order, leaving out those being
        // destroyed.
        if (p) siblings = p->children.All();
        else
            for (auto& x : ui::AllRecs())
                if (!x->parent && !x->destroying) siblings.push_back(x->hwnd);
        auto it = std::find(siblings.begin(), siblings.end(), hwnd);
        if (it == siblings.end()) return nullptr;
        switch (cmd) {
        case GW_HWNDFIRST: return siblings.front();
        case GW_HWNDLAST: return siblings.back();
        case GW_HWNDNEXT: return std::next(it) == siblings.end() ? nullptr : *std::next(it);
        case GW_HWNDPREV: return it == siblings.begin() ? nullptr : *std::prev(it);
        default: return nullptr;
        }
    });
}

std::vector<HWND> GetChildren(HWND hwnd) {
    return ui::OnUi([&] {
        ui::WindowRec* r = ui::Rec(hwnd);
        // A copy, so the caller can destroy or move children while going through it.
        return r ? r->children.All() : std::vector<HWND>{};
    });
}

// Returns the last window on the way up that still has a record, which is the window itself if it
// has no parent, or null for an unknown handle.
HWND GetTopLevel(HWND hwnd) {
    return ui::OnUi([&] {
        HWND top = nullptr;
        for (HWND h = hwnd; h;) {
            auto r = ui::Lookup(h);
            if (!r) break;
            top = h;
            h = r->parent;
        }
        return top;
    });
}

HWND GetDlgItem(HWND dialog, int id) {
    return ui::OnUi([&]() -> HWND {
        ui::WindowRec* r = ui::Rec(dialog);
        return r ? ui::FindChildById(r, id) : nullptr;
    });
}

int GetDlgCtrlID(HWND hwnd) {
    auto r = ui::Lookup(hwnd);
    return r ? r->id : 0;
}

bool SetDlgItemText(HWND dialog, int id, const std::string& text) {
    return ui::OnUi([&] {
        HWND c = GetDlgItem(dialog, id);
        return c && SetWindowText(c, text);
    });
}

std::string GetDlgItemText(HWND dialog, int id) {
    return ui::OnUi([&] {
        HWND c = GetDlgItem(dialog, id);
        return c ? GetWindowText(c) : std::string();
    });
}

bool SetDlgItemInt(HWND dialog, int id, int value, bool isSigned) {
    // The cast decides how a negative value reads: -1 is written as "-1" when signed and as
    // "4294967295" when not.
    std::string s = isSigned ? std::to_string(value) : std::to_string(static_cast<unsigned>(value));
    return SetDlgItemText(dialog, id, s);
}

// Accepts blanks, a sign when isSigned, at least one digit and trailing blanks; anything else sets
// ok to false and returns 0. " 12 " gives 12, while "12a" and an empty text fail, as does "-5"
// when unsigned. Pass ok to tell a real 0 from a failure.
int GetDlgItemInt(HWND dialog, int id, bool* ok, bool isSigned) {
    std::string s = GetDlgItemText(dialog, id);
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    bool neg = false;
    if (isSigned && i < s.size() && (s[i] == '-' || s[i] == '+')) neg = s[i++] == '-';
    if (i >= s.size() || s[i] < '0' || s[i] > '9') {
        if (ok) *ok = false;
        return 0;
    }
    int64_t v = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        v = v * 10 + (s[i] - '0');
        // Checked after each digit, so the 64-bit value cannot overflow however long the text is.
        // The limit is the full unsigned range: 4294967295 passes and comes back as the int -1,
        // which an unsigned caller casts back.
        if (v > 0xFFFFFFFFLL) {
            if (ok) *ok = false;
            return 0;
        }
    }
    for (; i < s.size(); ++i)
        if (s[i] != ' ' && s[i] != '\t') {
            if (ok) *ok = false;
            return 0;
        }
    if (ok) *ok = true;
    return static_cast<int>(neg ? -v : v);
}

bool CheckDlgButton(HWND dialog, int id, UINT state) { return ButtonSetCheck(GetDlgItem(dialog, id), state); }
UINT IsDlgButtonChecked(HWND dialog, int id) { return ButtonGetCheck(GetDlgItem(dialog, id)); }

bool CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId) {
    return ui::OnUi([&] {
        ui::WindowRec* r = ui::Rec(dialog);
        if (!r) return false;
        for (HWND c : r->children) {
            int id = GetDlgCtrlID(c);
            // Both ends of the range count. With 10 to 12 and checkId 11, the button 11 is set, 10
            // and 12 are cleared and other children are left alone; a checkId outside the range
            // clears them all.
            if (id >= firstId && id <= lastId) ButtonSetCheck(c, id == checkId ? BST_CHECKED : BST_UNCHECKED);
        }
        return true;
    });
}

std::string GetClassName(HWND hwnd) {
    auto r = ui::Lookup(hwnd);
    return r ? r->className : std::string();
}

bool ShowWindow(HWND hwnd, int cmd) {
    return ui::OnUi([&] {
        ui::WindowRec* r = ui::Rec(hwnd);
        if (!r) return false;
        // The returned earlier state is the window's own style bit, so it can be true while a
        // hidden parent keeps the window off the screen.
        bool was = (r->style & WS_VISIBLE) != 0;
        QWidget* w = r->widget;
        if (cmd == SW_HIDE) {
            r->style &= ~WS_VISIBLE;
            w->hide();
        } else {
            r->style |= WS_VISIBLE;
            // The attribute has to be set before show(), which is when the toolkit decides about
            // activation.
            if (w->isWindow() && cmd == SW_SHOWNA) w->setAttribute(Qt::WA_ShowWithoutActivating, true);
            w->show();
            if (w->isWindow() && cmd != SW_SHOWNA) w->raise();
        }
        return was;
    });
}

bool IsWindowVisible(HWND hwnd) {
    return ui::OnUi([&] {
        ui::WindowRec* r = ui::Rec(hwnd);
        // Unlike the style bit, this is true only if the ancestors are shown too.
        return r && !r->destroying && r->widget->isVisible();
    });
}

bool EnableWindow(HWND hwnd, bool enable) {
    return ui::OnUi([&] {
        ui::WindowRec* r = ui::Rec(hwnd);
        if (!r) return false;
        bool wasDisabled = (r->style & WS_DISABLED) != 0;
        if (enable) r->style &= ~WS_DISABLED;
        else r->style |= WS_DISABLED;
        // A hold outranks enabling: the style bit is updated, but the widget stays disabled until
        // HoldWindow lets go.
        r->widget->setEnabled(enable && !r->held);
        r->widget->update();
        // The two flags are opposites in sense, so equal values mean a real change: disabled
        // before and enabled now, or enabled before and disabled now. Repeating the current state
        // sends nothing.
        if (wasDisabled == enable && r->handler) ui::Dispatch(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
        return wasDisabled;
    });
}

bool IsWindowEnabled(HWND hwnd) {
    return ui::OnUi([&] {
        ui::WindowRec* r = ui::Rec(hwnd);
        // Looks at the window's own bit and hold. A disabled parent does not count here, but does
        // in IsWindowEnabledOnScreen.
        return r && (r->style & WS_DISABLED) == 0 && !r->held;
    });
}

bool HoldWindow(HWND hwnd, bool hold) {
    return ui::OnUi([&] {
        ui::WindowRec* r = ui::Rec(hwnd);
        if (!r) return false;
        const bool was = r->held;
        if (was == hold) return was;
        r->held = hold;
        // The hold is kept apart from WS_DISABLED, so releasing it brings back whatever the style
        // says by then; a control disabled during the hold stays disabled. No WM_ENABLE is sent.
        r->widget->setEnabled((r->style & WS_DISABLED) == 0 && !hold);
        r->widget->update();
        return was;
    });
}

namespace {
std::atomic<int> g_beeps{0};
}  // namespace

void MessageBeep() {
    // Counted on the calling thread, which is why the counter is atomic, so BeepCount is up to
    // date before the posted beep has sounded.
    ++g_beeps;
    ui::PostTask([] { QApplication::beep(); });
}

int test::BeepCount() { return g_beeps; }

bool IsWindowEnabledOnScreen(HWND hwnd) {
    return ui::OnUi([&] {
        ui::WindowRec* r = ui::Rec(hwnd);
        return r && r->widget && r->widget->isEnabled();
    });
}

HWND SetFocus(HWND hwnd) {
    return ui::OnUi([&]() -> HWND {
        // Read before the focus moves. Null means either that the window is not live or that no
        // window of the layer had the focus.
        HWND old = GetFocus();
        ui::WindowRec* r = ui::Rec(hwnd);
        if (!r) return nullptr;
        QWidget* w = r->widget;
        if (QWidget* proxy = w->focusProxy()) w = proxy;
        w->setFocus(Qt::OtherFocusReason);
        return old;
    });
}

HWND GetFocus() {
    return ui::OnUi([] { return ui::HandleOfWidgetOrParent(QApplication::focusWidget()); });
}

HWND GetActiveWindow() {
    return ui::OnUi([] {
        // An open modal window comes first, then the window the toolkit calls active, and the main
        // window when the program has none active.
        if (HWND m = ui::TopModal()) return m;
        if (HWND a = ui::HandleOfWidgetOrParent(QApplication::activeWindow())) return GetTopLevel(a);
        return ui::MainWindow();
    });
}

bool MoveWindow(HWND hwnd, int x, int y, int w, int h, bool repaint) {
    return ui::OnUi([&] {
        ui::WindowRec* r = ui::Rec(hwnd);
        if (!r) return false;
        // Negative sizes become 0. The position is relative to the parent, or to the screen for a
        // window without one.
        r->widget->setGeometry(x, y, std::max(0, w), std::max(0, h));
        if (repaint) r->widget->update();
        return true;
    });
}

bool SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    return ui::OnUi([&] {
        ui::WindowRec* r = ui::Rec(hwnd);
        if (!r) return false;
        QWidget* w = r->widget;
        QRect g = w->geometry();
        if (!(flags & SWP_NOMOVE)) g.moveTo(x, y);
        if (!(flags & SWP_NOSIZE)) g.setSize(QSize(std::max(0, cx), std::max(0, cy)));
        w->setGeometry(g);
        if (!(flags & SWP_NOZORDER)) {
            ui::WindowRec* p = ui::Rec(r->parent);
            auto* list = p ? &p->children : nullptr;
            // The window is taken out before its new neighbour is looked up, so the position found
            // is valid for the shortened list. The list and the toolkit's stacking are changed
            // together, since GetWindow and FindChildById follow the list.
            if (list) list->Remove(hwnd);
            if (insertAfter == HWND_TOP) {
                if (list) list->Insert(list->begin(), hwnd);
                w->raise();
            } else if (insertAfter == HWND_BOTTOM) {
                if (list) list->Add(hwnd);
                w->lower();
            } else if (ui::WindowRec* a = ui::Rec(insertAfter)) {
                if (list) {
                    auto it = std::find(list->begin(), list->end(), insertAfter);
                    // Goes directly behind the named sibling: with A, B, C, putting C after A
                    // first leaves A, B and then gives A, C, B. If the named window is not in the
                    // list, the end is used.
                    list->Insert(it == list->end() ? it : std::next(it), hwnd);
                }
                w->stackUnder(a->widget);
            } else if (list) {
                // The window was already removed above, so an unknown insertAfter must still put
                // it back, or its parent would lose it.
                list->Add(hwnd);
            }
        }
        // Shown after the geometry is set, so it appears at its new place.
        if (flags & SWP_SHOWWINDOW) ShowWindow(hwnd, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
        if (flags & SWP_HIDEWINDOW) ShowWindow(hwnd, SW_HIDE);
        if (!(flags & SWP_NOREDRAW)) w->update();
        return true;
    });
}

RECT GetWindowRect(HWND hwnd) {
    return ui::OnUi([&] {
        ui::WindowRec* r = ui::Rec(hwnd);
        if (!r) return RECT{};
        QWidget* w = r->widget;
        QPoint p = w->isWindow() ? w->geometry().topLeft() : w->mapToGlobal(QPoint(0, 0));
        // Right and bottom are made by adding the size, because the edges lie just outside the
        // window; the toolkit's own right() and bottom() are one less.
        return RECT{p.x(), p.y(), p.x() + w->width(), p.y() + w->height()};
    });
}

RECT GetClientRect(HWND hwnd) {
    return ui::OnUi([&] {
        ui::WindowRec* r = ui::Rec(hwnd);
        if (!r) return RECT{};
        return RECT{0, 0, r->widget->width(), r->widget->height()};
    });
}

POINT ScreenToClient(HWND hwnd, POINT p) {
    return ui::OnUi([&] {
        ui::WindowRec* r = ui::Rec(hwnd);
        if (!r) return p;
        QPoint q = r->widget->mapFromGlobal(QPoint(p.x, p.y));
        return POINT{q.x(), q.y()};
    });
}

POINT ClientToScreen(HWND hwnd, POINT p) {
    return ui::OnUi([&] {
        ui::WindowRec* r = ui::Rec(hwnd);
        if (!r) return p;
        QPoint q = r->widget->mapToGlobal(QPoint(p.x, p.y));
        return POINT{q.x(), q.y()};
    });
}

RECT ScreenToClient(HWND hwnd, const RECT& rc) {
    POINT a = ScreenToClient(hwnd, POINT{rc.left, rc.top});
    POINT b = ScreenToClient(hwnd, POINT{rc.right, rc.bottom});
    return RECT{a.x, a.y, b.x, b.y};
}

RECT GetWindowRectInParent(HWND hwnd) {
    return ui::OnUi([&] {
        ui::WindowRec* r = ui::Rec(hwnd);
        if (!r) return RECT{};
        QRect g = r->widget->geometry();
        return RECT{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
    });
}

RECT GetWorkArea(HWND hwnd) {
    return ui::OnUi([&] {
        ui::WindowRec* r = hwnd ? ui::Rec(hwnd) : nullptr;
        // A null or dead handle, or a widget without a screen, falls back to the primary screen.
        QScreen* screen = r && r->widget->screen() ? r->widget->screen() : QGuiApplication::primaryScreen();
        if (!screen) return RECT{};
        const QRect g = screen->availableGeometry();
        return RECT{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
    });
}

uint32_t GetWindowStyle(HWND hwnd) {
    return ui::OnUi([&] {
        ui::WindowRec* r = ui::Rec(hwnd);
        return r ? r->style : 0u;
    });
}

uint32_t GetWindowExStyle(HWND hwnd) {
    return ui::OnUi([&] {
        ui::WindowRec* r = ui::Rec(hwnd);
        return r ? r->exStyle : 0u;
    });
}

bool ModifyStyle(HWND hwnd, uint32_t remove, uint32_t add) {
    return ui::OnUi([&] {
        ui::WindowRec* r = ui::Rec(hwnd);
        if (!r) return false;
        uint32_t old = r->style;
        // Removal comes first, so a bit named in both ends up set: style 5 with remove 4 and add 6
        // gives 7.
        r->style = (r->style & ~remove) | add;
        // The exclusive-or leaves just the bits that changed, so the widget is not shown, hidden
        // or enabled again for nothing. WM_ENABLE is not sent on this path, unlike in
        // EnableWindow.
        if ((old ^ r->style) & WS_VISIBLE) r->widget->setVisible((r->style & WS_VISIBLE) != 0);
        if ((old ^ r->style) & WS_DISABLED) r->widget->setEnabled((r->style & WS_DISABLED) == 0 && !r->held);
        ui::ApplyStyle(r);
        r->widget->update();
        return true;
    });
}

bool ModifyStyleEx(HWND hwnd, uint32_t remove, uint32_t add) {
    return ui::OnUi([&] {
        ui::WindowRec* r = ui::Rec(hwnd);
        if (!r) return false;
        r->exStyle = (r->exStyle & ~remove) | add;
        ui::ApplyStyle(r);
        r->widget->update();
        return true;
    });
}

// Schedules a repaint of the rectangle, or of everything when rc is null. The last argument is
// ignored.
bool InvalidateRect(HWND hwnd, const RECT* rc, bool) {
    return ui::OnUi([&] {
        ui::WindowRec* r = ui::Rec(hwnd);
        if (!r) return false;
        if (rc) r->widget->update(QRect(rc->left, rc->top, rc->Width(), rc->Height()));
        else r->widget->update();
        return true;
    });
}

bool UpdateWindow(HWND hwnd) {
    return ui::OnUi([&] {
        ui::WindowRec* r = ui::Rec(hwnd);
        if (!r) return false;
        // Paints before returning, where update() would wait for the event loop. A hidden widget
        // is skipped.
        if (r->widget->isVisible()) r->widget->repaint();
        return true;
    });
}

bool RedrawWindow(HWND hwnd, UINT flags) {
    return ui::OnUi([&] {
        ui::WindowRec* r = ui::Rec(hwnd);
        if (!r) return false;
        if (flags & RDW_INVALIDATE) r->widget->update();
        if ((flags & RDW_UPDATENOW) && r->widget->isVisible()) r->widget->repaint();
        return true;
    });
}

void SetBackgroundColor(HWND hwnd, COLORREF c) {
    ui::OnUi([&] {
        if (ui::WindowRec* r = ui::Rec(hwnd)) {
            // Also the default face colour of this window's child controls, which QueryCtlColor
            // takes from the parent.
            r->background = c;
            r->widget->update();
        }
    });
}

bool GrabWindow(HWND hwnd, Bitmap& out);  // gdi.cpp

// ---------------------------------------------------------------- cursors

HCURSOR LoadSystemCursor(SystemCursor id) {
    auto make = [](Qt::CursorShape s) {
        Cursor__ c;
        c.shape = s;
        return c;
    };
    // These live as long as the program, so the returned pointers can be kept and compared and
    // must not be deleted. An unlisted id gets the arrow.
    static Cursor__ arrow = make(Qt::ArrowCursor), ibeam = make(Qt::IBeamCursor), wait = make(Qt::WaitCursor),
                    hand = make(Qt::PointingHandCursor);
    switch (id) {
    case IDC_IBEAM: return &ibeam;
    case IDC_WAIT: return &wait;
    case IDC_HAND: return &hand;
    default: return &arrow;
    }
}

namespace {
HCURSOR g_lastCursor = nullptr;
int g_waitDepth = 0;
}  // namespace

HCURSOR SetCursor(HCURSOR c) {
    return ui::OnUi([&] {
        HCURSOR old = g_lastCursor;
        // Remembered even when it is null or no window is being asked, so the next call returns
        // it. The widget's cursor changes only during the WM_SETCURSOR that UpdateCursorFor sends,
        // when there is a target.
        g_lastCursor = c;
        if (!c) return old;
        QCursor qc = !c->image.isNull() ? QCursor(QPixmap::fromImage(c->image), c->hotX, c->hotY) : QCursor(c->shape);
        if (ui::g_cursorTarget) ui::g_cursorTarget->setCursor(qc);
        return old;
    });
}

void BeginWaitCursor() {
    ui::OnUi([] {
        // Overrides stack in the toolkit, so only the outermost Begin sets one, and the matching
        // last End removes it.
        if (g_waitDepth++ == 0) QApplication::setOverrideCursor(Qt::WaitCursor);
    });
}

void EndWaitCursor() {
    ui::OnUi([] {
        // An End without a Begin is ignored, which keeps the depth from going below 0.
        if (g_waitDepth > 0 && --g_waitDepth == 0) QApplication::restoreOverrideCursor();
    });
}

namespace ui {
// Asks the window under the mouse (and its parents) for the cursor.
void UpdateCursorFor(HWND h, QWidget* w, UINT mouseMsg) {
    // The earlier target is put back at the end, so a request made inside another one does not
    // take it away. Both are guarded pointers, because a handler may destroy the widget.
    QPointer<QWidget> saved = g_cursorTarget;
    g_cursorTarget = w;
    LRESULT handled = Dispatch(h, WM_SETCURSOR, reinterpret_cast<WPARAM>(h), MAKELPARAM(1, mouseMsg));
    if (!handled) {
        // The record is looked up after the handlers have run, as they may have ended the window.
        // If nobody chose a cursor, edits get the text beam and other windows the arrow.
        WindowRec* r = Rec(h);
        if (r && w) w->setCursor(r->kind == Kind::Edit ? Qt::IBeamCursor : Qt::ArrowCursor);
    }
    g_cursorTarget = saved;
}
}  // namespace ui

}  // namespace plat
