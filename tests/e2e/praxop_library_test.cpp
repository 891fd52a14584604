// The PraxoP library as the host sees it through the dynamic loader, without
// a device: the tree description it writes at initialisation, its page table
// and the results of the request codes.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "marbolt/plugin_abi.h"
#include "plugin_entry.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "platform/ui_test.h"

namespace fs = std::filesystem;

namespace {

int32_t NoHost(int32_t, int32_t, void*, int32_t, void*, int32_t, int32_t*) { return 0; }

class PraxoPLibrary : public ::testing::Test, protected e2e::PluginEntryDriver {
protected:
    void SetUp() override {
        plat::EnsureUiApp();
        // A program folder without a PraxoP dictionary: every text is its key.
        dir_ = fs::path(plat::test::OutputDir()) / "praxop_library";
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "Dict");
        std::ofstream(dir_ / "config.ini") << "[LANGUAGE]\nKEY=EN\n";
        plat::SetProgramDirForTesting(dir_.string() + "/");
        view_ = plat::CreateWindowEx(0, "", "view", plat::WS_VISIBLE, 0, 0, 1000, 760, nullptr, 0);
        lib_ = dlopen((std::string(MARBOLT_APP_DIR) + "/Driver/00000001/PraxoP.so").c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_TRUE(lib_) << dlerror();
        entry_ = reinterpret_cast<marbolt::PluginEntry>(dlsym(lib_, marbolt::kPluginEntryName));
        ASSERT_TRUE(entry_);
    }
    void TearDown() override {
        if (entry_) {
            EXPECT_EQ(Code(marbolt::PluginCloseAllPages), 0);
        }
        if (lib_) dlclose(lib_);
        plat::DestroyWindow(view_);
        plat::SetProgramDirForTesting("");
    }
    int32_t Init() { return InitWith(view_, u"PraxoP"); }
    static std::string TextAt(const std::vector<uint8_t>& block, size_t offset) {
        std::u16string s;
        for (size_t p = offset; p + 1 < block.size() && (block[p] || block[p + 1]); p += 2)
            s.push_back(static_cast<char16_t>(block[p] | (block[p + 1] << 8)));
        return plat::Utf16ToUtf8(s);
    }

    fs::path dir_;
    plat::HWND view_ = nullptr;
    void* lib_ = nullptr;
};

TEST_F(PraxoPLibrary, TreeBlockAndPageTableOfTheModel) {
    EXPECT_EQ(Code(marbolt::PluginProbe), 1);
    marbolt::HostCallback host = NoHost;
    EXPECT_EQ(Code(marbolt::PluginSetHostCallback, reinterpret_cast<void*>(host)), 1);
    ASSERT_EQ(Init(), 1);

    std::vector<uint8_t> block(1024, 0xAA);
    ASSERT_EQ(Code(marbolt::PluginGetTreeMenu, block.data(), static_cast<int32_t>(block.size())), 1);
    EXPECT_EQ(block[0] | (block[1] << 8), 8);
    const int items[8] = {3, 3, 2, 2, 1, 1, 1, 3};
    for (int g = 0; g < 8; ++g) EXPECT_EQ(block[2 + 2 * g] | (block[3 + 2 * g] << 8), items[g]) << g;
    // Titles without gaps from byte 18: eight group keys of 12 characters
    // with their zero, then the sixteen item keys of 14.
    size_t at = 18;
    for (int g = 0; g < 8; ++g, at += 24) EXPECT_EQ(TextAt(block, at), plat::SafeFormat("TREE_MENU_%d", g)) << at;
    EXPECT_EQ(at, 210u);
    for (int g = 0; g < 8; ++g)
        for (int i = 0; i < items[g]; ++i, at += 28)
            EXPECT_EQ(TextAt(block, at), plat::SafeFormat("TREE_MENU_%d_%d", g, i)) << at;
    EXPECT_EQ(block[at - 2], 0);
    EXPECT_EQ(block[at - 1], 0);

    // The pages exist hidden before any selection; addresses past a group's
    // items are empty slots.
    const size_t pages = plat::GetChildren(view_).size();
    EXPECT_EQ(pages, 16u);
    for (auto [g, i] : {std::pair{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}, {3, 0}, {3, 1}, {4, 0},
                        {5, 0}, {6, 0}, {7, 0}, {7, 1}, {7, 2}}) {
        EXPECT_EQ(At(marbolt::PluginIsPageVisible, g, i), 0) << g << "," << i;
        EXPECT_EQ(At(marbolt::PluginShowPage, g, i), 0);
        EXPECT_EQ(At(marbolt::PluginIsPageVisible, g, i), 1) << g << "," << i;
        EXPECT_EQ(Code(marbolt::PluginHideAllPages), 0);
        EXPECT_EQ(At(marbolt::PluginIsPageVisible, g, i), 0);
    }
    for (auto [g, i] : {std::pair{1, 3}, {4, 1}, {16, 0}}) {
        EXPECT_EQ(At(marbolt::PluginShowPage, g, i), 0);
        EXPECT_EQ(At(marbolt::PluginIsPageVisible, g, i), 0) << g << "," << i;
    }

    // A second initialisation rewrites the block but makes no second set.
    ASSERT_EQ(Init(), 1);
    EXPECT_EQ(plat::GetChildren(view_).size(), pages);
    std::vector<uint8_t> again(1024, 0xAA);
    Code(marbolt::PluginGetTreeMenu, again.data(), static_cast<int32_t>(again.size()));
    EXPECT_EQ(again, block);

    EXPECT_EQ(Code(marbolt::PluginNoOp), 1);
    EXPECT_EQ(Code(999), 0);
    EXPECT_EQ(Code(1025), 0);
    EXPECT_EQ(Code(marbolt::PluginCloseAllPages), 0);
    EXPECT_TRUE(plat::GetChildren(view_).empty());
    EXPECT_EQ(Code(marbolt::PluginCloseAllPages), 0);
}

}  // namespace
