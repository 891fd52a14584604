// The Tavik_UNICODE library as the host sees it through the dynamic loader,
// with a host of the test's own: the tree description (seven groups, 18
// titles, a missing text shows its key), the copy of code 1024 capped at
// 1024 bytes in a 1024-byte buffer, and code 135 before and after code 168.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "library_fixture.h"

namespace {

constexpr int kItems[7] = {2, 1, 3, 2, 1, 1, 1};

std::vector<std::string> TitleKeys() { return e2e::TreeTitleKeys({kItems, kItems + 7}); }

class TavikLibrary : public e2e::LibraryTest {
protected:
    TavikLibrary() : LibraryTest("Tavik_UNICODE", "tavik_library") {}
    void SetUp() override { Load("", "EN", e2e::RecordingHostCallback); }
};

// One-letter titles: seven counts, eighteen titles of a letter and a zero,
// the rest of the buffer cleared.
TEST_F(TavikLibrary, TheTreeOfOneLetterTitlesIs88Bytes) {
    std::ofstream dict(dir_ / "Dict/Tavik_UNICODE.dct");
    for (const std::string& key : TitleKeys()) dict << "[" << key << "]\nEN=x\n";
    dict.close();
    ASSERT_EQ(Init(), 1);
    std::vector<uint8_t> golden = e2e::TreeBlock({kItems, kItems + 7}, std::vector<std::string>(18, "x"));
    ASSERT_EQ(golden.size(), 88u);
    golden.resize(1024, 0);
    EXPECT_EQ(Fetch(1024, 1024), golden);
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
    InstallDictionary();
    ASSERT_EQ(Init(), 1);
    for (auto [inLen, copied] : {std::pair{2048, 1024}, {100, 100}, {0, 0}}) {
        SCOPED_TRACE(inLen);
        const std::vector<uint8_t> block = Fetch(4096, inLen);
        for (size_t i = copied; i < block.size(); ++i) ASSERT_EQ(block[i], 0xAA) << i;
        if (copied) { EXPECT_EQ(block[0], 7); }
    }
}

// Code 135 before code 168 sends nothing; after it the pages are gone and
// a second initialisation makes them again.
TEST_F(TavikLibrary, ClosingBeforeAndAfterInitialisation) {
    EXPECT_EQ(Code(marbolt::PluginCloseAllPages), 0);
    EXPECT_TRUE(e2e::TestHost().sent.empty());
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
    EXPECT_TRUE(e2e::TestHost().sent.empty());
    ASSERT_EQ(Init(), 1);
    EXPECT_EQ(At(marbolt::PluginShowPage, 2, 2), 0);
    EXPECT_NE(At(marbolt::PluginIsPageVisible, 2, 2), 0);
}

}  // namespace
