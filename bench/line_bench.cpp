// Line-time benchmark: the real program, headless and driven by a script,
// against fieldsim on a line paced at 1200 baud. The figures come from the
// simulator's line log (the times it received and sent every frame), not
// from the program's own clock:
//
//  - per conversation (connect, the entry read of each page, one write,
//    30 s of monitor): the time the program adds between the end of a reply
//    and its next request beyond the waits it must keep (10 ms before it
//    writes a frame, 100 ms after each transaction; the monitor's poll
//    period), as median and maximum, and the conversation's time as a ratio
//    to its floor (every byte of both directions at 1200 baud, the device's
//    turnaround and those waits);
//  - the plug-in load time: the program opening the link file to the tree
//    shown, in the run above and in a connect of its own for every model of
//    the simulator that has a plug-in library;
//  - the program's resident memory and open files after 1 and 30 connects;
//  - the program's processor time and its threads' wake-ups (context
//    switches) per second while idle before the first connect and while the
//    monitor runs.
//
// It prints a table and passes or fails nothing.
//
//   line_bench [--cycles N] [--monitor-seconds S] [--idle-seconds S] [--keep]
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Us = long long;  // microseconds of the monotonic clock

// The line and the program's fixed waits.
constexpr double kCharUs = 1e6 * 11 / 1200;  // start, 8 data, parity, stop at 1200 baud
constexpr Us kTurnaroundUs = 20000;          // fieldsim --paced
constexpr Us kBeforeWriteUs = 10000;
constexpr Us kAfterRequestUs = 100000;
constexpr Us kMonitorPeriodUs = 2000000;
constexpr int kCom = 5;

Us NowUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// Copies the program folder from into to: its regular files and folders
// (a link is followed); anything else (a FIFO left by scripts/run.sh, a
// socket, a device) is left out and named. False when a folder or a file
// could not be copied.
bool CopyProgramFolder(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::recursive_directory_iterator it(from, ec), end;
    if (ec) {
        std::fprintf(stderr, "line_bench: cannot read %s: %s\n", from.c_str(), ec.message().c_str());
        return false;
    }
    bool ok = true;
    for (; it != end; it.increment(ec)) {
        if (ec) {
            std::fprintf(stderr, "line_bench: cannot read %s: %s\n", from.c_str(), ec.message().c_str());
            return false;
        }
        const fs::path target = to / fs::relative(it->path(), from, ec);
        const fs::file_status st = it->status(ec);
        if (!ec && fs::is_directory(st)) {
            fs::create_directories(target, ec);
        } else if (!ec && fs::is_regular_file(st)) {
            fs::copy_file(it->path(), target, fs::copy_options::overwrite_existing, ec);
        } else {
            std::printf("not copied into the run folder (not a regular file or folder): %s\n", it->path().c_str());
            ec.clear();
            continue;
        }
        if (ec) {
            std::fprintf(stderr, "line_bench: cannot copy %s: %s\n", it->path().c_str(), ec.message().c_str());
            ok = false;
            ec.clear();
        }
    }
    return ok;
}

// ---------------------------------------------------------------------------
// Processes

pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv, int stdoutFd,
            const fs::path& stderrPath) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.push_back(*e);
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    std::vector<char*> envp, argv;
    for (auto& v : env) envp.push_back(v.data());
    envp.push_back(nullptr);
    std::vector<std::string> a = args;
    for (auto& v : a) argv.push_back(v.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (stdoutFd >= 0) posix_spawn_file_actions_adddup2(&actions, stdoutFd, 1);
    else posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, a[0].c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

// fieldsim on a paced line with its line log; returns the pty path.
struct Simulator {
    pid_t pid = -1;
    std::string port;

    bool Start(const fs::path& dir, const fs::path& log, const std::string& model = "PraxoP") {
        int fds[2];
        if (::pipe(fds) != 0) return false;
        pid = Spawn({(dir / "fieldsim").string(), "--model", model, "--paced", "--line-log", log.string()}, {},
                    fds[1], dir / "fieldsim.stderr");
        ::close(fds[1]);
        if (pid < 0) return false;
        FILE* out = ::fdopen(fds[0], "r");
        char buf[256] = {};
        if (out && std::fgets(buf, sizeof buf, out)) port = buf;
        if (out) std::fclose(out);
        while (!port.empty() && (port.back() == '\n' || port.back() == '\r')) port.pop_back();
        return !port.empty();
    }
    void Stop() {
        if (pid <= 0) return;
        ::kill(pid, SIGTERM);
        int status = 0;
        ::waitpid(pid, &status, 0);
        pid = -1;
    }
};

long ResidentKiB(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

// The number of open files; what they are goes to list.
long OpenFiles(pid_t pid, const fs::path& list) {
    std::error_code ec;
    long n = 0;
    std::ofstream out(list);
    for (auto it = fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec);
         !ec && it != fs::directory_iterator(); it.increment(ec)) {
        ++n;
        std::error_code e2;
        out << it->path().filename().string() << " " << fs::read_symlink(it->path(), e2).string() << "\n";
    }
    return ec ? -1 : n;
}

// The program's processor time (all its threads, ended ones included) and
// per present thread its name, processor time and context switches.
struct ThreadSample {
    std::string name;
    double cpuS = 0;
    long long switches = 0;
};
struct CpuSample {
    Us at = 0;
    double cpuS = 0;
    std::map<std::string, ThreadSample> threads;  // by thread id
};

// utime + stime of a /proc stat file, in seconds.
double StatCpuS(const fs::path& stat) {
    const std::string text = ReadFile(stat);
    const size_t paren = text.rfind(')');
    if (paren == std::string::npos) return 0;
    // Fields after the command's closing parenthesis: state is field 3,
    // utime and stime fields 14 and 15.
    std::istringstream s(text.substr(paren + 1));
    std::string field;
    long long ticks = 0;
    for (int i = 3; i <= 15 && (s >> field); ++i)
        if (i >= 14) ticks += std::atoll(field.c_str());
    return static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

CpuSample SampleCpu(pid_t pid) {
    CpuSample c;
    c.at = NowUs();
    const fs::path proc = "/proc/" + std::to_string(pid);
    c.cpuS = StatCpuS(proc / "stat");
    std::error_code ec;
    for (auto it = fs::directory_iterator(proc / "task", ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        ThreadSample& t = c.threads[it->path().filename().string()];
        t.cpuS = StatCpuS(it->path() / "stat");
        std::ifstream status(it->path() / "status");
        for (std::string line; std::getline(status, line);) {
            if (line.rfind("Name:", 0) == 0) t.name = line.substr(line.find_first_not_of(" \t", 5));
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0 || line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
                t.switches += std::atoll(line.c_str() + line.find(':') + 1);
        }
    }
    return c;
}

// The share of a core and the wake-ups per second between two samples,
// and the thread that woke most often. Threads that ended in between are
// in the processor time but not in the wake-ups.
void PrintCpu(const char* what, const std::optional<CpuSample>& from, const std::optional<CpuSample>& to) {
    if (!from || !to || to->at <= from->at) {
        std::printf("%-34s not measured\n", what);
        return;
    }
    const double s = (to->at - from->at) / 1e6;
    long long switches = 0, mostSwitches = -1;
    const ThreadSample* most = nullptr;
    double mostCpu = 0;
    for (const auto& [tid, t] : to->threads) {
        const auto before = from->threads.find(tid);
        const long long n = t.switches - (before != from->threads.end() ? before->second.switches : 0);
        switches += n;
        if (n > mostSwitches) {
            mostSwitches = n;
            most = &t;
            mostCpu = t.cpuS - (before != from->threads.end() ? before->second.cpuS : 0);
        }
    }
    std::printf("%-34s %5.1f s: processor %.2f %% of a core, %.0f wake-ups/s", what, s,
                100.0 * (to->cpuS - from->cpuS) / s, static_cast<double>(switches) / s);
    if (most)
        std::printf(" (most: %s, %.0f/s, %.2f %%)", most->name.c_str(), static_cast<double>(mostSwitches) / s,
                    100.0 * mostCpu / s);
    std::printf("\n");
}

// The moments a file is opened (the program reading its link file), and
// then the processor time of the process set to watch.
class OpenWatch {
public:
    explicit OpenWatch(const fs::path& file) {
        fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd_ >= 0) inotify_add_watch(fd_, file.c_str(), IN_OPEN);
        thread_ = std::thread([this] { Run(); });
    }
    ~OpenWatch() {
        stop_ = true;
        thread_.join();
        if (fd_ >= 0) ::close(fd_);
    }
    std::vector<Us> Opens() {
        std::lock_guard<std::mutex> l(mutex_);
        return opens_;
    }
    std::vector<double> CpuAtOpens() {
        std::lock_guard<std::mutex> l(mutex_);
        return cpuAtOpens_;
    }
    void WatchProcess(pid_t pid) { pid_ = pid; }

private:
    void Run() {
        alignas(inotify_event) char buf[4096];
        while (!stop_) {
            const ssize_t n = fd_ >= 0 ? ::read(fd_, buf, sizeof buf) : -1;
            const Us at = NowUs();
            if (n > 0) {
                const pid_t pid = pid_;
                const double cpu = pid > 0 ? StatCpuS("/proc/" + std::to_string(pid) + "/stat") : 0;
                std::lock_guard<std::mutex> l(mutex_);
                for (char* p = buf; p < buf + n;) {
                    auto* e = reinterpret_cast<inotify_event*>(p);
                    if (e->mask & IN_OPEN) {
                        opens_.push_back(at);
                        cpuAtOpens_.push_back(cpu);
                    }
                    p += sizeof(inotify_event) + e->len;
                }
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
    }
    int fd_ = -1;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::mutex mutex_;
    std::vector<Us> opens_;
    std::vector<double> cpuAtOpens_;
    std::atomic<pid_t> pid_{0};
};

// ---------------------------------------------------------------------------
// Logs

struct Frame {
    bool rx = false;
    Us first = 0, last = 0;
    size_t bytes = 0;
    std::string hex;  // the frame from its delimiter on
};

std::vector<Frame> ReadLineLog(const fs::path& p) {
    std::vector<Frame> frames;
    std::ifstream in(p);
    for (std::string line; std::getline(in, line);) {
        std::istringstream s(line);
        std::string dir, hex;
        Frame f;
        if (!(s >> dir >> f.first >> f.last >> f.bytes >> hex)) continue;
        f.rx = dir == "rx";
        f.hex = hex;
        frames.push_back(f);
    }
    return frames;
}

std::vector<std::pair<std::string, Us>> ReadStamps(const fs::path& p) {
    std::vector<std::pair<std::string, Us>> stamps;
    std::ifstream in(p);
    for (std::string line; std::getline(in, line);) {
        const size_t sp = line.rfind(' ');
        if (sp == std::string::npos) continue;
        stamps.emplace_back(line.substr(0, sp), std::atoll(line.c_str() + sp + 1));
    }
    return stamps;
}

std::optional<Us> Stamp(const std::vector<std::pair<std::string, Us>>& stamps, const std::string& name) {
    for (const auto& [n, t] : stamps)
        if (n == name) return t;
    return std::nullopt;
}

// ---------------------------------------------------------------------------
// Figures

struct Transaction {
    Frame request;
    std::optional<Frame> reply;
};

struct Conversation {
    std::string name;
    size_t transactions = 0, unanswered = 0;
    Us start = 0;           // from the script's action to the first request
    std::vector<Us> added;  // per gap: the program's time beyond the waits
    Us time = 0, floor = 0;
};

Us LineUs(size_t bytes) { return static_cast<Us>(bytes * kCharUs); }

Conversation Measure(const std::string& name, const std::vector<Transaction>& all, Us from, Us to, bool polled) {
    Conversation c;
    c.name = name;
    std::vector<Transaction> t;
    for (const auto& x : all)
        if (x.request.first >= from && x.request.first < to) t.push_back(x);
    c.transactions = t.size();
    if (t.empty()) return c;
    c.start = t.front().request.first - from;
    for (size_t i = 0; i < t.size(); ++i) {
        c.floor += LineUs(t[i].request.bytes);
        if (!t[i].reply) {
            ++c.unanswered;
            continue;
        }
        c.floor += kTurnaroundUs + LineUs(t[i].reply->bytes);
        if (i + 1 == t.size()) continue;
        // The earliest the next request may start: the waits after this
        // transaction and before the next write; a polling loop also waits
        // out its period from the start of the last poll (a poll repeats
        // the same request).
        Us earliest = t[i].reply->last + kAfterRequestUs + kBeforeWriteUs;
        if (polled && t[i + 1].request.hex == t[i].request.hex)
            earliest = std::max(earliest, t[i].request.first + kMonitorPeriodUs);
        c.floor += earliest - t[i].reply->last;
        c.added.push_back(t[i + 1].request.first - earliest);
    }
    const Us end = t.back().reply ? t.back().reply->last : t.back().request.last;
    c.time = end - t.front().request.first;
    return c;
}

std::vector<Transaction> Pair(const std::vector<Frame>& frames) {
    std::vector<Transaction> t;
    for (const Frame& f : frames) {
        if (f.rx) t.push_back({f, std::nullopt});
        else if (!t.empty() && !t.back().reply) t.back().reply = f;
    }
    return t;
}

std::string Ms(Us us) {
    char b[32];
    std::snprintf(b, sizeof b, "%.1f", us / 1000.0);
    return b;
}

void PrintTable(const std::vector<Conversation>& rows) {
    std::printf("%-34s %5s %9s %12s %10s %8s %8s %6s\n", "conversation", "requests", "first ms", "added median",
                "added max", "time s", "floor s", "ratio");
    for (const auto& c : rows) {
        if (!c.transactions) {
            std::printf("%-34s %5s   (no request on entry)\n", c.name.c_str(), "0");
            continue;
        }
        std::vector<Us> a = c.added;
        std::sort(a.begin(), a.end());
        const std::string med = a.empty() ? "-" : Ms(a[a.size() / 2]) + " ms";
        const std::string max = a.empty() ? "-" : Ms(a.back()) + " ms";
        std::printf("%-34s %5zu %9s %12s %10s %8.2f %8.2f %6.3f\n", c.name.c_str(), c.transactions, Ms(c.start).c_str(),
                    med.c_str(), max.c_str(), c.time / 1e6, c.floor / 1e6, static_cast<double>(c.time) / c.floor);
        if (c.unanswered) std::printf("%-34s %zu request(s) without a reply\n", "", c.unanswered);
    }
}

std::string Quote(const std::string& s) { return "\"" + s + "\""; }

constexpr const char* kMonitorKey = "TREE_MENU_4_0";

// The English texts of the tree's items ([TREE_MENU_<group>_<item>] EN=...)
// of a plug-in dictionary, in the file's order.
std::vector<std::pair<std::string, std::string>> TreeItems(const fs::path& dictionary) {
    std::vector<std::pair<std::string, std::string>> items;
    std::ifstream in(dictionary, std::ios::binary);
    std::string section;
    for (std::string line; std::getline(in, line);) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        if (line.size() > 2 && line.front() == '[' && line.back() == ']') {
            section = line.substr(1, line.size() - 2);
            continue;
        }
        const bool item = section.rfind("TREE_MENU_", 0) == 0 &&
                          std::count(section.begin(), section.end(), '_') == 3;
        if (item && line.rfind("EN=", 0) == 0) items.emplace_back(section, line.substr(3));
    }
    return items;
}

constexpr const char* kHartLinkFile = "Driver/00000001/Device.link";

// The plug-in load: the last opening of the link file between the connect
// click and the tree shown, to the tree shown.
struct Span {
    Us from = 0, to = 0;
    size_t open = 0;  // which opening of the link file
};
std::optional<Span> PluginLoad(const std::vector<Us>& linkOpens, const std::vector<std::pair<std::string, Us>>& stamps) {
    const auto connectAt = Stamp(stamps, "connect");
    const auto treeAt = Stamp(stamps, "tree-shown");
    std::optional<size_t> linkAt;
    for (size_t i = 0; i < linkOpens.size(); ++i)
        if (connectAt && linkOpens[i] >= *connectAt && (!treeAt || linkOpens[i] <= *treeAt)) linkAt = i;
    if (!linkAt || !treeAt) return std::nullopt;
    return Span{linkOpens[*linkAt], *treeAt, *linkAt};
}

// The line's share of a span: per request that starts in it, its first
// byte to the last byte of its reply (from the line log) and the waits the
// master keeps around every request (10 ms before it writes, 100 ms after
// the reply). A request without a reply counts to its last byte and the
// master's wait for a reply's start.
struct LineShare {
    size_t requests = 0, unanswered = 0;
    Us us = 0;
};
constexpr Us kReplyStartWaitUs = 800000;
LineShare LineTime(const std::vector<Transaction>& all, const Span& span) {
    LineShare s;
    for (const auto& t : all) {
        if (t.request.first < span.from || t.request.first >= span.to) continue;
        ++s.requests;
        s.us += kBeforeWriteUs + kAfterRequestUs;
        if (t.reply) {
            s.us += t.reply->last - t.request.first;
        } else {
            ++s.unanswered;
            s.us += t.request.last - t.request.first + kReplyStartWaitUs;
        }
    }
    return s;
}

double CpuMs(const struct rusage& ru) {
    return (ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) * 1e3 + (ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e3;
}

std::vector<std::string> SimulatorModels(const fs::path& dir) {
    std::vector<std::string> models;
    int fds[2];
    if (::pipe(fds) != 0) return models;
    const pid_t pid = Spawn({(dir / "fieldsim").string(), "--list"}, {}, fds[1], dir / "fieldsim-list.stderr");
    ::close(fds[1]);
    if (FILE* out = ::fdopen(fds[0], "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, out)) {
            std::string m = line;
            while (!m.empty() && (m.back() == '\n' || m.back() == '\r' || m.back() == ' ')) m.pop_back();
            if (!m.empty()) models.push_back(m);
        }
        std::fclose(out);
    } else {
        ::close(fds[0]);
    }
    int status = 0;
    if (pid > 0) ::waitpid(pid, &status, 0);
    return models;
}

// The load time of every HART plug-in the simulator has a device for (a
// model whose library of the same name lies beside the link file), each in a
// program of its own that connects once and ends.

void PrintModelLoads(const fs::path& dir, const std::string& comIni) {
    std::printf("\nplug-in load by model (link file opened to tree shown, one connect each):\n"
                "  %-14s %8s %5s %9s %9s %11s %11s\n", "model", "load ms", "reqs", "line ms", "own ms",
                "own cpu ms", "process ms");
    for (const std::string& model : SimulatorModels(dir)) {
        if (!fs::exists(dir / "Driver/00000001" / (model + ".so"))) continue;
        const fs::path run = dir / ("load-" + model);
        fs::create_directories(run / "out");
        Simulator sim;
        if (!sim.Start(dir, run / "line.log", model)) {
            std::printf("  %-14s simulator did not start\n", model.c_str());
            continue;
        }
        WriteFile(run / "comports.ini", "[PORTS]\nCOM" + std::to_string(kCom) + "=" + sim.port + "\n");
        WriteFile(dir / "com.ini", comIni);
        WriteFile(run / "script.txt", "scope main\nwait-visible 1023 30000\nstamp connect\nclick 1023\n"
                                      "wait-text 1015 \"Connected\" 60000\nstamp tree-shown\nsleep 1000\n");
        std::optional<Span> load;
        struct rusage usage {};
        std::optional<double> cpuAtTree;
        std::vector<double> cpuAtOpens;
        {
            OpenWatch linkOpens(dir / kHartLinkFile);
            const pid_t program =
                Spawn({(dir / "MARBOLT").string(), "--script", (run / "script.txt").string(), "--script-log",
                       (run / "script.log").string()},
                      {"QT_QPA_PLATFORM=offscreen:configfile=" + (dir / "screen.json").string(),
                       "MARBOLT_TEST_OUTPUT=" + (run / "out").string(),
                       "MARBOLT_COMPORTS=" + (run / "comports.ini").string()},
                      -1, run / "program.stderr");
            linkOpens.WatchProcess(program);
            // The processor time once the tree is shown (the script then
            // waits a second, doing nothing).
            int status = 0;
            while (program > 0 && ::wait4(program, &status, WNOHANG, &usage) == 0) {
                if (!cpuAtTree && Stamp(ReadStamps(run / "out/stamps.txt"), "tree-shown"))
                    cpuAtTree = StatCpuS("/proc/" + std::to_string(program) + "/stat");
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            load = PluginLoad(linkOpens.Opens(), ReadStamps(run / "out/stamps.txt"));
            cpuAtOpens = linkOpens.CpuAtOpens();
        }
        sim.Stop();
        if (!load) {
            std::printf("  %-14s not measured (see %s)\n", model.c_str(), (run / "script.log").c_str());
            continue;
        }
        const LineShare line = LineTime(Pair(ReadLineLog(run / "line.log")), *load);
        const std::string ownCpu = cpuAtTree && load->open < cpuAtOpens.size()
                                       ? std::to_string(std::lround(1000 * (*cpuAtTree - cpuAtOpens[load->open])))
                                       : std::string("-");
        std::printf("  %-14s %8s %5zu %9s %9s %11s %11.0f\n", model.c_str(), Ms(load->to - load->from).c_str(),
                    line.requests, Ms(line.us).c_str(), Ms(load->to - load->from - line.us).c_str(), ownCpu.c_str(),
                    CpuMs(usage));
        if (line.unanswered) std::printf("  %-14s %zu request(s) without a reply\n", "", line.unanswered);
    }
    std::printf("  line: the load's requests, first byte to the last byte of the reply, and 10 ms before\n"
                "  and 100 ms after each; own: the rest (wall clock); own cpu: the program's processor\n"
                "  time from the link file opened to the tree shown (/proc utime+stime, 10 ms ticks).\n"
                "  process: its processor time for the whole run (start, connect, end; getrusage).\n");
}

}  // namespace

int main(int argc, char** argv) {
    int cycles = 30;
    int monitorSeconds = 30;
    int idleSeconds = 10;
    bool keep = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--cycles" && i + 1 < argc) cycles = std::max(1, std::atoi(argv[++i]));
        else if (a == "--monitor-seconds" && i + 1 < argc) monitorSeconds = std::max(1, std::atoi(argv[++i]));
        else if (a == "--idle-seconds" && i + 1 < argc) idleSeconds = std::max(1, std::atoi(argv[++i]));
        else if (a == "--keep") keep = true;
        else {
            std::fprintf(stderr, "usage: line_bench [--cycles N] [--monitor-seconds S] [--idle-seconds S] [--keep]\n");
            return 2;
        }
    }

    // A program folder of its own: a copy of the built one.
    std::string pattern = (fs::temp_directory_path() / "marbolt-bench-XXXXXX").string();
    const fs::path dir = mkdtemp(pattern.data());
    if (!CopyProgramFolder(MARBOLT_APP_DIR, dir)) {
        std::fprintf(stderr, "line_bench: the program folder could not be copied into %s\n", dir.c_str());
        if (!keep) fs::remove_all(dir);
        return 1;
    }
    // What the build and the copy left to be written goes to the disk
    // first: the first plug-in load creates the compensation database,
    // whose commit waits for the disk, and would otherwise wait behind it.
    if (const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); fd >= 0) {
        syncfs(fd);
        close(fd);
    }
    const fs::path out = dir / "out";
    fs::create_directories(out);

    Simulator sim;
    if (!sim.Start(dir, dir / "line.log")) {
        std::fprintf(stderr, "line_bench: fieldsim did not start (see %s)\n", (dir / "fieldsim.stderr").c_str());
        return 1;
    }
    // The installed config.ini starts the program in HART mode, in English.
    const std::string comIni = "[COM]\nPORT=" + std::to_string(kCom) + "\nBAND=9600\nDATA=8\nPARITY=0\nSTOPBIT=0\n";
    WriteFile(dir / "com.ini", comIni);
    WriteFile(dir / "comports.ini", "[PORTS]\nCOM" + std::to_string(kCom) + "=" + sim.port + "\n");
    WriteFile(dir / "screen.json", R"({"screens":[{"name":"bench","x":0,"y":0,"width":1920,"height":1200,)"
                                   R"("logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})");

    // Every page of the plug-in's tree in its order, entered one after
    // another; the write and the monitor come last.
    std::vector<std::string> pages;
    std::string monitorPage = "Process monitor";
    for (const auto& [key, text] : TreeItems(dir / "Dict/PraxoP.dct")) {
        if (key == kMonitorKey) monitorPage = text;
        else pages.push_back(text);
    }
    if (pages.empty()) {
        std::fprintf(stderr, "line_bench: no tree items in %s\n", (dir / "Dict/PraxoP.dct").c_str());
        sim.Stop();
        return 1;
    }
    const int pageMs = 9000;  // long enough for any entry read at 1200 baud
    std::string script = "scope main\n"
                         "wait-visible 1023 30000\n"
                         // Idle, not connected: the program waits for the operator.
                         "sleep 2000\n"
                         "stamp idle\n"
                         "sleep " + std::to_string(idleSeconds * 1000) + "\n"
                         "stamp idle-end\n"
                         // Room for the sample before the connect starts.
                         "sleep 500\n"
                         "stamp connect\n"
                         "click 1023\n"
                         // The home page says so once the plug-in's tree is in the pane.
                         "wait-text 1015 \"Connected\" 60000\n"
                         "stamp tree-shown\n"
                         "sleep 3000\n";
    for (const auto& p : pages) script += "stamp " + Quote("page " + p) + "\ntree 3000 " + Quote(p) + "\nsleep " +
                                          std::to_string(pageMs) + "\n";
    script += "stamp pages-end\n"
              "tree 3000 \"Basic settings\"\n"
              "sleep " + std::to_string(pageMs) + "\n"
              "stamp write\n"
              "type 15006 \"2.5\"\n"
              "click 12060\n"
              "sleep " + std::to_string(pageMs) + "\n"
              "stamp monitor\n"
              "tree 3000 " + Quote(monitorPage) + "\n"
              "sleep " + std::to_string(monitorSeconds * 1000) + "\n"
              "stamp monitor-end\n"
              // Room for the sample before the monitor stops.
              "sleep 500\n"
              "tree 3000 \"Basic settings\"\n"
              "sleep " + std::to_string(pageMs) + "\n"
              "stamp cycles-1\n"
              "sleep 2000\n";
    // Further connects: the connect button of the home page (the tree's
    // root brings it back) unloads the plug-in and connects again.
    if (cycles > 1) script += "tree 3000 \" HART Device(60A7-60A1-020503)\"\nwait-visible 1023 10000\n";
    for (int i = 2; i <= cycles; ++i) {
        script += "click 1023\nsleep 3000\n";
        if (i == cycles) script += "stamp cycles-" + std::to_string(cycles) + "\nsleep 2000\n";
    }
    WriteFile(dir / "script.txt", script);

    OpenWatch linkOpens(dir / kHartLinkFile);
    const pid_t program =
        Spawn({(dir / "MARBOLT").string(), "--script", (dir / "script.txt").string(), "--script-log",
               (dir / "script.log").string()},
              {"QT_QPA_PLATFORM=offscreen:configfile=" + (dir / "screen.json").string(),
               "MARBOLT_TEST_OUTPUT=" + out.string(), "MARBOLT_COMPORTS=" + (dir / "comports.ini").string()},
              -1, dir / "program.stderr");
    if (program < 0) {
        std::fprintf(stderr, "line_bench: cannot start the program\n");
        sim.Stop();
        return 1;
    }
    std::fprintf(stderr, "line_bench: running in %s (about %d s)\n", dir.c_str(),
                 (static_cast<int>(pages.size()) + 3) * pageMs / 1000 + idleSeconds + monitorSeconds + 12 +
                     (cycles - 1) * 3);

    // Memory and open files when the script says a number of connects is done.
    std::map<int, std::pair<long, long>> samples;
    // Processor time at the stamps of the idle and monitor phases; the
    // monitor's from a few seconds after its entry read began.
    constexpr Us kMonitorSettleUs = 4000000;
    std::map<std::string, CpuSample> cpu;
    int status = 0;
    for (;;) {
        if (::waitpid(program, &status, WNOHANG) == program) break;
        for (const auto& [name, at] : ReadStamps(out / "stamps.txt")) {
            const Us delay = name == "monitor" ? kMonitorSettleUs : 0;
            if ((name == "idle" || name == "idle-end" || name == "monitor" || name == "monitor-end") &&
                !cpu.count(name) && NowUs() - at >= delay)
                cpu[name] = SampleCpu(program);
            if (name.rfind("cycles-", 0) != 0) continue;
            // Half a second after the stamp: what the last connect started
            // has settled (the script sleeps two seconds there).
            const int n = std::atoi(name.c_str() + 7);
            if (!samples.count(n) && NowUs() - at > 500000)
                samples[n] = {ResidentKiB(program), OpenFiles(program, dir / ("open-files-" + std::to_string(n) + ".txt"))};
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    sim.Stop();
    const int exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);

    const auto stamps = ReadStamps(out / "stamps.txt");
    const auto transactions = Pair(ReadLineLog(dir / "line.log"));
    std::vector<Conversation> rows;
    const auto at = [&](const std::string& n) { return Stamp(stamps, n).value_or(0); };
    const Us end = NowUs();
    if (auto c = Stamp(stamps, "connect")) rows.push_back(Measure("connect", transactions, *c, at("page " + pages[0]), false));
    for (size_t i = 0; i < pages.size(); ++i) {
        const auto from = Stamp(stamps, "page " + pages[i]);
        if (!from) continue;
        const Us to = i + 1 < pages.size() ? at("page " + pages[i + 1]) : at("pages-end");
        rows.push_back(Measure("entry: " + pages[i], transactions, *from, to ? to : end, false));
    }
    if (auto w = Stamp(stamps, "write")) rows.push_back(Measure("write: Basic settings", transactions, *w, at("monitor"), false));
    if (auto m = Stamp(stamps, "monitor"))
        rows.push_back(Measure("monitor " + std::to_string(monitorSeconds) + " s", transactions, *m,
                               at("monitor-end") ? at("monitor-end") : end, true));

    std::printf("\nLine-time benchmark: MARBOLT against fieldsim --paced (PraxoP, 1200 baud)\n\n");
    PrintTable(rows);
    std::printf("\nfirst: from the script's click to the first request on the line. added: from the end\n"
                "of a reply to the next request, beyond 100 ms after each transaction and 10 ms before\n"
                "each frame written (and the monitor's 2 s poll period). time: first request to last\n"
                "reply; floor: both directions' bytes at 1200 baud, the device's 20 ms turnaround and\n"
                "those waits.\n\n");
    if (const auto load = PluginLoad(linkOpens.Opens(), stamps)) {
        const LineShare line = LineTime(transactions, *load);
        std::printf("plug-in load (link file opened to tree shown): %s ms, of it line %s ms (%zu requests), own %s ms\n",
                    Ms(load->to - load->from).c_str(), Ms(line.us).c_str(), line.requests,
                    Ms(load->to - load->from - line.us).c_str());
    }
    else std::printf("plug-in load: not measured (tree %s)\n", Stamp(stamps, "tree-shown") ? "shown" : "not shown");
    for (const auto& [n, s] : samples)
        std::printf("after %2d connect(s): resident memory %ld KiB, open files %ld\n", n, s.first, s.second);
    const auto cpuAt = [&](const char* n) -> std::optional<CpuSample> {
        if (auto it = cpu.find(n); it != cpu.end()) return it->second;
        return std::nullopt;
    };
    PrintCpu("idle, not connected", cpuAt("idle"), cpuAt("idle-end"));
    PrintCpu("connected, monitor running", cpuAt("monitor"), cpuAt("monitor-end"));
    if (exitCode != 0) {
        std::printf("\nthe script did not pass (exit %d): %s", exitCode, ReadFile(dir / "script.log").c_str());
    }
    PrintModelLoads(dir, comIni);
    if (keep) std::printf("\nrun folder kept: %s\n", dir.c_str());
    else fs::remove_all(dir);
    return 0;
}
