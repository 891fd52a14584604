// The ZomilV30 library as the host sees it through the dynamic loader,
// without a device: the tree block of seven groups of 2, 1, 2, 2, 1, 1, 2
// items, every title from the dictionary (no fixed-text item), the
// information page's key TREE_MENU_3_1 at {3, 1}.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "marbolt/plugin_abi.h"
#include "plugin_entry.h"
#include "platform/paths.h"
#include "platform/ui.h"
#include "platform/ui_test.h"

namespace fs = std::filesystem;

namespace {

const std::vector<int> kItems = {2, 1, 2, 2, 1, 1, 2};

class ZomilV30Library : public ::testing::Test, protected e2e::PluginEntryDriver {
protected:
    void SetUp() override {
        plat::EnsureUiApp();
        dir_ = fs::path(plat::test::OutputDir()) / "zomilv30_library" /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "Dict");
        plat::SetProgramDirForTesting(dir_.string() + "/");
        view_ = plat::CreateWindowEx(0, "", "view", plat::WS_VISIBLE, 0, 0, 1000, 760, nullptr, 0);
        lib_ = dlopen((std::string(MARBOLT_APP_DIR) + "/Driver/00000001/ZomilV30.so").c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_TRUE(lib_) << dlerror();
        entry_ = reinterpret_cast<marbolt::PluginEntry>(dlsym(lib_, marbolt::kPluginEntryName));
        ASSERT_TRUE(entry_);
        marbolt::HostCallback host = e2e::NoHost;
        ASSERT_EQ(Code(marbolt::PluginSetHostCallback, reinterpret_cast<void*>(host)), 1);
    }
    void TearDown() override {
        if (entry_) EXPECT_EQ(Code(marbolt::PluginCloseAllPages), 0);
        if (lib_) dlclose(lib_);
        plat::DestroyWindow(view_);
        plat::SetProgramDirForTesting("");
    }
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

    fs::path dir_;
    plat::HWND view_ = nullptr;
    void* lib_ = nullptr;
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
    fs::copy_file(fs::path(MARBOLT_APP_DIR) / "Dict/ZomilV30.dct", dir_ / "Dict/ZomilV30.dct");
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
