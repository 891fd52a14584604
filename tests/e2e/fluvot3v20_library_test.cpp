// The FluvoT3V20 library as the host sees it through the dynamic loader,
// with a host of the test's own: the probe (maker 204 for the work-mode
// block), the tree of eight groups and sixteen items (658 bytes of keys
// without a dictionary; each language's block within the host's 1024-byte
// window), the copy of code 1024, the page slots, and the log that code
// 168 opens beside the program and code 135 closes (none in a folder with
// a Chinese name, after the box).
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <regex>
#include <fstream>
#include <string>
#include <vector>

#include "marbolt/maker_values.h"
#include "marbolt/plugin_abi.h"
#include "platform/ini.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "platform/ui_test.h"
#include "plugin_entry.h"

namespace fs = std::filesystem;

namespace {

const std::vector<int> kItems = {1, 5, 2, 1, 1, 3, 1, 2};

struct TestHost {
    std::vector<uint8_t> request;
    std::vector<int> sent;
    std::vector<uint8_t> reply;  // empty: the send fails
};
TestHost g_Host;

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
        frame[6] = *static_cast<uint8_t*>(in);
        frame[7] = static_cast<uint8_t>(g_Host.reply.size() + 2);
        std::copy(g_Host.reply.begin(), g_Host.reply.end(), frame + 10);
        return 1;
    }
    default: return 1;
    }
}

class FluvoLibrary : public ::testing::Test, protected e2e::PluginEntryDriver {
protected:
    void Load(const std::string& folderName) {
        plat::EnsureUiApp();
        plat::test::ClearRecords();
        g_Host = {};
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::path(plat::test::OutputDir()) / "fluvot3v20_library" / info->name() / folderName;
        fs::remove_all(dir_.parent_path());
        fs::create_directories(dir_ / "Dict");
        std::ofstream(dir_ / "config.ini") << "[LANGUAGE]\nKEY=" << language_ << "\n";
        plat::SetProgramDirForTesting(dir_.string() + "/");
        view_ = plat::CreateWindowEx(0, "", "view", plat::WS_VISIBLE, 0, 0, 1000, 760, nullptr, 0);
        lib_ = dlopen((std::string(MARBOLT_APP_DIR) + "/Driver/00000001/FluvoT3V20.so").c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_TRUE(lib_) << dlerror();
        entry_ = reinterpret_cast<marbolt::PluginEntry>(dlsym(lib_, marbolt::kPluginEntryName));
        ASSERT_TRUE(entry_);
        marbolt::HostCallback host = Host;
        ASSERT_EQ(Code(marbolt::PluginSetHostCallback, reinterpret_cast<void*>(host)), 1);
    }
    void SetUp() override { Load("program"); }
    void TearDown() override {
        if (entry_) EXPECT_EQ(Code(marbolt::PluginCloseAllPages), 0);
        if (lib_) dlclose(lib_);
        plat::DestroyWindow(view_);
        plat::SetProgramDirForTesting("");
    }
    int32_t Init() { return InitWith(view_, u"FluvoT3V20"); }
    std::vector<uint8_t> Fetch(size_t size, int32_t inLen) {
        std::vector<uint8_t> block(size, 0xAA);
        EXPECT_EQ(Code(marbolt::PluginGetTreeMenu, block.data(), inLen), 1);
        return block;
    }
    std::vector<fs::path> Logs() const {
        std::vector<fs::path> files;
        if (fs::exists(dir_ / "logs"))
            for (const auto& e : fs::directory_iterator(dir_ / "logs")) files.push_back(e.path());
        return files;
    }

    std::string language_ = "EN";
    fs::path dir_;
    plat::HWND view_ = nullptr;
    void* lib_ = nullptr;
};

// The probe is one 204 of block 31; its answer is the send's.
TEST_F(FluvoLibrary, TheProbeReadsTheWorkModeBlock) {
    EXPECT_EQ(Code(marbolt::PluginProbe), 0);  // no answer
    EXPECT_EQ(g_Host.sent, std::vector<int>{204});
    EXPECT_EQ(g_Host.request, (std::vector<uint8_t>{marbolt::maker::kMakerGuard[0], marbolt::maker::kMakerGuard[1], 31, 0, 0}));
    g_Host.reply = {31, 2, 0, 0};
    EXPECT_EQ(Code(marbolt::PluginProbe), 1);
    // A silent device's plug-in closes without pages and without a log.
    EXPECT_EQ(Code(marbolt::PluginCloseAllPages), 0);
    EXPECT_TRUE(Logs().empty());
}

TEST_F(FluvoLibrary, WithoutADictionaryTheTreeIsItsKeys) {
    ASSERT_EQ(Init(), 1);
    const std::vector<uint8_t> golden = e2e::TreeBlock(kItems, e2e::TreeTitleKeys(kItems));
    ASSERT_EQ(golden.size(), 658u);
    const std::vector<uint8_t> block = Fetch(4096, 4096);
    EXPECT_EQ(std::vector<uint8_t>(block.begin(), block.begin() + 18),
              (std::vector<uint8_t>{8, 0, 1, 0, 5, 0, 2, 0, 1, 0, 1, 0, 3, 0, 1, 0, 2, 0}));
    EXPECT_EQ(std::vector<uint8_t>(block.begin(), block.begin() + 658), golden);
    // Code 1024 copies at most 2048 bytes, and no more than asked for.
    for (size_t i = 2048; i < block.size(); ++i) ASSERT_EQ(block[i], 0xAA) << i;
    const std::vector<uint8_t> first = Fetch(2048, 1024);
    for (size_t i = 1024; i < first.size(); ++i) ASSERT_EQ(first[i], 0xAA) << i;
}

// Each language's titles fit the first 1024 bytes the host fetches.
TEST_F(FluvoLibrary, EveryLanguagesTreeFitsTheHostsWindow) {
    const std::string dict = std::string(MARBOLT_APP_DIR) + "/Dict/FluvoT3V20.dct";
    for (const char* lang : {"CN", "EN", "RU"}) {
        std::vector<std::string> titles;
        for (const std::string& key : e2e::TreeTitleKeys(kItems)) {
            titles.push_back(plat::IniReadString(dict, key, lang));
            EXPECT_FALSE(titles.back().empty()) << lang << " " << key;
        }
        EXPECT_LE(e2e::TreeBlock(kItems, titles).size(), 1024u) << lang;
    }
}

// The pages of this part exist at their addresses; the others' slots and
// addresses outside the tree stay empty.
TEST_F(FluvoLibrary, PagesSitAtTheirAddresses) {
    ASSERT_EQ(Init(), 1);
    for (auto [g, i] : {std::pair{4, 0}, {5, 2}, {7, 0}, {7, 1}, {1, 0}}) {
        SCOPED_TRACE(g * 10 + i);
        EXPECT_EQ(At(marbolt::PluginShowPage, g, i), 0);
        EXPECT_EQ(At(marbolt::PluginIsPageVisible, g, i), 1);
        EXPECT_EQ(Code(marbolt::PluginHideAllPages), 0);
    }
    for (auto [g, i] : {std::pair{0, 1}, {7, 2}, {8, 0}, {-1, 0}}) {
        SCOPED_TRACE(g * 10 + i);
        EXPECT_EQ(At(marbolt::PluginShowPage, g, i), 0);
        EXPECT_EQ(At(marbolt::PluginIsPageVisible, g, i), 0);
    }
    EXPECT_EQ(Code(marbolt::PluginStopVisiblePages), 0);
}

// Code 168 opens the day's log beside the program; 135 closes it.
TEST_F(FluvoLibrary, TheLogOpensAtInitialisationAndClosesWithThePages) {
    ASSERT_EQ(Init(), 1);
    const std::vector<fs::path> logs = Logs();
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_TRUE(std::regex_match(logs[0].filename().string(), std::regex(R"(log_\d{8}\.log)"))) << logs[0];
    EXPECT_EQ(Code(marbolt::PluginCloseAllPages), 0);
    EXPECT_TRUE(plat::test::MessageBoxes().empty());
}

class FluvoLibraryInChineseFolder : public FluvoLibrary {
protected:
    void SetUp() override {
        language_ = "CN";
        Load("仪表程序");
    }
};

// A program folder with a Chinese name: the box, no log, every page made.
TEST_F(FluvoLibraryInChineseFolder, LoadsWithTheBoxAndNoLog) {
    fs::copy_file(fs::path(MARBOLT_APP_DIR) / "Dict/FluvoT3V20.dct", dir_ / "Dict/FluvoT3V20.dct");
    plat::test::AnswerMessageBox(plat::IDOK);
    ASSERT_EQ(Init(), 1);
    ASSERT_EQ(plat::test::MessageBoxes().size(), 1u);
    EXPECT_EQ(plat::test::MessageBoxes()[0].text, "日志路径禁止包含中文！");
    EXPECT_TRUE(Logs().empty());
    EXPECT_FALSE(fs::exists(dir_ / "logs"));
    EXPECT_EQ(At(marbolt::PluginShowPage, 4, 0), 0);
    EXPECT_EQ(At(marbolt::PluginIsPageVisible, 4, 0), 1);
}

}  // namespace
