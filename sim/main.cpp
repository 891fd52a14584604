// fieldsim: serves simulated field devices on a pseudo-terminal.
//
//   fieldsim --model NAME [--address N] [--model NAME [--address N]]... [--paced] [--line-log FILE]
//            [--control FILE]
//   fieldsim --list | --help
//
// Several --model options put several devices on the one line, each at the
// address given after it (HART poll address 0 to 63, default 0; Modbus
// slave 1 to 247, default 1); each answers only its own short address and
// its own long address. The first line of standard output is the path of the
// port to open; the program serves until SIGINT or SIGTERM. --paced runs the
// line at 1200 baud as a modem would; --line-log appends every request and
// reply with its times to FILE (see FieldSimulator::Start); --control takes
// commands that change the line while it serves (see Usage).
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "field_simulator.h"
#include "models.h"

namespace {

void Usage(std::FILE* to) {
    std::fprintf(to,
                 "usage: fieldsim --model NAME [--address N] [--model NAME [--address N]]... [--paced]\n"
                 "                [--line-log FILE] [--control FILE]\n"
                 "       fieldsim --list | --help\n"
                 "\n"
                 "Serves simulated field devices on a pseudo-terminal and prints its path.\n"
                 "  --model NAME    a device of this model on the line (--list shows them); repeat it\n"
                 "                  for several devices on one line\n"
                 "  --address N     the address of the device named just before: HART poll address\n"
                 "                  0 to 63 (default 0), Modbus slave address 1 to 247 (default 1);\n"
                 "                  each device answers only its own address and long address\n"
                 "  --paced         run the line at 1200 baud with a 20 ms turnaround\n"
                 "  --line-log FILE append every request and reply with its times to FILE\n"
                 "  --control FILE  change the line while it serves: one command a line, written to\n"
                 "                  FILE (a FIFO, made when FILE does not exist, or a file that grows);\n"
                 "                  each command replaces the one before:\n"
                 "                    silent                    no device answers from now on\n"
                 "                    answer                    the devices answer again\n"
                 "                    fault KIND [COUNT [CMD]] [skip=N] [delay=MS] [keep=N] [code=N]\n"
                 "                                              the next COUNT requests (default: every\n"
                 "                                              one until answer) of HART command or\n"
                 "                                              Modbus function CMD (default: any),\n"
                 "                                              after the first N of them (skip), get\n"
                 "                                              the fault KIND: NoReply, LateReply (delay\n"
                 "                                              MS, default 1500), ReplyStart (the\n"
                 "                                              preambles and N bytes after them), Echo\n"
                 "                                              (the request back, then the reply),\n"
                 "                                              EchoOnly, NoiseOnly, Truncated, Busy,\n"
                 "                                              Refuse (code N), Warn (carried out, code\n"
                 "                                              N, default 8), NoData, ShortByOne\n"
                 "                                              (HART: the data one byte short),\n"
                 "                                              OtherSubCommand (HART: the reply's first\n"
                 "                                              data byte, after a maker guard the byte\n"
                 "                                              after it, N, default flipped),\n"
                 "                                              ShortData (Modbus), ... (any case)\n"
                 "Example: fieldsim --model PraxoP --address 0 --model PraxoT4 --address 2\n"
                 "         fieldsim --model PraxoP --control /tmp/line & echo 'fault echoonly' > /tmp/line\n"
                 "         echo 'fault nodata 1 15 skip=2' > /tmp/line   (the third command 15 without data)\n");
}

// One command of --control; false (with the reason on stderr) when it is none.
bool ApplyControl(sim::FieldSimulator& simulator, const std::string& line) {
    std::istringstream in(line);
    std::string verb;
    if (!(in >> verb)) return true;  // an empty line
    if (verb == "answer" || verb == "silent") {
        simulator.ClearFaults();
        if (verb == "silent") simulator.InjectFault(sim::Fault(sim::FaultKind::NoReply, INT_MAX));
        std::fprintf(stderr, "fieldsim: the line is %s\n", verb == "silent" ? "silent" : "answering");
        return true;
    }
    std::string kindName;
    if (verb != "fault" || !(in >> kindName)) {
        std::fprintf(stderr, "fieldsim: unknown control command '%s'\n", line.c_str());
        return false;
    }
    const auto kind = sim::FaultKindFromName(kindName);
    if (!kind) {
        std::fprintf(stderr, "fieldsim: unknown fault kind '%s'\n", kindName.c_str());
        return false;
    }
    sim::Fault fault(*kind, INT_MAX);
    int positional = 0;
    for (std::string word; in >> word;) {
        const size_t eq = word.find('=');
        const std::string key = eq == std::string::npos ? "" : word.substr(0, eq);
        char* end = nullptr;
        const char* digits = word.c_str() + (eq == std::string::npos ? 0 : eq + 1);
        const long v = std::strtol(digits, &end, 10);
        if (!*digits || *end || v < 0 || v > INT_MAX || (key.empty() && positional == 1 && v > 255)) {
            std::fprintf(stderr, "fieldsim: bad value in '%s'\n", word.c_str());
            return false;
        }
        if (key.empty() && positional == 0) fault.count = static_cast<int>(v);
        else if (key.empty() && positional == 1) fault.command = static_cast<uint8_t>(v);
        else if (key == "skip") fault.skip = static_cast<int>(v);
        else if (key == "delay") fault.delayMs = static_cast<int>(v);
        else if (key == "keep") fault.keep = static_cast<size_t>(v);
        else if (key == "code" && v <= 255) fault.code = static_cast<uint8_t>(v);
        else {
            std::fprintf(stderr, "fieldsim: unknown option '%s'\n", word.c_str());
            return false;
        }
        if (key.empty()) ++positional;
    }
    simulator.ClearFaults();
    simulator.InjectFault(fault);
    std::fprintf(stderr, "fieldsim: fault %s for %s\n", sim::FaultKindName(*kind),
                 fault.count == INT_MAX ? "every request" : (std::to_string(fault.count) + " request(s)").c_str());
    return true;
}

// Reads --control commands until stop: from a FIFO as they are written, from
// a file as lines are appended to it.
void ControlLoop(sim::FieldSimulator& simulator, int fd, const std::atomic<bool>& stop) {
    std::string pending;
    while (!stop.load()) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 200) <= 0) continue;
        char buf[256];
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0) {
            // The end of a file for now: wait for more.
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            continue;
        }
        pending.append(buf, static_cast<size_t>(n));
        for (size_t eol; (eol = pending.find('\n')) != std::string::npos; pending.erase(0, eol + 1))
            ApplyControl(simulator, pending.substr(0, eol));
    }
}

// Opens the control file (a FIFO made where nothing is): a FIFO read and
// write, so that writers coming and going never end it; a file at its end.
int OpenControl(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 && ::mkfifo(path.c_str(), 0600) != 0) return -1;
    const bool fifo = ::stat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
    const int fd = ::open(path.c_str(), (fifo ? O_RDWR : O_RDONLY) | O_CLOEXEC | O_NONBLOCK);
    if (fd >= 0 && !fifo) ::lseek(fd, 0, SEEK_END);
    return fd;
}

bool ParseAddress(const char* text, uint8_t& out) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (!*text || *end || v < 0 || v > 247) return false;
    out = static_cast<uint8_t>(v);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    struct Wanted {
        std::string model;
        std::optional<uint8_t> address;
    };
    std::vector<Wanted> wanted;
    sim::LineOptions options;
    std::string controlPath;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            Usage(stdout);
            return 0;
        } else if (a == "--list") {
            for (const auto& e : sim::ModelRegistry::Instance().Entries()) std::printf("%s\n", e.name.c_str());
            return 0;
        } else if (a == "--model" && i + 1 < argc) {
            wanted.push_back({argv[++i], std::nullopt});
        } else if (a == "--address" && i + 1 < argc && !wanted.empty()) {
            uint8_t v;
            if (!ParseAddress(argv[++i], v)) {
                std::fprintf(stderr, "fieldsim: bad address '%s'\n", argv[i]);
                return 2;
            }
            wanted.back().address = v;
        } else if (a == "--line-log" && i + 1 < argc) {
            options.lineLogPath = argv[++i];
        } else if (a == "--control" && i + 1 < argc) {
            controlPath = argv[++i];
        } else if (a == "--paced") {
            options.paced = true;
            options.turnaroundMs = 20;
        } else {
            Usage(stderr);
            return 2;
        }
    }
    if (wanted.empty()) {
        Usage(stderr);
        return 2;
    }

    // Signals are taken synchronously below; block them before the serving
    // thread starts so that it never receives them.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    sim::FieldSimulator simulator(options);
    try {
        for (const auto& w : wanted) simulator.AddModel(w.model, w.address);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fieldsim: %s (see --help and --list)\n", e.what());
        return 2;
    }
    std::string error;
    if (!simulator.Start(&error)) {
        std::fprintf(stderr, "fieldsim: cannot start: %s\n", error.c_str());
        return 1;
    }
    int controlFd = -1;
    if (!controlPath.empty() && (controlFd = OpenControl(controlPath)) < 0) {
        std::fprintf(stderr, "fieldsim: cannot open the control file %s: %s\n", controlPath.c_str(),
                     std::strerror(errno));
        return 1;
    }
    std::printf("%s\n", simulator.PortPath().c_str());
    std::fflush(stdout);
    std::atomic<bool> stop{false};
    std::thread control;
    if (controlFd >= 0) control = std::thread([&] { ControlLoop(simulator, controlFd, stop); });
    int sig = 0;
    sigwait(&signals, &sig);
    stop = true;
    if (control.joinable()) control.join();
    if (controlFd >= 0) ::close(controlFd);
    simulator.Stop();
    return 0;
}
