// The PraxoP library as the host sees it through the dynamic loader, without
// a device: the tree description it writes at initialisation, its page table
// and the results of the request codes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "library_fixture.h"
#include "platform/text.h"

namespace fs = std::filesystem;

namespace {

class PraxoPLibrary : public e2e::LibraryTest {
protected:
    PraxoPLibrary() : LibraryTest("PraxoP", "praxop_library") {}
    void SetUp() override { Load("", "EN", nullptr); }
    static std::string TextAt(const std::vector<uint8_t>& block, size_t offset) {
        std::u16string s;
        for (size_t p = offset; p + 1 < block.size() && (block[p] || block[p + 1]); p += 2)
            s.push_back(static_cast<char16_t>(block[p] | (block[p + 1] << 8)));
        return plat::Utf16ToUtf8(s);
    }
};

TEST_F(PraxoPLibrary, TreeBlockAndPageTableOfTheModel) {
    EXPECT_EQ(Code(marbolt::PluginProbe), 1);
    marbolt::HostCallback host = e2e::NoHost;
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
