#include "platform/sync.h"

#include "platform/loop_pause.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <vector>

namespace plat {

namespace {

using Clock = std::chrono::steady_clock;

// One lock and one condition for every waitable object: a wait on several
// objects must see their states together, and the objects are few and
// signalled rarely, so a single lock costs nothing that matters.
std::mutex& WaitLock() {
    static std::mutex m;
    return m;
}
std::condition_variable& WaitCv() {
    static std::condition_variable cv;
    return cv;
}

std::atomic<bool (*)()> g_isUiThread{nullptr};
std::atomic<void (*)()> g_pump{nullptr};

// Longest slice a UI-thread WaitUntil blocks without serving cross-thread
// calls or looking at its predicate again.
constexpr auto kPumpSlice = std::chrono::milliseconds(2);

void Pump() {
    if (auto pump = g_pump.load()) pump();
}

// Deadline of a wait; kInfinite means none.
struct Deadline {
    explicit Deadline(uint32_t ms) : infinite(ms == kInfinite), at(Clock::now() + std::chrono::milliseconds(ms)) {}
    bool Passed() const { return !infinite && Clock::now() >= at; }
    bool infinite;
    Clock::time_point at;
};

// Counts of the wake-ups of the shared condition (guarded by the wait
// lock): a wait that saw a count looks at its condition again once it
// changed, so a wake-up between its look and its wait is not lost.
// g_wakeups moves with every change of a waitable object, g_notices only
// with NotifyWaiters and the end of a Thread (a WaitNotified predicate may
// lock and release a Mutex without waking its own wait), g_uiCalls when a
// call for the UI thread was queued (only the UI thread's waits wake).
uint64_t g_wakeups = 0;
uint64_t g_notices = 0;
uint64_t g_uiCalls = 0;

void NotifyAllLocked() {
    ++g_wakeups;
    WaitCv().notify_all();
}

void NoticeAllLocked() {
    ++g_notices;
    NotifyAllLocked();
}

// Blocks until count moves past seen or the deadline passes. On the UI
// thread the pump runs first, and a cross-thread call queued after that
// ends the block too, so the UI thread serves such calls at once without
// polling.
void BlockLocked(std::unique_lock<std::mutex>& lk, const Deadline& deadline, const uint64_t& count, uint64_t seen,
                 bool ui) {
    const uint64_t seenCalls = g_uiCalls;
    if (ui) {
        lk.unlock();
        Pump();
        lk.lock();
    }
    const auto moved = [&] { return count != seen || (ui && g_uiCalls != seenCalls); };
    if (deadline.infinite) WaitCv().wait(lk, moved);
    else WaitCv().wait_until(lk, deadline.at, moved);
}

// Waits until ready() holds (evaluated with the wait lock held); then runs
// onReady() under the same lock.
template <typename Ready, typename OnReady>
bool WaitLocked(uint32_t ms, Ready ready, OnReady onReady) {
    Deadline deadline(ms);
    const bool ui = IsUiThread();
    std::unique_lock<std::mutex> lk(WaitLock());
    for (;;) {
        const uint64_t seen = g_wakeups;
        if (ready()) {
            onReady();
            return true;
        }
        if (deadline.Passed()) return false;
        BlockLocked(lk, deadline, g_wakeups, seen, ui);
    }
}

}  // namespace

// ---------------------------------------------------------------- Event

Event::Event(bool manualReset, bool initiallySet) : manual_(manualReset), set_(initiallySet) {}

void Event::Set() {
    std::lock_guard<std::mutex> lk(WaitLock());
    set_ = true;
    NotifyAllLocked();
}

void Event::Reset() {
    std::lock_guard<std::mutex> lk(WaitLock());
    set_ = false;
}

bool Event::IsSet() const {
    std::lock_guard<std::mutex> lk(WaitLock());
    return set_;
}

// ---------------------------------------------------------------- Mutex

bool Mutex::IsSignalledLocked() const { return depth_ == 0 || owner_ == std::this_thread::get_id(); }

void Mutex::ConsumeLocked() {
    owner_ = std::this_thread::get_id();
    ++depth_;
}

bool Mutex::Lock(uint32_t ms) { return WaitOne(*this, ms) == kWaitObject0; }

void Mutex::Unlock() {
    std::lock_guard<std::mutex> lk(WaitLock());
    // Unlocking a mutex the caller does not own is a no-op, as on Win32
    // (which fails the call) rather than corrupting the owner's count.
    if (depth_ == 0 || owner_ != std::this_thread::get_id()) return;
    if (--depth_ == 0) {
        owner_ = std::thread::id{};
        NotifyAllLocked();
    }
}

// ---------------------------------------------------------------- waits

uint32_t WaitOne(Waitable& w, uint32_t ms) {
    bool ok = WaitLocked(
        ms, [&] { return w.IsSignalledLocked(); }, [&] { w.ConsumeLocked(); });
    return ok ? kWaitObject0 : kWaitTimeout;
}

uint32_t WaitMultiple(std::initializer_list<Waitable*> objects, bool all, uint32_t ms) {
    std::vector<Waitable*> objs(objects.begin(), objects.end());
    if (objs.empty()) return kWaitFailed;
    for (auto* o : objs)
        if (!o) return kWaitFailed;
    size_t which = 0;
    auto ready = [&] {
        if (all) {
            for (auto* o : objs)
                if (!o->IsSignalledLocked()) return false;
            return true;
        }
        for (size_t i = 0; i < objs.size(); ++i) {
            if (objs[i]->IsSignalledLocked()) {
                which = i;
                return true;
            }
        }
        return false;
    };
    auto consume = [&] {
        if (all) {
            for (auto* o : objs) o->ConsumeLocked();
        } else {
            objs[which]->ConsumeLocked();
        }
    };
    if (!WaitLocked(ms, ready, consume)) return kWaitTimeout;
    return all ? kWaitObject0 : kWaitObject0 + static_cast<uint32_t>(which);
}

void Sleep(uint32_t ms) {
    if (!IsUiThread()) {
        if (ms == kInfinite) {
            for (;;) std::this_thread::sleep_for(std::chrono::hours(24));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        return;
    }
    // Only the deadline and the calls to serve end a block.
    Deadline deadline(ms);
    const uint64_t nothing = 0;
    std::unique_lock<std::mutex> lk(WaitLock());
    while (!deadline.Passed()) BlockLocked(lk, deadline, nothing, nothing, true);
}

namespace {
std::atomic<int> g_pauseLimit{-1};
}

void test::LimitPauses(int ms) { g_pauseLimit = ms; }

namespace {
std::atomic<int> g_loopsPausing{0};
}  // namespace

LoopPauseMark::LoopPauseMark() { ++g_loopsPausing; }
LoopPauseMark::~LoopPauseMark() { --g_loopsPausing; }
int test::LoopsPausing() { return g_loopsPausing.load(); }

uint32_t PauseLength(uint32_t ms) {
    const int limit = g_pauseLimit;
    return limit >= 0 && ms > static_cast<uint32_t>(limit) ? static_cast<uint32_t>(limit) : ms;
}

void Pause(uint32_t ms) { Sleep(PauseLength(ms)); }

uint32_t GetTickCount() {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
    return static_cast<uint32_t>(ms);
}

void SetUiWaitPump(bool (*isUiThread)(), void (*pump)()) {
    g_pump.store(pump);
    g_isUiThread.store(isUiThread);
}

bool IsUiThread() {
    auto f = g_isUiThread.load();
    return f && f();
}

bool WaitUntil(const std::function<bool()>& pred, uint32_t ms) {
    // The predicate belongs to the caller and may take its own locks, so it
    // is polled outside the wait lock.
    Deadline deadline(ms);
    const bool ui = IsUiThread();
    for (;;) {
        if (pred()) return true;
        if (deadline.Passed()) return false;
        if (ui) Pump();
        auto until = Clock::now() + (ui ? kPumpSlice : std::chrono::milliseconds(1));
        if (!deadline.infinite && deadline.at < until) until = deadline.at;
        std::this_thread::sleep_until(until);
    }
}

void NotifyWaiters() {
    std::lock_guard<std::mutex> lk(WaitLock());
    NoticeAllLocked();
}

void WakeUiThreadWaits() {
    std::lock_guard<std::mutex> lk(WaitLock());
    ++g_uiCalls;
    WaitCv().notify_all();
}

bool WaitNotified(const std::function<bool()>& pred, uint32_t ms) {
    // As WaitUntil, the predicate is evaluated outside the wait lock; the
    // count read before it tells whether a change came in meanwhile.
    Deadline deadline(ms);
    const bool ui = IsUiThread();
    for (;;) {
        uint64_t seen;
        {
            std::lock_guard<std::mutex> lk(WaitLock());
            seen = g_notices;
        }
        if (pred()) return true;
        if (deadline.Passed()) return false;
        std::unique_lock<std::mutex> lk(WaitLock());
        BlockLocked(lk, deadline, g_notices, seen, ui);
    }
}

// ---------------------------------------------------------------- Thread

namespace {
// How long a destructor waits for a thread that has not ended before it
// lets it go; the owner should have stopped it and joined already.
constexpr uint32_t kDestructorJoinMs = 5000;
}  // namespace

Thread::~Thread() {
    if (!t_.joinable()) return;
    if (!Join(kDestructorJoinMs) && t_.joinable()) {
        std::fprintf(stderr, "thread did not end within %u ms; detached\n", kDestructorJoinMs);
        t_.detach();
    }
}

namespace {
// The stop flag of the Thread the calling thread runs and its flag of
// cancelled outside waits (null elsewhere).
thread_local const std::atomic<bool>* t_stopFlag = nullptr;
thread_local const std::atomic<bool>* t_cancelFlag = nullptr;
}  // namespace

bool StopRequested() { return t_stopFlag && t_stopFlag->load(); }

bool OutsideWaitCancelled() { return StopRequested() || (t_cancelFlag && t_cancelFlag->load()); }

const std::atomic<bool>* StopFlagOfThisThread() { return t_stopFlag; }

void Thread::RequestStop() {
    if (stop_) stop_->store(true);
}

void Thread::CancelOutsideWaits() {
    if (cancel_) cancel_->store(true);
}

bool Thread::Start(std::function<void()> body) {
    if (Running()) return false;
    if (t_.joinable()) t_.join();  // finished earlier, not yet joined
    auto done = std::make_shared<std::atomic<bool>>(false);
    auto stop = std::make_shared<std::atomic<bool>>(false);
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    done_ = done;
    stop_ = stop;
    cancel_ = cancel;
    try {
        t_ = std::thread([done, stop, cancel, body = std::move(body)] {
            t_stopFlag = stop.get();
            t_cancelFlag = cancel.get();
            try {
                body();
            } catch (const std::exception& e) {
                std::fprintf(stderr, "thread ended by exception: %s\n", e.what());
            } catch (...) {
                std::fprintf(stderr, "thread ended by unknown exception\n");
            }
            std::lock_guard<std::mutex> lk(WaitLock());
            done->store(true);
            NoticeAllLocked();
        });
    } catch (const std::system_error&) {
        done_.reset();
        stop_.reset();
        cancel_.reset();
        return false;
    }
    return true;
}

bool Thread::Running() const { return t_.joinable() && done_ && !done_->load(); }

bool Thread::Join(uint32_t ms) {
    if (!t_.joinable()) return true;
    if (t_.get_id() == std::this_thread::get_id()) return false;  // would deadlock
    auto done = done_;
    if (!WaitLocked(
            ms, [&] { return done->load(); }, [] {}))
        return false;
    t_.join();
    return true;
}

}  // namespace plat
