// The main-window pieces: frame, toolbar, status bar, dock pane and the
// scrolling form view.

#include <xcb/xproto.h>

#include <QAbstractNativeEventFilter>
#include <QAction>
#include <QCoreApplication>
#include <QDockWidget>
#include <QEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QWindow>

#include <map>
#include <optional>

#include "gdi_impl.h"
#include "widgets.h"

namespace plat {

namespace {

// What a frame keeps besides its window record; a child of the frame's
// widget, so it goes with it.
class FrameState : public QObject, public QAbstractNativeEventFilter {
public:
    explicit FrameState(QObject* parent) : QObject(parent) { setObjectName("plat_frame_state"); }
    ~FrameState() override {
        if (QCoreApplication* app = QCoreApplication::instance()) app->removeNativeEventFilter(this);
    }
    QToolBar* toolbar = nullptr;
    std::map<int, QAction*> actions;
    std::map<int, bool> enabled;
    std::vector<QWidget*> panes;  // status panes by index
    std::vector<HWND> paneProgress;
    HWND view = nullptr;
    HWND pane = nullptr;
    QTimer* idle = nullptr;
    // Set by FitToView: the window, its frame included, is kept inside the
    // work area whenever it is shown and whenever its frame changes.
    bool keepInside = false;
    // The window manager's frame the window was last kept inside with.
    std::optional<QMargins> fittedFrame;

    void Watch(QMainWindow* mw);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    void FitSoon();
    QMainWindow* main_ = nullptr;
    bool fitQueued_ = false;
};

// The frame the window manager draws around a top-level window, as far as
// it has told it (nothing before the window is framed).
QMargins FrameOf(QWidget* w) {
    QWindow* handle = w->windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

// Shrinks and moves a window so that it, its frame as far as the window
// system tells it included, lies inside its screen's work area: the view's
// pages are larger than a laptop screen, and the view scrolls them.
void KeepInsideWorkArea(QWidget* w) {
    QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    // The window manager fits a maximised or full-screen window itself.
    if (w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) return;
    const QRect work = screen->availableGeometry();
    const QMargins frame = FrameOf(w);
    const QSize decoration(frame.left() + frame.right(), frame.top() + frame.bottom());
    const QSize size = w->size().boundedTo(work.size() - decoration).expandedTo(w->minimumSizeHint());
    if (size != w->size()) w->resize(size);
    QRect outer(w->geometry().topLeft() - QPoint(frame.left(), frame.top()), size + decoration);
    if (work.contains(outer)) return;
    if (outer.right() > work.right()) outer.moveRight(work.right());
    if (outer.bottom() > work.bottom()) outer.moveBottom(work.bottom());
    if (outer.left() < work.left()) outer.moveLeft(work.left());
    if (outer.top() < work.top()) outer.moveTop(work.top());
    // The window's own rectangle: its frame goes around it.
    w->setGeometry(outer.marginsRemoved(frame));
}

void FrameState::Watch(QMainWindow* mw) {
    main_ = mw;
    mw->installEventFilter(this);
    if (QCoreApplication* app = QCoreApplication::instance()) app->installNativeEventFilter(this);
}

// Once per turn of the event loop, after what the window system reported
// with the event has been taken in: the window is fitted again when its
// frame is not the one it was last fitted with.
void FrameState::FitSoon() {
    if (fitQueued_) return;
    fitQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        fitQueued_ = false;
        if (!keepInside || !main_->isVisible()) return;
        const QMargins frame = FrameOf(main_);
        if (fittedFrame == frame) return;
        fittedFrame = frame;
        KeepInsideWorkArea(main_);
    });
}

// The window manager frames a window after it is shown, and may place it
// with its frame off the screen; it tells the frame with no move of the
// window's own rectangle. The window's native side (exposed, moved,
// resized) is watched for a frame other than the one it was last fitted
// with; a window the user moved or resized keeps its place and size.
bool FrameState::eventFilter(QObject* watched, QEvent* e) {
    if (!keepInside) return false;
    if (watched == main_ && e->type() == QEvent::Show) {
        if (QWindow* handle = main_->windowHandle()) {
            handle->removeEventFilter(this);
            handle->installEventFilter(this);
        }
        fittedFrame.reset();
        FitSoon();
    } else if (watched != main_ && main_->isVisible()) {
        switch (e->type()) {
        case QEvent::Expose:
        case QEvent::Move:
        case QEvent::Resize:
            if (fittedFrame != FrameOf(main_)) FitSoon();
            break;
        default: break;
        }
    }
    return false;
}

// A frame that changes later (a window manager given a taller title bar)
// moves and resizes nothing of the window itself: the window manager only
// sets the frame's extents on the window, a property of it. Every change
// of a property of the window has its frame looked at again, once the
// window system's layer has taken the change in.
bool FrameState::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (!keepInside || !main_ || !main_->isVisible() || eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
    const QWindow* handle = main_->windowHandle();
    if (handle && static_cast<const xcb_property_notify_event_t*>(message)->window == handle->winId()) FitSoon();
    return false;
}

FrameState* StateOf(HWND frame) {
    ui::WindowRec* r = ui::Rec(frame);
    if (!r || r->kind != ui::Kind::Frame) return nullptr;
    return r->widget->findChild<FrameState*>("plat_frame_state", Qt::FindDirectChildrenOnly);
}

QMainWindow* MainOf(HWND frame) { return ui::WidgetAs<QMainWindow>(frame); }

// The view's scroll area: the content grows with the area, never gets
// smaller than the form and always covers the pages shown on it, so that
// every control of a page wider or taller than the form can be scrolled to.
// The area itself takes no focus (Tab passes it by; the wheel and the
// scroll bars scroll it), and a control the keyboard moves the focus to is
// scrolled into sight, wherever the focus came from.
class ViewArea : public QScrollArea {
public:
    QSize form;

    // Follows the content's children: a page added, shown, hidden, moved or
    // resized refits the content. Follows the focus into every control of
    // the pages, those added later included.
    void Watch(QWidget* content) { WatchAll(content); }

protected:
    void resizeEvent(QResizeEvent* e) override {
        QScrollArea::resizeEvent(e);
        Fit();
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        QWidget* content = widget();
        switch (e->type()) {
        case QEvent::ChildAdded:
            if (QObject* child = static_cast<QChildEvent*>(e)->child(); child->isWidgetType()) WatchAll(child);
            break;
        case QEvent::ChildRemoved:
            if (content && o == content) Fit();
            break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            if (content && o->parent() == content) Fit();
            break;
        case QEvent::FocusIn:
            switch (static_cast<QFocusEvent*>(e)->reason()) {
            case Qt::TabFocusReason:
            case Qt::BacktabFocusReason:
            case Qt::ShortcutFocusReason:
                if (content && o != content && o->isWidgetType() && content->isAncestorOf(static_cast<QWidget*>(o)))
                    ShowWhole(static_cast<QWidget*>(o));
                break;
            default: break;
            }
            break;
        default: break;
        }
        return QScrollArea::eventFilter(o, e);
    }

private:
    // Scrolls as little as needed to bring the whole control into sight (a
    // control larger than the viewport: its top left part).
    void ShowWhole(QWidget* child) {
        const QRect r(child->mapTo(widget(), QPoint(0, 0)), child->size());
        constexpr int kMargin = 2;
        ensureVisible(r.center().x(), r.center().y(), r.width() / 2 + kMargin, r.height() / 2 + kMargin);
        ensureVisible(r.left(), r.top(), kMargin, kMargin);
    }
    void WatchAll(QObject* o) {
        o->installEventFilter(this);
        for (QObject* c : o->children())
            if (c->isWidgetType()) WatchAll(c);
    }

public:
    void Fit() {
        QWidget* w = widget();
        if (!w) return;
        const QSize vp = viewport()->size();
        int width = std::max(form.width(), vp.width()), height = std::max(form.height(), vp.height());
        for (QObject* o : w->children()) {
            auto* child = qobject_cast<QWidget*>(o);
            if (!child || child->isWindow() || child->isHidden()) continue;
            const QRect g = child->geometry();
            width = std::max(width, g.right() + 1);
            height = std::max(height, g.bottom() + 1);
        }
        if (w->size() != QSize(width, height)) w->resize(width, height);
    }
};

ViewArea* AreaOf(HWND view) {
    ui::WindowRec* r = ui::Rec(view);
    if (!r || !r->widget) return nullptr;
    for (QWidget* p = r->widget->parentWidget(); p; p = p->parentWidget())
        if (auto* a = dynamic_cast<ViewArea*>(p)) return a;
    return nullptr;
}

bool ViewScroll(HWND view, UINT msg, WPARAM wp) {
    ViewArea* a = AreaOf(view);
    if (!a) return false;
    QScrollBar* bar = msg == WM_VSCROLL ? a->verticalScrollBar() : a->horizontalScrollBar();
    switch (LOWORD(wp)) {
    case SB_TOP: bar->setValue(bar->minimum()); break;
    case SB_BOTTOM: bar->setValue(bar->maximum()); break;
    case SB_LINEUP: bar->setValue(bar->value() - bar->singleStep()); break;
    case SB_LINEDOWN: bar->setValue(bar->value() + bar->singleStep()); break;
    case SB_PAGEUP: bar->setValue(bar->value() - bar->pageStep()); break;
    case SB_PAGEDOWN: bar->setValue(bar->value() + bar->pageStep()); break;
    default: break;
    }
    return true;
}

}  // namespace

bool FrameWindow::CreateFrame(const std::string& caption, int width, int height) {
    return ui::OnUi([&] {
        if (m_hWnd) return false;
        HWND h = ui::CreateWindowRec(0, "PlatFrameWindow", caption, WS_OVERLAPPED | WS_CAPTION, RECT{0, 0, width, height},
                                     nullptr, 0, kHostModule, this);
        if (!h) return false;
        ui::WindowRec* r = ui::Rec(h);
        auto* state = new FrameState(r->widget);
        auto* mw = MainOf(h);
        state->Watch(mw);
        mw->setCentralWidget(new QWidget(mw));
        mw->resize(width, height);
        // The enabled state of the toolbar buttons follows IsCommandEnabled.
        state->idle = new QTimer(state);
        QObject::connect(state->idle, &QTimer::timeout, state, [h] {
            FrameState* st = StateOf(h);
            auto* fw = dynamic_cast<FrameWindow*>(Window::FromHandle(h));
            if (!st || !fw) return;
            for (auto& [id, act] : st->actions) act->setEnabled(fw->IsCommandEnabled(id));
        });
        state->idle->start(200);
        r->classProc = [h](UINT msg, WPARAM, LPARAM, LRESULT&) {
            if (msg == WM_DESTROY && ui::MainWindow() == h) PostQuitMessage(0);
            return false;
        };
        if (!ui::MainWindow()) ui::SetMainWindow(h);
        return true;
    });
}

bool FrameWindow::CreateToolbar(const std::vector<ToolbarButton>& buttons, int iconSize) {
    return ui::OnUi([&] {
        FrameState* st = StateOf(m_hWnd);
        if (!st || st->toolbar) return false;
        QMainWindow* mw = MainOf(m_hWnd);
        st->toolbar = new QToolBar(mw);
        st->toolbar->setMovable(false);
        st->toolbar->setFloatable(false);
        st->toolbar->setIconSize(QSize(iconSize, iconSize));
        mw->addToolBar(Qt::TopToolBarArea, st->toolbar);
        HWND h = m_hWnd;
        for (const ToolbarButton& b : buttons) {
            std::string tip = b.tooltip;
            if (auto nl = tip.find('\n'); nl != std::string::npos) tip = tip.substr(nl + 1);
            QAction* a = st->toolbar->addAction(ui::QStr(b.text.empty() ? tip : b.text));
            if (b.image && !b.image->IsNull()) a->setIcon(QIcon(QPixmap::fromImage(b.image->impl().img)));
            a->setToolTip(ui::QStr(tip));
            int id = b.commandId;
            QObject::connect(a, &QAction::triggered, st, [h, id] {
                plat::SendMessage(h, WM_COMMAND, MAKEWPARAM(static_cast<uint32_t>(id), 0), 0);
            });
            st->actions[id] = a;
        }
        return true;
    });
}

void FrameWindow::EnableToolbarButton(int commandId, bool enable) {
    ui::OnUi([&] {
        if (FrameState* st = StateOf(m_hWnd)) {
            st->enabled[commandId] = enable;
            if (auto it = st->actions.find(commandId); it != st->actions.end())
                it->second->setEnabled(IsCommandEnabled(commandId));
        }
    });
}

bool FrameWindow::IsToolbarButtonEnabled(int commandId) const {
    return ui::OnUi([&] {
        FrameState* st = StateOf(m_hWnd);
        if (!st) return false;
        auto it = st->actions.find(commandId);
        return it != st->actions.end() && it->second->isEnabled();
    });
}

std::string FrameWindow::ToolbarButtonTip(int commandId) const {
    return ui::OnUi([&] {
        FrameState* st = StateOf(m_hWnd);
        if (!st) return std::string();
        auto it = st->actions.find(commandId);
        return it == st->actions.end() ? std::string() : it->second->toolTip().toStdString();
    });
}

bool FrameWindow::IsCommandEnabled(int commandId) {
    FrameState* st = StateOf(m_hWnd);
    if (!st) return true;
    auto it = st->enabled.find(commandId);
    return it == st->enabled.end() || it->second;
}

bool FrameWindow::CreateStatusBar(const std::vector<StatusPane>& panes) {
    return ui::OnUi([&] {
        FrameState* st = StateOf(m_hWnd);
        if (!st || !st->panes.empty()) return false;
        QMainWindow* mw = MainOf(m_hWnd);
        QStatusBar* sb = mw->statusBar();
        for (size_t i = 0; i < panes.size(); ++i) {
            const StatusPane& p = panes[i];
            if (p.progress) {
                HWND bar = ui::CreateWindowRec(0, "msctls_progress32", "", WS_CHILD | WS_VISIBLE,
                                               RECT{0, 0, p.width, 16}, m_hWnd, p.id, kHostModule, nullptr);
                QWidget* w = ui::Rec(bar)->widget;
                w->setMaximumWidth(p.width);
                w->setMinimumWidth(std::min(p.width, 80));
                w->setMaximumHeight(16);
                sb->addPermanentWidget(w, 1);
                st->panes.push_back(w);
                st->paneProgress.push_back(bar);
                continue;
            }
            auto* label = new QLabel(ui::QStr(p.text), sb);
            label->setTextFormat(Qt::PlainText);
            if (i == 0 && p.id == 0) {
                sb->addWidget(label, 1);
            } else {
                label->setFixedWidth(p.width);
                label->setFrameShape(QFrame::StyledPanel);
                sb->addPermanentWidget(label);
            }
            st->panes.push_back(label);
            st->paneProgress.push_back(nullptr);
        }
        return true;
    });
}

bool FrameWindow::SetPaneText(int index, const std::string& text, bool redrawNow) {
    return ui::OnUi([&] {
        FrameState* st = StateOf(m_hWnd);
        if (!st || index < 0 || index >= static_cast<int>(st->panes.size())) return false;
        auto* label = qobject_cast<QLabel*>(st->panes[static_cast<size_t>(index)]);
        if (!label) return false;
        label->setText(ui::QStr(text));
        if (redrawNow && label->isVisible()) label->repaint();
        return true;
    });
}

std::string FrameWindow::GetPaneText(int index) const {
    return ui::OnUi([&]() -> std::string {
        FrameState* st = StateOf(m_hWnd);
        if (!st || index < 0 || index >= static_cast<int>(st->panes.size())) return {};
        auto* label = qobject_cast<QLabel*>(st->panes[static_cast<size_t>(index)]);
        return label ? ui::Str(label->text()) : std::string();
    });
}

HWND FrameWindow::GetPaneProgress(int index) const {
    return ui::OnUi([&]() -> HWND {
        FrameState* st = StateOf(m_hWnd);
        if (!st || index < 0 || index >= static_cast<int>(st->paneProgress.size())) return nullptr;
        return st->paneProgress[static_cast<size_t>(index)];
    });
}

bool FrameWindow::CreateView(Window& view, int contentWidth, int contentHeight, int id) {
    return ui::OnUi([&] {
        FrameState* st = StateOf(m_hWnd);
        if (!st || st->view || view.GetSafeHwnd()) return false;
        QMainWindow* mw = MainOf(m_hWnd);
        HWND v = ui::CreateWindowRec(0, "", "", WS_CHILD | WS_VISIBLE, RECT{0, 0, contentWidth, contentHeight},
                                     m_hWnd, id, kHostModule, &view);
        if (!v) return false;
        auto* area = new ViewArea;
        area->form = QSize(contentWidth, contentHeight);
        area->setWidgetResizable(false);
        area->setFrameShape(QFrame::NoFrame);
        area->setFocusPolicy(Qt::NoFocus);
        area->setWidget(ui::Rec(v)->widget);
        area->Watch(ui::Rec(v)->widget);
        mw->setCentralWidget(area);
        area->Fit();
        ui::Rec(v)->classProc = [v](UINT msg, WPARAM wp, LPARAM, LRESULT&) {
            return (msg == WM_VSCROLL || msg == WM_HSCROLL) && ViewScroll(v, msg, wp);
        };
        st->view = v;
        return true;
    });
}

bool FrameWindow::CreateView(Window& view, const DialogTemplate& form, int id) {
    return CreateView(view, DuToPixelsX(form.cx), DuToPixelsY(form.cy), id);
}

HWND FrameWindow::GetView() const {
    return ui::OnUi([&]() -> HWND {
        FrameState* st = StateOf(m_hWnd);
        return st && IsWindow(st->view) ? st->view : nullptr;
    });
}

void FrameWindow::ScrollViewToTop() {
    if (HWND v = GetView()) {
        plat::SendMessage(v, WM_HSCROLL, SB_LEFT, 0);
        plat::SendMessage(v, WM_VSCROLL, SB_TOP, 0);
    }
}

int GetScrollPos(HWND view, int bar) {
    return ui::OnUi([&] {
        ViewArea* a = AreaOf(view);
        if (!a) return 0;
        return (bar == SB_HORZ ? a->horizontalScrollBar() : a->verticalScrollBar())->value();
    });
}

bool FrameWindow::CreateDockPane(Window& pane, const std::string& caption, int width, int id) {
    return ui::OnUi([&] {
        FrameState* st = StateOf(m_hWnd);
        if (!st || pane.GetSafeHwnd()) return false;
        QMainWindow* mw = MainOf(m_hWnd);
        auto* dock = new QDockWidget(ui::QStr(caption), mw);
        dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
        dock->setAllowedAreas(Qt::LeftDockWidgetArea);
        HWND p = ui::CreateWindowRec(0, "", caption, WS_CHILD | WS_VISIBLE, RECT{0, 0, width, 200}, m_hWnd, id,
                                     kHostModule, &pane);
        if (!p) {
            delete dock;
            return false;
        }
        ui::WindowRec* r = ui::Rec(p);
        r->outer = dock;
        dock->setWidget(r->widget);
        mw->addDockWidget(Qt::LeftDockWidgetArea, dock);
        mw->resizeDocks({dock}, {width}, Qt::Horizontal);
        st->pane = p;
        return true;
    });
}

HWND FrameWindow::GetDockPane() const {
    return ui::OnUi([&]() -> HWND {
        FrameState* st = StateOf(m_hWnd);
        return st && IsWindow(st->pane) ? st->pane : nullptr;
    });
}

void FrameWindow::FitToView(bool shrinkOnly) {
    ui::OnUi([&] {
        FrameState* st = StateOf(m_hWnd);
        QMainWindow* mw = MainOf(m_hWnd);
        ViewArea* area = st ? AreaOf(st->view) : nullptr;
        if (!area) return;
        QSize extra = mw->size() - area->viewport()->size();
        QSize want = area->form + extra;
        QSize now = mw->size();
        if (shrinkOnly) want = want.boundedTo(now);
        mw->resize(want);
        KeepInsideWorkArea(mw);
        // The window system tells the frame's border only once the window
        // is shown and framed: then it is fitted again.
        st->keepInside = true;
        st->fittedFrame = FrameOf(mw);
    });
}

}  // namespace plat
