// The real program on an X server of its own (Xvfb, 1366 x 768) under a
// window manager (openbox): the main window opens with its frame, title bar
// and borders included, inside the screen, and stays inside when the window
// manager changes the frame while the program runs. Skipped where the X
// server, the window manager or the X tools (x11-utils) are not installed.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "field_simulator.h"
#include "program_run.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using e2e::Describe;

constexpr int kScreenWidth = 1366, kScreenHeight = 768;

bool OnPath(const std::string& tool) {
    return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// A command's standard output ("" when it cannot run).
std::string Output(const std::string& command) {
    std::string out;
    if (FILE* f = popen(command.c_str(), "r")) {
        std::array<char, 4096> buf;
        size_t n;
        while ((n = fread(buf.data(), 1, buf.size(), f)) > 0) out.append(buf.data(), n);
        pclose(f);
    }
    return out;
}

// Starts a program with its output (standard output and error) in the file
// `log`, and descriptor keepFd as its descriptor 3.
pid_t Spawn(std::vector<std::string> args, const std::vector<std::string>& extraEnv, const fs::path& log,
            int keepFd = -1) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("DISPLAY=", 0) != 0) env.emplace_back(*e);
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& v : env) envp.push_back(v.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    if (keepFd >= 0) posix_spawn_file_actions_adddup2(&actions, keepFd, 3);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// How a child ended ("" while it runs); a child that ended is reaped and
// its pid set to -1.
std::string Ended(pid_t& pid) {
    if (pid <= 0) return "it did not start";
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) != pid) return "";
    pid = -1;
    if (WIFEXITED(status)) return "it exited with status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return std::string("it was ended by signal ") + strsignal(WTERMSIG(status));
    return "it ended";
}

// The last lines of a child's output, for a failure's message.
std::string Tail(const fs::path& log) {
    std::string text = e2e::ReadFile(log);
    if (text.size() > 1500) text = "..." + text.substr(text.size() - 1500);
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text.empty() ? "(no output)" : text;
}

void Stop(pid_t& pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    for (int i = 0; i < 100 && waitpid(pid, nullptr, WNOHANG) == 0; ++i) std::this_thread::sleep_for(20ms);
    if (waitpid(pid, nullptr, WNOHANG) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    pid = -1;
}

// An Xvfb screen on the first free display number, with openbox managing it.
class XSession {
public:
    XSession() {
        const fs::path base = fs::temp_directory_path() / ("marbolt-x-" + std::to_string(getpid()));
        config_ = base.string() + "-openbox.xml";
        serverLog_ = base.string() + "-xvfb.log";
        wmLog_ = base.string() + "-openbox.log";
    }
    ~XSession() {
        End();
        for (const fs::path& p : {config_, serverLog_, wmLog_}) fs::remove(p);
    }

    // An empty text when started, else why not: each of up to `tries`
    // starts of the server and the window manager that failed, with how the
    // one that did not come up ended and what it wrote.
    std::string Start(int tries = 3) {
        std::string failures;
        for (int i = 1; i <= tries; ++i) {
            const std::string why = StartOnce();
            if (why.empty()) {
                // A start that failed before one that worked is seen in the
                // test's output.
                if (!failures.empty()) std::fprintf(stderr, "X session up on a later start:\n%s", failures.c_str());
                return {};
            }
            failures += "start " + std::to_string(i) + ": " + why + "\n";
            End();
        }
        return failures;
    }
    const std::string& Display() const { return display_; }

    // Writes the window manager's configuration with title bars of this
    // font size (points); Reconfigure has a running one take it.
    void SetTitleFontSize(int points) const {
        std::string fonts;
        for (const char* place : {"ActiveWindow", "InactiveWindow"})
            fonts += std::string("    <font place=\"") + place + "\"><name>sans</name><size>" +
                     std::to_string(points) + "</size></font>\n";
        e2e::WriteFile(config_,
                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<openbox_config xmlns=\"http://openbox.org/3.4/rc\">\n"
                       "  <theme>\n    <name>Clearlooks</name>\n" + fonts + "  </theme>\n</openbox_config>\n");
    }
    void Reconfigure() const { X("openbox --reconfigure"); }

    // An X tool's output on this display.
    std::string X(const std::string& command) const {
        return Output("DISPLAY=" + display_ + " " + command + " 2>/dev/null");
    }

private:
    std::string StartOnce() {
        int fds[2];
        if (pipe(fds) != 0) return "no pipe";
        // The server writes the display number it took to descriptor 3 once
        // it takes clients. It does not reset when its last client leaves:
        // a look at the root window before the window manager connects
        // would have it reset just when the window manager connects, and the
        // window manager gives up on a display it cannot open.
        server_ = Spawn({"Xvfb", "-displayfd", "3", "-noreset", "-screen", "0",
                         std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + "x24", "-nolisten",
                         "tcp"},
                        {}, serverLog_, fds[1]);
        close(fds[1]);
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        char c;
        while (server_ > 0 && poll(&p, 1, 10000) == 1 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (number.empty()) {
            std::string how = Ended(server_);
            if (how.empty()) how = "it runs without having told one in 10 s";
            return "Xvfb gave no display number (" + how + "); its output: " + Tail(serverLog_);
        }
        display_ = ":" + number;
        SetTitleFontSize(8);
        wm_ = Spawn({"openbox", "--sm-disable", "--config-file", config_.string()}, {"DISPLAY=" + display_}, wmLog_);
        if (wm_ <= 0) return "openbox could not be started";
        // The window manager announces itself on the root window.
        for (auto end = std::chrono::steady_clock::now() + 20s; std::chrono::steady_clock::now() < end;
             std::this_thread::sleep_for(50ms)) {
            if (X("xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") != std::string::npos) return {};
            if (std::string how = Ended(wm_); !how.empty())
                return "openbox did not take the screen of " + display_ + ": " + how + "; its output: " +
                       Tail(wmLog_) + ServerState();
        }
        return "openbox did not take the screen of " + display_ + " in 20 s, and runs; its output: " + Tail(wmLog_) +
               ServerState();
    }

    // The server's state, for a window manager that did not come up.
    std::string ServerState() {
        const std::string how = Ended(server_);
        return how.empty() ? "" : "; Xvfb ended (" + how + "), its output: " + Tail(serverLog_);
    }

    void End() {
        Stop(wm_);
        Stop(server_);
    }

    pid_t server_ = -1, wm_ = -1;
    std::string display_;
    fs::path config_, serverLog_, wmLog_;
};

// The main window's outer rectangle: its own, widened by the frame the
// window manager tells in _NET_FRAME_EXTENTS (left, right, top, bottom).
struct Outer {
    int left, top, right, bottom;  // right and bottom exclusive
    int titleBar;                  // the frame's top extent
    bool operator==(const Outer&) const = default;
};

std::string Text(const Outer& o) {
    return std::to_string(o.right - o.left) + "x" + std::to_string(o.bottom - o.top) + " at " +
           std::to_string(o.left) + "," + std::to_string(o.top) + " (title bar " + std::to_string(o.titleBar) + ")";
}

std::optional<Outer> MainWindowOuter(const XSession& x) {
    // The program's top-level window: its class is the program's name.
    std::smatch m;
    const std::string tree = x.X("xwininfo -root -tree");
    if (!std::regex_search(tree, m, std::regex(R"((0x[0-9a-f]+) "[^"\n]*": \("MARBOLT" "MARBOLT"\))"))) return {};
    const std::string id = m[1];
    const std::string info = x.X("xwininfo -id " + id);
    const std::string extents = x.X("xprop -id " + id + " _NET_FRAME_EXTENTS");
    std::smatch ax, ay, w, h, f;
    if (!std::regex_search(info, ax, std::regex(R"(Absolute upper-left X:\s+(-?\d+))")) ||
        !std::regex_search(info, ay, std::regex(R"(Absolute upper-left Y:\s+(-?\d+))")) ||
        !std::regex_search(info, w, std::regex(R"(Width:\s+(\d+))")) ||
        !std::regex_search(info, h, std::regex(R"(Height:\s+(\d+))")) ||
        !std::regex_search(extents, f, std::regex(R"(= (\d+), (\d+), (\d+), (\d+))")))
        return {};
    const int x0 = std::stoi(ax[1]), y0 = std::stoi(ay[1]);
    return Outer{x0 - std::stoi(f[1]), y0 - std::stoi(f[3]), x0 + std::stoi(w[1]) + std::stoi(f[2]),
                 y0 + std::stoi(h[1]) + std::stoi(f[4]), std::stoi(f[3])};
}

// The frame, then a taller title bar the window manager is given while the
// program runs: the window and its frame are fitted inside the screen each
// time, and as large as the screen allows.
TEST(WindowManager, MainWindowKeepsItsFrameInsideTheScreenWhenTheFrameChanges) {
    for (const char* tool : {"Xvfb", "openbox", "xwininfo", "xprop"})
        if (!OnPath(tool))
            GTEST_SKIP() << tool << " is not installed (scripts/install-deps.sh --test installs it)";
    XSession x;
    const std::string failed = x.Start();
    ASSERT_EQ(failed, "") << "the X server and its window manager did not come up";

    sim::FieldSimulator sim;
    std::string error;
    ASSERT_TRUE(sim.Start(&error)) << error;
    e2e::ProgramFolder folder;
    folder.Configure("HART", "EN", 5, sim.PortPath());
    folder.SetDisplay(x.Display());
    const fs::path done = folder.Dir() / "checked";
    folder.Start("scope main\n"
                 "wait-visible 1023\n"
                 "wait-file " + e2e::Quote(done.string()) + " 60000\n");

    // Waits until the window stays inside the screen with a frame that
    // meets the condition, or for the time it may take; the last look.
    const auto inside = [](const Outer& o) {
        return o.left >= 0 && o.top >= 0 && o.right <= kScreenWidth && o.bottom <= kScreenHeight;
    };
    const auto settled = [&](const std::function<bool(const Outer&)>& frame) {
        std::optional<Outer> last, now;
        for (auto end = std::chrono::steady_clock::now() + 10s;
             std::chrono::steady_clock::now() < end && folder.Running(); std::this_thread::sleep_for(200ms)) {
            last = now;
            now = MainWindowOuter(x);
            if (now && now == last && inside(*now) && frame(*now)) break;
        }
        return now;
    };
    const auto expectFitted = [&](const std::optional<Outer>& now, const std::string& when) {
        ASSERT_TRUE(now) << when << ": no framed main window";
        EXPECT_GE(now->left, 0) << when << ": " << Text(*now);
        EXPECT_GE(now->top, 0) << when << ": " << Text(*now);
        EXPECT_LE(now->right, kScreenWidth) << when << ": " << Text(*now);
        EXPECT_LE(now->bottom, kScreenHeight) << when << ": " << Text(*now);
        // Still as large as the screen allows.
        EXPECT_GE(now->right - now->left, kScreenWidth - 20) << when << ": " << Text(*now);
        EXPECT_GE(now->bottom - now->top, kScreenHeight - 40) << when << ": " << Text(*now);
    };

    // The window manager frames the window after it is shown, and the
    // program fits it again then.
    const std::optional<Outer> shown = settled([](const Outer&) { return true; });
    expectFitted(shown, "shown");
    if (shown) {
        // A title font three times as large: the title bar grows upwards
        // from where the window is, and nothing of the window itself moves.
        x.SetTitleFontSize(24);
        x.Reconfigure();
        const std::optional<Outer> taller =
            settled([&](const Outer& o) { return o.titleBar > shown->titleBar; });
        ASSERT_TRUE(taller) << "no framed main window after the title bar grew";
        EXPECT_GT(taller->titleBar, shown->titleBar) << "the title bar did not grow: " << Text(*taller);
        expectFitted(taller, "with a taller title bar");
    }
    e2e::WriteFile(done, "");
    const auto r = folder.Wait(std::chrono::seconds(30));
    sim.Stop();
    EXPECT_EQ(r.exitCode, 0) << Describe(r);
}

}  // namespace
