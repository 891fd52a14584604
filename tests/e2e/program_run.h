// Runs the real program headless from a program folder of its own, driven
// by a script of the window layer's end-to-end driver.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace e2e {

namespace fs = std::filesystem;

inline std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteFile(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// The page worker threads of a process.
inline int WorkerThreads(pid_t pid) {
    int n = 0;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(tasks, ec)) {
        std::ifstream comm(e.path() / "comm");
        std::string name;
        std::getline(comm, name);
        n += name == "page-worker";
    }
    return n;
}

struct ProgramResult {
    int exitCode = -1;   // -1: killed after the time-out
    std::string log;     // the script driver's log
    std::string stderrText;
};

// A copy of the program folder: the program, its library, dictionary and
// pictures; the test writes the configuration files.
class ProgramFolder {
public:
    ProgramFolder() {
        std::string pattern = (fs::temp_directory_path() / "marbolt-e2e-XXXXXX").string();
        dir_ = mkdtemp(pattern.data());
        const fs::path app = MARBOLT_APP_DIR;
        for (const char* f : {"MARBOLT", "libplatform.so", "library-probe"}) fs::copy_file(app / f, dir_ / f);
        fs::copy(app / "Dict", dir_ / "Dict", fs::copy_options::recursive);
        fs::copy(app / "Res", dir_ / "Res", fs::copy_options::recursive);
        // A screen large enough for the whole main window.
        SetScreen(1920, 1200);
    }
    // The size of the one screen the program sees.
    void SetScreen(int width, int height) {
        WriteFile(dir_ / "screen.json", R"({"screens":[{"name":"e2e","x":0,"y":0,"width":)" + std::to_string(width) +
                                            R"(,"height":)" + std::to_string(height) +
                                            R"(,"logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})");
    }
    ~ProgramFolder() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    const fs::path& Dir() const { return dir_; }

    void Configure(const std::string& mode, const std::string& language, int comPort, const std::string& ptyPath) {
        WriteFile(dir_ / "config.ini", "[TRANSMITTER]\nTYPE=" + mode + "\n\n[LANGUAGE]\nKEY=" + language +
                                           "\n\n[TITLE]\nCN=QORVAT 变送器配置工具\nEN=QORVAT Config Tool\n\n"
                                           "[MAIN_TITLE]\nCN=QORVAT 变送器配置工具\nEN=QORVAT Config Tool\n\n"
                                           "[ZELT_TITLE]\nCN=QORVAT 配置工具 - ZELT\nEN=QORVAT Config Tool - ZELT\n\n"
                                           "[RS485_TITLE]\nCN=QORVAT 配置工具 - RS485\nEN=QORVAT Config Tool - RS485\n");
        WriteFile(dir_ / "com.ini", "[COM]\nPORT=" + std::to_string(comPort) +
                                        "\nBAND=9600\nDATA=8\nPARITY=0\nSTOPBIT=0\n");
        WriteFile(dir_ / "comports.ini", "[PORTS]\nCOM" + std::to_string(comPort) + "=" + ptyPath + "\n");
    }

    // The port's adapter pulled while the program runs: the COM number is
    // mapped to a device that never appears, before the simulator that
    // served it stops. Its pseudo-terminal's name is given to the next one
    // made, perhaps by another test; the program, which opens the port
    // again when its device comes back, must not take that one.
    void UnmapPort(int comPort) {
        const fs::path map = dir_ / "comports.ini", next = dir_ / "comports.ini.new";
        WriteFile(next, "[PORTS]\nCOM" + std::to_string(comPort) + "=" + (dir_ / "unplugged").string() + "\n");
        fs::rename(next, map);
    }

    // The test plug-in serves the HART device of this link-file section.
    // modbus: the link file of Modbus devices instead of the HART one.
    void InstallTestPlugin(const std::string& section, const std::string& model, bool modbus = false) {
        const fs::path drv = dir_ / "Driver" / (modbus ? "00000002" : "00000001");
        fs::create_directories(drv);
        fs::copy_file(fs::path(MARBOLT_HOST_TEST_PLUGIN_DIR) / "HostTestPlugin.so", drv / "HostTestPlugin.so",
                      fs::copy_options::overwrite_existing);
        std::string link = "[" + section + "]\nNAME=" + model + "\n";
        for (const char* lang : {"CN", "EN", "RU"})
            link += std::string(lang) + "-DLL=HostTestPlugin.so\n" + lang + "-DICT=" + model + "\n";
        WriteFile(drv / (modbus ? "device.link" : "Device.link"), link);
    }

    // The plug-ins of the program folder (their link files, libraries and
    // pictures), loaded as an installation loads them.
    void InstallPlugins() {
        fs::copy(fs::path(MARBOLT_APP_DIR) / "Driver", dir_ / "Driver",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }

    std::string Ini(const std::string& file) const { return ReadFile(dir_ / file); }

    // Runs the program on this X display (":N") instead of headless.
    void SetDisplay(const std::string& display) { display_ = display; }

    // Where the script's screenshots and stamps go when not the shared
    // test output.
    void SetScriptOutput(const fs::path& dir) { output_ = dir; }

    // Starts the program with the script; Wait() collects it.
    void Start(const std::string& script) {
        WriteFile(dir_ / "script.txt", script);
        const std::string exe = (dir_ / "MARBOLT").string();
        const std::string scriptPath = (dir_ / "script.txt").string();
        const std::string logPath = (dir_ / "script.log").string();
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string v = *e;
            if (v.rfind("QT_QPA_PLATFORM=", 0) == 0 || v.rfind("MARBOLT_COMPORTS=", 0) == 0 ||
                (!display_.empty() && v.rfind("DISPLAY=", 0) == 0))
                continue;
            env.push_back(v);
        }
        if (display_.empty()) {
            env.push_back("QT_QPA_PLATFORM=offscreen:configfile=" + (dir_ / "screen.json").string());
        } else {
            env.push_back("QT_QPA_PLATFORM=xcb");
            env.push_back("DISPLAY=" + display_);
        }
        std::vector<char*> envp;
        for (auto& v : env) envp.push_back(v.data());
        envp.push_back(nullptr);
        std::vector<std::string> args = {exe, "--script", scriptPath, "--script-log", logPath};
        if (!output_.empty()) {
            fs::create_directories(output_);
            args.insert(args.end(), {"--script-output", output_.string()});
        }
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, (dir_ / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        const int rc = posix_spawn(&pid_, exe.c_str(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        ASSERT_EQ(rc, 0) << "cannot start " << exe;
    }

    // The started program's process (-1 when none runs).
    pid_t Pid() const { return pid_; }

    // Whether the started program is still running (it is not collected).
    bool Running() const {
        siginfo_t info{};
        return pid_ > 0 && waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
               info.si_pid == 0;
    }

    ProgramResult Wait(std::chrono::seconds timeout = std::chrono::seconds(120)) {
        ProgramResult r;
        const auto end = std::chrono::steady_clock::now() + timeout;
        int status = 0;
        while (true) {
            const pid_t done = waitpid(pid_, &status, WNOHANG);
            if (done == pid_) {
                r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                break;
            }
            if (std::chrono::steady_clock::now() > end) {
                kill(pid_, SIGKILL);
                waitpid(pid_, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        pid_ = -1;
        r.log = ReadFile(dir_ / "script.log");
        r.stderrText = ReadFile(dir_ / "stderr.txt");
        return r;
    }

    ProgramResult Run(const std::string& script) {
        Start(script);
        return Wait();
    }

private:
    fs::path dir_;
    fs::path output_;
    std::string display_;
    pid_t pid_ = -1;
};

// A text as a quoted argument of a script step.
inline std::string Quote(const std::string& s) {
    std::string q = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') q += '\\';
        q += c;
    }
    return q + "\"";
}

inline std::string Describe(const ProgramResult& r) {
    return "exit " + std::to_string(r.exitCode) + "\n--- script log\n" + r.log + "\n--- stderr\n" + r.stderrText;
}

}  // namespace e2e
