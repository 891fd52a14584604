// Threads and locks in the shape the program uses throughout: critical
// sections, manual- and auto-reset events, an owned recursive mutex, waits
// with time-out on one or several objects, Sleep and a millisecond tick.
//
// Waits made on the UI thread keep serving the cross-thread calls of other
// threads (the UI layer installs the pump), so a UI thread that waits for a
// worker which itself waits for the UI thread never deadlocks.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <thread>

namespace plat {

inline constexpr uint32_t kInfinite = 0xFFFFFFFFu;
inline constexpr uint32_t kWaitObject0 = 0;
inline constexpr uint32_t kWaitTimeout = 258;
inline constexpr uint32_t kWaitFailed = 0xFFFFFFFFu;

class CriticalSection {
public:
    void Enter() { m_.lock(); }
    void Leave() { m_.unlock(); }
    bool TryEnter() { return m_.try_lock(); }

private:
    std::recursive_mutex m_;
};

class CsLock {
public:
    explicit CsLock(CriticalSection& cs) : cs_(cs) { cs_.Enter(); }
    ~CsLock() { cs_.Leave(); }
    CsLock(const CsLock&) = delete;
    CsLock& operator=(const CsLock&) = delete;

private:
    CriticalSection& cs_;
};

// Base of everything a Wait function can wait on.
class Waitable {
public:
    virtual ~Waitable() = default;

protected:
    friend uint32_t WaitMultiple(std::initializer_list<Waitable*>, bool, uint32_t);
    friend uint32_t WaitOne(Waitable&, uint32_t);
    // Called with the global wait lock held.
    virtual bool IsSignalledLocked() const = 0;
    virtual void ConsumeLocked() {}
};

class Event : public Waitable {
public:
    explicit Event(bool manualReset = true, bool initiallySet = false);
    void Set();
    void Reset();
    bool IsSet() const;

protected:
    bool IsSignalledLocked() const override { return set_; }
    void ConsumeLocked() override {
        if (!manual_) set_ = false;
    }

private:
    bool manual_;
    bool set_;
};

// Owned, recursive mutex that can be waited on (the Win32 mutex).
class Mutex : public Waitable {
public:
    Mutex() = default;
    bool Lock(uint32_t ms = kInfinite);  // WaitOne + true on success
    void Unlock();

protected:
    bool IsSignalledLocked() const override;
    void ConsumeLocked() override;

private:
    std::thread::id owner_{};
    int depth_ = 0;
};

// Waits for one object; kWaitObject0 or kWaitTimeout.
uint32_t WaitOne(Waitable& w, uint32_t ms);
// Waits for any (all=false: kWaitObject0 + index) or all objects.
uint32_t WaitMultiple(std::initializer_list<Waitable*> objects, bool all, uint32_t ms);

// Sleep; on the UI thread it keeps serving cross-thread calls (woken by
// each, not polling).
void Sleep(uint32_t ms);
// A fixed pause the program makes by design (the time a device takes to
// store, a moment in which the operator sees a finished step): Sleep(ms),
// held to the limit a test set with test::LimitPauses.
void Pause(uint32_t ms);
// How long Pause(ms) lasts now: ms, or the test's limit when lower. For a
// program's fixed span that is not one sleep (a settling poll of 8 s).
uint32_t PauseLength(uint32_t ms);
namespace test {
// Holds every later Pause to at most ms (negative: no limit), so a test
// through the real path, a loaded plug-in's own pauses included, need not
// wait a device's full store time.
void LimitPauses(int ms);
}  // namespace test
// Milliseconds since an arbitrary start, monotonic, wraps at 2^32.
uint32_t GetTickCount();

// The UI layer installs these once: isUiThread tells whether the calling
// thread is the UI thread; pump runs pending cross-thread calls (and may
// process UI events). Without them, waits simply block.
void SetUiWaitPump(bool (*isUiThread)(), void (*pump)());
bool IsUiThread();
// Waits until pred() holds or ms elapse; on the UI thread, pumps meanwhile.
// It polls pred (every millisecond, on the UI thread every pump slice), so
// pred may read anything.
bool WaitUntil(const std::function<bool()>& pred, uint32_t ms);
// Wakes the waits of this layer so that they look at their conditions
// again. Whoever changes state that a WaitNotified predicate reads calls it
// after the change.
void NotifyWaiters();
// The UI layer calls this once it has queued a call for the UI thread: a
// wait of the UI thread then serves it at once.
void WakeUiThreadWaits();
// Waits until pred() holds or ms elapse without polling: pred is looked at
// again only after NotifyWaiters, a change of a waitable object or the end
// of a Thread. On the UI thread, cross-thread calls are served meanwhile.
bool WaitNotified(const std::function<bool()>& pred, uint32_t ms);

// A joinable thread whose join cannot hang for ever.
class Thread {
public:
    Thread() = default;
    ~Thread();  // joins when finished, otherwise detaches after a bounded wait
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    bool Start(std::function<void()> body);
    bool Running() const;
    // Waits up to ms for the thread to end; true when it ended (and was joined).
    bool Join(uint32_t ms = kInfinite);
    // Tells the running body that it is to end: StopRequested() is true in
    // it from here on, and the message boxes it asks for are no longer
    // shown (each returns as closed unanswered), so that a wait for its end
    // on the UI thread is never held up by one.
    void RequestStop();
    // Tells the running body that a wait on something outside the program
    // (a database file another program holds locked) is to give up now;
    // unlike RequestStop, its boxes are still shown. A stop gives such
    // waits up too.
    void CancelOutsideWaits();

private:
    std::thread t_;
    std::shared_ptr<std::atomic<bool>> done_;
    std::shared_ptr<std::atomic<bool>> stop_;
    std::shared_ptr<std::atomic<bool>> cancel_;
};

// Whether the calling thread is a Thread whose stop was requested.
bool StopRequested();
// Whether a wait of the calling thread on something outside the program is
// to give up: its Thread was told to stop or to cancel such waits.
bool OutsideWaitCancelled();
// The calling Thread's stop flag (null on other threads), for another
// thread to look at while this one waits on it.
const std::atomic<bool>* StopFlagOfThisThread();

}  // namespace plat
