// The host core connected over a pseudo-terminal to the simulated PraxoP
// transmitter, with the installed PraxoP plug-in loaded by the dynamic
// loader and its pages hosted in a real view window: the pages are driven
// as an engineer drives them and photographed with device values.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "../host/host_fixture.h"
#include "box_texts.h"
#include "connect.h"
#include "field_simulator.h"
#include "maker_device.h"
#include "marbolt/maker_values.h"
#include "marbolt/plugin_abi.h"
#include "marbolt/vector_insert_report.h"
#include "my_global.h"
#include "plugin_probe.h"
#include "plugin_loader.h"
#include "platform/ini.h"
#include "platform/sync.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "platform/ui_test.h"
#include "walk_timing.h"

namespace pagee2e {

namespace fs = std::filesystem;

inline std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The text of a report file (UTF-16LE after its byte-order mark) as UTF-8.
inline std::string ReportText(const std::string& bytes) {
    std::u16string units;
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
        units.push_back(static_cast<char16_t>(uint8_t(bytes[i]) | uint8_t(bytes[i + 1]) << 8));
    return plat::Utf16ToUtf8(units);
}

// A review report's bytes with the stamp of the moment it was saved masked.
inline std::string MaskedReport(const std::string& bytes) {
    const std::string text = std::regex_replace(ReportText(bytes), std::regex("\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}"),
                                                "YYYY-MM-DD hh:mm", std::regex_constants::format_first_only);
    std::string masked = bytes.substr(0, 2);
    for (char16_t u : plat::Utf8ToUtf16(text)) masked += {static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)};
    return masked;
}

class PageViewUi : public hosttest::RecordingUi {
public:
    void* ViewWindowHandle() override { return view; }
    plat::HWND view = nullptr;
};

// Every sample a monitor page takes in, with the texts the page shows once
// it has handled it. A state that lasts one poll (the emptied values after a
// lost poll) is seen this way however late the test thread looks.
class MonitorSamples {
public:
    struct Sample {
        int32_t result;
        std::map<int, std::string> texts;
    };
    MonitorSamples(plat::HWND page, std::vector<int> ids) {
        plat::test::ObservePostedMessages([this, page, ids](plat::HWND h, plat::UINT msg, plat::WPARAM wp, plat::LPARAM) {
            if (h != page || msg != marbolt::WM_PAGE_SAMPLE) return;
            Sample s{static_cast<int32_t>(wp), {}};
            for (int id : ids) s.texts[id] = plat::GetDlgItemText(page, id);
            seen_.push_back(std::move(s));
        });
    }
    ~MonitorSamples() { plat::test::ObservePostedMessages({}); }
    MonitorSamples(const MonitorSamples&) = delete;
    MonitorSamples& operator=(const MonitorSamples&) = delete;

    // The first failed sample and the good one after it (null until seen).
    const Sample* FirstFailed() const {
        for (const Sample& s : seen_)
            if (s.result != 1) return &s;
        return nullptr;
    }
    const Sample* GoodAfterFirstFailed() const {
        const Sample* failed = FirstFailed();
        if (!failed) return nullptr;
        for (const Sample* s = failed + 1; s < seen_.data() + seen_.size(); ++s)
            if (s->result == 1) return s;
        return nullptr;
    }

private:
    std::vector<Sample> seen_;  // the UI thread's (the test's own thread)
};

// The waits of a test that drives plug-in pages hosted in a view, and the
// end of such a test.
struct HostedPages {
    // Serves the UI until cond holds (generous time-out).
    static bool WaitFor(const std::function<bool()>& cond, uint32_t ms = 60000) {
        const uint32_t start = plat::GetTickCount();
        while (!cond()) {
            if (plat::GetTickCount() - start > ms) return false;
            plat::PumpMessages(10);
        }
        return true;
    }
    static bool Idle() { return host::GetCommState() == host::kCommIdle; }
    // How often a command stands in a list of commands sent.
    static size_t Count(const std::vector<int>& commands, int command) {
        return static_cast<size_t>(std::count(commands.begin(), commands.end(), command));
    }
    // The line is idle, the page's last operation has ended, its message
    // boxes included (a page refuses to start an operation while one runs),
    // and the page has taken in the result the worker posted before it ended.
    static bool Settled() {
        return Idle() && e2e::ThreadsNamed("page-worker") == 0 && !plat::test::PostsPending();
    }
    // The program started anew: the plug-in unloaded (its pages closed)
    // and the connection made again. False when the connection fails.
    static bool Reconnect() {
        host::UnloadDevicePlugin();
        if (host::RunConnectSequence() != 1) return false;
        host::OnConnectResult(1);
        return true;
    }
    // The plug-in unloaded (its pages closed), the line closed, the
    // simulator stopped and the view gone.
    static void CloseHostedPages(sim::FieldSimulator& sim, plat::HWND view) {
        host::UnloadDevicePlugin();
        host::Global().serialPort.Close();
        sim.Stop();
        host::SetUi(nullptr);
        plat::DestroyWindow(view);
        plat::test::LimitPauses(-1);
    }
};

// Parameter: the language (CN, EN or RU), or the language and a case of the
// test's own after a slash ("EN/Echo"). The model (simulated device,
// plug-in library and dictionary of one name) is PraxoP unless a derived
// fixture names another; device names a simulated device of another name
// that the model's plug-in serves.
class PluginPageTest : public ::testing::TestWithParam<std::string>, protected HostedPages {
protected:
    explicit PluginPageTest(std::string model = "PraxoP", std::string device = "")
        : model_(std::move(model)), device_(device.empty() ? model_ : std::move(device)), folder("HART", Language()) {}

    static std::string Language() {
        const std::string& p = GetParam();
        return p.substr(0, p.find('/'));
    }
    // The case after the language; empty when the parameter names none.
    static std::string Case() {
        const std::string& p = GetParam();
        const size_t slash = p.find('/');
        return slash == std::string::npos ? std::string() : p.substr(slash + 1);
    }

    void SetUp() override {
        plat::EnsureUiApp();
        plat::test::ClearRecords();
        // The simulator stores at once; the plug-in's fixed pauses (a
        // store's wait, a finished step shown) only cost time here.
        plat::test::LimitPauses(0);
        ui.view = plat::CreateWindowEx(0, "", "view", plat::WS_VISIBLE, 0, 0, 660, 500, nullptr, 0);
        host::SetUi(&ui);
        const fs::path app = MARBOLT_APP_DIR;
        for (const std::string& f : {std::string("Driver/00000001/Device.link"), "Dict/" + model_ + ".dct"})
            folder.Write(f, ReadBytes(app / f));
        const std::string library = "Driver/00000001/" + model_ + ".so";
        fs::copy_file(app / library, folder.Dir() + library);
        for (const char* pictures : {"wiring", "clone", "tempcomp", "polynomial", "level"})
            fs::copy(app / "Driver/00000001" / pictures, folder.Dir() + "Driver/00000001/" + pictures);
        fs::create_directories(folder.Dir() + "CloneFiles");
        hosttest::ResetMasterSettings();
        ASSERT_TRUE(host::Global().Init(folder.Dir()));
        sim.AddModel(device_, pollAddress_);
        std::string error;
        ASSERT_TRUE(sim.Start(&error)) << error;
        folder.Write("comports.ini", "[PORTS]\nCOM3=" + sim.PortPath() + "\n");
        ASSERT_EQ(host::Global().serialPort.Open(3, 38400, 8, 0, 1), 1) << hosttest::PortOpenFailure(sim.PortPath());
        BeforeConnect();
        host::Global().connectPollAddress = pollAddress_;
        ASSERT_EQ(host::RunConnectSequence(), 1);
        host::OnConnectResult(1);
        if (expectConnected_) { ASSERT_EQ(host::Global().connected, 1); }
    }
    // Runs once the line is open, before the program connects (a test
    // that injects a fault for the connection).
    virtual void BeforeConnect() {}
    // False: a test of a device the plug-in does not take over.
    bool expectConnected_ = true;
    // The device's short address, at which the program connects.
    uint8_t pollAddress_ = 0;
    void TearDown() override { CloseHostedPages(sim, ui.view); }

    // Selects the page at its tree address and waits for its entry read. The
    // last operation ends first: a page entered while one still finishes
    // would be refused its entry read.
    plat::HWND Open(int group, int item) {
        if (!WaitFor(Settled)) {
            ADD_FAILURE() << "a page operation still runs; a page chosen to stop a loop is opened with OpenLeavingALoop";
            return nullptr;
        }
        return ChooseInTree(group, item);
    }
    // The same while the current page's loop runs: choosing another page stops it.
    plat::HWND OpenLeavingALoop(int group, int item) {
        if (!WaitFor(Idle)) return nullptr;
        return ChooseInTree(group, item);
    }
    plat::HWND ChooseInTree(int group, int item) {
        host::ForwardTreeSelection(marbolt::TreeItemData(group, item));
        WaitFor(Idle);
        plat::PumpMessages(250);
        plat::HWND page = nullptr;
        for (plat::HWND h : plat::GetChildren(ui.view))
            if (plat::IsWindowVisible(h)) page = h;
        return page;
    }
    std::string Dict(const std::string& key) {
        return plat::IniReadString(folder.Dir() + "Dict/" + model_ + ".dct", key, Language());
    }
    // A text of the host's dictionary "hart.dct" as a box shows it.
    std::string HartText(const std::string& key) { return e2e::HartBoxText(folder.Dir(), key, Language()); }
    // What a request the device answered with this response code shows.
    std::string Refused(int responseCode, const std::string& meaningKey) {
        return e2e::RefusedText(folder.Dir(), Language(), responseCode, meaningKey);
    }
    std::string Text(plat::HWND page, int id) { return plat::GetDlgItemText(page, id); }
    // The information page of the PraxoT4 family: its long-tag edit is
    // 12087 (there is no 12088) and comes before the Read and Write buttons.
    static void ExpectLongTagBeforeTheButtons(plat::HWND page) {
        EXPECT_EQ(plat::GetDlgItem(page, 12088), nullptr);
        const std::vector<plat::HWND> children = plat::GetChildren(page);
        const auto at = [&](int id) { return std::find(children.begin(), children.end(), plat::GetDlgItem(page, id)); };
        ASSERT_NE(at(12087), children.end());
        EXPECT_LT(at(12087), at(12059));
        EXPECT_LT(at(12087), at(12060));
    }
    // The worker ends just after the page shows an operation's result: a
    // click or a choice waits for that, as an engineer's hand would, and for
    // the page to take the result in.
    static void AwaitSettled() {
        ASSERT_TRUE(WaitFor(Settled))
            << "a page operation still runs; a button that stops it is pressed with ClickWhileRunning";
        plat::test::Settle();
    }
    void Click(plat::HWND page, int id) {
        AwaitSettled();
        plat::test::Click(plat::GetDlgItem(page, id));
    }
    // A review page's report saved: the file dialog answered with path,
    // Save (3001) pressed; true when the page is idle again.
    bool SaveReview(plat::HWND page, const std::string& path) {
        plat::test::AnswerFileDialog(path);
        Click(page, 3001);
        return WaitFor([&] { return plat::test::FileDialogs().size() >= 1 && Settled(); }, 20000);
    }
    // Typing waits too: a result the page has not yet taken in would
    // overwrite what was typed before the next click sends it.
    void Type(plat::HWND page, int id, const std::string& text) {
        AwaitSettled();
        plat::test::TypeText(plat::GetDlgItem(page, id), text);
    }
    // Enter in a control of the page, as the host's frame hands key
    // messages to the plug-in.
    static void PressEnter(plat::HWND page, int id) {
        const plat::HWND control = plat::GetDlgItem(page, id);
        plat::SetFocus(control);
        plat::MSG msg{};
        msg.hwnd = control;
        msg.message = plat::WM_KEYDOWN;
        msg.wParam = plat::VK_RETURN;
        host::ForwardPluginMessage(&msg);
    }
    // A click meant for the running operation (a stop button of a loop).
    void ClickWhileRunning(plat::HWND page, int id) { plat::test::Click(plat::GetDlgItem(page, id)); }
    void Select(plat::HWND page, int id, int index) {
        AwaitSettled();
        plat::test::SelectIndex(plat::GetDlgItem(page, id), index);
    }
    // Presses a collect button and, from another thread, waits for a good
    // sample in the popup it opens and presses OK; this thread serves the
    // popup meanwhile. shot: a screenshot of the popup first. afterOk runs on
    // the other thread once OK was pressed, while the page takes the sample.
    // sampledPopup sees the popup after its first good sample.
    void Collect(plat::HWND page, int button, const std::string& shot = "",
                 const std::function<void()>& afterOk = {},
                 const std::function<void(plat::HWND)>& sampledPopup = {}, int okId = 3030) {
        AwaitSettled();
        bool sampled = false;
        std::thread t([&] {
            plat::HWND popup = nullptr;
            plat::test::WaitFor([&] { return (popup = plat::test::OpenModal()) != nullptr; }, 20000);
            sampled = plat::test::WaitFor([&] { return plat::IsWindowEnabled(plat::GetDlgItem(popup, okId)); }, 20000);
            if (sampled && sampledPopup) sampledPopup(popup);
            if (!shot.empty()) {
                plat::test::Settle(300);
                plat::test::SaveScreenshot(popup, plat::test::OutputDir() + shot + "_" + GetParam() + ".png");
            }
            plat::test::Click(plat::GetDlgItem(popup, okId));
            if (afterOk) afterOk();
        });
        plat::test::Click(plat::GetDlgItem(page, button));
        t.join();
        EXPECT_TRUE(sampled);
    }
    // From another thread: waits for the next message box that opens
    // unanswered, photographs it as <shot>_<language>.png and answers it
    // with OK; the test thread serves the interface meanwhile. Join the
    // thread once the box's operation has ended; boxShot says whether the
    // picture was taken.
    std::thread PhotographNextBox(const std::string& shot) {
        boxShot = false;
        return std::thread([this, shot] {
            if (!plat::test::WaitForOpenMessageBox(30000)) return;
            boxShot = plat::test::SaveMessageBoxScreenshot(plat::test::OutputDir() + shot + "_" + GetParam() + ".png");
            plat::test::AnswerMessageBox(plat::IDOK);
        });
    }
    std::atomic<bool> boxShot{false};
    void Screenshot(plat::HWND page, const std::string& name) {
        plat::test::Settle(300);
        ASSERT_TRUE(plat::test::SaveScreenshot(page, plat::test::OutputDir() + name + "_" + GetParam() + ".png"));
    }
    // Enters each page, waits for its entry read and photographs it as
    // <prefix><shot>_page; any message box the entry shows is a failure.
    struct PageShot {
        int group, item;
        const char* shot;
    };
    void EnterQuietly(const std::vector<PageShot>& pages, const std::string& prefix) {
        for (const PageShot& c : pages) {
            const plat::HWND page = Open(c.group, c.item);
            ASSERT_TRUE(page) << c.shot;
            ASSERT_TRUE(WaitFor(Idle)) << c.shot;
            plat::PumpMessages(200);
            for (const auto& box : plat::test::MessageBoxes()) ADD_FAILURE() << c.shot << ": " << box.text;
            plat::test::ClearRecords();
            Screenshot(page, prefix + c.shot + "_page");
        }
    }
    std::vector<int> CommandsSince(size_t from) {
        std::vector<int> r;
        const auto log = sim.Requests();
        for (size_t i = from; i < log.size(); ++i) r.push_back(log[i].command);
        return r;
    }
    // Silent requests made quick for a test of a loop's pace: the start
    // wait shortened (it still takes in every reply of the simulator) and,
    // with oneAttempt, one attempt a request, so that a failed pass lasts far
    // less than its loop's period and sends each of its requests once. Set
    // while no worker runs.
    static void QuickSilence(bool oneAttempt) {
        host::Global().hart.startWaitMs = marbolt_test::kQuickStartWaitMs;
        if (oneAttempt) host::Global().hart.attempts = 1;
    }
    // When the requests of command since from that the device left
    // unanswered came in.
    std::vector<std::chrono::steady_clock::time_point> UnansweredAt(size_t from, int command) {
        std::vector<std::chrono::steady_clock::time_point> r;
        const auto log = sim.Requests();
        for (size_t i = from; i < log.size(); ++i)
            if (log[i].command == command && !log[i].answered) r.push_back(log[i].at);
        return r;
    }
    // A loop whose passes fail, one unanswered request of command each,
    // waits out its period: waits for passes + 1 of them since from and
    // checks that each came no sooner than four fifths of periodMs after the
    // one before. A loop that follows a failed pass at once sends within a
    // start wait, far sooner; the fifth is for the moment the simulator has
    // a request whole, which a busy machine may delay more for one request
    // than for the next.
    void ExpectFailedPassesPaced(size_t from, int command, uint32_t periodMs, size_t passes = 3) {
        ASSERT_TRUE(WaitFor([&] { return UnansweredAt(from, command).size() > passes; }))
            << "the loop's failed passes stopped";
        const auto at = UnansweredAt(from, command);
        for (size_t i = 1; i < at.size(); ++i)
            EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(at[i] - at[i - 1]).count(),
                      int64_t{periodMs} * 4 / 5)
                << "the gap before failed pass " << i;
    }
    // The data of the requests of command since from.
    std::vector<sim::Bytes> DataSince(size_t from, int command) {
        std::vector<sim::Bytes> r;
        const auto log = sim.Requests();
        for (size_t i = from; i < log.size(); ++i)
            if (log[i].command == command) r.push_back(log[i].data);
        return r;
    }
    // The float at the head of the last request of command; -1 when none was sent.
    float LastFloat(int command) {
        const auto log = sim.Requests();
        for (size_t i = log.size(); i-- > 0;)
            if (log[i].command == command && log[i].data.size() >= 4) return sim::GetFloat(log[i].data.data());
        return -1.0f;
    }
    // A maker request: the guard prefix and the bytes.
    static sim::Bytes Guarded(const sim::Bytes& rest) {
        sim::Bytes b(marbolt::maker::kMakerGuard.begin(), marbolt::maker::kMakerGuard.end());
        MARBOLT_GROWING_INSERT_BEGIN  // a false report of GCC's (see the header)
        b.insert(b.end(), rest.begin(), rest.end());
        MARBOLT_GROWING_INSERT_END
        return b;
    }
    // The text of the last message box shown; empty when none was.
    static std::string LastBoxText() {
        const auto b = plat::test::LastMessageBox();
        return b ? b->text : std::string();
    }
    // A saved review report against tests/data/<name>_<language>.inf, its
    // time stamp masked (MARBOLT_UPDATE_GOLDEN rewrites the golden file).
    void ExpectGoldenReport(const std::string& bytes, const std::string& name) {
        ASSERT_EQ(bytes.substr(0, 2), "\xFF\xFE");
        const std::string golden = std::string(MARBOLT_TEST_DATA_DIR) + "/" + name + "_" + GetParam() + ".inf";
        if (std::getenv("MARBOLT_UPDATE_GOLDEN")) std::ofstream(golden, std::ios::binary) << MaskedReport(bytes);
        EXPECT_EQ(MaskedReport(bytes), ReadBytes(golden)) << golden;
    }
    template <class F>
    auto Device(F&& f) {
        return sim.With<sim::MakerHartDevice>(0, [&](sim::MakerHartDevice& d) { return f(d); });
    }
    template <class D, class F>
    auto DeviceAs(F&& f) {
        return sim.With<D>(0, [&](D& d) { return f(d); });
    }

    const std::string model_;
    const std::string device_;
    hosttest::ProgramFolder folder;
    PageViewUi ui;
    sim::FieldSimulator sim;
};

}  // namespace pagee2e
