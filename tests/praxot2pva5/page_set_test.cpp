// The PraxoT2PVA5 entry: fifteen pages at their tree addresses in seven
// groups whose last two keep the title keys of groups 6 and 7 (no
// inspection page in any language), code 145 ignored and code 1024 copying
// at most 2048 bytes of the 8192-byte exchange buffer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "marbolt/maker_values.h"
#include "plugincore/hart_variables.h"
#include "plugincore/plugin_interface.h"
#include "praxot2pva5/device_data.h"
#include "praxot2pva5/pages.h"

namespace {

// Holds one expected page. The member order matters because the table below fills it by position.
struct Place {
    int dialogId, group, item;
    const char* className;
};

}  // namespace

TEST(T2PVA5PageSet, FifteenPagesInSevenGroupsWithoutTheInspectionPage) {
    // The rows follow the order of the page set, not that of the tree: row i is compared with
    // pages[i]. That is why 12032 at group 1, item 2 stands before 12093 at group 1, item 0.
    // Sorting the table by tree address would fail the test.
    const Place places[] = {
        {12029, 0, 0, "CRerangeDlg"},     {12056, 0, 1, "CSnsrAutoConfigDlg"}, {12079, 0, 2, "CSnsrManuConfigDlg"},
        {12032, 1, 2, "CUserTrimDlg"},    {12089, 2, 0, "CHighLowTrimDlg"},    {12057, 2, 1, "CCurrentTrimDlg"},
        {12093, 1, 0, "CLineTrimDlg"},    {12103, 1, 1, "CTempTrimDlg"},       {12039, 3, 0, "CBasicSetDlg"},
        {12040, 3, 1, "CInforDlg"},       {12041, 4, 0, "CMonitorDlg"},        {12043, 5, 0, "CSelfTestDlg"},
        {12119, 6, 0, "CAdditionalFuncDlg"}, {12046, 6, 1, "CReviewDialog"},   {12047, 6, 2, "CCloneDlg"},
    };
    for (const std::string language : {"CN", "EN", "RU"}) {
        SCOPED_TRACE(language);
        const pcore::LanguagePageSet set = pcore::PageSetFor(pcore::ThisPluginModel(), language);
        // The size must be asserted before the loop, which runs over the set's pages and uses the
        // same index into places.
        ASSERT_EQ(set.pages.size(), std::size(places));
        for (size_t i = 0; i < set.pages.size(); ++i) {
            const pcore::PageEntry& e = set.pages[i];
            SCOPED_TRACE(e.dialogId);
            EXPECT_EQ(e.dialogId, places[i].dialogId);
            EXPECT_EQ(e.group, places[i].group);
            EXPECT_EQ(e.item, places[i].item);
            EXPECT_STREQ(e.className, places[i].className);
            EXPECT_NE(e.create, nullptr);
        }
        // The counts follow from the table: group 0 holds items 0 to 2, so 3, and groups 4 and 5
        // hold one page each. Together they make 3+3+2+2+1+1+3 = 15. A page added or moved changes
        // both lists.
        EXPECT_EQ(std::vector<uint16_t>(set.treeItemCounts.begin(), set.treeItemCounts.end()),
                  (std::vector<uint16_t>{3, 3, 2, 2, 1, 1, 3}));
        // The keys jump from 4 to 6, so the group at index 5 has key 6 and the one at index 6 has
        // key 7. An index must not be taken for a key.
        EXPECT_EQ(std::vector<uint8_t>(set.groupKeys.begin(), set.groupKeys.end()),
                  (std::vector<uint8_t>{0, 1, 2, 3, 4, 6, 7}));
    }
    // Every page's layout is in the module's resources.
    const plat::ModuleResources r = praxot2pva5::Resources();
    for (const Place& p : places)
        EXPECT_TRUE(std::any_of(r.dialogs.begin(), r.dialogs.end(),
                                [&](const plat::DialogTemplate& t) { return t.id == p.dialogId; }))
            << p.dialogId;
}

TEST(T2PVA5Entry, Code145LeavesTheIdentityAloneAnd1024CopiesAtMost2048Bytes) {
    pcore::HartDeviceData& d = pcore::g_DeviceData;
    // Staling everything first gives the IsValid checks below their meaning: a request that stored
    // an identity would make these variables valid again.
    d.MarkAllStale();
    const uint32_t before = d.ManufacturerId.UInt();
    marbolt::HostIdentityBlock block{};
    block.field[0] = marbolt::maker::kOwnManufacturer;
    block.field[1] = 0x1234;
    block.field[7] = 9;
    block.field[8] = 9;
    // The request is still answered with 1, so the return value does not tell that nothing was
    // stored; the variables have to be looked at.
    EXPECT_EQ(pcore::DispatchPluginRequest(0, marbolt::PluginStoreIdentity, nullptr, 0, &block, 0, nullptr), 1);
    EXPECT_EQ(d.ManufacturerId.UInt(), before);
    EXPECT_FALSE(d.ManufacturerId.IsValid());
    EXPECT_FALSE(d.DeviceType.IsValid());
    EXPECT_FALSE(d.MakerVersion1.IsValid());

    // The source is all 0xAB and the target all 0, so counting 0xAB in the target gives the number
    // of bytes copied. The target takes 4096 bytes, which shows that the limit of 2048 is not set
    // by the caller's length.
    std::fill(pcore::g_ExchangeBuffer.begin(), pcore::g_ExchangeBuffer.end(), 0xAB);
    std::vector<uint8_t> out(4096, 0);
    EXPECT_EQ(pcore::DispatchPluginRequest(0, marbolt::PluginGetTreeMenu, out.data(), 4096, nullptr, 0, nullptr), 1);
    EXPECT_EQ(std::count(out.begin(), out.end(), 0xAB), 2048);
    // The first byte past the copied block is still 0; with the count of 2048, the block is the
    // first 2048 bytes without a gap.
    EXPECT_EQ(out[2048], 0);
}
