// The fieldsim program as the README's run command uses it.
#include <signal.h>
#include <sys/wait.h>

#include <cstdio>
#include <algorithm>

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

TEST(FieldsimProgram, SeveralDevicesAndPacing) {
    Child c({"--model", "PraxoP", "--model", "Hart5Generic", "--address", "2", "--paced"});
    PtyLine line(c.Line());
    // 19 bytes of reply at 1200 baud take 19 x 9.17 ms: at least 150 ms.
    const auto start = std::chrono::steady_clock::now();
    const Bytes reply = line.Transact({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x02, 0x82, 0x00, 0x00, 0x80});
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(150));
    auto r = ParseReply(reply);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->data[1], 0x26);
    c.Signal(SIGTERM);
    EXPECT_EQ(c.Wait(), 0);
}

TEST(FieldsimProgram, RefusesBadArguments) {
    for (const auto& args : std::vector<std::vector<std::string>>{
             {}, {"--model", "NoSuchModel"}, {"--model", "PraxoP", "--address", "x"}, {"--bogus"}}) {
        Child c(args);
        EXPECT_EQ(c.Line(), "");
        EXPECT_EQ(c.Wait(), 2);
    }
}

}  // namespace
}  // namespace simtest
