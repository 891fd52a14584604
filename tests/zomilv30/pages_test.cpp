// The ZomilV30 page set: eleven pages in ZomilV50's creation order without
// the alarm output page, the information page at {3, 1}, seven groups of
// 2, 1, 2, 2, 1, 1, 2 items and no fixed-text item.
#include <gtest/gtest.h>

#include <vector>

#include "zomilv30/pages.h"

namespace {

TEST(ZomilV30Pages, PageSetAndTree) {
    const auto pages = zomilv30::PageList();
    ASSERT_EQ(pages.size(), 11u);
    const int order[] = {12138, 12029, 12089, 12057, 12093, 12039, 12040, 12041, 12043, 12046, 12047};
    const std::pair<int, int> at[] = {{0, 0}, {0, 1}, {2, 0}, {2, 1}, {1, 0}, {3, 0},
                                      {3, 1}, {4, 0}, {5, 0}, {6, 0}, {6, 1}};
    for (size_t i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pages[i].dialogId, order[i]);
        EXPECT_EQ(pages[i].group, at[i].first);
        EXPECT_EQ(pages[i].item, at[i].second);
    }
    const auto items = zomilv30::TreeItemCounts();
    EXPECT_EQ(std::vector<uint16_t>(items.begin(), items.end()), (std::vector<uint16_t>{2, 1, 2, 2, 1, 1, 2}));
    EXPECT_TRUE(zomilv30::Model().itemTitleKeys.empty());
}

}  // namespace
