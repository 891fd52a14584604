// The Normal library as the host sees it through the dynamic loader, without
// a device: its five pages created in their order, the tree description and
// the request codes addressed to pages it does not have.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "library_fixture.h"
#include "platform/text.h"

namespace fs = std::filesystem;

namespace {

class NormalLibrary : public e2e::LibraryTest {
protected:
    NormalLibrary() : LibraryTest("Normal", "normal_library") {}
    void SetUp() override { Load("", "en"); }
};

// The block the host fetches: 3 groups of 3, 1 and 1 items, then the
// titles from byte 8, packed; a request for 8192 bytes gets 2048.
TEST_F(NormalLibrary, TreeBlockPagesAndEmptySlots) {
    EXPECT_EQ(Code(marbolt::PluginProbe), 1);
    ASSERT_EQ(InitWith(view_, u"Normal"), 1);

    std::vector<uint8_t> golden = {3, 0, 3, 0, 1, 0, 1, 0};
    for (const char* key : {"TREE_MENU_0", "TREE_MENU_1", "TREE_MENU_2", "TREE_MENU_0_0", "TREE_MENU_0_1",
                            "TREE_MENU_0_2", "TREE_MENU_1_0", "TREE_MENU_2_0"}) {
        for (char c : std::string(key)) golden.insert(golden.end(), {static_cast<uint8_t>(c), 0});
        golden.insert(golden.end(), {0, 0});
    }
    std::vector<uint8_t> block(8192, 0xAA);
    ASSERT_EQ(Code(marbolt::PluginGetTreeMenu, block.data(), static_cast<int32_t>(block.size())), 1);
    EXPECT_EQ(std::vector<uint8_t>(block.begin(), block.begin() + golden.size()), golden);
    EXPECT_EQ(block[golden.size()], 0);   // the rest of the exchange buffer is clear
    EXPECT_EQ(block[2047], 0);
    EXPECT_EQ(block[2048], 0xAA);        // nothing past 2048 bytes

    // Created in the order sensor trim, loop current, basic settings,
    // monitor, review, each placed on top of the one before (the view lists
    // its topmost child first); each told by a control only it has.
    const std::vector<plat::HWND> pages = plat::GetChildren(view_);
    ASSERT_EQ(pages.size(), 5u);
    const int own[] = {3008, 24005, 15011, 25000, 19046};
    for (size_t i = 0; i < pages.size(); ++i) EXPECT_NE(plat::GetDlgItem(pages[i], own[i]), nullptr) << i;

    const std::pair<int, int> slots[] = {{0, 0}, {1, 0}, {0, 1}, {2, 0}, {0, 2}};
    for (size_t i = 0; i < std::size(slots); ++i) {
        const auto [g, item] = slots[i];
        EXPECT_EQ(At(marbolt::PluginShowPage, g, item), 0);
        EXPECT_TRUE(plat::IsWindowVisible(pages[i])) << g << "," << item;
        EXPECT_EQ(At(marbolt::PluginIsPageVisible, g, item), 1);
        EXPECT_EQ(Code(marbolt::PluginHideAllPages), 0);
    }
    // Addresses without a page: entering does nothing and answers 1.
    for (auto [g, item] : {std::pair{0, 3}, {3, 0}, {1, 1}}) {
        EXPECT_EQ(At(marbolt::PluginEnterPage, g, item), 1);
        EXPECT_EQ(At(marbolt::PluginIsPageVisible, g, item), 0);
    }
    for (plat::HWND p : pages) EXPECT_FALSE(plat::IsWindowVisible(p));
}

}  // namespace
