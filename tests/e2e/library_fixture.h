// A plug-in library loaded as the host loads it: from the installed Driver
// folder through the dynamic loader, into a program folder of the test's own
// (below the test output, one folder per test), with a window for its pages
// and a host callback of the test's choice. The library is closed (code 135)
// and unloaded after each test.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "marbolt/plugin_abi.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "platform/ui_test.h"
#include "plugin_entry.h"

namespace e2e {

// A host that records what a library sends: the staged request and the
// commands; a send answers with `reply` as the data of a long frame (an
// empty reply: the send fails).
struct RecordingHost {
    std::vector<uint8_t> request;
    std::vector<int> sent;
    std::vector<uint8_t> reply;
};

inline RecordingHost& TestHost() {
    static RecordingHost host;
    return host;
}

// A long-frame reply to `command` carrying `data` (the byte count counts
// the two status bytes, which are 0).
inline void FillReplyFrame(uint8_t* frame, uint8_t command, const std::vector<uint8_t>& data) {
    std::memset(frame, 0, marbolt::kHartReplyBufferSize);
    frame[0] = 0x86;
    frame[6] = command;
    frame[7] = static_cast<uint8_t>(data.size() + 2);
    std::copy(data.begin(), data.end(), frame + 10);
}

inline int32_t RecordingHostCallback(int32_t, int32_t code, void* in, int32_t inLen, void* out, int32_t, int32_t*) {
    RecordingHost& host = TestHost();
    switch (code) {
    case marbolt::HostBeginRequest:
        host.request.assign(static_cast<size_t>(*static_cast<uint8_t*>(in)), 0);
        return 1;
    case marbolt::HostSetRequestByte: {
        const auto* p = static_cast<const uint8_t*>(in);
        if (inLen >= 2 && p[0] < host.request.size()) host.request[p[0]] = p[1];
        return 1;
    }
    case marbolt::HostSendCommand: {
        const uint8_t command = *static_cast<uint8_t*>(in);
        host.sent.push_back(command);
        if (host.reply.empty()) return 0;
        FillReplyFrame(static_cast<uint8_t*>(out), command, host.reply);
        return 1;
    }
    default: return 1;
    }
}

class LibraryTest : public ::testing::Test, protected PluginEntryDriver {
protected:
    // `library`: the installed file's name without ".so" (also the
    // dictionary name of code 168); `folder`: the test output folder.
    LibraryTest(std::string library, std::string folder) : library_(std::move(library)), folder_(std::move(folder)) {}

    // Loads the library into <output>/<folder>/<test>/<sub> (the whole test
    // folder made anew), with config.ini choosing `language` (no config.ini
    // when empty) and `host` as the host callback (none set when null).
    void Load(const std::string& sub = "", const std::string& language = "EN",
              marbolt::HostCallback host = NoHost) {
        plat::EnsureUiApp();
        plat::test::ClearRecords();
        TestHost() = {};
        const std::filesystem::path testDir = std::filesystem::path(plat::test::OutputDir()) / folder_ /
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(testDir);
        dir_ = sub.empty() ? testDir : testDir / sub;
        std::filesystem::create_directories(dir_ / "Dict");
        if (!language.empty()) Language(language);
        plat::SetProgramDirForTesting(dir_.string() + "/");
        view_ = plat::CreateWindowEx(0, "", "view", plat::WS_VISIBLE, 0, 0, 1000, 760, nullptr, 0);
        lib_ = dlopen((std::string(MARBOLT_APP_DIR) + "/Driver/00000001/" + library_ + ".so").c_str(),
                      RTLD_NOW | RTLD_LOCAL);
        ASSERT_TRUE(lib_) << dlerror();
        entry_ = reinterpret_cast<marbolt::PluginEntry>(dlsym(lib_, marbolt::kPluginEntryName));
        ASSERT_TRUE(entry_);
        if (host) { ASSERT_EQ(Code(marbolt::PluginSetHostCallback, reinterpret_cast<void*>(host)), 1); }
    }
    void TearDown() override {
        if (entry_) { EXPECT_EQ(Code(marbolt::PluginCloseAllPages), 0); }
        if (lib_) dlclose(lib_);
        if (view_) plat::DestroyWindow(view_);
        plat::SetProgramDirForTesting("");
    }

    void Language(const std::string& key) const {
        std::ofstream(dir_ / "config.ini") << "[LANGUAGE]\nKEY=" << key << "\n";
    }
    // The installed dictionary of the library, copied into the program folder.
    void InstallDictionary() const {
        const std::string file = library_ + ".dct";
        std::filesystem::copy_file(std::filesystem::path(MARBOLT_APP_DIR) / "Dict" / file, dir_ / "Dict" / file,
                      std::filesystem::copy_options::overwrite_existing);
    }
    int32_t Init() const { return InitWith(view_, plat::Utf8ToUtf16(library_)); }
    // The tree block of code 1024 in a buffer of `size` bytes filled with
    // 0xAA, `inLen` announced.
    std::vector<uint8_t> Fetch(size_t size, int32_t inLen) const {
        std::vector<uint8_t> block(size, 0xAA);
        EXPECT_EQ(Code(marbolt::PluginGetTreeMenu, block.data(), inLen), 1);
        return block;
    }
    // A reply frame handed to the library as the host's code 147 does.
    void Decode(uint8_t command, const std::vector<uint8_t>& data) const {
        std::array<uint8_t, marbolt::kHartReplyBufferSize> frame{};
        FillReplyFrame(frame.data(), command, data);
        EXPECT_EQ(Code(marbolt::PluginDecodeReply, frame.data(), command), 1);
    }

    std::filesystem::path dir_;
    plat::HWND view_ = nullptr;
    void* lib_ = nullptr;

private:
    std::string library_;
    std::string folder_;
};

}  // namespace e2e
