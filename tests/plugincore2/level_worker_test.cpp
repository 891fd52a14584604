// The level pages on the page worker: what a code without a routine posts,
// the refusal of a second start, the stop sequence with and without its
// pause, and the self-test key loop (one post per pass, an end within one
// pass of the stop, a failed pass that waits instead of spinning, the
// one-attempt bracket of the models that ask for it).
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <vector>

#include "../plugincore/sim_host.h"
#include "level_device.h"
#include "level_test_model.h"
#include "marbolt/plugin_abi.h"
#include "platform/sync.h"
#include "platform/ui.h"
#include "platform/ui_test.h"
#include "plugincore2/level_form.h"
#include "plugincore2/level_model.h"
#include "plugincore2/level_worker.h"

namespace {

using Clock = std::chrono::steady_clock;

// A worker client whose routine the test sets, posting to a plain window.
class Client : public pcore::WorkerClient {
public:
    explicit Client(plat::HWND window) : window_(window) {}
    std::function<pcore::OperationResult(int32_t)> run;
    pcore::OperationResult RunOperation(int32_t op) override { return run(op); }
    plat::HWND WorkerWindow() const override { return window_; }

private:
    plat::HWND window_;
};

class LevelWorker : public ::testing::Test {
protected:
    void SetUp() override {
        plat::EnsureUiApp();
        window_ = plat::CreateWindowEx(0, "", "worker", 0, 0, 0, 10, 10, nullptr, 0);
        plat::test::ObservePostedMessages([this](plat::HWND h, plat::UINT msg, plat::WPARAM wp, plat::LPARAM lp) {
            if (h != window_) return;
            std::lock_guard<std::mutex> l(m_);
            posts_.push_back({msg, static_cast<int32_t>(wp), static_cast<int32_t>(lp)});
        });
        pcore::g_DeviceData.MarkAllStale();
    }
    void TearDown() override {
        if (pcore::IsWorkerBusy()) pcore2::StopWorkerOperation(false);
        pcore::JoinWorkerThread();
        plat::test::ObservePostedMessages({});
        plat::DestroyWindow(window_);
        pcore2_test::TestModel().levelForm = yvrelForm_;
    }
    struct Post {
        plat::UINT msg;
        int32_t w, l;
        bool operator==(const Post& o) const { return msg == o.msg && w == o.w && l == o.l; }
    };
    std::vector<Post> Posts() {
        std::lock_guard<std::mutex> l(m_);
        return posts_;
    }
    void WaitForEnd() {
        ASSERT_TRUE(plat::test::WaitFor([] { return pcore::IsWorkerIdle() && !pcore::IsWorkerBusy(); }, 20000));
        pcore::JoinWorkerThread();
        plat::test::Settle();
    }
    size_t KeyTests() {
        size_t n = 0;
        for (const Post& p : Posts()) n += p.msg == marbolt::WM_PAGE_KEYTEST;
        return n;
    }
    // The key loop as the self-test page runs it, each pass stamped.
    void StartKeyLoop() {
        client_.run = [this](int32_t) {
            pcore2::RunKeyTestLoop(keyLock_, keys_, [this](int32_t r) {
                {
                    std::lock_guard<std::mutex> l(m_);
                    passTimes_.push_back(Clock::now());
                }
                plat::PostMessage(window_, marbolt::WM_PAGE_KEYTEST, static_cast<plat::WPARAM>(r), 0);
            });
            return pcore2::UnservedOperation(false);
        };
        ASSERT_TRUE(pcore::StartWorkerOperation(&client_, pcore::kOpSelfTestLoop));
    }

    pcore_test::SimHost host{"Yvrel_UNICODE"};
    plat::HWND window_ = nullptr;
    Client client_{nullptr};
    std::mutex m_;
    std::vector<Post> posts_;
    std::vector<Clock::time_point> passTimes_;
    plat::Mutex keyLock_;
    std::array<uint8_t, 3> keys_{};
    const pcore2::LevelForm* yvrelForm_ = pcore2_test::TestModel().levelForm;

    void UseWindow() { client_ = Client(window_); }
};

TEST_F(LevelWorker, ACodeWithoutARoutinePostsZeroOrNothing) {
    UseWindow();
    client_.run = [](int32_t op) { return op == pcore::kOpEnterRead ? pcore::Posted(1) : pcore2::UnservedOperation(); };
    ASSERT_TRUE(pcore::StartWorkerOperation(&client_, pcore::kOpWritePvUnit));
    WaitForEnd();
    EXPECT_EQ(Posts(), (std::vector<Post>{{marbolt::WM_PAGE_OPDONE, 4, 0}}));
    // A page that reports for itself (monitor, self test) gets nothing.
    client_.run = [](int32_t) { return pcore2::UnservedOperation(false); };
    ASSERT_TRUE(pcore::StartWorkerOperation(&client_, pcore::kOpWrite));
    WaitForEnd();
    EXPECT_EQ(Posts().size(), 1u);
    EXPECT_TRUE(host.Commands().empty());
}

TEST_F(LevelWorker, ASecondStartWhileOneRunsIsRefused) {
    UseWindow();
    plat::Event release;
    int runs = 0;
    client_.run = [&](int32_t) {
        ++runs;
        plat::WaitOne(release, 20000);
        return pcore::Posted(1);
    };
    ASSERT_TRUE(pcore::StartWorkerOperation(&client_, pcore::kOpReadAll));
    EXPECT_FALSE(pcore::StartWorkerOperation(&client_, pcore::kOpReadAll));
    release.Set();
    WaitForEnd();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(Posts(), (std::vector<Post>{{marbolt::WM_PAGE_OPDONE, 2, 1}}));
}

TEST_F(LevelWorker, AStopWithNothingRunningReturnsAndBracketsTheHost) {
    // The worker starts idle: a stop before any operation does not wait.
    EXPECT_TRUE(pcore::IsWorkerIdle());
    pcore2::StopWorkerOperation(false);
    EXPECT_EQ(host.Codes(), (std::vector<int32_t>{marbolt::HostSetBusy, marbolt::HostSetIdle}));
    // The pause of the popups and the self-test Stop is the model's.
    const Clock::time_point start = Clock::now();
    pcore2::StopWorkerOperation(true);
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(pcore2::Form().stopPauseMs));
    EXPECT_EQ(pcore2::Form().stopPauseMs, 300u);
}

TEST_F(LevelWorker, TheKeyLoopPostsEveryPassAndEndsWithinOneAfterTheStop) {
    UseWindow();
    dynamic_cast<sim::MakerHartDevice&>(host.Device()).maker.keys = {0x12, 0x34, 0x56};
    StartKeyLoop();
    ASSERT_TRUE(plat::test::WaitFor([this] { return KeyTests() >= 3; }, 20000));
    pcore2::StopWorkerOperation(false);
    EXPECT_TRUE(pcore::IsWorkerIdle());
    WaitForEnd();
    const size_t passes = host.Commands().size();
    // Every pass was a 244 and posted its result; none after the stop.
    EXPECT_EQ(host.Commands(), std::vector<uint8_t>(passes, 244));
    EXPECT_EQ(KeyTests(), passes);
    for (const Post& p : Posts()) EXPECT_EQ(p.w, 1);
    {
        plat::Mutex& lock = keyLock_;
        lock.Lock();
        EXPECT_EQ(keys_, (std::array<uint8_t, 3>{0x12, 0x34, 0x56}));
        lock.Unlock();
    }
    // Without the one-attempt form no attempt count is set.
    for (int32_t code : host.Codes()) EXPECT_NE(code, marbolt::HostSetAttempts);
}

TEST_F(LevelWorker, AFailedPassWaitsInsteadOfSpinningOnALostPort) {
    UseWindow();
    host.silentCommand = 244;
    keys_ = {7, 7, 7};
    StartKeyLoop();
    ASSERT_TRUE(plat::test::WaitFor([this] { return KeyTests() >= 3; }, 20000));
    pcore2::StopWorkerOperation(false);
    WaitForEnd();
    std::vector<Clock::time_point> times;
    {
        std::lock_guard<std::mutex> l(m_);
        times = passTimes_;
    }
    const auto wait = std::chrono::milliseconds(pcore2::Form().keyTest.failedPassWaitMs);
    for (size_t i = 1; i < times.size(); ++i) EXPECT_GE(times[i] - times[i - 1], wait) << i;
    for (const Post& p : Posts()) EXPECT_EQ(p.w, 0);
    // A failed pass leaves the page's key bytes alone.
    EXPECT_EQ(keys_, (std::array<uint8_t, 3>{7, 7, 7}));
}

TEST_F(LevelWorker, TheOneAttemptFormBracketsEachPass) {
    pcore2::LevelForm form;
    form.keyTest.singleAttempt = true;
    pcore2_test::TestModel().levelForm = &form;
    EXPECT_EQ(pcore2::KeyTestPass(keyLock_, keys_), 1);
    const std::vector<int32_t> codes = host.Codes();
    ASSERT_GE(codes.size(), 4u);
    EXPECT_EQ(codes.front(), marbolt::HostSetAttempts);
    EXPECT_EQ(codes[codes.size() - 2], marbolt::HostSendCommand);
    EXPECT_EQ(codes.back(), marbolt::HostSetAttempts);
}

}  // namespace
