// The PraxoT2V0B page set by language: the Chinese set with the inspection
// page in group 5, every other language's set without it, its later groups
// keeping their title keys.
#include <gtest/gtest.h>

#include <algorithm>

#include "praxot2v0b/device_data.h"
#include "praxot2v0b/pages.h"

namespace {

// Built once, on the first call, and shared by both tests. It carries the page data and leaves the
// other pointers null.
const pcore::PluginModel& Model() {
    static const pcore::PluginModel model = {"PraxoT2V0BPages",           praxot2v0b::PageList(),
                                             praxot2v0b::TreeItemCounts(), nullptr,
                                             nullptr,                     nullptr,
                                             praxot2v0b::GroupKeys(),      praxot2v0b::LanguagePageSets(),
                                             true};
    return model;
}

// Returns the first entry with this dialog id, or null if the set has none. The pointer leads into
// set.pages, so the tests keep the set in a local while they use it.
const pcore::PageEntry* Find(const pcore::LanguagePageSet& set, int dialogId) {
    const auto it = std::find_if(set.pages.begin(), set.pages.end(),
                                 [&](const pcore::PageEntry& e) { return e.dialogId == dialogId; });
    return it == set.pages.end() ? nullptr : &*it;
}

}  // namespace

TEST(T2V0BPageSet, ChineseHasSixteenPagesInEightGroups) {
    const pcore::LanguagePageSet set = pcore::PageSetFor(Model(), "CN");
    EXPECT_EQ(set.pages.size(), 16u);
    // The counts must add up to the pages: 3 + 3 + 2 + 2 + 1 + 1 + 1 + 3 = 16.
    EXPECT_EQ(std::vector<uint16_t>(set.treeItemCounts.begin(), set.treeItemCounts.end()),
              (std::vector<uint16_t>{3, 3, 2, 2, 1, 1, 1, 3}));
    EXPECT_TRUE(set.groupKeys.empty());
    const pcore::PageEntry* inspection = Find(set, praxot2v0b::kInspectionDialog);
    // Stops the test here if the page is absent, before the pointer is used.
    ASSERT_TRUE(inspection);
    EXPECT_EQ(inspection->group, 5);
    EXPECT_EQ(inspection->item, 0);
    EXPECT_EQ(Find(set, 12043)->group, 6);  // self test
    EXPECT_EQ(Find(set, 12047)->group, 7);  // clone
}

TEST(T2V0BPageSet, EveryOtherLanguageHasFifteenPagesInSevenGroups) {
    // The empty code and the lower-case "cn" also get the set without the inspection page, so the
    // match on "CN" is exact.
    for (const char* code : {"EN", "RU", "", "cn"}) {
        SCOPED_TRACE(code);
        const pcore::LanguagePageSet set = pcore::PageSetFor(Model(), code);
        EXPECT_EQ(set.pages.size(), 15u);
        EXPECT_EQ(std::vector<uint16_t>(set.treeItemCounts.begin(), set.treeItemCounts.end()),
                  (std::vector<uint16_t>{3, 3, 2, 2, 1, 1, 3}));
        // The position is the group and the value its title key. With key 5 left out, group 5 uses
        // key 6 and group 6 uses key 7.
        EXPECT_EQ(std::vector<uint8_t>(set.groupKeys.begin(), set.groupKeys.end()),
                  (std::vector<uint8_t>{0, 1, 2, 3, 4, 6, 7}));
        EXPECT_FALSE(Find(set, praxot2v0b::kInspectionDialog));
        EXPECT_EQ(Find(set, 12043)->group, 5);
        const pcore::PageEntry* review = Find(set, 12046);
        EXPECT_EQ(review->group, 6);
        EXPECT_EQ(review->item, 1);
        // Groups before the gap keep their number.
        EXPECT_EQ(Find(set, 12029)->group, 0);
    }
}
