// The Darvex plug-in against a slave of another Modbus stack (a pymodbus
// RTU server holding the D-series map): the identity read and the probe,
// the configuration pages' reads, a write and its read-back, framed by the
// program and understood by that stack.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "darvex_e2e_fixture.h"

extern char** environ;

namespace {

using namespace darvexe2e;

constexpr const char* kPython = "/usr/bin/python3";
const std::string kPeerScript = std::string(MARBOLT_TEST_DATA_DIR) + "/../e2e/peers/darvex_slave.py";

bool PeerAvailable() {
    const std::string probe = std::string(kPython) +
                              " -c 'import pymodbus.server, serial' >/dev/null 2>&1";
    return std::system(probe.c_str()) == 0;
}

class DarvexPeer : public DarvexPageTest {
protected:
    void SetUp() override {
        if (!PeerAvailable()) GTEST_SKIP() << "python3-pymodbus is not installed (scripts/install-deps.sh --test)";
        DarvexPageTest::SetUp();
    }
    void TearDown() override {
        DarvexPageTest::TearDown();
        if (stdin_ >= 0) close(stdin_);  // the peer ends with its input
        if (pid_ > 0) {
            int status = 0;
            for (int i = 0; i < 100 && waitpid(pid_, &status, WNOHANG) == 0; ++i) usleep(20000);
            if (waitpid(pid_, &status, WNOHANG) == 0) {
                kill(pid_, SIGKILL);
                waitpid(pid_, &status, 0);
            }
        }
    }
    std::string StartLine() override {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) return {};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, in[1]);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::vector<std::string> args = {kPython, kPeerScript};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        const int rc = posix_spawn(&pid_, kPython, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(in[0]);
        close(out[1]);
        stdin_ = in[1];
        if (rc != 0) {
            close(out[0]);
            return {};
        }
        // The first line is the program's side of the line.
        std::string path;
        pollfd p{out[0], POLLIN, 0};
        while (path.find('\n') == std::string::npos && poll(&p, 1, 20000) > 0) {
            char buf[128];
            const ssize_t n = read(out[0], buf, sizeof buf);
            if (n <= 0) break;
            path.append(buf, static_cast<size_t>(n));
        }
        close(out[0]);
        if (path.find('\n') == std::string::npos) return {};
        path.resize(path.find('\n'));
        return path;
    }
    pid_t pid_ = -1;
    int stdin_ = -1;
};

TEST_P(DarvexPeer, ReadsAndWritesTheRegisterMap) {
    EXPECT_EQ(host::Global().modelName, "Darvex");
    EXPECT_EQ(host::Global().menu.groupCount, 3);
    const plat::HWND type = Open(0, 0);
    ASSERT_TRUE(type);
    EXPECT_EQ(ComboText(type, 1021), Dict("Dremol_LIST_LEVEL_GAUGE"));
    const plat::HWND page = Open(0, 1);
    ASSERT_TRUE(page);
    EXPECT_EQ(Text(page, 1002), "1000.000");
    EXPECT_EQ(Text(page, 1018), "1.500");
    EXPECT_EQ(ComboText(page, 1022), Dict("Dremol_LIST_FLAP_3_WIRE"));
    Type(page, 1003, "2.5");
    Type(page, 1018, "3");
    Click(page, 12034);
    EXPECT_TRUE(plat::test::MessageBoxes().empty());
    // The device's own values after a read: what was written.
    plat::test::TypeText(plat::GetDlgItem(page, 1003), "9");
    Click(page, 12035);
    EXPECT_EQ(Text(page, 1003), "2.500");
    EXPECT_EQ(Text(page, 1018), "3.000");
    // A unit change: the unit and the converted range.
    Select(page, 1021, 1);  // cm
    EXPECT_EQ(Text(page, 1002), "100.000");
    Click(page, 12035);
    EXPECT_EQ(Text(page, 1002), "100.000");
    EXPECT_EQ(Text(page, 1078), "cm");
}

INSTANTIATE_TEST_SUITE_P(Modes, DarvexPeer, ::testing::Values(std::make_tuple("RS485", "EN")), CaseName);

}  // namespace
