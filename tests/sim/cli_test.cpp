// The fieldsim program as the README's run command uses it.
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <thread>

#include "golden_frames.h"
#include "models.h"
#include "sim_line.h"

namespace simtest {
namespace {

const std::string kProgram = std::string(MARBOLT_APP_DIR) + "/fieldsim";

// Runs the program with its standard output on a pipe.
class Child {
public:
    explicit Child(const std::vector<std::string>& args) {
        int fds[2];
        if (::pipe(fds) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(fds[1], 1);
            ::close(fds[0]);
            ::close(fds[1]);
            std::vector<char*> argv;
            argv.push_back(const_cast<char*>(kProgram.c_str()));
            for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execv(kProgram.c_str(), argv.data());
            ::_exit(127);
        }
        ::close(fds[1]);
        out_ = ::fdopen(fds[0], "r");
    }
    ~Child() {
        if (pid_ > 0 && !reaped_) {
            ::kill(pid_, SIGKILL);
            Wait();
        }
        if (out_) std::fclose(out_);
    }
    std::string Line() {
        char buf[512];
        if (!out_ || !std::fgets(buf, sizeof buf, out_)) return {};
        std::string s = buf;
        if (!s.empty() && s.back() == '\n') s.pop_back();
        return s;
    }
    bool Eof() const { return !out_ || std::feof(out_); }
    void Signal(int sig) { ::kill(pid_, sig); }
    int Wait() {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        reaped_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    }

private:
    pid_t pid_ = -1;
    FILE* out_ = nullptr;
    bool reaped_ = false;
};

TEST(FieldsimProgram, ListsItsModels) {
    Child c({"--list"});
    std::vector<std::string> names;
    for (std::string l = c.Line(); !l.empty(); l = c.Line()) names.push_back(l);
    EXPECT_EQ(c.Wait(), 0);
    // Every registered model, in registration order.
    std::vector<std::string> registered;
    for (const auto& e : sim::ModelRegistry::Instance().Entries()) registered.push_back(e.name);
    EXPECT_EQ(names, registered);
    for (const char* model : {"PraxoP", "PraxoPTrimmed", "PraxoPSpare", "PraxoT4", "Hart5Generic", "Darvex"})
        EXPECT_NE(std::find(names.begin(), names.end(), model), names.end()) << model;
}

TEST(FieldsimProgram, ServesTheModelOnThePortItPrints) {
    for (int sig : {SIGTERM, SIGINT}) {
        Child c({"--model", "PraxoP"});
        const std::string path = c.Line();
        ASSERT_EQ(path.rfind("/dev/pts/", 0), 0u) << path;
        PtyLine line(path);
        EXPECT_EQ(line.Transact(Cat(P5, kShortCommand0At0)), Cat(P5, kPraxoPShortReply));
        c.Signal(sig);
        EXPECT_EQ(c.Wait(), 0);
    }
}

int64_t NowMicroseconds() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

// A paced line as a 1200 baud modem runs it, with the line log: each
// frame's times on the machine's monotonic clock.
TEST(FieldsimProgram, SeveralDevicesAndPacingWithTheLineLog) {
    // Named after this process: another test run at the same time keeps its own.
    const std::string logPath = ::testing::TempDir() + "fieldsim-line-log-" + std::to_string(getpid()) + ".txt";
    std::remove(logPath.c_str());
    Child c({"--model", "PraxoP", "--model", "Hart5Generic", "--address", "2", "--paced", "--line-log", logPath});
    PtyLine line(c.Line());
    const Bytes request = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x02, 0x82, 0x00, 0x00, 0x80};
    const int64_t before = NowMicroseconds();
    const Bytes reply = line.Transact(request);
    const int64_t after = NowMicroseconds();
    auto r = ParseReply(reply);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->data[1], 0x26);
    c.Signal(SIGTERM);
    EXPECT_EQ(c.Wait(), 0);

    std::ifstream in(logPath);
    std::string rxDir, txDir, rxHex, txHex;
    int64_t rxFirst = 0, rxLast = 0, txFirst = 0, txLast = 0;
    size_t rxBytes = 0, txBytes = 0;
    in >> rxDir >> rxFirst >> rxLast >> rxBytes >> rxHex >> txDir >> txFirst >> txLast >> txBytes >> txHex;
    ASSERT_TRUE(in) << "two frames expected in " << logPath;
    EXPECT_EQ(rxDir, "rx");
    EXPECT_EQ(rxBytes, request.size());
    EXPECT_EQ(rxHex, "0282000080");
    EXPECT_EQ(txDir, "tx");
    EXPECT_EQ(txBytes, reply.size());
    EXPECT_EQ(txHex.size(), 2 * (reply.size() - 5));  // from the delimiter on
    EXPECT_LE(before, rxFirst);
    EXPECT_LE(rxFirst, rxLast);
    EXPECT_LE(txFirst, after);  // its last byte may be logged a moment after the reader has it
    // The reply starts once the 10 request bytes would have crossed the line
    // (10 x 9.17 ms) and the 20 ms turnaround has passed, and its bytes
    // leave at the character time.
    EXPECT_GE(txFirst - rxFirst, 10 * 9000 + 20000);
    EXPECT_GE(txLast - rxFirst, 10 * 9000 + 20000 + static_cast<int64_t>(reply.size()) * 9000);
    in.close();
    std::remove(logPath.c_str());
}

// Two devices of one model on one line, as "--model M --address N" twice:
// each answers command 0 at its own poll address only, with a device ID of
// its own, and long frames at its own long address.
TEST(FieldsimProgram, TwoDevicesOfOneModelAnswerEachAtItsOwnAddresses) {
    Child c({"--model", "PraxoT4", "--address", "0", "--model", "PraxoT4", "--address", "2"});
    PtyLine line(c.Line());
    std::vector<Bytes> longAddresses;
    for (uint8_t a = 0; a <= 2; ++a) {
        const auto r = ParseReply(line.Transact(HartRequest({uint8_t(0x80 | a)}, 0), a == 1 ? 300 : 5000));
        if (a == 1) {
            EXPECT_FALSE(r) << "nobody is at poll address 1";
            continue;
        }
        ASSERT_TRUE(r) << int(a);
        ASSERT_GE(r->data.size(), 12u);
        longAddresses.push_back({uint8_t(r->data[1] | 0x80), r->data[2], r->data[9], r->data[10], r->data[11]});
    }
    ASSERT_EQ(longAddresses.size(), 2u);
    EXPECT_NE(longAddresses[0], longAddresses[1]);
    for (const Bytes& address : longAddresses) {
        // Command 7 names the poll address of the device that answers.
        const auto r = ParseReply(line.Transact(HartRequest(address, 7)));
        ASSERT_TRUE(r);
        EXPECT_EQ(r->data.at(0), &address == &longAddresses[0] ? 0 : 2);
    }
    c.Signal(SIGTERM);
    EXPECT_EQ(c.Wait(), 0);
}

// The line changed while it serves, through a control FIFO the program
// makes: silent, a fault in its place, a bad command (ignored), answering
// again.
TEST(FieldsimProgram, ControlChangesTheLineWhileItServes) {
    const std::string control = ::testing::TempDir() + "fieldsim-control-" + std::to_string(getpid());
    std::remove(control.c_str());
    Child c({"--model", "PraxoP", "--control", control});
    PtyLine line(c.Line());
    const Bytes request = Cat(P5, kShortCommand0At0), reply = Cat(P5, kPraxoPShortReply);
    const auto command = [&](const char* text) {
        std::ofstream(control) << text << "\n";
        // The program looks at its control a few times a second.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    };
    command("silent");
    for (int i = 0; i < 2; ++i) EXPECT_TRUE(line.Transact(request, 600).empty()) << i;
    // A fault takes the silence's place.
    command("fault echoonly 1 0");
    command("fault NoSuchKind");
    EXPECT_EQ(line.Transact(request, 600), request);
    EXPECT_EQ(line.Transact(request), reply);
    command("fault replystart 1 keep=1");
    EXPECT_EQ(line.Transact(request, 600), Cat(P5, {0x06}));
    EXPECT_EQ(line.Transact(request), reply);
    command("silent");
    EXPECT_TRUE(line.Transact(request, 600).empty());
    command("answer");
    EXPECT_EQ(line.Transact(request), reply);
    c.Signal(SIGTERM);
    EXPECT_EQ(c.Wait(), 0);
    std::remove(control.c_str());
}

TEST(FieldsimProgram, HelpNamesTheOptions) {
    Child c({"--help"});
    std::string text;
    for (std::string l = c.Line(); !c.Eof(); l = c.Line()) text += l + "\n";
    EXPECT_EQ(c.Wait(), 0);
    for (const char* option : {"--model", "--address", "--list", "--paced", "--line-log", "--control"})
        EXPECT_NE(text.find(option), std::string::npos) << option;
}

TEST(FieldsimProgram, RefusesBadArguments) {
    for (const auto& args : std::vector<std::vector<std::string>>{
             {},
             {"--model", "NoSuchModel"},
             {"--model", "PraxoP", "--address", "x"},
             {"--bogus"},
             {"--address", "2"},                              // no device to address
             {"--model", "PraxoP", "--address", "64"},        // beyond the HART poll addresses
             {"--model", "Darvex", "--address", "0"},         // the Modbus broadcast
             {"--model", "PraxoP", "--model", "PraxoT4"},     // both at poll address 0
             {"--model", "PraxoP", "--address", "3", "--model", "Hart5Generic", "--address", "3"}}) {
        Child c(args);
        EXPECT_EQ(c.Line(), "");
        EXPECT_EQ(c.Wait(), 2);
    }
}

}  // namespace
}  // namespace simtest
