// A program folder per test (dictionary, configuration, link files) and a
// recording stand-in for the host windows.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "device_holders.h"
#include "host_ui.h"
#include "my_global.h"

namespace hosttest {

struct UiEvent {
    host::UiTarget target;
    uint32_t msg;
    uintptr_t wParam;
    intptr_t lParam;
    bool posted;
    std::string text;  // copy of a text parameter (1141, 1145/1014)
};

// Records every message and box; answers the frame's progress questions
// the way the frame does (step capped at the total).
class RecordingUi : public host::HostUi {
public:
    intptr_t Send(host::UiTarget t, uint32_t msg, uintptr_t w, intptr_t l) override {
        std::lock_guard<std::mutex> lock(m_);
        UiEvent e{t, msg, w, l, false, {}};
        if (msg == host::kMsgSetPortText) e.text = reinterpret_cast<const char*>(w);
        if (msg == host::kMsgPaneRelay && w == host::kPaneFillTree) e.text = reinterpret_cast<const char*>(l);
        events.push_back(e);
        if (t != host::UiTarget::Frame) return 0;
        switch (msg) {
        case host::kMsgProgressStart: total = static_cast<int>(w); step = 0; break;
        case host::kMsgProgressGetTotal: if (l) *reinterpret_cast<int32_t*>(l) = total; break;
        case host::kMsgProgressGetStep: if (l) *reinterpret_cast<int32_t*>(l) = step; break;
        case host::kMsgProgressSetStep: step = std::min(static_cast<int>(static_cast<intptr_t>(w)), total); break;
        case host::kMsgProgressStep: if (step < total) ++step; break;
        default: break;
        }
        return 1;
    }
    bool Post(host::UiTarget t, uint32_t msg, uintptr_t w, intptr_t l) override {
        std::lock_guard<std::mutex> lock(m_);
        events.push_back({t, msg, w, l, true, {}});
        return true;
    }
    int MessageBox(const std::string& text, const std::string& caption, unsigned style) override {
        std::lock_guard<std::mutex> lock(m_);
        boxes.push_back({text, caption, style});
        return plat::IDOK;
    }

    // Messages of one number, in order.
    std::vector<UiEvent> Of(uint32_t msg) {
        std::lock_guard<std::mutex> lock(m_);
        std::vector<UiEvent> r;
        for (const auto& e : events)
            if (e.msg == msg) r.push_back(e);
        return r;
    }
    std::vector<int> ViewCommands() {
        std::vector<int> r;
        for (const auto& e : Of(host::kMsgViewCommand)) r.push_back(static_cast<int>(e.wParam));
        return r;
    }
    void Clear() {
        std::lock_guard<std::mutex> lock(m_);
        events.clear();
        boxes.clear();
    }

    struct Box {
        std::string text, caption;
        unsigned style;
    };
    std::vector<UiEvent> events;
    std::vector<Box> boxes;
    int total = 0;
    int step = 0;

private:
    std::mutex m_;
};

// A fresh program folder with the installed host dictionary.
class ProgramFolder {
public:
    explicit ProgramFolder(const std::string& mode = "HART", const std::string& lang = "EN") {
        const char* base = std::getenv("MARBOLT_TEST_OUTPUT");
        std::filesystem::path root = base && *base ? base : std::filesystem::temp_directory_path().string();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "tmp";
        for (char& c : name)
            if (c == '/') c = '_';
        path_ = root / "host" / name;
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_ / "Dict");
        std::filesystem::copy_file(std::filesystem::path(MARBOLT_APP_DIR) / "Dict" / "hart.dct",
                                   path_ / "Dict" / "hart.dct");
        Write("config.ini", "[TRANSMITTER]\nTYPE=" + mode + "\n[LANGUAGE]\nKEY=" + lang +
                                "\n[TITLE]\nEN=Tool\n[ZELT_TITLE]\nEN=Tool ZELT\n");
        Write("com.ini", "[COM]\nPORT=3\nBAND=9600\nDATA=8\nPARITY=0\nSTOPBIT=0\n");
    }
    ~ProgramFolder() {
        if (!::testing::Test::HasFailure()) std::filesystem::remove_all(path_);
    }
    std::string Dir() const { return path_.string() + "/"; }
    void Write(const std::string& rel, const std::string& bytes) const {
        std::filesystem::create_directories((path_ / rel).parent_path());
        std::ofstream(path_ / rel, std::ios::binary) << bytes;
    }

private:
    std::filesystem::path path_;
};

// The settings of the program's one HART and Modbus master as a new
// program has them: a test that changes them (one attempt, a shorter start
// wait) must not hand them on to the next test of the same process.
inline void ResetMasterSettings() {
    static const host::CMyHartComm hart;
    static const host::CMyModbusComm modbus;
    host::CMyHartComm& h = host::Global().hart;
    h.attempts = hart.attempts;
    h.pause = hart.pause;
    h.preambles = hart.preambles;
    h.startWaitMs = hart.startWaitMs;
    h.SetPollAddress(hart.PollAddress());
    host::Global().modbus.attempts = modbus.attempts;
}

// Installs the recording windows and initialises the host for a folder.
// Why the host's port did not open: its error, and who holds the device
// of the path (another program, when it is "in use").
inline std::string PortOpenFailure(const std::string& devicePath) {
    return host::Global().serialPort.LastError() + "; open: " + marbolt_test::DeviceHolders(devicePath);
}

class HostTest : public ::testing::Test {
protected:
    void SetUp() override {
        host::SetUi(&ui);
        ResetMasterSettings();
        ASSERT_TRUE(host::Global().Init(folder.Dir()));
    }
    void TearDown() override {
        host::Global().serialPort.Close();
        host::SetUi(nullptr);
    }
    ProgramFolder folder;
    RecordingUi ui;
};

}  // namespace hosttest
