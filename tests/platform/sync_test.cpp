#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "platform/sync.h"

using namespace plat;

TEST(Sync, AutoResetEventReleasesOneWaiterAndResets) {
    Event ev(false, false);
    EXPECT_EQ(WaitOne(ev, 0), kWaitTimeout);
    ev.Set();
    EXPECT_EQ(WaitOne(ev, 0), kWaitObject0);
    EXPECT_FALSE(ev.IsSet());  // the successful wait consumed it
    EXPECT_EQ(WaitOne(ev, 10), kWaitTimeout);
}

TEST(Sync, ManualResetEventStaysSetUntilReset) {
    Event ev(true, true);
    EXPECT_EQ(WaitOne(ev, 0), kWaitObject0);
    EXPECT_EQ(WaitOne(ev, 0), kWaitObject0);
    ev.Reset();
    EXPECT_EQ(WaitOne(ev, 0), kWaitTimeout);
}

TEST(Sync, WaitTimesOutAfterRoughlyTheTime) {
    Event ev;
    uint32_t t0 = GetTickCount();
    EXPECT_EQ(WaitOne(ev, 50), kWaitTimeout);
    EXPECT_GE(GetTickCount() - t0, 45u);
}

TEST(Sync, WaitAnyReportsLowestSignalledIndexAndConsumesOnlyIt) {
    Event a(false), b(false), c(false);
    b.Set();
    c.Set();
    EXPECT_EQ(WaitMultiple({&a, &b, &c}, false, 0), kWaitObject0 + 1);
    EXPECT_FALSE(b.IsSet());
    EXPECT_TRUE(c.IsSet());
    EXPECT_EQ(WaitMultiple({&a, &b, &c}, false, 0), kWaitObject0 + 2);
    EXPECT_EQ(WaitMultiple({&a, &b, &c}, false, 0), kWaitTimeout);
}

TEST(Sync, WaitAllNeedsEveryObjectAndConsumesNothingUntilThen) {
    Event a(false), b(false);
    a.Set();
    EXPECT_EQ(WaitMultiple({&a, &b}, true, 20), kWaitTimeout);
    EXPECT_TRUE(a.IsSet());  // a partial "all" wait must not eat a
    Thread t;
    t.Start([&] {
        Sleep(20);
        b.Set();
    });
    EXPECT_EQ(WaitMultiple({&a, &b}, true, 10000), kWaitObject0);
    EXPECT_FALSE(a.IsSet());
    EXPECT_FALSE(b.IsSet());
    EXPECT_TRUE(t.Join(10000));
}

TEST(Sync, WaitWakesWhenAnotherThreadSignals) {
    Event ev(false);
    Thread t;
    ASSERT_TRUE(t.Start([&] {
        Sleep(30);
        ev.Set();
    }));
    EXPECT_EQ(WaitOne(ev, 10000), kWaitObject0);
    EXPECT_TRUE(t.Join(10000));
}

TEST(Sync, MutexIsRecursiveForItsOwnerAndExcludesOthers) {
    Mutex m;
    ASSERT_TRUE(m.Lock());
    ASSERT_TRUE(m.Lock(0));
    std::atomic<int> other{-1};
    Thread t;
    t.Start([&] { other = m.Lock(20) ? 1 : 0; });
    EXPECT_TRUE(t.Join(10000));
    EXPECT_EQ(other, 0);
    m.Unlock();
    t.Start([&] { other = m.Lock(20) ? 1 : 0; });
    EXPECT_TRUE(t.Join(10000));
    EXPECT_EQ(other, 0);  // still held once
    m.Unlock();
    t.Start([&] {
        other = m.Lock(10000) ? 1 : 0;
        m.Unlock();
    });
    EXPECT_TRUE(t.Join(10000));
    EXPECT_EQ(other, 1);
}

TEST(Sync, ThreadJoinWithTimeOutDoesNotHang) {
    Event release;
    Thread t;
    ASSERT_TRUE(t.Start([&] { WaitOne(release, kInfinite); }));
    EXPECT_TRUE(t.Running());
    EXPECT_FALSE(t.Join(30));
    EXPECT_FALSE(t.Start([] {}));  // one body at a time
    release.Set();
    EXPECT_TRUE(t.Join(10000));
    EXPECT_FALSE(t.Running());
    EXPECT_TRUE(t.Join(0));  // joining an ended thread again is harmless
}

TEST(Sync, ThreadBodyExceptionDoesNotTerminate) {
    Thread t;
    t.Start([] { throw std::runtime_error("boom"); });
    EXPECT_TRUE(t.Join(10000));
}

namespace {
std::atomic<int> g_pumps{0};
std::thread::id g_ui;
bool TestIsUi() { return std::this_thread::get_id() == g_ui; }
void TestPump() { ++g_pumps; }
}  // namespace

// Waits on the UI thread run the pump when they start and again for every
// call queued for the UI thread meanwhile, not in steps; their results are
// kept. A worker's wait does not pump.
TEST(Sync, UiThreadWaitsPumpForQueuedCalls) {
    g_ui = std::this_thread::get_id();
    SetUiWaitPump(TestIsUi, TestPump);
    struct Uninstall {
        ~Uninstall() { SetUiWaitPump(nullptr, nullptr); }
    } uninstall;
    EXPECT_TRUE(IsUiThread());

    // Without calls to serve: one pump, then the wait sleeps out its time.
    g_pumps = 0;
    Event ev;
    EXPECT_EQ(WaitOne(ev, 100), kWaitTimeout);
    EXPECT_LE(g_pumps.load(), 2);
    g_pumps = 0;
    Sleep(100);
    EXPECT_EQ(g_pumps.load(), 1);

    // Each queued call is served at once; the waits end as before. The
    // calls come once the wait has begun (its first pump): one queued
    // before is served by that pump and wakes nothing more.
    const auto callsFromAnotherThread = [&](int calls, Event* then) {
        auto t = std::make_unique<Thread>();
        t->Start([calls, then] {
            while (g_pumps.load() == 0) std::this_thread::yield();
            for (int i = 1; i <= calls; ++i) {
                const int before = g_pumps.load();
                WakeUiThreadWaits();
                while (g_pumps.load() == before) std::this_thread::yield();
            }
            if (then) then->Set();
        });
        return t;
    };
    g_pumps = 0;
    auto caller = callsFromAnotherThread(3, &ev);
    EXPECT_EQ(WaitOne(ev, kInfinite), kWaitObject0);
    EXPECT_GE(g_pumps.load(), 4);
    EXPECT_TRUE(caller->Join(10000));

    g_pumps = 0;
    caller = callsFromAnotherThread(3, nullptr);
    EXPECT_TRUE(WaitNotified([&] { return g_pumps.load() >= 4; }, kInfinite));
    EXPECT_TRUE(caller->Join(10000));

    // A sleep serves a call too, and still sleeps out its time.
    g_pumps = 0;
    std::atomic<bool> slept{false};
    Thread sleepCaller;
    sleepCaller.Start([&] {
        while (g_pumps.load() == 0) std::this_thread::yield();
        WakeUiThreadWaits();
        while (g_pumps.load() == 1 && !slept.load()) std::this_thread::yield();
    });
    const auto sleepStart = std::chrono::steady_clock::now();
    Sleep(1000);
    slept = true;
    EXPECT_GE(std::chrono::steady_clock::now() - sleepStart, std::chrono::milliseconds(1000));
    EXPECT_EQ(g_pumps.load(), 2);
    EXPECT_TRUE(sleepCaller.Join(10000));

    g_pumps = 0;
    EXPECT_TRUE(WaitUntil([] { return g_pumps.load() >= 5; }, 10000));
    EXPECT_FALSE(WaitUntil([] { return false; }, 20));

    g_pumps = 0;
    Thread t2;
    std::atomic<bool> workerUi{true};
    t2.Start([&] {
        workerUi = IsUiThread();
        Sleep(30);
    });
    EXPECT_TRUE(t2.Join(10000));
    EXPECT_FALSE(workerUi.load());
}

// WaitNotified looks at its predicate only when it is told to: a notice
// wakes it at once, a Mutex its predicate takes does not, and without a
// notice it sleeps out its time.
TEST(Sync, WaitNotifiedLooksAgainOnlyAfterANotice) {
    std::atomic<int> looks{0};
    std::atomic<bool> flag{false};
    Mutex m;
    const auto pred = [&] {
        ++looks;
        m.Lock();  // its release wakes waits on objects, not this one
        m.Unlock();
        return flag.load();
    };
    EXPECT_FALSE(WaitNotified(pred, 100));
    EXPECT_LE(looks.load(), 2);

    looks = 0;
    Thread setter;
    setter.Start([&] {
        while (looks.load() == 0) std::this_thread::yield();
        flag = true;
        NotifyWaiters();
    });
    EXPECT_TRUE(WaitNotified(pred, kInfinite));
    EXPECT_TRUE(setter.Join(10000));
    EXPECT_LE(looks.load(), 3);

    // The end of a Thread is a notice too.
    Thread worker;
    Event release;
    worker.Start([&] { WaitOne(release, kInfinite); });
    Thread releaser;
    releaser.Start([&] { release.Set(); });
    EXPECT_TRUE(WaitNotified([&] { return !worker.Running(); }, kInfinite));
    EXPECT_TRUE(releaser.Join(10000));
}
