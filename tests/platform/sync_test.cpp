#include <gtest/gtest.h>

#include <atomic>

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

// Waits on the UI thread keep calling the pump, with their results kept.
TEST(Sync, UiThreadWaitsPumpWhileWaiting) {
    g_ui = std::this_thread::get_id();
    SetUiWaitPump(TestIsUi, TestPump);
    struct Uninstall {
        ~Uninstall() { SetUiWaitPump(nullptr, nullptr); }
    } uninstall;
    EXPECT_TRUE(IsUiThread());

    g_pumps = 0;
    Event ev;
    EXPECT_EQ(WaitOne(ev, 60), kWaitTimeout);
    EXPECT_GE(g_pumps.load(), 3);

    g_pumps = 0;
    Sleep(60);
    EXPECT_GE(g_pumps.load(), 3);

    g_pumps = 0;
    EXPECT_TRUE(WaitUntil([] { return g_pumps.load() >= 5; }, 10000));
    EXPECT_FALSE(WaitUntil([] { return false; }, 20));

    // A worker's wait does not pump.
    g_pumps = 0;
    Thread t;
    t.Start([] { Sleep(30); });
    EXPECT_TRUE(t.Join(10000));  // this join itself is on the UI thread and pumps
    int afterJoin = g_pumps.load();
    Thread t2;
    std::atomic<bool> workerUi{true};
    t2.Start([&] {
        workerUi = IsUiThread();
        Sleep(30);
    });
    WaitOne(ev, 0);
    EXPECT_TRUE(t2.Join(10000));
    EXPECT_FALSE(workerUi.load());
    EXPECT_GE(afterJoin, 1);
}
