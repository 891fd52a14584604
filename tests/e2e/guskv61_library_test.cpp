// The GuskV61 level library as the host sees it through the dynamic loader,
// without a device: its tree block of seven groups in the 8192-byte
// exchange buffer, the copy of code 1024, the pages it creates and the
// results of the request codes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "library_fixture.h"
#include "platform/ini.h"
#include "platform/text.h"

namespace fs = std::filesystem;

namespace {

// Items per group, in tree order. The seven counts add up to 14 items, which with one title per
// group makes the 21 titles below: the group titles first, then the items group by group.
const std::vector<int> kItems = {3, 2, 3, 2, 1, 1, 2};

// The Chinese titles as the host shows them.
const std::vector<std::string> kChineseTitles = {
    "传感器配置", "用户校准", "仪表微调", "出厂设置", "过程监控", "仪表自检", "附加功能", "磁致特性",
    "量程设置", "第二浮子", "用户校准", "温度校准", "上下限校准/定点校准", "电流微调", "CH2电流微调",
    "基本设置", "仪表信息", "过程监控", "自检信息", "详细信息", "仪表克隆"};

class GuskV61Library : public e2e::LibraryTest {
protected:
    GuskV61Library() : LibraryTest("GuskV61", "guskv61_library") {}
    // Init is left to each test, because the language has to be in config.ini before the library
    // builds its tree.
    void SetUp() override {
        Load("", "");
        InstallDictionary();
    }
    static std::vector<uint8_t> Golden(const std::vector<std::string>& titles) { return e2e::TreeBlock(kItems, titles); }
    size_t VisiblePages() const {
        size_t n = 0;
        for (plat::HWND h : plat::GetChildren(view_)) n += plat::IsWindowVisible(h);
        return n;
    }
};

// Chinese is the language of a config.ini without one; the 246 bytes of
// the tree are followed by zeros, and code 1024 copies at most 2048 bytes.
TEST_F(GuskV61Library, TheChineseTreeBlockIs246BytesThenZeros) {
    for (const char* config : {"[LANGUAGE]\nKEY=CN\n", "[LANGUAGE]\n", ""}) {
        SCOPED_TRACE(config);
        // The temporary stream truncates the old file and closes at the semicolon, so Init reads
        // the finished text of this round. The last round leaves the file empty.
        std::ofstream(dir_ / "config.ini") << config;
        ASSERT_EQ(Init(), 1);
        const std::vector<uint8_t> golden = Golden(kChineseTitles);
        ASSERT_EQ(golden.size(), 246u);
        const std::vector<uint8_t> block = Fetch(1024, 1024);
        EXPECT_EQ(std::vector<uint8_t>(block.begin(), block.begin() + 246), golden);
        for (size_t i = 246; i < block.size(); ++i) ASSERT_EQ(block[i], 0) << i;
        // Byte 2047 is the last one the copy may write and comes out as zero. From 2048 on the
        // 0xAA filling must survive, so a larger request does not stretch the copy.
        const std::vector<uint8_t> big = Fetch(4000, 4000);
        EXPECT_EQ(big[2047], 0);
        for (size_t i = 2048; i < big.size(); ++i) ASSERT_EQ(big[i], 0xAA) << i;
        // Init keeps pages that already exist, so without this close the next round would not
        // start afresh.
        EXPECT_EQ(Code(marbolt::PluginCloseAllPages), 0);
    }
}

TEST_F(GuskV61Library, TitlesFollowTheChosenLanguage) {
    const fs::path dict = dir_ / "Dict/GuskV61.dct";
    for (const char* language : {"EN", "ru"}) {
        SCOPED_TRACE(language);
        Language(language);
        ASSERT_EQ(Init(), 1);
        std::vector<std::string> titles;
        // In the dictionary the title key is the section and the upper-case language code the key
        // inside it, so "ru" in config.ini must still find the titles under RU.
        for (const std::string& key : e2e::TreeTitleKeys(kItems))
            titles.push_back(plat::IniReadString(dict.string(), key, plat::ToUpper(language)));
        for (const std::string& t : titles) EXPECT_FALSE(t.empty());
        const std::vector<uint8_t> golden = Golden(titles);
        const std::vector<uint8_t> block = Fetch(2048, 2048);
        EXPECT_EQ(std::vector<uint8_t>(block.begin(), block.begin() + golden.size()), golden);
        EXPECT_EQ(Code(marbolt::PluginCloseAllPages), 0);
    }
}

// A key the dictionary lacks shows as the key itself.
TEST_F(GuskV61Library, AMissingTitleShowsItsKey) {
    Language("DE");
    ASSERT_EQ(Init(), 1);
    const std::vector<uint8_t> block = Fetch(1024, 1024);
    // The expected titles are the keys themselves, which holds as long as the dictionary has no DE
    // entries.
    const std::vector<uint8_t> golden = Golden(e2e::TreeTitleKeys(kItems));
    EXPECT_EQ(std::vector<uint8_t>(block.begin(), block.begin() + golden.size()), golden);
}

TEST_F(GuskV61Library, CloseThenInitialiseRebuildsAndASecondInitialiseKeepsThePages) {
    Language("CN");
    ASSERT_EQ(Init(), 1);
    const size_t pages = plat::GetChildren(view_).size();
    const std::vector<uint8_t> first = Fetch(1024, 1024);
    // There is no close in between, so the page count must stay the same instead of doubling.
    ASSERT_EQ(Init(), 1);
    EXPECT_EQ(plat::GetChildren(view_).size(), pages);
    EXPECT_EQ(Fetch(1024, 1024), first);
    EXPECT_EQ(Code(marbolt::PluginCloseAllPages), 0);
    EXPECT_TRUE(plat::GetChildren(view_).empty());
    ASSERT_EQ(Init(), 1);
    EXPECT_EQ(plat::GetChildren(view_).size(), pages);
    EXPECT_EQ(Fetch(1024, 1024), first);
    EXPECT_EQ(VisiblePages(), 0u);
}

TEST_F(GuskV61Library, RequestCodesAndAddressesWithoutAPage) {
    Language("CN");
    EXPECT_EQ(Code(marbolt::PluginProbe), 1);
    ASSERT_EQ(Init(), 1);
    EXPECT_EQ(Code(marbolt::PluginNoOp), 1);
    EXPECT_EQ(Code(marbolt::PluginMarkStale), 1);
    // 1023 and 1025 lie on either side of the tree code 1024, so a match on a range instead of the
    // exact code would show here.
    for (int32_t code : {0, 134, 137, 144, 146, 148, 156, 158, 159, 161, 162, 164, 167, 172, 176, 177, 179, 1023,
                         1025, 4096})
        EXPECT_EQ(Code(code), 0) << code;
    // Group 0 has items 0 to 2 and the groups run from 0 to 6, so {0, 3} and {7, 0} are each one
    // step past the end. Entering such an address still answers 1, while showing it answers 0.
    for (auto [g, i] : {std::pair{0, 3}, {7, 0}, {16, 0}, {-1, 0}, {0, 8}}) {
        SCOPED_TRACE(g * 100 + i);
        EXPECT_EQ(At(marbolt::PluginShowPage, g, i), 0);
        EXPECT_EQ(At(marbolt::PluginEnterPage, g, i), 1);
        EXPECT_EQ(At(marbolt::PluginIsPageVisible, g, i), 0);
    }
    EXPECT_EQ(VisiblePages(), 0u);
    uint8_t shortFrame[32] = {0x06, 0x80, 3, 4, 0, 0};
    // The length passed is 3 although the array holds 32 bytes. A frame this short, like the null
    // one of length 0 below, is still answered with 1.
    EXPECT_EQ(Code(marbolt::PluginDecodeReply, shortFrame, 3), 1);
    EXPECT_EQ(Code(marbolt::PluginDecodeReply, nullptr, 0), 1);
    marbolt::HostIdentityBlock identity{};
    EXPECT_EQ(entry_(0, marbolt::PluginStoreIdentity, nullptr, 0, &identity, 0, nullptr), 1);
}

}  // namespace
