// The level pages end to end (Yvrel_UNICODE's and the later level
// models'): the program connected over a pseudo-terminal to the simulated
// level transmitter, the plug-in loaded by the dynamic loader, the
// simulator's time held still.
#pragma once

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <thread>

#include "level_device.h"
#include "page_e2e_fixture.h"

namespace pagee2e {

// The pages of a level plug-in over its simulated device.
class LevelPageTest : public PluginPageTest {
protected:
    explicit LevelPageTest(std::string model, std::string device = "")
        : PluginPageTest(std::move(model), std::move(device)) {}
    void SetUp() override {
        PluginPageTest::SetUp();
        sim.SetTimeRunning(false);
    }
    // The level models' loops: the monitor starts a pass every 3 s; a key
    // test pass without a reply waits 250 ms once it has ended.
    static constexpr uint32_t kMonitorPeriodMs = 3000, kFailedKeyPassWaitMs = 250;
    // Failed key test passes follow one another no sooner than a silent
    // request's start wait and that wait.
    void ExpectFailedKeyPassesPaced(size_t from) {
        ExpectFailedPassesPaced(from, 244, host::Global().hart.startWaitMs + kFailedKeyPassWaitMs);
    }
    template <class F>
    auto Level(F&& f) {
        return DeviceAs<sim::LevelHartDevice>(f);
    }
    // The data of the last request of a command since from.
    sim::Bytes LastData(size_t from, int command) {
        const auto log = sim.Requests();
        for (size_t i = log.size(); i-- > from;)
            if (log[i].command == command) return log[i].data;
        return {};
    }
    std::vector<sim::Bytes> AllData(size_t from, int command) { return DataSince(from, command); }
    // The 201 / 202 requests since from: their data after the guard prefix,
    // and their sub-commands.
    std::vector<sim::Bytes> MakerData(size_t from, int command) {
        std::vector<sim::Bytes> r;
        for (const sim::Bytes& d : AllData(from, command))
            if (d.size() >= 3) r.emplace_back(d.begin() + 2, d.end());
        return r;
    }
    std::vector<int> Subs(size_t from, int command) {
        std::vector<int> subs;
        for (const auto& d : MakerData(from, command)) subs.push_back(d[0]);
        return subs;
    }
    // A box text as the dictionary gives it, its line breaks taken in.
    std::string BoxText(const char* key) { return plat::WithLineBreaks(Dict(key)); }
    // Clicks and waits for the operation to end, its boxes answered: the
    // operation has begun once the page took in its end, or it has sent a
    // request or shown a box (the buttons that work on the UI thread).
    std::vector<int> ClickAndSettle(plat::HWND page, int id) {
        return ActAndSettle(page, [&] { Click(page, id); });
    }
    std::vector<int> ActAndSettle(plat::HWND page, const std::function<void()>& act) {
        const size_t before = sim.Requests().size();
        const size_t boxes = plat::test::MessageBoxes().size();
        bool done = false;
        plat::test::ObservePostedMessages([&done, page](plat::HWND h, plat::UINT msg, plat::WPARAM, plat::LPARAM) {
            if (h == page && msg == marbolt::WM_PAGE_OPDONE) done = true;
        });
        act();
        EXPECT_TRUE(WaitFor([&] {
            return done || sim.Requests().size() > before || plat::test::MessageBoxes().size() > boxes;
        }));
        EXPECT_TRUE(WaitFor(Settled));
        plat::test::ObservePostedMessages({});
        plat::test::Settle();
        return CommandsSince(before);
    }
    bool Enabled(plat::HWND page, int id) { return plat::IsWindowEnabled(plat::GetDlgItem(page, id)); }
    // The basic settings page's backup (19045) while its restore's (19044)
    // question is open on the worker, that question then answered No; true
    // when the backup waits for the worker (disabled, it takes no click), a
    // click that comes all the same is refused with the beep, and the page
    // is idle again.
    bool BackupWaitsDuringRestoreQuestion(plat::HWND page) {
        bool held = false, beeped = false;
        std::thread t([&] {
            if (!plat::test::WaitForOpenMessageBox(30000)) return;
            const plat::HWND backup = plat::GetDlgItem(page, 19045);
            held = !plat::IsWindowEnabled(backup) && !plat::test::Click(backup);
            const int beeps = plat::test::BeepCount();
            plat::SendCommandNotify(backup, plat::BN_CLICKED);
            beeped = plat::test::BeepCount() == beeps + 1;
            plat::test::AnswerMessageBox(plat::IDNO);
        });
        ClickWhileRunning(page, 19044);
        const bool settled = WaitFor(Settled);
        t.join();
        return held && beeped && settled;
    }
    static sim::Bytes Cat(sim::Bytes a, const sim::Bytes& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }
    static sim::Bytes FloatBytes(float f) {
        sim::Bytes b;
        sim::PutFloat(b, f);
        return b;
    }
    // A review report's bytes with the minute of saving masked.
    static std::string MaskedPrintTime(const std::string& bytes) {
        return std::regex_replace(bytes, std::regex("Print time: \\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}"),
                                  "Print time: YYYY-MM-DD hh:mm");
    }
    // A saved report against tests/data/<name>_<language>.inf (written
    // anew when MARBOLT_UPDATE_GOLDEN is set).
    void ExpectGoldenReport(const std::string& name, const std::string& bytes) {
        const std::string golden = std::string(MARBOLT_TEST_DATA_DIR) + "/" + name + "_" + GetParam() + ".inf";
        if (std::getenv("MARBOLT_UPDATE_GOLDEN")) std::ofstream(golden, std::ios::binary) << MaskedPrintTime(bytes);
        EXPECT_EQ(MaskedPrintTime(bytes), ReadBytes(golden)) << golden;
    }
    // Saves the review report with Enter on the page (the Save button may
    // be hidden once the page shows the device).
    void SaveReportByEnter(plat::HWND page) {
        AwaitSettled();
        ActAndSettle(page, [page] { plat::PostMessage(page, marbolt::WM_PAGE_ENTERKEY, 0, 0); });
    }
};

class YvrelPageTest : public LevelPageTest {
protected:
    YvrelPageTest() : LevelPageTest("Yvrel_UNICODE") {}
    // A later level model: its plug-in and the simulated device it serves.
    YvrelPageTest(std::string model, std::string device) : LevelPageTest(std::move(model), std::move(device)) {}
};

}  // namespace pagee2e
