// The Soreb_UNICODE library as the host sees it through the dynamic loader,
// with a host of the test's own: the tree description (seven groups, 18
// titles, a missing text shows its key), the copy of code 1024 capped at
// 1024 bytes, the probe of the measuring mode and tree item {0, 1}
// following it, and the close of code 135.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "library_fixture.h"
#include "marbolt/maker_values.h"

namespace fs = std::filesystem;

namespace {

constexpr int kItems[7] = {3, 1, 2, 2, 1, 1, 1};

std::vector<std::string> TitleKeys() { return e2e::TreeTitleKeys({kItems, kItems + 7}); }

class SorebLibrary : public e2e::LibraryTest {
protected:
    SorebLibrary() : LibraryTest("Soreb_UNICODE", "soreb_library") {}
    void SetUp() override { Load("", "EN", e2e::RecordingHostCallback); }
    // The page visible after code 169 for {0, 1} (173 would start its entry
    // read): the level page (12055,
    // its mounting combo 2017) or the flow page (12057, its float density
    // edit 19013); 0 for none or both.
    int EnteredAt01() {
        EXPECT_EQ(Code(marbolt::PluginHideAllPages), 0);
        EXPECT_EQ(At(marbolt::PluginShowPage, 0, 1), 0);
        EXPECT_EQ(At(marbolt::PluginIsPageVisible, 0, 1), 1);
        std::vector<int> visible;
        for (plat::HWND h : plat::GetChildren(view_))
            if (plat::IsWindowVisible(h)) visible.push_back(plat::GetDlgItem(h, 2017) ? 12055 : plat::GetDlgItem(h, 19013) ? 12057 : -1);
        return visible.size() == 1 ? visible[0] : 0;
    }
};

// One-letter titles: seven counts, eighteen titles of a letter and a zero.
TEST_F(SorebLibrary, TheTreeOfOneLetterTitlesIs88Bytes) {
    std::ofstream dict(dir_ / "Dict/Soreb_UNICODE.dct");
    for (const std::string& key : TitleKeys()) dict << "[" << key << "]\nEN=x\n";
    dict.close();
    ASSERT_EQ(Init(), 1);
    std::vector<uint8_t> golden = {7, 0};
    for (int n : kItems) golden.insert(golden.end(), {static_cast<uint8_t>(n), 0});
    for (size_t i = 0; i < 18; ++i) golden.insert(golden.end(), {'x', 0, 0, 0});
    ASSERT_EQ(golden.size(), 88u);
    const std::vector<uint8_t> block = Fetch(1024, 1024);
    EXPECT_EQ(std::vector<uint8_t>(block.begin(), block.begin() + 88), golden);
    for (size_t i = 88; i < block.size(); ++i) ASSERT_EQ(block[i], 0) << i;
}

// Without a dictionary each title is its key.
TEST_F(SorebLibrary, AMissingTitleShowsItsKey) {
    ASSERT_EQ(Init(), 1);
    const std::vector<uint8_t> block = Fetch(1024, 1024);
    std::string first;
    for (size_t i = 16; block[i]; i += 2) first.push_back(static_cast<char>(block[i]));
    EXPECT_EQ(first, "TREE_MENU_0");
}

TEST_F(SorebLibrary, TheCopyIsCutAt1024) {
    InstallDictionary();
    ASSERT_EQ(Init(), 1);
    for (auto [inLen, copied] : {std::pair{8192, 1024}, {100, 100}, {0, 0}}) {
        SCOPED_TRACE(inLen);
        const std::vector<uint8_t> block = Fetch(8192, inLen);
        for (size_t i = copied; i < block.size(); ++i) ASSERT_EQ(block[i], 0xAA) << i;
        if (copied) { EXPECT_EQ(block[0], 7); }
    }
}

// The probe reads the mode (144 {3}); {0, 1} follows it at every lookup.
TEST_F(SorebLibrary, ItemZeroOneFollowsTheMeasuringMode) {
    e2e::TestHost().reply = {3, 1};
    EXPECT_EQ(Code(marbolt::PluginProbe), 1);
    EXPECT_EQ(e2e::TestHost().sent, std::vector<int>{144});
    EXPECT_EQ(e2e::TestHost().request, std::vector<uint8_t>{3});
    e2e::TestHost().reply.clear();
    ASSERT_EQ(Init(), 1);
    EXPECT_EQ(EnteredAt01(), 12055);
    // The echo of a work-mode write (145 {guard, 3, 0}) makes it flow.
    Decode(145, {marbolt::maker::kMakerGuard[0], marbolt::maker::kMakerGuard[1], 3, 0});
    EXPECT_EQ(EnteredAt01(), 12057);
    // A level reply of 144 turns it back.
    Decode(144, {3, 1});
    EXPECT_EQ(EnteredAt01(), 12055);
}

// A probe without an answer leaves the mode at flow.
TEST_F(SorebLibrary, AFailedProbeMeansFlow) {
    EXPECT_EQ(Code(marbolt::PluginProbe), 0);
    ASSERT_EQ(Init(), 1);
    EXPECT_EQ(EnteredAt01(), 12057);
}

TEST_F(SorebLibrary, AnAddressWithoutAPageShowsNothing) {
    ASSERT_EQ(Init(), 1);
    for (auto [g, i] : {std::pair{0, 3}, {7, 0}, {16, 0}, {-1, 0}, {0, 8}}) {
        SCOPED_TRACE(g * 100 + i);
        EXPECT_EQ(At(marbolt::PluginShowPage, g, i), 0);
        EXPECT_EQ(At(marbolt::PluginEnterPage, g, i), 1);
        EXPECT_EQ(At(marbolt::PluginIsPageVisible, g, i), 0);
    }
    EXPECT_EQ(Code(marbolt::PluginStopVisiblePages), 0);
    EXPECT_EQ(Code(marbolt::PluginCloseAllPages), 0);
    // The pages are gone; a second initialisation makes them again.
    EXPECT_EQ(At(marbolt::PluginIsPageVisible, 0, 1), 0);
    ASSERT_EQ(Init(), 1);
    EXPECT_EQ(EnteredAt01(), 12057);
}

}  // namespace
