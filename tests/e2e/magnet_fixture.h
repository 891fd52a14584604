// The magnetic characteristic page of a level plug-in end to end and the
// dialogs it opens (the automatic configuration, the top-signal check).
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "../plugincore2/autoconfig_log_lines.h"
#include "platform/ui_chart.h"
#include "yvrel_fixture.h"

namespace pagee2e {

// Ends the test program when the guarded steps have not returned in time,
// so that a hang fails its test instead of holding the suite.
class HangGuard {
public:
    HangGuard(std::chrono::seconds limit, std::string what)
        : thread_([this, limit, what = std::move(what)] {
              std::unique_lock<std::mutex> l(m_);
              if (!cv_.wait_for(l, limit, [this] { return done_; })) {
                  std::fprintf(stderr, "hung for %llds: %s\n", static_cast<long long>(limit.count()), what.c_str());
                  std::fflush(stderr);
                  std::_Exit(3);
              }
          }) {}
    ~HangGuard() {
        {
            std::lock_guard<std::mutex> l(m_);
            done_ = true;
        }
        cv_.notify_all();
        thread_.join();
    }
    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;

private:
    std::mutex m_;
    std::condition_variable cv_;
    bool done_ = false;
    std::thread thread_;
};

class MagnetPageTest : public YvrelPageTest {
protected:
    MagnetPageTest() = default;
    MagnetPageTest(std::string model, std::string device) : YvrelPageTest(std::move(model), std::move(device)) {}
    uint16_t Word(size_t at) {
        return Level([at](sim::LevelHartDevice& d) {
            return static_cast<uint16_t>(d.level.magnetBlock[at] << 8 | d.level.magnetBlock[at + 1]);
        });
    }
    std::vector<std::string> LogLines() { return autoconfig_test::LogLinesOf(folder.Dir() + "log.txt"); }
    // Presses a button of the page that opens a modal dialog and runs body
    // on another thread with the dialog; this thread serves the interface
    // until the dialog has ended and body has returned (body may still ask
    // the interface after the dialog is gone). exitId: a button that closes
    // the dialog after body, 0 when body closes it itself.
    void WithModal(plat::HWND page, int button, int exitId, const std::function<void(plat::HWND)>& body) {
        AwaitSettled();
        std::atomic<bool> done{false};
        std::thread t([&] {
            plat::HWND dlg = nullptr;
            const bool opened = plat::test::WaitFor([&] { return (dlg = plat::test::OpenModal()) != nullptr; }, 20000);
            EXPECT_TRUE(opened);
            if (opened) {
                body(dlg);
                if (exitId && plat::IsWindow(dlg)) plat::test::Click(plat::GetDlgItem(dlg, exitId));
            }
            done = true;
        });
        plat::test::Click(plat::GetDlgItem(page, button));
        // A plain join would stop serving the calls body makes.
        plat::WaitUntil([&] { return done.load(); }, plat::kInfinite);
        t.join();
    }
    // The automatic configuration, closed with Exit after body.
    void WithAutoConfig(plat::HWND page, const std::function<void(plat::HWND)>& body) {
        WithModal(page, 19044, 2017, body);
    }
    // The top-signal check; body closes it last (the click returns once
    // the polling thread has ended and the dialog is gone).
    void WithTopSignal(plat::HWND page, const std::function<void(plat::HWND)>& body) {
        WithModal(page, 19045, 0, body);
    }
    // Starts an operation with the boxes and waits for it to end (the
    // worker back at monitoring); shot: a screenshot of the dialog while the operation runs.
    static void RunOperation(plat::HWND dlg, bool p, bool a, bool r, const std::string& shot = "") {
        plat::CheckDlgButton(dlg, 19073, p ? plat::BST_CHECKED : plat::BST_UNCHECKED);
        plat::CheckDlgButton(dlg, 13002, a ? plat::BST_CHECKED : plat::BST_UNCHECKED);
        plat::CheckDlgButton(dlg, 13003, r ? plat::BST_CHECKED : plat::BST_UNCHECKED);
        plat::test::Click(plat::GetDlgItem(dlg, 2016));
        plat::test::WaitFor([] { return host::GetCommState() == host::kCommBusy; }, 20000);
        if (!shot.empty()) plat::test::SaveScreenshot(dlg, plat::test::OutputDir() + shot);
        plat::test::WaitFor([] { return host::GetCommState() == host::kCommIdle; }, 120000);
    }
    static plat::ChartCtrl& ChartOf(plat::HWND dlg, int id) {
        return *dynamic_cast<plat::ChartCtrl*>(plat::Window::FromHandle(plat::GetDlgItem(dlg, id)));
    }
    // An axis' limits as the interface thread holds them.
    static std::pair<double, double> Limits(plat::HWND dlg, int chart, bool bottom) {
        std::pair<double, double> r;
        plat::RunOnUiThread([&] {
            const plat::ChartAxis& a = bottom ? ChartOf(dlg, chart).BottomAxis() : ChartOf(dlg, chart).LeftAxis();
            r = {a.Min(), a.Max()};
        });
        return r;
    }
    // Waits for the polls to show a changed device (two more polls).
    void AwaitPolls(size_t polls = 2) {
        const size_t n = sim.Requests().size();
        ASSERT_TRUE(sim.WaitForRequests(n + polls + 1, std::chrono::milliseconds(30000)));
        plat::test::Settle(50);
    }
    std::vector<std::string> BoxTexts(size_t from) {
        std::vector<std::string> t;
        const auto boxes = plat::test::MessageBoxes();
        for (size_t i = from; i < boxes.size(); ++i) t.push_back(boxes[i].text);
        return t;
    }
};

}  // namespace pagee2e
