// The application object, the UI thread's queues (cross-thread calls,
// posted messages, posted tasks) and the wait pump of sync.h.

#include <QApplication>
#include <QThreadPool>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QTranslator>
#include <QMouseEvent>
#include <QCursor>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <condition_variable>
#include <deque>
#include <atomic>
#include <exception>
#include <memory>
#include <thread>
#include <variant>

#include "core.h"
#include "platform/sync.h"
#include "platform/ui_language.h"

namespace plat {
namespace ui {

namespace {

constexpr QEvent::Type kWakeEvent = static_cast<QEvent::Type>(QEvent::User + 0x3A1);

struct Call {
    std::function<void()> fn;
    bool done = false;
    std::exception_ptr error;
};

struct Posted {
    HWND hwnd;
    UINT msg;
    WPARAM wp;
    LPARAM lp;
};

struct Queues {
    std::mutex m;
    std::condition_variable cv;
    std::deque<std::shared_ptr<Call>> calls;
    // Posted messages and tasks share one queue so that they keep their order.
    std::deque<std::variant<Posted, std::function<void()>>> posted;
    bool alive = false;
    std::thread::id uiThread;
};

Queues& Q() {
    static Queues q;
    return q;
}

// Receives the wake-up events on the UI thread.
class Dispatcher : public QObject {
public:
    bool event(QEvent* e) override {
        if (e->type() != kWakeEvent) return QObject::event(e);
        DrainCalls();
        DrainPostedOne();
        return true;
    }

    static void DrainPostedOne() {
        std::variant<Posted, std::function<void()>> item;
        {
            std::lock_guard<std::mutex> lk(Q().m);
            if (Q().posted.empty()) return;
            item = std::move(Q().posted.front());
            Q().posted.pop_front();
        }
        if (auto* p = std::get_if<Posted>(&item)) {
            // A message whose window has gone is dropped.
            if (Rec(p->hwnd)) {
                Dispatch(p->hwnd, p->msg, p->wp, p->lp);
                if (PostedObserver()) PostedObserver()(p->hwnd, p->msg, p->wp, p->lp);
            }
        } else {
            std::get<std::function<void()>>(item)();
        }
    }
};

Dispatcher* g_dispatcher = nullptr;

void Wake() {
    if (g_dispatcher) QCoreApplication::postEvent(g_dispatcher, new QEvent(kWakeEvent));
    // A UI thread inside one of the layer's waits serves the calls from
    // there: wake it.
    WakeUiThreadWaits();
}

bool IsUiForPump() { return IsUiThreadNow(); }
void PumpForWaits() { DrainCalls(); }

// Key and mouse-button messages go through the pre-translation chain
// before the widget sees them.
class KeyFilter : public QObject {
public:
    bool eventFilter(QObject* obj, QEvent* e) override {
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            return FilterKey(obj, static_cast<QKeyEvent*>(e));
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            return FilterMouse(obj, static_cast<QMouseEvent*>(e));
        default:
            return false;
        }
    }

private:
    static bool FilterKey(QObject* obj, QKeyEvent* ke) {
        if (g_keyAlreadyTranslated) return false;
        auto* w = qobject_cast<QWidget*>(obj);
        if (!w) return false;
        // A key event travels from the focus widget up its parents; look at
        // it once, where it starts.
        QWidget* focus = QApplication::focusWidget();
        if (focus ? w != focus : !w->isWindow()) return false;
        HWND h = HandleOfWidgetOrParent(w);
        if (!h) return false;
        MSG msg;
        msg.hwnd = h;
        msg.message = ke->type() == QEvent::KeyPress ? WM_KEYDOWN : WM_KEYUP;
        msg.wParam = VirtualKeyOf(ke->key());
        if (!msg.wParam) return false;
        return PreTranslateAndDialogKeys(msg);
    }

    static bool FilterMouse(QObject* obj, QMouseEvent* me) {
        auto* w = qobject_cast<QWidget*>(obj);
        if (!w) return false;
        // The same event climbs the parents when ignored; look at it once.
        if (me == last_ && me->timestamp() == lastTime_) return false;
        last_ = me;
        lastTime_ = me->timestamp();
        HWND h = HandleOfWidgetOrParent(w);
        if (!h) return false;
        QPoint g = me->globalPosition().toPoint();
        SetMessagePos(POINT{g.x(), g.y()});
        UINT m = 0;
        bool left = me->button() == Qt::LeftButton;
        bool right = me->button() == Qt::RightButton;
        if (me->type() == QEvent::MouseButtonPress) m = left ? WM_LBUTTONDOWN : right ? WM_RBUTTONDOWN : 0;
        else if (me->type() == QEvent::MouseButtonRelease) m = left ? WM_LBUTTONUP : right ? WM_RBUTTONUP : 0;
        else m = left ? WM_LBUTTONDBLCLK : 0;
        if (!m) return false;
        MSG msg;
        msg.hwnd = h;
        msg.message = m;
        POINT c = ScreenToClient(h, POINT{g.x(), g.y()});
        msg.lParam = MAKELPARAM(static_cast<uint32_t>(c.x), static_cast<uint32_t>(c.y));
        msg.pt = POINT{g.x(), g.y()};
        return PreTranslateAndDialogKeys(msg);
    }

public:
    // Qt keys and virtual keys that differ in number; the first entry of a
    // virtual key is the key it is pressed as.
    struct KeyPair {
        int qt;
        WPARAM vk;
    };
    static constexpr KeyPair kKeys[] = {
        {Qt::Key_Return, VK_RETURN}, {Qt::Key_Enter, VK_RETURN},   {Qt::Key_Escape, VK_ESCAPE},
        {Qt::Key_Tab, VK_TAB},       {Qt::Key_Backtab, VK_TAB},    {Qt::Key_Backspace, VK_BACK},
        {Qt::Key_Space, VK_SPACE},   {Qt::Key_Left, VK_LEFT},      {Qt::Key_Right, VK_RIGHT},
        {Qt::Key_Up, VK_UP},         {Qt::Key_Down, VK_DOWN},      {Qt::Key_Delete, VK_DELETE},
        {Qt::Key_Home, VK_HOME},     {Qt::Key_End, VK_END},        {Qt::Key_PageUp, VK_PRIOR},
        {Qt::Key_PageDown, VK_NEXT}, {Qt::Key_Shift, VK_SHIFT},    {Qt::Key_Control, VK_CONTROL},
    };

    static WPARAM VirtualKeyOf(int key) {
        for (const KeyPair& k : kKeys)
            if (k.qt == key) return k.vk;
        if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return VK_F1 + (key - Qt::Key_F1);
        if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
            return static_cast<WPARAM>(key);
        return 0;
    }

    static int QtKeyOf(WPARAM vk) {
        for (const KeyPair& k : kKeys)
            if (k.vk == vk) return k.qt;
        if (vk >= VK_F1 && vk < VK_F1 + 12) return Qt::Key_F1 + static_cast<int>(vk - VK_F1);
        return static_cast<int>(vk);  // digits and letters are the same numbers
    }

private:
    static inline QMouseEvent* last_ = nullptr;
    static inline quint64 lastTime_ = 0;
};

std::vector<HWND> g_modals;
HWND g_mainWindow = nullptr;
POINT g_messagePos{};
std::mutex g_posMutex;

}  // namespace

bool g_keyAlreadyTranslated = false;

void DrainCalls() {
    for (;;) {
        std::shared_ptr<Call> c;
        {
            std::lock_guard<std::mutex> lk(Q().m);
            if (Q().calls.empty()) return;
            c = Q().calls.front();
            Q().calls.pop_front();
        }
        try {
            c->fn();
        } catch (...) {
            c->error = std::current_exception();
        }
        {
            std::lock_guard<std::mutex> lk(Q().m);
            c->done = true;
        }
        Q().cv.notify_all();
    }
}

std::function<void(HWND, UINT, WPARAM, LPARAM)>& PostedObserver() {
    static std::function<void(HWND, UINT, WPARAM, LPARAM)> observer;
    return observer;
}

bool PostsPending() {
    std::lock_guard<std::mutex> lk(Q().m);
    return !Q().posted.empty();
}

void PostTask(std::function<void()> fn) {
    {
        std::lock_guard<std::mutex> lk(Q().m);
        if (!Q().alive) return;
        Q().posted.emplace_back(std::move(fn));
    }
    Wake();
}

void CallAsync(std::function<void()> fn) {
    auto c = std::make_shared<Call>();
    c->fn = std::move(fn);
    {
        std::lock_guard<std::mutex> lk(Q().m);
        if (!Q().alive) return;
        Q().calls.push_back(c);
    }
    Wake();
}

namespace {
std::vector<std::function<void()>> g_modalLoopEnds;  // UI thread, innermost last
}  // namespace

ModalLoopMark::ModalLoopMark(std::function<void()> end) { g_modalLoopEnds.push_back(std::move(end)); }

ModalLoopMark::~ModalLoopMark() { g_modalLoopEnds.pop_back(); }

bool EndInnermostModalLoop() {
    if (g_modalLoopEnds.empty()) return false;
    // A copy: what it runs may open or end other loops meanwhile.
    const std::function<void()> end = g_modalLoopEnds.back();
    end();
    return true;
}

void PushModal(HWND h) { g_modals.push_back(h); }
void PopModal(HWND h) {
    for (auto it = g_modals.rbegin(); it != g_modals.rend(); ++it)
        if (*it == h) {
            g_modals.erase(std::next(it).base());
            return;
        }
}
HWND TopModal() {
    for (auto it = g_modals.rbegin(); it != g_modals.rend(); ++it)
        if (Rec(*it)) return *it;
    return nullptr;
}

void SetMainWindow(HWND h) { g_mainWindow = h; }
HWND MainWindow() { return Rec(g_mainWindow) ? g_mainWindow : nullptr; }

void SetMessagePos(POINT p) {
    std::lock_guard<std::mutex> lk(g_posMutex);
    g_messagePos = p;
}

WPARAM VirtualKeyOfQtKey(int key) { return KeyFilter::VirtualKeyOf(key); }
int QtKeyOfVirtualKey(WPARAM vk) { return KeyFilter::QtKeyOf(vk); }

}  // namespace ui

// ---------------------------------------------------------------- UiApp

struct UiApp::Impl {
    std::unique_ptr<QApplication> app;
    bool ownsApp = false;
    ui::KeyFilter filter;
    int argc = 1;
    char arg0[8] = "marbolt";
    char* argv[2] = {arg0, nullptr};
};

namespace {
UiApp* g_instance = nullptr;
}  // namespace

UiApp::UiApp(int& argc, char** argv) : impl_(new Impl) {
    if (!QApplication::instance()) {
        impl_->app = std::make_unique<QApplication>(argc, argv);
        impl_->ownsApp = true;
    }
    // The toolkit hands large fills (a gradient down a tall scroll bar, a
    // whole-window background) to its global thread pool in slices, waking
    // a thread per slice and waiting for them all. For windows of this size
    // the wake-ups cost the UI thread more than the slices save, and on a
    // busy machine each slice waits for its thread to be scheduled: one
    // pool thread takes them in turn. The program queues nothing there of
    // its own.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    qApp->installEventFilter(&impl_->filter);
    QApplication::setQuitOnLastWindowClosed(false);
    ui::g_dispatcher = new ui::Dispatcher;
    {
        std::lock_guard<std::mutex> lk(ui::Q().m);
        ui::Q().alive = true;
        ui::Q().uiThread = std::this_thread::get_id();
    }
    SetUiWaitPump(&ui::IsUiForPump, &ui::PumpForWaits);
    g_instance = this;
}

UiApp::~UiApp() {
    for (auto& r : ui::AllRecs())
        if (!r->parent) DestroyWindow(r->hwnd);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    {
        std::lock_guard<std::mutex> lk(ui::Q().m);
        ui::Q().alive = false;
        ui::Q().calls.clear();
        ui::Q().posted.clear();
    }
    ui::Q().cv.notify_all();
    SetUiWaitPump(nullptr, nullptr);
    delete ui::g_dispatcher;
    ui::g_dispatcher = nullptr;
    if (qApp) qApp->removeEventFilter(&impl_->filter);
    g_instance = nullptr;
    delete impl_;
}

namespace {
// PostQuitMessage ends Run(); outside it (tests pump by themselves) there is
// no program loop to end, and a quit request would make every later nested
// loop (modal dialogs, message boxes) return at once.
std::atomic<bool> g_running{false};
// Set when the program loop was told to end (it ends every nested loop).
std::atomic<bool> g_quitRequested{false};
}  // namespace

bool ui::QuitRequested() { return g_quitRequested; }

int UiApp::Run() {
    g_running = true;
    g_quitRequested = false;
    int code = QApplication::exec();
    g_running = false;
    return code;
}

UiApp* UiApp::Instance() { return g_instance; }

void EnsureUiApp() {
    if (g_instance) return;
    static int argc = 1;
    static char arg0[] = "marbolt";
    static char* argv[] = {arg0, nullptr};
    // Kept until the process ends: tearing the toolkit down from static
    // destructors, after other libraries' statics are gone, is not safe.
    new UiApp(argc, argv);
}

bool IsUiThreadNow() {
    auto& q = ui::Q();
    return q.alive && std::this_thread::get_id() == q.uiThread;
}

bool RunOnUiThread(const std::function<void()>& fn) {
    if (IsUiThreadNow()) {
        fn();
        return true;
    }
    auto c = std::make_shared<ui::Call>();
    c->fn = fn;
    {
        std::lock_guard<std::mutex> lk(ui::Q().m);
        if (!ui::Q().alive) return false;
        ui::Q().calls.push_back(c);
    }
    ui::Wake();
    {
        std::unique_lock<std::mutex> lk(ui::Q().m);
        ui::Q().cv.wait(lk, [&] { return c->done || !ui::Q().alive; });
        if (!c->done) return false;
    }
    if (c->error) std::rethrow_exception(c->error);
    return true;
}

void PumpMessages(uint32_t ms) {
    if (!IsUiThreadNow()) return;
    ui::DrainCalls();
    if (ms) {
        QEventLoop loop;
        QTimer::singleShot(static_cast<int>(ms), &loop, &QEventLoop::quit);
        loop.exec();
    } else {
        QApplication::processEvents();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool UseToolkitLanguage(const std::string& languageCode) {
    return ui::OnUi([&] {
        // Kept to the end of the process, like the application itself.
        static QTranslator* installed = nullptr;
        if (installed) {
            QCoreApplication::removeTranslator(installed);
            delete installed;
            installed = nullptr;
        }
        const char* locale = languageCode == "CN" ? "zh_CN" : languageCode == "RU" ? "ru" : nullptr;
        if (!locale || !QCoreApplication::instance()) return false;
        auto translator = std::make_unique<QTranslator>();
        if (!translator->load(QStringLiteral("qtbase_") + QLatin1String(locale),
                              QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
            !QCoreApplication::installTranslator(translator.get()))
            return false;
        installed = translator.release();
        return true;
    });
}

void PostQuitMessage(int exitCode) {
    ui::PostTask([exitCode] {
        if (!g_running) return;
        g_quitRequested = true;
        QCoreApplication::exit(exitCode);
    });
}

bool PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!ui::Lookup(hwnd)) return false;
    {
        std::lock_guard<std::mutex> lk(ui::Q().m);
        if (!ui::Q().alive) return false;
        ui::Q().posted.emplace_back(ui::Posted{hwnd, msg, wParam, lParam});
    }
    ui::Wake();
    return true;
}

POINT GetMessagePos() {
    std::lock_guard<std::mutex> lk(ui::g_posMutex);
    return ui::g_messagePos;
}

POINT GetCursorPos() {
    return ui::OnUi([] {
        QPoint p = QCursor::pos();
        return POINT{p.x(), p.y()};
    });
}

}  // namespace plat
