// fieldsim: serves simulated field devices on a pseudo-terminal.
//
//   fieldsim --model NAME [--address N] [--model NAME [--address N]]... [--paced] [--line-log FILE]
//   fieldsim --list | --help
//
// Several --model options put several devices on the one line, each at the
// address given after it (HART poll address 0 to 63, default 0; Modbus
// slave 1 to 247, default 1); each answers only its own short address and
// its own long address. The first line of standard output is the path of the
// port to open; the program serves until SIGINT or SIGTERM. --paced runs the
// line at 1200 baud as a modem would; --line-log appends every request and
// reply with its times to FILE (see FieldSimulator::Start).
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "field_simulator.h"
#include "models.h"

namespace {

void Usage(std::FILE* to) {
    std::fprintf(to,
                 "usage: fieldsim --model NAME [--address N] [--model NAME [--address N]]... [--paced]\n"
                 "                [--line-log FILE]\n"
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
                 "Example: fieldsim --model PraxoP --address 0 --model PraxoT4 --address 2\n");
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
    std::printf("%s\n", simulator.PortPath().c_str());
    std::fflush(stdout);
    int sig = 0;
    sigwait(&signals, &sig);
    simulator.Stop();
    return 0;
}
