// Every plug-in the installed HART link file names, inside the host's own
// windows (the view 1024 x 700) against its simulated transmitter, page by
// page as a new user goes through it. The screen tests built on it run for
// each model of the link file, so that a plug-in added there is held to
// them at once.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

#include "../hostui/window_fixture.h"
#include "cjk.h"
#include "field_simulator.h"
#include "my_serial_port.h"
#include "platform/loop_pause.h"
#include "platform/ini.h"
#include "platform/text.h"
#include "plugin_probe.h"
#include "walk_timing.h"
#include "windows/main_view.h"
#include "windows/window_resources.h"

namespace fs = std::filesystem;

namespace screens {

inline std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The models of the installed link files, in their order, each once (one
// plug-in may serve several sections): the HART devices', then the Modbus
// devices'.
inline std::vector<std::string> LinkedModels() {
    std::vector<std::string> models;
    for (const char* file : {"Driver/00000001/Device.link", "Driver/00000002/device.link"}) {
        std::istringstream link(ReadAll(fs::path(MARBOLT_APP_DIR) / file));
        for (std::string line; std::getline(link, line);) {
            while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
            if (line.rfind("NAME=", 0) != 0) continue;
            const std::string model = line.substr(5);
            if (std::find(models.begin(), models.end(), model) == models.end()) models.push_back(model);
        }
    }
    return models;
}

// The Modbus link file's section of a model (empty: a HART model).
inline std::string ModbusSection(const std::string& model) {
    const std::string file = (fs::path(MARBOLT_APP_DIR) / "Driver/00000002/device.link").string();
    std::istringstream link(ReadAll(file));
    for (std::string line; std::getline(link, line);) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        if (line.size() > 2 && line.front() == '[' && line.back() == ']') {
            const std::string section = line.substr(1, line.size() - 2);
            if (plat::IniReadString(file, section, "NAME") == model) return section;
        }
    }
    return {};
}

struct ScreenCase {
    std::string model;
    std::string language;
};

inline std::vector<ScreenCase> Cases(std::initializer_list<const char*> languages) {
    std::vector<ScreenCase> cases;
    for (const std::string& m : LinkedModels())
        for (const char* l : languages) cases.push_back({m, l});
    return cases;
}

inline void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.model << " " << c.language; }

inline std::string CaseName(const ::testing::TestParamInfo<ScreenCase>& info) {
    return info.param.model + "_" + info.param.language;
}

using marbolt_test::HasCjk;

inline std::vector<plat::HWND> Descendants(plat::HWND w) {
    std::vector<plat::HWND> all;
    for (plat::HWND c : plat::GetChildren(w)) {
        all.push_back(c);
        for (plat::HWND d : Descendants(c)) all.push_back(d);
    }
    return all;
}

inline std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

inline bool IsPushButton(plat::HWND h) {
    if (Lower(plat::GetClassName(h)) != "button") return false;
    const uint32_t kind = plat::GetWindowStyle(h) & 0x0F;
    return kind == plat::BS_PUSHBUTTON || kind == plat::BS_DEFPUSHBUTTON;
}

// Hands each visible, enabled push button of the window to press once per
// caption (numbered ones once: "Collect 1" stands for "Collect 21"), in the
// window's order; pressed holds the captions done. False once press is.
inline bool ForEachButtonKind(plat::HWND window, std::set<std::string>& pressed,
                              const std::function<bool(plat::HWND, const std::string&)>& press) {
    for (plat::HWND b : Descendants(window)) {
        if (!IsPushButton(b) || !plat::IsWindowVisible(b) || !plat::IsWindowEnabled(b)) continue;
        const std::string caption = plat::GetWindowText(b);
        std::string kind = caption;
        std::erase_if(kind, [](char c) { return c >= '0' && c <= '9'; });
        if (pressed.insert(kind).second && !press(b, caption)) return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// What every screen is held to beyond its language: no control too small to
// use, no text cut off, no dictionary key shown in place of its text.

// The visible controls of the window (and of every window in it) that are
// of no width or height: nobody can see or use them.
inline std::vector<std::string> ZeroSizeControls(plat::HWND window) {
    std::vector<std::string> found;
    for (plat::HWND c : Descendants(window)) {
        if (!plat::IsWindowVisible(c)) continue;
        const plat::RECT r = plat::GetClientRect(c);
        if (r.Width() <= 0 || r.Height() <= 0)
            found.push_back("control " + std::to_string(plat::GetDlgCtrlID(c)) + " (" + plat::GetClassName(c) + " \"" +
                            plat::GetWindowText(c) + "\") is " + std::to_string(r.Width()) + "x" +
                            std::to_string(r.Height()));
    }
    return found;
}

// The text of an entry of VisibleTexts or PaintedTexts ("id class: text").
inline std::string TextOf(const std::string& entry) {
    const size_t colon = entry.find(": ");
    return colon == std::string::npos ? entry : entry.substr(colon + 2);
}

// Whether a text shown is a dictionary key in place of its text: a name of
// words joined by underscores ("PAGE_ENTRY_FAILED", "enter_failed",
// "MONITOR_DLG_STATIC_S0:").
inline bool IsRawKey(std::string text) {
    while (!text.empty() && (text.back() == ':' || text.back() == ' ')) text.pop_back();
    return !text.empty() && std::isalpha(static_cast<unsigned char>(text.front())) &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isalnum(c) || c == '_'; }) &&
           text.find('_') != std::string::npos && text.back() != '_' && text.find("__") == std::string::npos;
}

// A popup as it showed its first values: its title, its texts and what of
// it does not fit (texts cut off, controls reaching out of it).
struct SeenPopup {
    std::string title;
    std::vector<std::string> texts;
    std::vector<std::string> misfits;
    std::vector<std::string> painted;   // the texts it draws itself
    std::vector<std::string> zeroSize;  // its visible controls of no size
};

// What of the window does not fit, in it and in every window within it:
// the texts of labels, buttons, group and column headings and the widest
// entries of closed combo boxes that are cut off, the texts that
// run into a neighbour's text or box, the texts and boxes that end too
// close before a caption to read apart from it, the controls that cross a
// group's frame or a divider or run past the end of the divider of their
// part, and the controls that reach
// beyond the inside of the window they lie in (UI thread).
inline std::vector<std::string> Misfits(plat::HWND window) {
    std::vector<std::string> misfits;
    std::vector<plat::HWND> windows = {window};
    for (plat::HWND d : Descendants(window))
        if (plat::IsWindowVisible(d) && !plat::GetChildren(d).empty()) windows.push_back(d);
    for (plat::HWND w : windows) {
        for (const std::string& cut : plat::test::CutTexts(w)) misfits.push_back(cut);
        for (const std::string& crossing : plat::test::CrossingTexts(w)) misfits.push_back(crossing);
        for (const std::string& crossed : plat::test::CrossedLines(w)) misfits.push_back(crossed);
        const plat::RECT inside = plat::GetClientRect(w);
        for (plat::HWND c : plat::GetChildren(w)) {
            if (!plat::IsWindowVisible(c)) continue;
            const plat::RECT r = plat::ScreenToClient(w, plat::GetWindowRect(c));
            if (r.left < inside.left || r.top < inside.top || r.right > inside.right || r.bottom > inside.bottom)
                misfits.push_back("control " + std::to_string(plat::GetDlgCtrlID(c)) + " \"" +
                                  plat::GetWindowText(c) + "\" reaches out of " + std::to_string(plat::GetDlgCtrlID(w)) +
                                  " (" + std::to_string(r.left) + "," + std::to_string(r.top) + " to " +
                                  std::to_string(r.right) + "," + std::to_string(r.bottom) + " in " +
                                  std::to_string(inside.Width()) + "x" + std::to_string(inside.Height()) + ")");
        }
    }
    return misfits;
}

// Answers every message box the way that changes least (No, Cancel, OK),
// or, agreeing, the way that goes on (Yes, OK, Retry), and reads and
// closes every popup once it shows its first values; what each showed goes
// to the test thread.
class PopupCloser {
public:
    // shot: the name of a picture of each popup in the test output, if any.
    explicit PopupCloser(std::string shot = "", bool agree = false)
        : shot_(std::move(shot)), agree_(agree), thread_([this] { Run(); }) {}
    // Serves the UI while the thread ends: it may be in a call the UI
    // thread carries out.
    ~PopupCloser() {
        stop_ = true;
        e2e::WaitFor([this] { return ended_.load(); }, 30000);
        thread_.join();
    }
    std::vector<SeenPopup> TakePopups() {
        std::lock_guard<std::mutex> lock(m_);
        return std::exchange(popups_, {});
    }
    // The message boxes it answered: those that were open on screen (a box
    // nobody is asked, its asker told to stop, is recorded but never opens).
    std::vector<plat::test::ShownMessageBox> TakeAnsweredBoxes() {
        std::lock_guard<std::mutex> lock(m_);
        return std::exchange(boxes_, {});
    }

private:
    void Run() {
        RunUntilStopped();
        ended_ = true;
    }
    void RunUntilStopped() {
        while (!stop_) {
            if (plat::test::WaitForOpenMessageBox(20)) {
                const auto box = plat::test::WaitForOpenMessageBox(0);
                const plat::UINT buttons = box ? box->type & 0x0F : 0;
                if (box) {
                    std::lock_guard<std::mutex> lock(m_);
                    boxes_.push_back(*box);
                }
                if (agree_)
                    plat::test::AnswerMessageBox(buttons == plat::MB_YESNO || buttons == plat::MB_YESNOCANCEL
                                                     ? plat::IDYES
                                                 : buttons == plat::MB_RETRYCANCEL ? plat::IDRETRY
                                                                                   : plat::IDOK);
                else
                    plat::test::AnswerMessageBox(buttons == plat::MB_YESNO                ? plat::IDNO
                                                 : buttons == plat::MB_ABORTRETRYIGNORE ? plat::IDABORT
                                                 : buttons == plat::MB_OK              ? plat::IDOK
                                                                                       : plat::IDCANCEL);
                continue;
            }
            if (plat::HWND popup = plat::test::OpenModal()) {
                plat::test::WaitFor([] { return false; }, 400);  // its first sample
                if (plat::test::OpenModal() != popup) continue;
                SeenPopup seen{plat::GetWindowText(popup), plat::test::VisibleTexts(popup), {},
                               plat::test::PaintedTexts(popup), {}};
                plat::RunOnUiThread([&] {
                    seen.misfits = Misfits(popup);
                    seen.zeroSize = ZeroSizeControls(popup);
                });
                // The first popup's picture has the name, the next ones a number after it.
                if (!shot_.empty())
                    plat::test::SaveScreenshot(popup, plat::test::OutputDir() + shot_ +
                                                          (shots_ ? "_" + std::to_string(shots_ + 1) : "") + ".png");
                ++shots_;
                {
                    std::lock_guard<std::mutex> lock(m_);
                    popups_.push_back(std::move(seen));
                }
                const plat::HWND cancel = plat::GetDlgItem(popup, plat::IDCANCEL);
                if (cancel && plat::IsWindowVisible(cancel) && plat::IsWindowEnabled(cancel))
                    plat::test::Click(cancel);
                else
                    plat::test::PressKey(popup, plat::VK_ESCAPE);
                plat::test::WaitFor([&] { return plat::test::OpenModal() != popup; }, 5000);
                if (plat::test::OpenModal() == popup) plat::EndDialog(popup, plat::IDCANCEL);
            }
        }
    }

    std::atomic<bool> stop_{false};
    std::atomic<bool> ended_{false};
    std::mutex m_;
    std::vector<SeenPopup> popups_;
    std::vector<plat::test::ShownMessageBox> boxes_;
    const std::string shot_;
    const bool agree_;
    int shots_ = 0;
    std::thread thread_;
};

// The compensation page's controls: its test-plan load button beside the
// two point-count lists, and the button that collects the chosen cell.
inline constexpr int kPlanLoadButton = 30035, kTempPointCount = 15012, kPresPointCount = 18026;
inline constexpr int kCollectChosenCell = 19044;

inline bool IsPlanLoadButton(plat::HWND b) {
    const plat::HWND page = plat::GetParent(b);
    return plat::GetDlgCtrlID(b) == kPlanLoadButton && plat::GetDlgItem(page, kTempPointCount) &&
           plat::GetDlgItem(page, kPresPointCount);
}

class PluginScreens : public hostui::WindowTest, public ::testing::WithParamInterface<ScreenCase> {
protected:
    // A Modbus device is reached on the RS-485 line.
    PluginScreens()
        : WindowTest(ModbusSection(GetParam().model).empty() ? "HART" : "RS485", GetParam().language),
          modbus_(!ModbusSection(GetParam().model).empty()) {}

    void SetUp() override {
        const std::string& model = GetParam().model;
        const fs::path app = MARBOLT_APP_DIR;
        if (modbus_) {
            // The link file's library and dictionaries.
            const std::string link = "Driver/00000002/device.link", section = ModbusSection(model);
            std::set<std::string> files = {link};
            for (const char* lang : {"CN", "EN", "RU"}) {
                files.insert("Driver/00000002/" + plat::IniReadString((app / link).string(), section, std::string(lang) + "-DLL"));
                files.insert("Dict/" + plat::IniReadString((app / link).string(), section, std::string(lang) + "-DICT"));
            }
            for (const std::string& f : files) folder.Write(f, ReadAll(app / f));
        } else {
            for (const std::string& f : std::vector<std::string>{"Driver/00000001/Device.link",
                                                                 "Driver/00000001/" + model + ".so", "Dict/" + model + ".dct"})
                folder.Write(f, ReadAll(app / f));
            for (const char* pictures : {"wiring", "clone", "tempcomp", "polynomial", "level"})
                fs::copy(app / "Driver/00000001" / pictures, folder.Dir() + "Driver/00000001/" + pictures,
                         fs::copy_options::recursive);
        }
        fs::create_directories(folder.Dir() + "CloneFiles");
        // Two temperatures by two pressures, which every compensation grid
        // takes: with its references filled the page's collect buttons open
        // the collect popup.
        folder.Write(kPlanFile, "[TTRIM_DATA]\r\nTPOINTS=2\r\nPPOINTS=2\r\nTEMPVAL0=-20\r\nTEMPVAL1=60\r\n"
                                "PRESVAL0=0\r\nPRESVAL1=50\r\n");
        // The installed settings (the inspection examples among them) in
        // this mode and language.
        folder.Write("config.ini", ReadAll(app / "config.ini"));
        plat::IniWriteString(folder.Dir() + "config.ini", "TRANSMITTER", "TYPE", modbus_ ? "RS485" : "HART");
        plat::IniWriteString(folder.Dir() + "config.ini", "LANGUAGE", "KEY", GetParam().language);
        sim_.AddModel(SimModel(), modbus_ ? 1 : 0);
        std::string error;
        ASSERT_TRUE(sim_.Start(&error)) << model << ": " << error;
        PrepareDevice();
        folder.Write("comports.ini", "[PORTS]\nCOM3=" + sim_.PortPath() + "\n");
        plat::test::RecordPaintedTexts(true);
        WindowTest::SetUp();
        plat::test::LimitPauses(marbolt_test::WalkPauseLimitMs());
        host::OpenConfiguredPort();
        OpenFrame();
        ASSERT_TRUE(host::Global().serialPort.IsOpen()) << hosttest::PortOpenFailure(sim_.PortPath());
        view_ = frame->GetView();
        ASSERT_TRUE(plat::test::SetViewportSize(view_, 1024, 700));
        ASSERT_TRUE(Connect()) << model;
    }
    // Connects to the device (again, from the home page the tree's root
    // shows: the plug-in is loaded afresh) and waits for its tree.
    bool Connect() {
        e2e::WaitFor([] { return host::GetCommState() == host::kCommIdle; }, 30000);
        if (host::Global().connected == 1) {
            if (!plat::TreeClickItem(Tree(), plat::TreeGetRootItem(Tree()))) return false;
            AwaitSettled();
        }
        if (!plat::test::Click(modbus_ ? plat::test::FindControl(frame->GetSafeHwnd(), host::res::kIdcConnect)
                                       : HartPage()->GetDlgItem(host::res::kIdcConnect)))
            return false;
        const bool connected = e2e::WaitFor([] { return host::Global().connected == 1 && Settled(); }, 60000);
        plat::test::Settle();
        return connected;
    }
    void TearDown() override {
        WindowTest::TearDown();
        sim_.Stop();
        plat::test::LimitPauses(-1);
        plat::test::RecordPaintedTexts(false);
    }

    static bool Settled() {
        return host::GetCommState() == host::kCommIdle && e2e::ThreadsNamed("page-worker") == 0 &&
               !plat::test::PostsPending();
    }
    // A loop that goes on: it has shown a pass and waits for the next.
    static bool LoopPausing() {
        return plat::test::LoopsPausing() > 0 && host::GetCommState() == host::kCommIdle && !plat::test::PostsPending();
    }
    // Waits for the operation a click started to end (once the click's
    // posted messages have started it); false while a loop goes on.
    static bool AwaitSettled(uint32_t ms = 20000) {
        plat::PumpMessages(marbolt_test::StepSettleMs());  // the page's worker starts
        e2e::WaitFor([] { return Settled() || LoopPausing(); }, ms);
        plat::test::Settle();
        return Settled();
    }

    // The tree's pages: every item without children, in tree order.
    std::vector<plat::HTREEITEM> PageItems() {
        std::vector<plat::HTREEITEM> items;
        const plat::HWND tree = Tree();
        std::function<void(plat::HTREEITEM)> walk = [&](plat::HTREEITEM i) {
            for (; i; i = plat::TreeGetNextSiblingItem(tree, i)) {
                if (plat::HTREEITEM c = plat::TreeGetChildItem(tree, i))
                    walk(c);
                else if (plat::TreeGetParentItem(tree, i))
                    items.push_back(i);
            }
        };
        walk(plat::TreeGetRootItem(tree));
        return items;
    }
    // The page item of a tree address (group * 65536 + item), nullptr if
    // none: a new connection builds the tree anew.
    plat::HTREEITEM ItemAt(int32_t address) {
        for (plat::HTREEITEM i : PageItems())
            if (plat::TreeGetItemData(Tree(), i) == address) return i;
        return nullptr;
    }
    // Bytes as hex for the tests' messages and tables ("01 A2").
    static std::string Hex(const sim::Bytes& b) {
        std::string s;
        for (uint8_t x : b) s += plat::SafeFormat(s.empty() ? "%02X" : " %02X", x);
        return s;
    }
    plat::HWND Tree() { return host::g_DevicePane->Tree().GetSafeHwnd(); }

    // Chooses the item and returns the page the view shows then.
    plat::HWND OpenPage(plat::HTREEITEM item) {
        e2e::WaitFor([] { return host::GetCommState() == host::kCommIdle; }, 30000);
        EXPECT_TRUE(plat::TreeClickItem(Tree(), item));
        AwaitSettled();
        plat::HWND page = nullptr;
        for (plat::HWND h : plat::GetChildren(view_))
            if (plat::IsWindowVisible(h)) page = h;
        return page;
    }
    // Opens every page of the tree in turn: f(item, "group / item", page).
    void ForEachPage(const std::function<void(plat::HTREEITEM, const std::string&, plat::HWND)>& f) {
        int pages = 0;
        const std::vector<plat::HTREEITEM> items = PageItems();
        for (plat::HTREEITEM item : items) {
            const std::string name = PageName(item);
            if (const plat::HWND page = OpenPage(item)) {
                ++pages;
                f(item, name, page);
            }
        }
        // An item that shows no page (a plug-in whose pages are not built
        // yet) has nothing on screen to hold.
        std::printf("%d of %zu tree items showed a page\n", pages, items.size());
    }
    static std::vector<plat::HWND> VisibleTabControls(plat::HWND page) {
        std::vector<plat::HWND> tabs;
        for (plat::HWND c : Descendants(page))
            if (Lower(plat::GetClassName(c)) == "systabcontrol32" && plat::IsWindowVisible(c)) tabs.push_back(c);
        return tabs;
    }
    std::string PageName(plat::HTREEITEM item) {
        return plat::TreeGetItemText(Tree(), plat::TreeGetParentItem(Tree(), item)) + " / " +
               plat::TreeGetItemText(Tree(), item);
    }

    void ExpectNoCjk(const std::string& where, const std::vector<std::string>& texts) {
        for (const std::string& t : texts)
            if (HasCjk(t)) ADD_FAILURE() << GetParam().model << " " << where << ": " << t;
    }

    // The texts shown ("id class: text" or plain) are in the chosen
    // language (no Chinese outside CN) and none is a dictionary key (the
    // model's name, which pages show, aside).
    void ExpectShownTexts(const std::string& where, const std::vector<std::string>& texts) {
        if (GetParam().language != "CN") ExpectNoCjk(where, texts);
        for (const std::string& t : texts)
            if ((IsRawKey(TextOf(t)) && TextOf(t) != GetParam().model) || (IsRawKey(t) && t != GetParam().model))
                ADD_FAILURE() << GetParam().model << " " << where << ": dictionary key shown: " << t;
    }
    // What the window shows, the texts it paints itself included.
    void ExpectWindowTexts(const std::string& where, plat::HWND window) {
        ExpectShownTexts(where, plat::test::VisibleTexts(window));
        ExpectShownTexts(where + " (painted)", plat::test::PaintedTexts(window));
    }
    // No visible control of the window of no size, no text of it cut off
    // and no control reaching out of it.
    void ExpectUsable(const std::string& where, plat::HWND window) {
        for (const std::string& z : ZeroSizeControls(window)) ADD_FAILURE() << GetParam().model << " " << where << ": " << z;
        for (const std::string& m : Misfits(window))
            ADD_FAILURE() << GetParam().model << " " << where << ": " << m;
    }
    void ExpectPopupsShown(const std::string& where, const std::vector<SeenPopup>& popups) {
        for (const SeenPopup& popup : popups) {
            ExpectShownTexts(where + " popup", {popup.title});
            ExpectShownTexts(where + " popup", popup.texts);
            ExpectShownTexts(where + " popup (painted)", popup.painted);
            for (const std::string& z : popup.zeroSize)
                ADD_FAILURE() << GetParam().model << " " << where << " popup \"" << popup.title << "\": " << z;
            for (const std::string& m : popup.misfits)
                ADD_FAILURE() << GetParam().model << " " << where << " popup \"" << popup.title << "\": " << m;
        }
    }
    void ExpectBoxesShown(const std::string& where) {
        for (const auto& box : plat::test::MessageBoxes()) ExpectShownTexts(where + " box", {box.caption, box.text});
    }

    // From here on the device answers no request but with a refusal (HART:
    // response code 7; Modbus: exception 4), so that every page's entry
    // read fails.
    void RefuseEveryRequest() {
        sim_.InjectFault(sim::Fault(modbus_ ? sim::FaultKind::Exception : sim::FaultKind::Refuse, 1 << 30));
    }

    // Every visible control of the window can be brought fully into the
    // view by scrolling; one larger than the view at least each of its
    // corners, a view's size at a time.
    void ExpectScrollable(const std::string& where, plat::HWND window) {
        const int vw = 1024, vh = 700;
        for (plat::HWND c : Descendants(window)) {
            if (!plat::IsWindowVisible(c)) continue;
            const plat::RECT whole = plat::GetClientRect(c);
            if (whole.Width() <= 0 || whole.Height() <= 0) continue;
            const int w = std::min(whole.Width(), vw), h = std::min(whole.Height(), vh);
            std::vector<plat::RECT> parts = {{0, 0, w, h}};
            if (w < whole.Width() || h < whole.Height())
                parts.push_back({whole.right - w, whole.bottom - h, whole.right, whole.bottom});
            for (const plat::RECT& part : parts) {
                plat::test::ScrollIntoView(c, &part);
                const plat::RECT seen = plat::test::VisiblePart(c);
                if (seen.left > part.left || seen.top > part.top || seen.right < part.right || seen.bottom < part.bottom)
                    ADD_FAILURE() << GetParam().model << " " << where << ": control " << plat::GetDlgCtrlID(c) << " ("
                                  << plat::GetClassName(c) << " \"" << plat::GetWindowText(c) << "\", "
                                  << whole.Width() << "x" << whole.Height() << ") shows only " << seen.left << ","
                                  << seen.top << " to " << seen.right << "," << seen.bottom << " of " << part.left
                                  << "," << part.top << " to " << part.right << "," << part.bottom;
            }
        }
    }

    // A page's name in file names: its English tree title ("Temperature
    // compensation" gives "Temperature_compensation").
    std::string ShotName(plat::HTREEITEM item) {
        const int32_t data = plat::TreeGetItemData(Tree(), item);
        std::string name = plat::IniReadString(folder.Dir() + "Dict/" + GetParam().model + ".dct",
                                               plat::SafeFormat("TREE_MENU_%d_%d", data / 65536, data & 0xFF), "EN");
        if (name.empty()) name = plat::SafeFormat("page_%d_%d", data / 65536, data & 0xFF);
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    }
    void Shot(plat::HWND w, const std::string& name) {
        plat::test::Settle(200);
        plat::test::SaveScreenshot(w, plat::test::OutputDir() + "screens_" + GetParam().model + "_" + name + "_" +
                                          GetParam().language + ".png");
    }

    // The simulated device the plug-in is walked against: by default the
    // model of the same name.
    virtual std::string SimModel() const { return GetParam().model; }
    // The simulated device's state a test wants before the host first
    // connects (and reads from it).
    virtual void PrepareDevice() {}

    std::string PlanFile() const { return folder.Dir() + kPlanFile; }
    // The compensation page's plan load button, or null on another page.
    static plat::HWND PlanLoadButton(plat::HWND page) {
        const plat::HWND b = plat::GetDlgItem(page, kPlanLoadButton);
        return b && IsPlanLoadButton(b) ? b : nullptr;
    }

    static constexpr const char* kPlanFile = "screens_plan.ttf";
    sim::FieldSimulator sim_;
    plat::HWND view_ = nullptr;
    bool modbus_ = false;
};

// A walk over the pages on a line with failures: every popup and box is
// answered, and a silent request costs its tries' start waits, shortened
// so that they still take in every reply of the simulator.
class WalkedScreens : public PluginScreens {
protected:
    void SetUp() override {
        PluginScreens::SetUp();
        if (HasFatalFailure()) return;
        host::Global().hart.startWaitMs = marbolt_test::kQuickStartWaitMs;
        closer_.emplace();
    }
    void TearDown() override {
        AwaitSettled();
        closer_.reset();
        PluginScreens::TearDown();
    }

    std::optional<PopupCloser> closer_;
};

}  // namespace screens
