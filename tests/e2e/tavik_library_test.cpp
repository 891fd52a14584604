// The Tavik_UNICODE library as the host sees it through the dynamic loader,
// with a host of the test's own: the tree description (seven groups, 18
// titles, a missing text shows its key), the copy of code 1024 capped at
// 1024 bytes in a 1024-byte buffer, and code 135 before and after code 168.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "marbolt/maker_values.h"
#include "marbolt/plugin_abi.h"
#include "plugin_entry.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "platform/ui_test.h"

namespace fs = std::filesystem;

namespace {

constexpr int kItems[7] = {2, 1, 3, 2, 1, 1, 1};

std::vector<std::string> TitleKeys() {
    std::vector<std::string> keys;
    for (int g = 0; g < 7; ++g) keys.push_back(plat::SafeFormat("TREE_MENU_%d", g));
    for (int g = 0; g < 7; ++g)
        for (int i = 0; i < kItems[g]; ++i) keys.push_back(plat::SafeFormat("TREE_MENU_%d_%d", g, i));
    return keys;
}

// The host of the test: the staged request and the commands sent; a send
// answers with the reply data of g_Reply (empty: the send fails).
struct FakeHost {
    std::vector<uint8_t> request;
    std::vector<int> sent;
    std::vector<uint8_t> reply;
};
FakeHost g_Host;

int32_t Host(int32_t, int32_t code, void* in, int32_t inLen, void* out, int32_t, int32_t*) {
    switch (code) {
    case marbolt::HostBeginRequest:
        g_Host.request.assign(static_cast<size_t>(*static_cast<uint8_t*>(in)), 0);
        return 1;
    case marbolt::HostSetRequestByte: {
        const auto* p = static_cast<const uint8_t*>(in);
        if (inLen >= 2 && p[0] < g_Host.request.size()) g_Host.request[p[0]] = p[1];
        return 1;
    }
    case marbolt::HostSendCommand: {
        g_Host.sent.push_back(*static_cast<uint8_t*>(in));
        if (g_Host.reply.empty()) return 0;
        auto* frame = static_cast<uint8_t*>(out);
        std::memset(frame, 0, marbolt::kHartReplyBufferSize);
        frame[0] = 0x86;
        frame[6] = static_cast<uint8_t>(*static_cast<uint8_t*>(in));
        frame[7] = static_cast<uint8_t>(g_Host.reply.size() + 2);
        std::copy(g_Host.reply.begin(), g_Host.reply.end(), frame + 10);
        return 1;
    }
    default: return 1;
    }
}

class TavikLibrary : public ::testing::Test, protected e2e::PluginEntryDriver {
protected:
    void SetUp() override {
        plat::EnsureUiApp();
        plat::test::ClearRecords();
        g_Host = {};
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::path(plat::test::OutputDir()) / "tavik_library" / info->name();
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "Dict");
        std::ofstream(dir_ / "config.ini") << "[LANGUAGE]\nKEY=EN\n";
        plat::SetProgramDirForTesting(dir_.string() + "/");
        view_ = plat::CreateWindowEx(0, "", "view", plat::WS_VISIBLE, 0, 0, 1000, 760, nullptr, 0);
        lib_ = dlopen((std::string(MARBOLT_APP_DIR) + "/Driver/00000001/Tavik_UNICODE.so").c_str(),
                      RTLD_NOW | RTLD_LOCAL);
        ASSERT_TRUE(lib_) << dlerror();
        entry_ = reinterpret_cast<marbolt::PluginEntry>(dlsym(lib_, marbolt::kPluginEntryName));
        ASSERT_TRUE(entry_);
        marbolt::HostCallback host = Host;
        ASSERT_EQ(Code(marbolt::PluginSetHostCallback, reinterpret_cast<void*>(host)), 1);
    }
    void TearDown() override {
        if (entry_) EXPECT_EQ(Code(marbolt::PluginCloseAllPages), 0);
        if (lib_) dlclose(lib_);
        plat::DestroyWindow(view_);
        plat::SetProgramDirForTesting("");
    }
    int32_t Init() { return InitWith(view_, u"Tavik_UNICODE"); }
    std::vector<uint8_t> Fetch(size_t size, int32_t inLen) {
        std::vector<uint8_t> block(size, 0xAA);
        EXPECT_EQ(Code(marbolt::PluginGetTreeMenu, block.data(), inLen), 1);
        return block;
    }

    fs::path dir_;
    plat::HWND view_ = nullptr;
    void* lib_ = nullptr;
};

// One-letter titles: seven counts, eighteen titles of a letter and a zero.
TEST_F(TavikLibrary, TheTreeOfOneLetterTitlesIs88Bytes) {
    std::ofstream dict(dir_ / "Dict/Tavik_UNICODE.dct");
    for (const std::string& key : TitleKeys()) dict << "[" << key << "]\nEN=x\n";
    dict.close();
    ASSERT_EQ(Init(), 1);
    std::vector<uint8_t> golden = {7, 0};
    for (int n : kItems) golden.insert(golden.end(), {static_cast<uint8_t>(n), 0});
    for (size_t i = 0; i < 18; ++i) golden.insert(golden.end(), {'x', 0, 0, 0});
    ASSERT_EQ(golden.size(), 88u);
    const std::vector<uint8_t> block = Fetch(1024, 1024);
    EXPECT_EQ(std::vector<uint8_t>(block.begin(), block.begin() + 88), golden);
    for (size_t i = 88; i < block.size(); ++i) ASSERT_EQ(block[i], 0) << i;
}

// Without a dictionary each title is its key; titles long enough to pass
// the buffer's end are cut inside it.
TEST_F(TavikLibrary, TitlesAreTheirKeysAndStayInsideTheBuffer) {
    ASSERT_EQ(Init(), 1);
    std::vector<uint8_t> block = Fetch(1024, 1024);
    std::string first;
    for (size_t i = 16; block[i]; i += 2) first.push_back(static_cast<char>(block[i]));
    EXPECT_EQ(first, "TREE_MENU_0");
    EXPECT_EQ(Code(marbolt::PluginCloseAllPages), 0);

    std::ofstream dict(dir_ / "Dict/Tavik_UNICODE.dct");
    for (const std::string& key : TitleKeys()) dict << "[" << key << "]\nEN=" << std::string(200, 'w') << "\n";
    dict.close();
    ASSERT_EQ(Init(), 1);
    block = Fetch(4096, 4096);
    for (size_t i = 1024; i < block.size(); ++i) ASSERT_EQ(block[i], 0xAA) << i;
    EXPECT_EQ(block[0], 7);
}

TEST_F(TavikLibrary, TheCopyIsCutAt1024) {
    fs::copy_file(fs::path(MARBOLT_APP_DIR) / "Dict/Tavik_UNICODE.dct", dir_ / "Dict/Tavik_UNICODE.dct");
    ASSERT_EQ(Init(), 1);
    for (auto [inLen, copied] : {std::pair{2048, 1024}, {100, 100}, {0, 0}}) {
        SCOPED_TRACE(inLen);
        const std::vector<uint8_t> block = Fetch(4096, inLen);
        for (size_t i = copied; i < block.size(); ++i) ASSERT_EQ(block[i], 0xAA) << i;
        if (copied) EXPECT_EQ(block[0], 7);
    }
}

// Code 135 before code 168 sends nothing; after it the pages are gone and
// a second initialisation makes them again.
TEST_F(TavikLibrary, ClosingBeforeAndAfterInitialisation) {
    EXPECT_EQ(Code(marbolt::PluginCloseAllPages), 0);
    EXPECT_TRUE(g_Host.sent.empty());
    ASSERT_EQ(Init(), 1);
    EXPECT_EQ(At(marbolt::PluginShowPage, 0, 0), 0);
    EXPECT_NE(At(marbolt::PluginIsPageVisible, 0, 0), 0);
    for (auto [g, i] : {std::pair{0, 2}, {7, 0}, {16, 0}, {-1, 0}, {0, 8}}) {
        SCOPED_TRACE(g * 100 + i);
        EXPECT_EQ(At(marbolt::PluginEnterPage, g, i), 1);
        EXPECT_EQ(At(marbolt::PluginIsPageVisible, g, i), 0);
    }
    EXPECT_EQ(Code(marbolt::PluginCloseAllPages), 0);
    EXPECT_EQ(At(marbolt::PluginIsPageVisible, 0, 0), 0);
    EXPECT_TRUE(g_Host.sent.empty());
    ASSERT_EQ(Init(), 1);
    EXPECT_EQ(At(marbolt::PluginShowPage, 2, 2), 0);
    EXPECT_NE(At(marbolt::PluginIsPageVisible, 2, 2), 0);
}

}  // namespace
