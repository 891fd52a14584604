// Dialog templates, modules and their resources, and dialogs (modeless
// pages and modal dialogs).

#include <QEventLoop>
#include <QScreen>
#include <QWidget>

#include <cmath>

#include "core.h"
#include "gdi_impl.h"
#include "platform/paths.h"

namespace plat {

// ---------------------------------------------------------------- templates

namespace {
// Builds dialogs from templates and keeps the modules whose resources they draw on. The factory
// functions describe controls in dialog units; a module registered with such templates is stored
// under its id, and Dialog::Create or Dialog::DoModal looks the template up, creates the window
// hidden with its controls, sends WM_INITDIALOG and then shows it. Module data is shared behind
// one mutex, and images are loaded on first request and owned by their module. So a module must be
// registered before its dialogs are created, and unregistering it destroys its windows before its
// images. EndDialog only records the result and hides the window; for a modal dialog, DoModal then
// destroys it.
ControlTemplate Make(const std::string& cls, const std::string& text, int id, uint32_t style, int x, int y, int cx,
                     int cy) {
    ControlTemplate c;
    c.className = cls;
    c.text = text;
    c.id = id;
    c.style = style;
    c.x = x;
    c.y = y;
    c.cx = cx;
    c.cy = cy;
    return c;
}
}  // namespace

// The style argument is OR-ed onto the defaults here and in the factories below, so a caller can
// add bits but never remove one such as WS_TABSTOP.
ControlTemplate PushButton(const std::string& text, int id, int x, int y, int cx, int cy, uint32_t style) {
    return Make("Button", text, id, BS_PUSHBUTTON | WS_TABSTOP | style, x, y, cx, cy);
}
ControlTemplate DefPushButton(const std::string& text, int id, int x, int y, int cx, int cy, uint32_t style) {
    return Make("Button", text, id, BS_DEFPUSHBUTTON | WS_TABSTOP | style, x, y, cx, cy);
}
ControlTemplate CheckBox(const std::string& text, int id, int x, int y, int cx, int cy, uint32_t style) {
    return Make("Button", text, id, BS_AUTOCHECKBOX | WS_TABSTOP | style, x, y, cx, cy);
}
// Unlike the other buttons a user can press, a radio button gets no WS_TABSTOP by itself. The
// caller adds it through style, or FocusFirstTabStop passes the button by.
ControlTemplate RadioButton(const std::string& text, int id, int x, int y, int cx, int cy, uint32_t style) {
    return Make("Button", text, id, BS_AUTORADIOBUTTON | style, x, y, cx, cy);
}
ControlTemplate GroupBox(const std::string& text, int id, int x, int y, int cx, int cy, uint32_t style) {
    return Make("Button", text, id, BS_GROUPBOX | style, x, y, cx, cy);
}
ControlTemplate LText(const std::string& text, int id, int x, int y, int cx, int cy, uint32_t style) {
    return Make("Static", text, id, SS_LEFT | style, x, y, cx, cy);
}
ControlTemplate CText(const std::string& text, int id, int x, int y, int cx, int cy, uint32_t style) {
    return Make("Static", text, id, SS_CENTER | style, x, y, cx, cy);
}
ControlTemplate RText(const std::string& text, int id, int x, int y, int cx, int cy, uint32_t style) {
    return Make("Static", text, id, SS_RIGHT | style, x, y, cx, cy);
}
ControlTemplate EditText(int id, int x, int y, int cx, int cy, uint32_t style) {
    return Make("Edit", "", id, WS_BORDER | WS_TABSTOP | style, x, y, cx, cy);
}
ControlTemplate ComboBox(int id, int x, int y, int cx, int cy, uint32_t style) {
    return Make("ComboBox", "", id, WS_TABSTOP | WS_VSCROLL | style, x, y, cx, cy);
}
ControlTemplate ListBox(int id, int x, int y, int cx, int cy, uint32_t style) {
    return Make("ListBox", "", id, WS_BORDER | WS_TABSTOP | WS_VSCROLL | style, x, y, cx, cy);
}
ControlTemplate Picture(int id, int imageId, int x, int y, int cx, int cy, uint32_t style) {
    ControlTemplate c = Make("Static", "", id, SS_BITMAP | style, x, y, cx, cy);
    c.imageId = imageId;
    return c;
}
// The height of 1 unit becomes 1 or 2 pixels depending on y, because MapDialogRect rounds the
// edges: y = 0 gives 0 to 2, y = 2 gives 3 to 5, y = 1 gives 2 to 3.
ControlTemplate EtchedLine(int id, int x, int y, int cx) { return Make("Static", "", id, SS_ETCHEDHORZ, x, y, cx, 1); }
ControlTemplate Control(const std::string& text, int id, const std::string& className, uint32_t style, int x, int y,
                        int cx, int cy, uint32_t exStyle) {
    ControlTemplate c = Make(className, text, id, style, x, y, cx, cy);
    c.exStyle = exStyle;
    return c;
}
// Takes the template by value, so it can wrap a factory call inside a controls list.
// CreateFromTemplate decides visibility from this flag alone and ignores WS_VISIBLE in the
// control's style.
ControlTemplate Hidden(ControlTemplate c) {
    c.hidden = true;
    return c;
}

// One horizontal unit is 1.5 pixels; halves round away from zero, so 5 units are 7.5 and become 8.
int DuToPixelsX(int du) { return static_cast<int>(std::lround(du * 3.0 / 2.0)); }
// One vertical unit is 1.625 pixels: 4 units are 6.5 and become 7, 5 units are 8.125 and become 8.
int DuToPixelsY(int du) { return static_cast<int>(std::lround(du * 13.0 / 8.0)); }
// Converts the edges, not the size, so controls that touch in units also touch in pixels. A width
// can therefore differ from DuToPixelsX of that width: left 1, right 2 gives 2 and 3, one pixel
// wide, while DuToPixelsX(1) is 2.
RECT MapDialogRect(const RECT& du) {
    return RECT{DuToPixelsX(du.left), DuToPixelsY(du.top), DuToPixelsX(du.right), DuToPixelsY(du.bottom)};
}

// ---------------------------------------------------------------- modules

namespace {

struct ModuleData {
    std::string name;
    std::string dir;
    ModuleResources res;
    // These three maps are caches filled on demand. They own the objects behind the handles that
    // LoadBitmap, LoadIcon and LoadCursor return, so such a handle lives no longer than its
    // module's entry.
    std::map<int, std::unique_ptr<Bitmap>> bitmaps;
    std::map<int, std::unique_ptr<Bitmap>> icons;
    std::map<int, std::unique_ptr<Cursor__>> cursors;
};

struct Modules {
    // Guards map, next and the contents of every ModuleData. It is not recursive: no function that
    // locks it may be called while it is held.
    std::mutex m;
    std::map<ModuleId, std::unique_ptr<ModuleData>> map;
    // Only ever counts up, so the id of an unregistered module is not handed out again.
    ModuleId next = 1;
};

// A function-local static is built on first use, so modules can be registered even while other
// static objects are being initialised.
Modules& M() {
    static Modules m;
    return m;
}

// Accepts backslashes in resource file names. A name that starts with a slash ignores dir;
// otherwise dir "res" and file "img\ok.bmp" give "res/img/ok.bmp", which goes through ResolvePath.
std::string JoinPath(const std::string& dir, const std::string& file) {
    std::string f = file;
    for (char& c : f)
        if (c == '\\') c = '/';
    if (!f.empty() && f[0] == '/') return ResolvePath(f);
    std::string d = dir;
    if (!d.empty() && d.back() != '/') d += '/';
    return ResolvePath(d + f);
}

const ImageResource* FindImage(const std::vector<ImageResource>& list, int id) {
    for (auto& i : list)
        if (i.id == id) return &i;
    return nullptr;
}

}  // namespace

ModuleId RegisterModule(const std::string& name, const std::string& resourceDir, ModuleResources resources) {
    auto d = std::make_unique<ModuleData>();
    d->name = name;
    d->dir = resourceDir;
    d->res = std::move(resources);
    std::lock_guard<std::mutex> lk(M().m);
    ModuleId id = M().next++;
    M().map[id] = std::move(d);
    return id;
}

// Uses the fixed id kHostModule instead of drawing one from next. A second call replaces the
// earlier entry together with its cached images.
void RegisterHostModule(const std::string& resourceDir, ModuleResources resources) {
    auto d = std::make_unique<ModuleData>();
    d->name = "host";
    d->dir = resourceDir;
    d->res = std::move(resources);
    std::lock_guard<std::mutex> lk(M().m);
    M().map[kHostModule] = std::move(d);
}

void UnregisterModule(ModuleId module) {
    // Runs before the mutex is taken, because message handlers of the windows being destroyed may
    // call LoadString or another function that locks it.
    ui::OnUi([&] {
        // Destroy the module's windows: first those whose parent belongs to
        // another module (or none), which takes their children with them.
        for (int pass = 0; pass < 2; ++pass)
            for (auto& r : ui::AllRecs()) {
                // A record already being destroyed is skipped. The second pass drops the parent
                // test and takes whatever windows of the module are left.
                if (r->module != module || r->destroying) continue;
                auto p = ui::Lookup(r->parent);
                if (pass == 1 || !p || p->module != module) DestroyWindow(r->hwnd);
            }
    });
    std::unique_ptr<ModuleData> gone;
    {
        std::lock_guard<std::mutex> lk(M().m);
        auto it = M().map.find(module);
        if (it == M().map.end()) return;
        // Moved out of the map so that the data is destroyed after the lock is released. From here
        // on, lookups no longer find the module.
        gone = std::move(it->second);
        M().map.erase(it);
    }
    // Images may be in use by windows being deleted: release them on the UI thread.
    if (gone) ui::OnUi([&] { gone.reset(); });
}

bool IsModuleRegistered(ModuleId module) {
    std::lock_guard<std::mutex> lk(M().m);
    return M().map.count(module) != 0;
}

std::string ModuleName(ModuleId module) {
    std::lock_guard<std::mutex> lk(M().m);
    auto it = M().map.find(module);
    return it == M().map.end() ? std::string() : it->second->name;
}

// Returns a pointer into the module's own list, valid only while the module stays registered. With
// duplicate ids the first entry wins.
const DialogTemplate* FindDialogTemplate(ModuleId module, int id) {
    std::lock_guard<std::mutex> lk(M().m);
    auto it = M().map.find(module);
    if (it == M().map.end()) return nullptr;
    for (auto& d : it->second->res.dialogs)
        if (d.id == id) return &d;
    return nullptr;
}

// Returns a copy, so the text outlives the module. An unknown module, an unknown id and an empty
// string all give the same empty result.
std::string LoadString(ModuleId module, int id) {
    std::lock_guard<std::mutex> lk(M().m);
    auto it = M().map.find(module);
    if (it == M().map.end()) return {};
    for (auto& s : it->second->res.strings)
        if (s.id == id) return s.text;
    return {};
}

namespace {
HBITMAP LoadImageRes(ModuleId module, int id, bool icon) {
    // Held while the file is read too, so two threads asking for the same image cannot both load
    // it and replace a handle already given out.
    std::lock_guard<std::mutex> lk(M().m);
    auto it = M().map.find(module);
    if (it == M().map.end()) return nullptr;
    ModuleData& d = *it->second;
    // Icons and bitmaps have separate lists and caches, so one id may name an image of each kind.
    auto& cache = icon ? d.icons : d.bitmaps;
    if (auto c = cache.find(id); c != cache.end()) return c->second.get();
    const ImageResource* img = FindImage(icon ? d.res.icons : d.res.bitmaps, id);
    if (!img) return nullptr;
    auto b = std::make_unique<Bitmap>();
    // A failed load is not cached; the next request tries the file again.
    if (!b->LoadImageFile(JoinPath(d.dir, img->file))) return nullptr;
    return (cache[id] = std::move(b)).get();
}
}  // namespace

HBITMAP LoadBitmap(ModuleId module, int id) { return LoadImageRes(module, id, false); }
HBITMAP LoadIcon(ModuleId module, int id) { return LoadImageRes(module, id, true); }

HCURSOR LoadCursor(ModuleId module, int id) {
    std::lock_guard<std::mutex> lk(M().m);
    auto it = M().map.find(module);
    if (it == M().map.end()) return nullptr;
    ModuleData& d = *it->second;
    if (auto c = d.cursors.find(id); c != d.cursors.end()) return c->second.get();
    const ImageResource* img = FindImage(d.res.cursors, id);
    if (!img) return nullptr;
    Bitmap b;
    if (!b.LoadImageFile(JoinPath(d.dir, img->file))) return nullptr;
    auto c = std::make_unique<Cursor__>();
    c->image = b.impl().img;
    // The hot spot is the image's centre, whatever the file: (16, 16) for a 32 by 32 image.
    c->hotX = c->image.width() / 2;
    c->hotY = c->image.height() / 2;
    return (d.cursors[id] = std::move(c)).get();
}

// ---------------------------------------------------------------- dialogs

namespace {

struct ModalLoop {
    QEventLoop* loop = nullptr;
};
// Holds an entry only while DoModal's event loop exists. The loop is a local variable there, so
// the entry must be erased before the loop goes out of scope.
std::map<const Dialog*, ModalLoop> g_loops;

// Creates the dialog's window and its controls from the template; sends
// WM_INITDIALOG. Returns the handle or null.
HWND CreateFromTemplate(Dialog* dlg, const DialogTemplate& t, HWND parent, bool modal, Font& font) {
    // Created hidden, so that WM_INITDIALOG can fill the controls before anything is seen. Create
    // checks the template's WS_VISIBLE again afterwards; DoModal shows the window regardless.
    uint32_t style = t.style & ~WS_VISIBLE;
    // A modal dialog is always a top-level window, even when its template was written as a child
    // page.
    if (modal) style &= ~WS_CHILD;
    HWND p = (style & WS_CHILD) ? parent : nullptr;
    RECT rc{0, 0, DuToPixelsX(t.cx), DuToPixelsY(t.cy)};
    HWND h = ui::CreateWindowRec(0, "#32770", t.caption, style, rc, p, t.id, dlg->GetModule(), dlg);
    if (!h) return nullptr;
    ui::WindowRec* r = ui::Rec(h);
    r->dialog = dlg;
    font = Font::FromPoints(t.fontFace, t.fontPoints);
    r->font = font;
    r->hasFont = true;
    r->widget->setFont(ui::QFontOf(font));
    if (!p && parent) {
        // A popup stays above its owner.
        if (ui::WindowRec* owner = ui::Rec(GetTopLevel(parent))) {
            QRect g = r->widget->geometry();
            r->widget->setParent(owner->widget, Qt::Dialog);
            // Puts back the geometry taken before the change of parent, which may move the widget.
            r->widget->setGeometry(g);
        }
    }
    if (!(style & WS_CHILD)) r->widget->setWindowTitle(ui::QStr(t.caption));
    for (const ControlTemplate& c : t.controls) {
        uint32_t cs = (c.style | WS_CHILD) & ~WS_VISIBLE;
        if (!c.hidden) cs |= WS_VISIBLE;
        RECT crc = MapDialogRect(RECT{c.x, c.y, c.x + c.cx, c.y + c.cy});
        HWND ch = ui::CreateWindowRec(c.exStyle, c.className, c.text, cs, crc, h, c.id, dlg->GetModule(), nullptr);
        // A control that could not be created is left out and the dialog goes on without it. An
        // imageId of 0 means no image.
        if (!ch || !c.imageId) continue;
        // The type bits choose between the icon and bitmap lists for a Static. Picture sets
        // SS_BITMAP, so its id is looked up among the bitmaps.
        uint32_t kind = c.style & SS_TYPEMASK;
        if (GetClassName(ch) == "Static" && kind == SS_ICON) StaticSetIcon(ch, LoadIcon(dlg->GetModule(), c.imageId));
        else if (GetClassName(ch) == "Static") StaticSetBitmap(ch, LoadBitmap(dlg->GetModule(), c.imageId));
        else if (GetClassName(ch) == "Button") ButtonSetBitmap(ch, LoadBitmap(dlg->GetModule(), c.imageId));
    }
    return h;
}

// Looks at direct children only, in the order GetChildren gives them, and leaves the focus alone
// if none qualifies.
void FocusFirstTabStop(HWND dlg) {
    for (HWND c : GetChildren(dlg)) {
        uint32_t s = GetWindowStyle(c);
        if ((s & WS_TABSTOP) && (s & WS_VISIBLE) && !(s & WS_DISABLED)) {
            SetFocus(c);
            return;
        }
    }
}

}  // namespace

Dialog::~Dialog() = default;

bool Dialog::Create(HWND parent) {
    return ui::OnUi([&] {
        if (m_hWnd) return false;
        const DialogTemplate* t = FindDialogTemplate(module_, templateId_);
        if (!t) return false;
        modal_ = false;
        HWND h = CreateFromTemplate(this, *t, parent, false, font_);
        if (!h) return false;
        // Sent once all controls exist. A non-zero answer asks for the default focus; zero means
        // the handler has placed it. The handler may also destroy the window, so the record is
        // looked up again.
        if (ui::Dispatch(h, WM_INITDIALOG, 0, 0) && ui::Rec(h)) FocusFirstTabStop(h);
        if (!ui::Rec(h)) return false;
        if (t->style & WS_VISIBLE) ShowWindow(h, SW_SHOW);
        return true;
    });
}

int Dialog::DoModal(HWND owner) {
    return ui::OnUi([&]() -> int {
        if (m_hWnd) return -1;
        const DialogTemplate* t = FindDialogTemplate(module_, templateId_);
        if (!t) return -1;
        // Set before the window exists, because EndDialog and WM_DESTROY may already arrive during
        // WM_INITDIALOG and must take their modal branch.
        modal_ = true;
        ended_ = false;
        // The answer if the window goes away without EndDialog having been called.
        result_ = IDCANCEL;
        HWND h = CreateFromTemplate(this, *t, owner, true, font_);
        if (!h) {
            modal_ = false;
            return -1;
        }
        ui::WindowRec* r = ui::Rec(h);
        r->widget->setWindowModality(Qt::ApplicationModal);
        ui::PushModal(h);
        if (ui::Dispatch(h, WM_INITDIALOG, 0, 0) && ui::Rec(h)) FocusFirstTabStop(h);
        // A dialog ended or destroyed during WM_INITDIALOG is never shown and runs no loop, but
        // still passes through the recording and cleanup below.
        if (ui::Rec(h) && !ended_) {
            QWidget* w = ui::Rec(h)->widget;
            // Centre over the owner (or the screen).
            QWidget* ow = w->parentWidget();
            QRect area = ow ? ow->geometry() : (w->screen() ? w->screen()->availableGeometry() : QRect(0, 0, 800, 600));
            // For an area of 1000 by 800 at the origin, center() is (499, 399), so a 300 by 200
            // dialog goes to (349, 299).
            w->move(area.center() - QPoint(w->width() / 2, w->height() / 2));
            w->show();
            w->raise();
            w->activateWindow();
            QEventLoop loop;
            g_loops[this].loop = &loop;
            // A test's handler runs once the dialog is up and its loop runs.
            if (auto hook = ui::TakeModalHandler())
                ui::PostTask([hook, h] {
                    if (ui::Rec(h)) hook(h);
                });
            // Checked again because showing the window can run handlers that end the dialog. A
            // quit() before exec() has no effect, so the loop would then wait with nothing left to
            // end it.
            if (!ended_) {
                // Ended from outside as by its close button.
                ui::ModalLoopMark mark([h] {
                    if (ui::Rec(h)) ui::Dispatch(h, WM_CLOSE, 0, 0);
                });
                loop.exec();
            }
            g_loops.erase(this);
        }
        // Read before the window is destroyed, so the recorded and the returned value agree even
        // if a destroy handler calls EndDialog.
        int code = result_;
        test::ShownDialog rec;
        rec.module = module_;
        rec.templateId = templateId_;
        rec.caption = t->caption;
        if (ui::Rec(h)) rec.caption = GetWindowText(h);
        rec.result = code;
        ui::RecordModal(rec);
        ui::PopModal(h);
        plat::DestroyWindow(h);
        modal_ = false;
        return code;
    });
}

// Never destroys the window. A modal dialog is destroyed by DoModal once its loop returns; a
// modeless one is only hidden, so Create keeps returning false while its handle remains.
void Dialog::EndDialog(int code) {
    ui::OnUi([&] {
        result_ = code;
        ended_ = true;
        if (modal_) {
            auto it = g_loops.find(this);
            // There is no entry yet if this is called from OnInitDialog; then ended_ alone keeps
            // DoModal from starting the loop.
            if (it != g_loops.end() && it->second.loop) it->second.loop->quit();
            if (ui::WindowRec* r = ui::Rec(m_hWnd)) r->widget->hide();
        } else if (m_hWnd) {
            ShowWindow(m_hWnd, SW_HIDE);
        }
    });
}

// The plat:: prefix is needed: inside the class, the plain name would find this member again and
// recurse.
bool Dialog::EndDialog(HWND dialog, int code) { return plat::EndDialog(dialog, code); }

// TRUE lets the first tab stop take the focus. An override that sets the focus itself returns
// FALSE.
BOOL Dialog::OnInitDialog() { return TRUE; }
// An override that finds the input unacceptable keeps the dialog open by not calling this base
// method.
void Dialog::OnOK() { EndDialog(IDOK); }
void Dialog::OnCancel() { EndDialog(IDCANCEL); }

const Font& Dialog::GetDialogFont() const { return font_; }

void Dialog::SetBackgroundColor(COLORREF c) { plat::SetBackgroundColor(m_hWnd, c); }
void Dialog::SetBackgroundColor(HWND h, COLORREF c) { plat::SetBackgroundColor(h, c); }

LRESULT Dialog::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG:
        return OnInitDialog();
    case WM_DESTROY:
        if (modal_) {
            // The window goes while the dialog runs (its module was
            // unregistered): the modal loop ends.
            auto it = g_loops.find(this);
            if (it != g_loops.end() && it->second.loop) it->second.loop->quit();
            // Also covers destruction before the loop exists, where there is nothing to quit.
            // result_ is left alone, so it stays IDCANCEL unless EndDialog has set it.
            ended_ = true;
        }
        break;
    default:
        break;
    }
    return Window::WindowProc(msg, wParam, lParam);
}

// Finds the Dialog through the record that CreateFromTemplate filled in, and returns false for a
// handle with no window or with a window that is not a dialog.
bool EndDialog(HWND dialog, int code) {
    return ui::OnUi([&] {
        ui::WindowRec* r = ui::Rec(dialog);
        if (!r || !r->dialog) return false;
        r->dialog->EndDialog(code);
        return true;
    });
}

}  // namespace plat
