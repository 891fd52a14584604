// The PraxoT3 page set: sixteen pages in eight groups in every language,
// each page at its tree address in the creation order, the inspection page
// on dialog 12107 in group 5.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "praxot3/pages.h"

namespace {

TEST(PraxoT3PageSet, SixteenPagesInEightGroupsInCreationOrder) {
    const auto pages = praxot3::PageList();
    struct Expected {
        int dialog, group, item;
    };
    const Expected expected[] = {{12029, 0, 0}, {12056, 0, 1}, {12079, 0, 2}, {12032, 1, 2},
                                 {12089, 2, 0}, {12057, 2, 1}, {12093, 1, 0}, {12103, 1, 1},
                                 {12039, 3, 0}, {12040, 3, 1}, {12041, 4, 0}, {12107, 5, 0},
                                 {12043, 6, 0}, {12119, 7, 0}, {12046, 7, 1}, {12047, 7, 2}};
    ASSERT_EQ(pages.size(), std::size(expected));
    for (size_t i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pages[i].dialogId, expected[i].dialog);
        EXPECT_EQ(pages[i].group, expected[i].group);
        EXPECT_EQ(pages[i].item, expected[i].item);
        EXPECT_TRUE(pages[i].create);
    }
    const auto counts = praxot3::TreeItemCounts();
    EXPECT_EQ(std::vector<uint16_t>(counts.begin(), counts.end()), (std::vector<uint16_t>{3, 3, 2, 2, 1, 1, 1, 3}));
}

// Every page has its template, the inspection page the layout of 12130 on
// 12107, and the sensor pages the pictures of six sensor types.
TEST(PraxoT3PageSet, ResourcesHoldATemplateOfEveryPage) {
    const plat::ModuleResources r = praxot3::Resources();
    for (const pcore::PageEntry& e : praxot3::PageList()) {
        const auto n = std::count_if(r.dialogs.begin(), r.dialogs.end(),
                                     [&](const plat::DialogTemplate& t) { return t.id == e.dialogId; });
        EXPECT_EQ(n, 1) << e.dialogId;
    }
    EXPECT_EQ(std::count_if(r.dialogs.begin(), r.dialogs.end(), [](const plat::DialogTemplate& t) { return t.id == 12130; }),
              0);
}

}  // namespace
