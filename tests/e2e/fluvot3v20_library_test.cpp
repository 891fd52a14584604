// The FluvoT3V20 library as the host sees it through the dynamic loader,
// with a host of the test's own: the probe (maker 204 for the work-mode
// block), the tree of eight groups and sixteen items (658 bytes of keys
// without a dictionary; each language's block within the host's 1024-byte
// window), the copy of code 1024, the page slots, and the log that code
// 168 opens beside the program and code 135 closes (none in a folder with
// a Chinese name, after the box).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "library_fixture.h"
#include "marbolt/maker_values.h"
#include "platform/ini.h"

namespace fs = std::filesystem;

namespace {

const std::vector<int> kItems = {1, 5, 2, 1, 1, 3, 1, 2};

class FluvoLibrary : public e2e::LibraryTest {
protected:
    FluvoLibrary() : LibraryTest("FluvoT3V20", "fluvot3v20_library") {}
    void SetUp() override { Load("program", "EN", e2e::RecordingHostCallback); }
    std::vector<fs::path> Logs() const {
        std::vector<fs::path> files;
        if (fs::exists(dir_ / "logs"))
            for (const auto& e : fs::directory_iterator(dir_ / "logs")) files.push_back(e.path());
        return files;
    }
};

// The probe is one 204 of block 31; its answer is the send's.
TEST_F(FluvoLibrary, TheProbeReadsTheWorkModeBlock) {
    EXPECT_EQ(Code(marbolt::PluginProbe), 0);  // no answer
    EXPECT_EQ(e2e::TestHost().sent, std::vector<int>{204});
    EXPECT_EQ(e2e::TestHost().request, (std::vector<uint8_t>{marbolt::maker::kMakerGuard[0], marbolt::maker::kMakerGuard[1], 31, 0, 0}));
    // A whole block frame: group, mode, and the rest of its 18 bytes.
    e2e::TestHost().reply = {31, 2, 0, 0};
    e2e::TestHost().reply.resize(18);
    EXPECT_EQ(Code(marbolt::PluginProbe), 1);
    // A reply short of the frame is no answer.
    e2e::TestHost().reply = {31, 2, 0, 0};
    EXPECT_EQ(Code(marbolt::PluginProbe), 0);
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
    void SetUp() override { Load("仪表程序", "CN", e2e::RecordingHostCallback); }
};

// A program folder with a Chinese name: the box, no log, every page made.
TEST_F(FluvoLibraryInChineseFolder, LoadsWithTheBoxAndNoLog) {
    InstallDictionary();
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
