// The Soreb_UNICODE library as the host sees it through the dynamic loader,
// with a host of the test's own: the tree description (seven groups, 18
// titles, a missing text shows its key), the copy of code 1024 capped at
// 1024 bytes, the probe of the measuring mode and tree item {0, 1}
// following it, and the close of code 135.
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

constexpr int kItems[7] = {3, 1, 2, 2, 1, 1, 1};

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

class SorebLibrary : public ::testing::Test, protected e2e::PluginEntryDriver {
protected:
    void SetUp() override {
        plat::EnsureUiApp();
        plat::test::ClearRecords();
        g_Host = {};
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::path(plat::test::OutputDir()) / "soreb_library" / info->name();
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "Dict");
        std::ofstream(dir_ / "config.ini") << "[LANGUAGE]\nKEY=EN\n";
        plat::SetProgramDirForTesting(dir_.string() + "/");
        view_ = plat::CreateWindowEx(0, "", "view", plat::WS_VISIBLE, 0, 0, 1000, 760, nullptr, 0);
        lib_ = dlopen((std::string(MARBOLT_APP_DIR) + "/Driver/00000001/Soreb_UNICODE.so").c_str(),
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
    int32_t Init() { return InitWith(view_, u"Soreb_UNICODE"); }
    std::vector<uint8_t> Fetch(size_t size, int32_t inLen) {
        std::vector<uint8_t> block(size, 0xAA);
        EXPECT_EQ(Code(marbolt::PluginGetTreeMenu, block.data(), inLen), 1);
        return block;
    }
    // The page visible after code 169 for {0, 1} (173 would start its entry
    // read): the level page (12055,
    // its mounting combo 2017) or the flow page (12057, its float density
    // edit 19013); 0 for none or both.
    int EnteredAt01() {
        EXPECT_EQ(Code(marbolt::PluginHideAllPages), 0);
        EXPECT_EQ(At(marbolt::PluginShowPage, 0, 1), 0);
        EXPECT_EQ(At(marbolt::PluginIsPageVisible, 0, 1), 1);
        std::vector<int> visible;
        for (plat::HWND h : plat::GetChildren(view_))
            if (plat::IsWindowVisible(h)) visible.push_back(plat::GetDlgItem(h, 2017) ? 12055 : plat::GetDlgItem(h, 19013) ? 12057 : -1);
        return visible.size() == 1 ? visible[0] : 0;
    }
    // A reply frame handed to the library as the host's code 147 does.
    void Decode(uint8_t command, const std::vector<uint8_t>& data) {
        std::array<uint8_t, marbolt::kHartReplyBufferSize> frame{};
        frame[0] = 0x86;
        frame[6] = command;
        frame[7] = static_cast<uint8_t>(data.size() + 2);
        std::copy(data.begin(), data.end(), frame.begin() + 10);
        EXPECT_EQ(Code(marbolt::PluginDecodeReply, frame.data(), command), 1);
    }

    fs::path dir_;
    plat::HWND view_ = nullptr;
    void* lib_ = nullptr;
};

// One-letter titles: seven counts, eighteen titles of a letter and a zero.
TEST_F(SorebLibrary, TheTreeOfOneLetterTitlesIs88Bytes) {
    std::ofstream dict(dir_ / "Dict/Soreb_UNICODE.dct");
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

// Without a dictionary each title is its key.
TEST_F(SorebLibrary, AMissingTitleShowsItsKey) {
    ASSERT_EQ(Init(), 1);
    const std::vector<uint8_t> block = Fetch(1024, 1024);
    std::string first;
    for (size_t i = 16; block[i]; i += 2) first.push_back(static_cast<char>(block[i]));
    EXPECT_EQ(first, "TREE_MENU_0");
}

TEST_F(SorebLibrary, TheCopyIsCutAt1024) {
    fs::copy_file(fs::path(MARBOLT_APP_DIR) / "Dict/Soreb_UNICODE.dct", dir_ / "Dict/Soreb_UNICODE.dct");
    ASSERT_EQ(Init(), 1);
    for (auto [inLen, copied] : {std::pair{8192, 1024}, {100, 100}, {0, 0}}) {
        SCOPED_TRACE(inLen);
        const std::vector<uint8_t> block = Fetch(8192, inLen);
        for (size_t i = copied; i < block.size(); ++i) ASSERT_EQ(block[i], 0xAA) << i;
        if (copied) EXPECT_EQ(block[0], 7);
    }
}

// The probe reads the mode (144 {3}); {0, 1} follows it at every lookup.
TEST_F(SorebLibrary, ItemZeroOneFollowsTheMeasuringMode) {
    g_Host.reply = {3, 1};
    EXPECT_EQ(Code(marbolt::PluginProbe), 1);
    EXPECT_EQ(g_Host.sent, std::vector<int>{144});
    EXPECT_EQ(g_Host.request, std::vector<uint8_t>{3});
    g_Host.reply.clear();
    ASSERT_EQ(Init(), 1);
    EXPECT_EQ(EnteredAt01(), 12055);
    // The echo of a work-mode write (145 {guard, 3, 0}) makes it flow.
    Decode(145, {marbolt::maker::kMakerGuard[0], marbolt::maker::kMakerGuard[1], 3, 0});
    EXPECT_EQ(EnteredAt01(), 12057);
    // A level reply of 144 turns it back.
    Decode(144, {3, 1});
    EXPECT_EQ(EnteredAt01(), 12055);
}

// A probe without an answer leaves the mode at flow.
TEST_F(SorebLibrary, AFailedProbeMeansFlow) {
    EXPECT_EQ(Code(marbolt::PluginProbe), 0);
    ASSERT_EQ(Init(), 1);
    EXPECT_EQ(EnteredAt01(), 12057);
}

TEST_F(SorebLibrary, AnAddressWithoutAPageShowsNothing) {
    ASSERT_EQ(Init(), 1);
    for (auto [g, i] : {std::pair{0, 3}, {7, 0}, {16, 0}, {-1, 0}, {0, 8}}) {
        SCOPED_TRACE(g * 100 + i);
        EXPECT_EQ(At(marbolt::PluginShowPage, g, i), 0);
        EXPECT_EQ(At(marbolt::PluginEnterPage, g, i), 1);
        EXPECT_EQ(At(marbolt::PluginIsPageVisible, g, i), 0);
    }
    EXPECT_EQ(Code(marbolt::PluginStopVisiblePages), 0);
    EXPECT_EQ(Code(marbolt::PluginCloseAllPages), 0);
    // The pages are gone; a second initialisation makes them again.
    EXPECT_EQ(At(marbolt::PluginIsPageVisible, 0, 1), 0);
    ASSERT_EQ(Init(), 1);
    EXPECT_EQ(EnteredAt01(), 12057);
}

}  // namespace
