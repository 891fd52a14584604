// The monitor page's poll loop and the self-test page's key test against the
// simulated transmitter.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "page_sim_fixture.h"
#include "plugincore/enum_tables.h"
#include "plugincore/pages/monitor_dialog.h"
#include "plugincore/pages/self_test_dialog.h"

using namespace pcore;
using Clock = std::chrono::steady_clock;

namespace {

// A loop on its own thread, as the page worker runs it, stopped by clearing
// a flag and waking its wait, as the page's stop does.
class LoopThread {
public:
    template <class F>
    explicit LoopThread(F&& loop) : thread_([this, loop] { loop([this] { return running_.load(); }); }) {}
    ~LoopThread() { Stop(); }
    void Stop() {
        running_ = false;
        plat::NotifyWaiters();
        if (thread_.joinable()) thread_.join();
    }

private:
    std::atomic<bool> running_{true};
    std::thread thread_;
};

struct Samples {
    std::mutex m;
    std::vector<int32_t> results;
    std::vector<float> loopCurrents;
    std::vector<Clock::time_point> times;

    size_t Count() {
        std::lock_guard<std::mutex> l(m);
        return results.size();
    }
    bool WaitFor(size_t n) {
        const auto end = Clock::now() + std::chrono::seconds(60);
        while (Count() < n && Clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return Count() >= n;
    }
};

using MonitorPage = pagetest::SimPageTest;

TEST_F(MonitorPage, EntryReadsSettingsOnceThenTheDeviceVariables) {
    ASSERT_EQ(MonitorReadValues(nullptr), 1);
    EXPECT_EQ(SentCommands(), (std::vector<int>{15, 202, 233}));
    EXPECT_EQ(sim.Requests().back().data, (sim::Bytes{4, 3, 1, 2}));
    sim.ClearRequests();
    ASSERT_EQ(MonitorReadValues(nullptr), 1);
    EXPECT_EQ(SentCommands(), (std::vector<int>{233}));
}

TEST_F(MonitorPage, PollsEveryTwoSecondsWithMovingValuesAndStopsWhenStopped) {
    Device([](sim::MakerHartDevice& d) {
        d.state.pressureWobbleKpa = 20.0;  // a clearly moving process
        return 0;
    });
    ASSERT_EQ(MonitorReadValues(nullptr), 1);
    plat::Mutex lock;
    Samples samples;
    LoopThread loop([&](const std::function<bool()>& running) {
        MonitorPollLoop(lock, running, [&](int32_t r) {
            lock.Lock();
            const float current = g_DeviceData.LoopCurrent.Float();
            lock.Unlock();
            std::lock_guard<std::mutex> l(samples.m);
            samples.results.push_back(r);
            samples.loopCurrents.push_back(current);
            samples.times.push_back(Clock::now());
        });
    });
    ASSERT_TRUE(samples.WaitFor(3));
    loop.Stop();
    const size_t polls = sim.Requests().size();
    const size_t posted = samples.Count();
    EXPECT_EQ(samples.results, std::vector<int32_t>(posted, 1));
    // Successful polls are at least one period apart.
    for (size_t i = 1; i < posted; ++i)
        EXPECT_GE(samples.times[i] - samples.times[i - 1], std::chrono::milliseconds(kMonitorPeriodMs - 50));
    EXPECT_NE(samples.loopCurrents.front(), samples.loopCurrents.back());
    const MonitorTexts texts = MonitorSampleTexts();
    EXPECT_EQ(texts.rangeUnit, "kPa");
    EXPECT_FALSE(texts.loopCurrent.empty());
    // A stopped monitor polls no more.
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    EXPECT_EQ(sim.Requests().size(), polls);
    EXPECT_EQ(samples.Count(), posted);
}

TEST_F(MonitorPage, FailedPollIsPosted) {
    // The host tries each request three times: two polls fail.
    sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 6, 233));
    plat::Mutex lock;
    Samples samples;
    LoopThread loop([&](const std::function<bool()>& running) {
        MonitorPollLoop(lock, running, [&](int32_t r) {
            std::lock_guard<std::mutex> l(samples.m);
            samples.results.push_back(r);
        });
    });
    ASSERT_TRUE(samples.WaitFor(2));
    loop.Stop();
    EXPECT_NE(samples.results[0], 1);
    EXPECT_NE(samples.results[1], 1);
}

// A poll answered without its data, or one byte short, is repeated at once
// as one the device did not answer is after its attempts; the next good
// poll waits out the period again.
TEST_F(MonitorPage, APollFailedOnAShortReplyIsRepeatedAtOnce) {
    const uint32_t period = 4000;
    for (sim::FaultKind kind : {sim::FaultKind::NoData, sim::FaultKind::ShortByOne}) {
        SCOPED_TRACE(sim::FaultKindName(kind));
        sim.InjectFault(sim::Fault(kind, 1, 233));
        plat::Mutex lock;
        Samples samples;
        LoopThread loop([&](const std::function<bool()>& running) {
            MonitorPollLoop(
                lock, running,
                [&](int32_t r) {
                    std::lock_guard<std::mutex> l(samples.m);
                    samples.results.push_back(r);
                    samples.times.push_back(Clock::now());
                },
                period);
        });
        ASSERT_TRUE(samples.WaitFor(2));
        loop.Stop();
        EXPECT_NE(samples.results[0], 1);
        EXPECT_EQ(samples.results[1], 1);
        EXPECT_LT(samples.times[1] - samples.times[0], std::chrono::milliseconds(period / 2));
        EXPECT_EQ(samples.Count(), 2u);  // the good poll waits for the period
    }
}

// The adapter pulled while a loop runs and the port gone with it: every pass
// now fails at once instead of after its time-outs, and the passes still
// keep the loop's period. Returns the times of the failed passes.
template <class RunLoop>
std::vector<Clock::time_point> FailedPassesAfterThePortWent(RunLoop&& run) {
    Samples samples;
    LoopThread loop([&](const std::function<bool()>& running) {
        run(running, [&](int32_t r) {
            std::lock_guard<std::mutex> l(samples.m);
            samples.results.push_back(r);
            samples.times.push_back(Clock::now());
        });
    });
    EXPECT_TRUE(samples.WaitFor(2));
    host::Global().serialPort.Close();
    EXPECT_TRUE(samples.WaitFor(samples.Count() + 8));
    loop.Stop();
    std::vector<Clock::time_point> failed;
    for (size_t i = 0; i < samples.results.size(); ++i)
        if (samples.results[i] != 1) failed.push_back(samples.times[i]);
    return failed;
}

void ExpectPassesApart(const std::vector<Clock::time_point>& times, std::chrono::milliseconds period) {
    ASSERT_GE(times.size(), 6u);
    // The pass under way when the port went may end early; the rest keep
    // the period.
    for (size_t i = 2; i < times.size(); ++i)
        EXPECT_GE(times[i] - times[i - 1], period - std::chrono::milliseconds(5)) << i;
}

TEST_F(MonitorPage, PortGoneUnderARunningMonitorKeepsThePollPeriod) {
    const uint32_t period = 200;
    plat::Mutex lock;
    ExpectPassesApart(FailedPassesAfterThePortWent([&](auto running, auto post) {
                          MonitorPollLoop(lock, running, post, period);
                      }),
                      std::chrono::milliseconds(period));
}

TEST_F(MonitorPage, TemperatureRowFollowsTheSensorConfiguration) {
    struct Case {
        uint8_t mode;
        const char *label, *value;
    };
    sim.SetTimeRunning(false);
    const Case cases[] = {{1, "MONITOR_DLG_STATIC_S8", "Pt100"},
                          {2, "MONITOR_DLG_STATIC_S8", "Pt1000"},
                          {0, "MONITOR_DLG_STATIC_S7", nullptr}};
    for (const Case& c : cases) {
        Device([&](sim::MakerHartDevice& d) {
            d.maker.workMode = c.mode;
            return 0;
        });
        g_DeviceData.MarkAllStale();
        ASSERT_EQ(MonitorReadValues(nullptr), 1);
        const MonitorTexts t = MonitorSampleTexts();
        EXPECT_EQ(t.temperatureLabelKey, c.label);
        if (c.value) {
            EXPECT_EQ(t.temperature, c.value);
            EXPECT_TRUE(t.temperatureUnit.empty());
        } else {
            EXPECT_EQ(t.temperature, "23.50");
        }
    }
}

TEST(SelfTestKeys, ASetBitIsAReleasedKey) {
    using P = std::array<bool, 3>;  // S, M, Z
    EXPECT_EQ(KeysPressed(0x16), (P{false, false, false}));
    EXPECT_EQ(KeysPressed(0x00), (P{true, true, true}));
    EXPECT_EQ(KeysPressed(0x10), (P{true, false, true}));
    EXPECT_EQ(KeysPressed(0x04), (P{false, true, true}));
}

using SelfTestPage = pagetest::SimPageTest;

TEST_F(SelfTestPage, ReadSendsTheSelfTestCommandOnce) {
    EXPECT_EQ(SelfTestRead(nullptr), 1);
    EXPECT_EQ(SentCommands(), (std::vector<int>{48}));
}

TEST_F(SelfTestPage, KeyTestShowsTheDeviceKeysUntilStopped) {
    Device([](sim::MakerHartDevice& d) {
        d.maker.keys = {0x10, 0, 0};  // M released, S and Z pressed
        return 0;
    });
    plat::Mutex lock;
    std::array<uint8_t, 3> keys = {0x16, 0, 0};
    Samples passes;
    LoopThread loop([&](const std::function<bool()>& running) {
        KeyTestLoop(lock, keys, running, [&](int32_t r) {
            std::lock_guard<std::mutex> l(passes.m);
            passes.results.push_back(r);
        });
    });
    ASSERT_TRUE(passes.WaitFor(3));
    loop.Stop();
    lock.Lock();
    EXPECT_EQ(KeysPressed(keys[0]), (std::array<bool, 3>{true, false, true}));
    lock.Unlock();
    const size_t sent = sim.Requests().size();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(sim.Requests().size(), sent);
}

TEST_F(SelfTestPage, PortGoneUnderARunningKeyTestKeepsItsPace) {
    plat::Mutex lock;
    std::array<uint8_t, 3> keys{};
    ExpectPassesApart(FailedPassesAfterThePortWent([&](auto running, auto post) {
                          KeyTestLoop(lock, keys, running, post);
                      }),
                      std::chrono::milliseconds(kKeyTestPeriodMs));
}

}  // namespace
