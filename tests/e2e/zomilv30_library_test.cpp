// The ZomilV30 library as the host sees it through the dynamic loader,
// without a device: the tree block of seven groups of 2, 1, 2, 2, 1, 1, 2
// items, every title from the dictionary (no fixed-text item), the
// information page's key TREE_MENU_3_1 at {3, 1}.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "library_fixture.h"

namespace fs = std::filesystem;

namespace {

const std::vector<int> kItems = {2, 1, 2, 2, 1, 1, 2};

class ZomilV30Library : public e2e::LibraryTest {
protected:
    ZomilV30Library() : LibraryTest("ZomilV30", "zomilv30_library") {}
    void SetUp() override { Load("", ""); }
    std::vector<uint8_t> Fetch() {
        std::vector<uint8_t> block(4096, 0xAA);
        EXPECT_EQ(Code(marbolt::PluginGetTreeMenu, block.data(), static_cast<int32_t>(block.size())), 1);
        return block;
    }
    void ExpectBlock(const std::vector<std::string>& titles) {
        const std::vector<uint8_t> golden = e2e::TreeBlock(kItems, titles);
        const std::vector<uint8_t> block = Fetch();
        EXPECT_EQ(std::vector<uint8_t>(block.begin(), block.begin() + golden.size()), golden);
        EXPECT_EQ(block[golden.size()], 0);
        EXPECT_EQ(block[2047], 0);
        EXPECT_EQ(block[2048], 0xAA);
    }
};

// Without a dictionary every title is its key; a second code 168 makes no
// second set of pages.
TEST_F(ZomilV30Library, TreeBlockOfKeys) {
    std::ofstream(dir_ / "config.ini") << "[LANGUAGE]\nKEY=en\n";
    ASSERT_EQ(InitWith(view_, u"ZomilV30"), 1);
    ExpectBlock(e2e::TreeTitleKeys(kItems));
    const size_t pages = plat::GetChildren(view_).size();
    EXPECT_GE(pages, 8u);
    ASSERT_EQ(InitWith(view_, u"ZomilV30"), 1);
    EXPECT_EQ(plat::GetChildren(view_).size(), pages);
}

TEST_F(ZomilV30Library, TreeBlockInChineseAndEnglish) {
    InstallDictionary();
    const struct {
        const char* language;
        std::vector<std::string> titles;
    } cases[] = {
        {"CN",
         {"组态", "流量标定", "校准", "设置", "监视", "诊断", "其他", "浮子属性", "量程设置", "流量标定", "零点校准",
          "回路电流", "基本设置", "变送器信息", "过程监视", "自检", "总览", "组态复制"}},
        {"EN",
         {"Configuration", "Flow calibration", "Trim", "Settings", "Monitor", "Diagnostics", "Other",
          "Float properties", "Range", "Flow calibration", "Zero trim", "Loop current", "Basic settings",
          "Information", "Process monitor", "Self test", "Review", "Clone"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        std::ofstream(dir_ / "config.ini") << "[LANGUAGE]\nKEY=" << c.language << "\n";
        ASSERT_EQ(InitWith(view_, u"ZomilV30"), 1);
        ExpectBlock(c.titles);
    }
}

}  // namespace
