// The Tromek library as the host sees it through the dynamic loader, with a
// host of the test's own: the tree description (eight groups, 21 titles, a
// missing text shows its key, titles too long for the buffer cut), the
// copy of code 1024 capped at 2048 bytes, the language of config.ini
// trimmed and upper-cased, the ".dct2" dictionary in place of the ".dct",
// the probe, and addresses outside the tree.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "library_fixture.h"
#include "platform/text.h"

namespace fs = std::filesystem;

namespace {

constexpr int kGroups = 8;
constexpr int kItems[kGroups] = {2, 1, 2, 3, 1, 1, 1, 2};

std::vector<std::string> TitleKeys() {
    std::vector<std::string> keys;
    for (int g = 0; g < kGroups; ++g) keys.push_back(plat::SafeFormat("TREE_MENU_%d", g));
    for (int g = 0; g < kGroups; ++g)
        for (int i = 0; i < kItems[g]; ++i) keys.push_back(plat::SafeFormat("TREE_MENU_%d_%d", g, i));
    return keys;
}

class TromekLibrary : public e2e::LibraryTest {
protected:
    TromekLibrary() : LibraryTest("Tromek", "tromek_library") {}
    void SetUp() override { Load(); }
    // A dictionary of the titles: each key's text in each language.
    void Dictionary(const std::string& file, const std::string& cn, const std::string& en, const std::string& ru) {
        std::ofstream dict(dir_ / "Dict" / file);
        for (const std::string& key : TitleKeys()) dict << "[" << key << "]\nCN=" << cn << "\nEN=" << en << "\nRU=" << ru << "\n";
    }
    // The first title of the tree (UTF-16 from byte 18).
    std::u16string FirstTitle() {
        const std::vector<uint8_t> block = Fetch(2048, 2048);
        std::u16string t;
        for (size_t i = 18; i + 1 < block.size() && (block[i] || block[i + 1]); i += 2)
            t.push_back(static_cast<char16_t>(block[i] | block[i + 1] << 8));
        return t;
    }
};

// One-letter titles: eight counts, 21 titles of a letter and a zero.
TEST_F(TromekLibrary, TheTreeOfOneLetterTitlesIs102Bytes) {
    Dictionary("Tromek.dct", "c", "x", "r");
    ASSERT_EQ(Init(), 1);
    std::vector<uint8_t> golden = {kGroups, 0};
    for (int n : kItems) golden.insert(golden.end(), {static_cast<uint8_t>(n), 0});
    for (size_t i = 0; i < 21; ++i) golden.insert(golden.end(), {'x', 0, 0, 0});
    ASSERT_EQ(golden.size(), 102u);
    const std::vector<uint8_t> block = Fetch(2048, 2048);
    EXPECT_EQ(std::vector<uint8_t>(block.begin(), block.begin() + 102), golden);
    for (size_t i = 102; i < block.size(); ++i) ASSERT_EQ(block[i], 0) << i;
}

TEST_F(TromekLibrary, AMissingTitleShowsItsKey) {
    ASSERT_EQ(Init(), 1);
    EXPECT_EQ(FirstTitle(), u"TREE_MENU_0");
}

// Titles of 1000 characters overrun the 4096-byte buffer: the block is
// cut inside it (no write beyond it), the titles before the cut whole.
TEST_F(TromekLibrary, TitlesTooLongForTheBufferAreCut) {
    Dictionary("Tromek.dct", "c", std::string(1000, 'w'), "r");
    ASSERT_EQ(Init(), 1);
    const std::vector<uint8_t> block = Fetch(4096, 4096);
    EXPECT_EQ(block[0], kGroups);
    for (size_t i = 18; i < 2018; i += 2) ASSERT_EQ(block[i], 'w') << i;
    EXPECT_EQ(block[2018], 0);
    EXPECT_EQ(block[2019], 0);
    EXPECT_EQ(block[2020], 'w');
    EXPECT_EQ(block[2048], 0xAA);
}

TEST_F(TromekLibrary, TheCopyIsCutAt2048) {
    InstallDictionary();
    ASSERT_EQ(Init(), 1);
    for (auto [inLen, copied] : {std::pair{4096, 2048}, {8192, 2048}, {100, 100}, {0, 0}}) {
        SCOPED_TRACE(inLen);
        const std::vector<uint8_t> block = Fetch(8192, inLen);
        for (size_t i = copied; i < block.size(); ++i) ASSERT_EQ(block[i], 0xAA) << i;
        if (copied) { EXPECT_EQ(block[0], kGroups); }
    }
}

// " ru " is Russian, "cn" Chinese: the code is trimmed and upper-cased
// before it names the dictionary's texts.
TEST_F(TromekLibrary, TheLanguageKeyIsTrimmedAndUpperCased) {
    Dictionary("Tromek.dct", "c", "x", "r");
    for (auto [key, title] : {std::pair{" ru ", u"r"}, {"cn", u"c"}, {"\ten ", u"x"}}) {
        SCOPED_TRACE(key);
        Language(key);
        ASSERT_EQ(Init(), 1);
        EXPECT_EQ(FirstTitle(), title);
        EXPECT_EQ(Code(marbolt::PluginCloseAllPages), 0);
    }
}

TEST_F(TromekLibrary, TheSecondDictionaryWins) {
    Dictionary("Tromek.dct", "c", "one", "r");
    Dictionary("Tromek.dct2", "c", "two", "r");
    ASSERT_EQ(Init(), 1);
    EXPECT_EQ(FirstTitle(), u"two");
}

TEST_F(TromekLibrary, TheProbeAnswersOneAndBadAddressesShowNothing) {
    EXPECT_EQ(Code(marbolt::PluginProbe), 1);
    ASSERT_EQ(Init(), 1);
    for (auto [g, i] : {std::pair{0, 2}, {8, 0}, {16, 0}, {-1, 0}, {0, 8}, {0, -1}}) {
        SCOPED_TRACE(g * 100 + i);
        EXPECT_EQ(At(marbolt::PluginShowPage, g, i), 0);
        EXPECT_EQ(At(marbolt::PluginEnterPage, g, i), 1);
        EXPECT_EQ(At(marbolt::PluginIsPageVisible, g, i), 0);
    }
    EXPECT_EQ(Code(marbolt::PluginStopVisiblePages), 0);
    EXPECT_EQ(Code(marbolt::PluginHideAllPages), 0);
}

}  // namespace
