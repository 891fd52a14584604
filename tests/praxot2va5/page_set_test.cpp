// The PraxoT2VA5 page sets: PraxoT2V0B's by language, every page in
// PraxoT2V0B's form but the basic settings page, which is PraxoT4's, and
// the clone page under this model's config.ini section.
#include <gtest/gtest.h>

#include <algorithm>

#include "praxot2v0b/clone_page.h"
#include "praxot2v0b/pages.h"
#include "praxot2va5/pages.h"
#include "praxot4/basic_settings_page.h"

namespace {

// Holds the page lists, tree counts, group keys and language sets but no device data or set-up
// function, since these tests look at page entries and create no page.
const pcore::PluginModel& Model() {
    static const pcore::PluginModel model = {"PraxoT2VA5Pages",
                                             praxot2va5::PageSets().PageList(),
                                             praxot2va5::PageSets().TreeItemCounts(),
                                             nullptr,
                                             nullptr,
                                             nullptr,
                                             praxot2va5::PageSets().GroupKeys(),
                                             praxot2va5::PageSets().LanguagePageSets(),
                                             true};
    return model;
}

// Returns the first entry with this dialog id, or null when the set has none. The pointer leads
// into the list behind the span, so it is good for as long as that list is.
const pcore::PageEntry* Find(std::span<const pcore::PageEntry> pages, int dialogId) {
    const auto it = std::find_if(pages.begin(), pages.end(), [&](const pcore::PageEntry& e) { return e.dialogId == dialogId; });
    return it == pages.end() ? nullptr : &*it;
}

// Copies the counts into a vector so that they can be compared as a whole with the expected list.
std::vector<uint16_t> Items(const pcore::LanguagePageSet& s) { return {s.treeItemCounts.begin(), s.treeItemCounts.end()}; }

// These are the two pages whose create function may differ from PraxoT2V0B's; the comparison loop
// below skips it for them.
constexpr int kBasicSettings = 12039, kClone = 12047;

}  // namespace

// The counts of a set add up to its pages: 3+3+2+2+1+1+1+3 = 16 for Chinese, and 15 without one of
// the single-page groups. The page that makes the difference is the inspection page, which is
// looked up by its dialog id.
TEST(T2VA5PageSet, EightGroupsInChineseSevenOtherwiseWithPraxoT2V0BsPagesButTheBasicSettings) {
    struct Case {
        const char* language;
        size_t pages;
        std::vector<uint16_t> items;
    };
    const Case cases[] = {{"CN", 16, {3, 3, 2, 2, 1, 1, 1, 3}},
                          {"EN", 15, {3, 3, 2, 2, 1, 1, 3}},
                          {"RU", 15, {3, 3, 2, 2, 1, 1, 3}}};
    // PraxoT2V0B's model is put together in the same way as Model(), so both sets go through the
    // same language choice in PageSetFor.
    const pcore::PluginModel v0b = {"PraxoT2V0BPages", praxot2v0b::PageList(), praxot2v0b::TreeItemCounts(),
                                    nullptr, nullptr, nullptr, praxot2v0b::GroupKeys(),
                                    praxot2v0b::LanguagePageSets(), true};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        const pcore::LanguagePageSet set = pcore::PageSetFor(Model(), c.language);
        const pcore::LanguagePageSet own = pcore::PageSetFor(v0b, c.language);
        EXPECT_EQ(set.pages.size(), c.pages);
        EXPECT_EQ(Items(set), c.items);
        // The fixed numbers pin the shape of the tree, while this comparison pins the tie to
        // PraxoT2V0B. A page added to both models passes here but fails the fixed counts.
        EXPECT_EQ(Items(set), Items(own));
        EXPECT_EQ(std::vector<uint8_t>(set.groupKeys.begin(), set.groupKeys.end()),
                  std::vector<uint8_t>(own.groupKeys.begin(), own.groupKeys.end()));
        EXPECT_EQ(Find(set.pages, praxot2v0b::kInspectionDialog) != nullptr, std::string(c.language) == "CN");
        // This has to stop the test on a difference, because the loop uses one index for both
        // lists.
        ASSERT_EQ(set.pages.size(), own.pages.size());
        for (size_t i = 0; i < set.pages.size(); ++i) {
            const pcore::PageEntry &e = set.pages[i], &o = own.pages[i];
            SCOPED_TRACE(e.dialogId);
            EXPECT_EQ(e.dialogId, o.dialogId);
            EXPECT_EQ(e.group, o.group);
            EXPECT_EQ(e.item, o.item);
            // Class names are C strings, so their text is compared; two equal names may lie at
            // different addresses.
            EXPECT_STREQ(e.className, o.className);
            if (e.dialogId != kBasicSettings && e.dialogId != kClone) {
                // Two entries share a create function when they build the same page class, so
                // comparing the pointers is enough and no window is needed.
                EXPECT_EQ(e.create, o.create);
            }
        }
        EXPECT_EQ(Find(set.pages, kBasicSettings)->create, pcore::NewPage<praxot4::CT4BasicSetDlg>);
        // The counterpart check: PraxoT2V0B's own entry must differ, or the line above would not
        // show that the page was exchanged.
        EXPECT_NE(Find(own.pages, kBasicSettings)->create, pcore::NewPage<praxot4::CT4BasicSetDlg>);
    }
}

// The basic settings template is PraxoT4's: no alarm or saturation current
// edits, the cut-off state on 17090.
TEST(T2VA5PageSet, ResourcesHoldPraxoT4sBasicSettingsLayout) {
    // The resources stay in this local for the whole test, because dialogOf hands out iterators
    // into its dialog list.
    const plat::ModuleResources r = praxot2va5::Resources();
    const auto dialogOf = [&](int id) {
        return std::find_if(r.dialogs.begin(), r.dialogs.end(), [&](const plat::DialogTemplate& t) { return t.id == id; });
    };
    const auto dialog = dialogOf(kBasicSettings);
    // The iterator is dereferenced below, so a missing dialog must end the test here.
    ASSERT_NE(dialog, r.dialogs.end());
    const auto has = [&](int id) {
        return std::any_of(dialog->controls.begin(), dialog->controls.end(),
                           [&](const plat::ControlTemplate& c) { return c.id == id; });
    };
    EXPECT_TRUE(has(17090));
    EXPECT_TRUE(has(praxot4::CT4BasicSetDlg::kIdCutoffState));
    for (int current : {15007, 19008, 19009, 15008}) EXPECT_FALSE(has(current)) << current;
    // Equal control counts also catch an added or lost control whose id is not listed above.
    EXPECT_EQ(dialog->controls.size(), praxot4::CT4BasicSetDlg::Template().controls.size());
    // The inspection page is there for the Chinese set.
    EXPECT_NE(dialogOf(praxot2v0b::kInspectionDialog), r.dialogs.end());
}

// The clone page is the one the loop over the page sets leaves unchecked, so its settings are
// compared here.
TEST(T2VA5PageSet, TheClonePageKeepsPraxoT2V0BsRecordUnderItsOwnSection) {
    const pcore::CloneModel& m = praxot2va5::CloneModel();
    EXPECT_STREQ(m.configSection, "PraxoT2VA5_CONFIG");
    EXPECT_STREQ(m.saveNamePattern, praxot2v0b::kCloneModel.saveNamePattern);
    // The pointers are compared, not the contents: both models share one layout object, so their
    // record offsets cannot drift apart.
    EXPECT_EQ(m.layout, &praxot2v0b::kCloneLayout);
    EXPECT_EQ(m.layout->size, 612);
}
