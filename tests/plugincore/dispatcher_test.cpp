// The request dispatcher: initialisation, tree description, page table
// addressing, showing, entering and closing pages, identity codes.
#include <gtest/gtest.h>

#include <cstring>

#include "marbolt/maker_values.h"
#include "plugin_fixture.h"

using namespace pcore;
using namespace pcore_test;
using namespace marbolt;

namespace {

using Dispatcher = PluginTest;

// Decodes the little-endian UTF-16 text at p up to its zero pair, so bytes 54 00 give "T". No
// length is passed: the buffer must hold a terminator, which the zero-filled blocks of the callers
// provide.
std::string Utf16At(const uint8_t* p) {
    std::u16string s;
    for (; p[0] || p[1]; p += 2) s.push_back(static_cast<char16_t>(p[0] | (p[1] << 8)));
    return plat::Utf16ToUtf8(s);
}

TEST_F(Dispatcher, TreeMenuCopyIsCutAt2048BytesWhateverTheLength) {
    ASSERT_EQ(Request(PluginProbe), 1);
    ASSERT_EQ(Init(), 1);
    // Without a dictionary the block carries the keys themselves.
    std::vector<uint8_t> block(8192, 0);
    // The block opens with three 16-bit counts, low byte first: two groups, then two items in the
    // first and one in the second. The group titles come next, and the item titles after them.
    ASSERT_EQ(Request(PluginGetTreeMenu, block.data(), 1024), 1);
    EXPECT_EQ(block[0] | (block[1] << 8), 2);
    EXPECT_EQ(block[2] | (block[3] << 8), 2);
    EXPECT_EQ(block[4] | (block[5] << 8), 1);
    // Texts follow the counts without gaps.
    EXPECT_EQ(Utf16At(&block[6]), "TREE_MENU_0");
    // Each offset is the one before plus the text and its terminator at two bytes a character: 6 +
    // (11 + 1) * 2 = 30, then 54. The item keys have 13 characters and take 28 bytes, hence 82 and
    // 110.
    EXPECT_EQ(Utf16At(&block[30]), "TREE_MENU_1");
    EXPECT_EQ(Utf16At(&block[54]), "TREE_MENU_0_0");
    EXPECT_EQ(Utf16At(&block[82]), "TREE_MENU_0_1");
    EXPECT_EQ(Utf16At(&block[110]), "TREE_MENU_1_0");

    // Marked buffers show how much was copied.
    g_ExchangeBuffer.fill(0x11);
    struct Case {
        int32_t inLen;
        size_t copied;
    };
    // A negative length does not mean nothing: it copies the full 2048 bytes, as an oversized one
    // does. Only the length 0 copies none.
    for (const Case c : {Case{1024, 1024}, Case{8192, 2048}, Case{-1, 2048}, Case{-8192, 2048}, Case{0, 0}}) {
        std::vector<uint8_t> dest(8192, 0xAA);
        EXPECT_EQ(Request(PluginGetTreeMenu, dest.data(), c.inLen), 1);
        // The destination starts as 0xAA, so counting 0x11 gives the bytes copied, and the 0xAA
        // right after them shows that the copy stopped there. It also shows that the request hands
        // out the exchange buffer as it stands, without building the menu again.
        const size_t n = std::count(dest.begin(), dest.end(), 0x11);
        EXPECT_EQ(n, c.copied) << c.inLen;
        EXPECT_EQ(dest[c.copied], 0xAA);
    }
}

TEST_F(Dispatcher, TreeTitlesComeFromTheDictionaryOfTheLanguage) {
    // The dictionary and the language setting are written before Init, and each temporary stream
    // closes at the end of its statement, so the files are complete when they are read.
    // TREE_MENU_1 and TREE_MENU_0_0 are left out on purpose to show the fallback to the key.
    std::ofstream(dir_ / "Dict/TestModel.dct")
        << "[TREE_MENU_0]\nEN=Sensor\nCN=传感器\n[TREE_MENU_0_1]\nEN=Range\nCN=量程\n";
    std::ofstream(dir_ / "config.ini") << "[LANGUAGE]\nKEY=CN\n";
    ASSERT_EQ(Init(), 1);
    std::vector<uint8_t> block(1024, 0);
    Request(PluginGetTreeMenu, block.data(), 1024);
    EXPECT_EQ(Utf16At(&block[6]), "传感器");
    // Three Chinese characters and the terminator take 8 bytes, so the next title moves from 30 to
    // 14. The offsets depend on the texts, and a reader must walk the block from terminator to
    // terminator.
    EXPECT_EQ(Utf16At(&block[14]), "TREE_MENU_1");
    EXPECT_EQ(Utf16At(&block[38]), "TREE_MENU_0_0");
    EXPECT_EQ(Utf16At(&block[66]), "量程");
}

TEST_F(Dispatcher, EmptySlotsAndAddressesOutsideTheTableAreNoPage) {
    ASSERT_EQ(Init(), 1);
    for (auto [g, i] : {std::pair{1, 0}, {1, 3}, {16, 0}, {0, 8}, {-1, 0}, {0, -1}, {15, 7}}) {
        // Entering answers 1 even where there is no page, so this answer does not tell the host
        // that a page was entered; the visibility request does.
        EXPECT_EQ(RequestAt(PluginEnterPage, g, i), 1) << g << "," << i;
        EXPECT_EQ(RequestAt(PluginIsPageVisible, g, i), 0) << g << "," << i;
        EXPECT_EQ(RequestAt(PluginShowPage, g, i), 0);
    }
    EXPECT_EQ(Request(PluginEnterPage, nullptr, 2), 1);
    EXPECT_EQ(Request(PluginIsPageVisible, nullptr, 2), 0);
    // An address without a page must neither send a command to the device nor fall through to one
    // of the two real pages.
    EXPECT_TRUE(host.Commands().empty());
    EXPECT_FALSE(Page(0, 0)->IsWindowVisible());
    EXPECT_FALSE(Page(0, 1)->IsWindowVisible());
}

TEST_F(Dispatcher, TreeSelectionShowsAndEntersThePageWhichReadsOnTheWorker) {
    ASSERT_EQ(Init(), 1);
    TestPage* page = Page(0, 0);
    ASSERT_TRUE(page);
    EXPECT_EQ(plat::GetParent(page->GetSafeHwnd()), view);
    EXPECT_EQ(plat::GetWindowRectInParent(page->GetSafeHwnd()).left, 30);
    EXPECT_FALSE(page->IsWindowVisible());

    // The host's sequence for a tree selection.
    EXPECT_EQ(Request(PluginStopVisiblePages), 0);
    EXPECT_EQ(Request(PluginHideAllPages), 0);
    EXPECT_EQ(RequestAt(PluginShowPage, 0, 0), 0);
    EXPECT_EQ(RequestAt(PluginEnterPage, 0, 0), 1);
    EXPECT_TRUE(page->IsWindowVisible());
    EXPECT_EQ(RequestAt(PluginIsPageVisible, 0, 0), 1);
    // Entering returns before the page has read anything, since the read runs on the worker. The
    // lists of operations can be checked only after this wait.
    ASSERT_TRUE(WaitFor([&] { return !page->Done().empty(); }));
    EXPECT_EQ(page->Ran(), (std::vector<int32_t>{kOpEnterRead}));
    EXPECT_EQ(page->Done(), (std::vector<std::pair<int32_t, int32_t>>{{kOpEnterRead, 1}}));

    // Showing a visible page does nothing more; selecting another hides it.
    EXPECT_EQ(RequestAt(PluginShowPage, 0, 0), 0);
    // The worker is left to finish first, so that no operation is still under way when the pages
    // are stopped and hidden and the count below is taken.
    EXPECT_TRUE(WaitFor([] { return IsWorkerIdle(); }));
    Request(PluginStopVisiblePages);
    Request(PluginHideAllPages);
    EXPECT_FALSE(page->IsWindowVisible());
    // Still one operation: showing the page again did not start a second read.
    EXPECT_EQ(page->Ran().size(), 1u);
}

TEST_F(Dispatcher, CloseAllPagesTwiceAndASecondInitCreatesNoSecondSet) {
    ASSERT_EQ(Init(), 1);
    TestPage* first = Page(0, 0);
    const int alive = g_TestPagesAlive;
    EXPECT_EQ(alive, 2);
    ASSERT_EQ(Init(), 1);  // 168 again without 135
    // The same pointer shows that the second initialisation kept the pages; the count alone would
    // also fit a set destroyed and built anew.
    EXPECT_EQ(Page(0, 0), first);
    EXPECT_EQ(g_TestPagesAlive, alive);

    // The window handle and the module id are taken now because the page is destroyed by the close
    // and can't be asked for them afterwards.
    const plat::HWND h = first->GetSafeHwnd();
    const plat::ModuleId module = g_PluginModule;
    EXPECT_EQ(Request(PluginCloseAllPages), 0);
    EXPECT_FALSE(plat::IsWindow(h));
    EXPECT_EQ(g_TestPagesAlive, 0);
    EXPECT_EQ(Page(0, 0), nullptr);
    EXPECT_FALSE(plat::IsModuleRegistered(module));
    EXPECT_EQ(Request(PluginCloseAllPages), 0);

    // After a close the next initialisation builds everything again.
    ASSERT_EQ(Init(), 1);
    EXPECT_EQ(g_TestPagesAlive, 2);
    ASSERT_TRUE(Page(0, 1));
}

TEST_F(Dispatcher, IdentityCodes) {
    // Of this block the test uses field 0 as the manufacturer, 1 as the device type, and 7 and 8
    // as the maker's versions 1 and 3.
    HostIdentityBlock other{};
    other.field[0] = 0x0026;
    other.field[1] = 0x0005;
    other.field[7] = 9;
    other.field[8] = 8;
    EXPECT_EQ(DispatchPluginRequest(0, PluginStoreIdentity, nullptr, 0, &other, 0, nullptr), 1);
    EXPECT_EQ(g_DeviceData.ManufacturerId.UInt(), 0x0026u);
    // The device type is stored high byte first in the last bytes of its record: 0x0005 gives 00
    // in raw[2] and 05 in raw[3].
    EXPECT_EQ(g_DeviceData.DeviceType.raw[2], 0x00);
    EXPECT_EQ(g_DeviceData.DeviceType.raw[3], 0x05);
    // The versions 9 and 8 were in the block but are dropped, because the manufacturer is not the
    // maker's own. The next block differs only in that code, and there they are stored.
    EXPECT_TRUE(g_DeviceData.MakerVersion1.IsStale());
    EXPECT_TRUE(g_DeviceData.MakerVersion3.IsStale());

    HostIdentityBlock own = other;
    own.field[0] = maker::kOwnManufacturer;
    DispatchPluginRequest(0, PluginStoreIdentity, nullptr, 0, &own, 0, nullptr);
    EXPECT_EQ(g_DeviceData.MakerVersion1.UInt(), 9u);
    EXPECT_EQ(g_DeviceData.MakerVersion3.UInt(), 8u);
    EXPECT_TRUE(g_DeviceData.MakerVersion2.IsStale());

    // 160 with no block changes nothing; with a revision-5 block it decodes
    // the identity and takes the version bytes 10 and 12.
    g_DeviceData.MarkAllStale();
    EXPECT_EQ(DispatchPluginRequest(0, PluginDecodeIdentityData, nullptr, 0, nullptr, 0, nullptr), 1);
    EXPECT_TRUE(g_DeviceData.ManufacturerId.IsStale());
    uint8_t rev5[24] = {254, 0xE1, 0x31, 5, 5, 1, 2, 3, 0, 0x12, 0x34, 0x56, 7};
    // The low byte of the maker's code is the closest match that a one-byte code can give, and it
    // still must not count as the maker's.
    rev5[1] = static_cast<uint8_t>(maker::kOwnManufacturer & 0xFF);
    DispatchPluginRequest(0, PluginDecodeIdentityData, nullptr, 0, rev5, 0, nullptr);
    EXPECT_TRUE(g_DeviceData.ManufacturerId.IsValid());
    EXPECT_EQ(g_DeviceData.UniversalRevision.UInt(), 5u);
    EXPECT_TRUE(g_DeviceData.MakerVersion1.IsStale());  // a one-byte code is never the maker's
    // Revision 7: the maker's two-byte code at 17-18, its versions at 21 and 23.
    uint8_t rev7[24] = {254, 0xE1, 0x31, 5, 7, 1, 2, 3, 0, 0x12, 0x34, 0x56, 5, 4, 0, 9, 0, 0x60, 0xA7, 0, 0, 0x0B, 0, 0x0C};
    DispatchPluginRequest(0, PluginDecodeIdentityData, nullptr, 0, rev7, 0, nullptr);
    EXPECT_EQ(g_DeviceData.ManufacturerId.UInt(), maker::kOwnManufacturer);
    // Numbers of several bytes stand high byte first: bytes 1 and 2 give 0xE131, bytes 9 to 11
    // give 0x123456.
    EXPECT_EQ(g_DeviceData.DeviceType.UInt(), 0xE131u);
    EXPECT_EQ(g_DeviceData.DeviceId.UInt(), 0x123456u);
    // Byte 21 feeds two records: it is the device profile and, for the maker's own code, version 1
    // as well.
    EXPECT_EQ(g_DeviceData.DeviceProfile.UInt(), 0x0Bu);
    EXPECT_EQ(g_DeviceData.MakerVersion1.UInt(), 0x0Bu);
    EXPECT_EQ(g_DeviceData.MakerVersion3.UInt(), 0x0Cu);
    EXPECT_TRUE(g_DeviceData.MakerVersion2.IsStale());

    // 147: a long frame goes to the decoder, a short-frame reply only for
    // command 0, anything else is ignored.
    g_DeviceData.MarkAllStale();
    // A short frame has a one-byte address, so the command stands at index 2, the byte count at 3,
    // two status bytes follow, and the data begin at index 6.
    std::vector<uint8_t> shortReply = {0x06, 0x80, 0x00, 24, 0, 0};
    shortReply.resize(256, 0);
    const auto cmd0 = host.Device().Command0Data();
    std::copy(cmd0.begin(), cmd0.end(), shortReply.begin() + 6);
    // The length argument carries the command here, in its low byte. With 1 the frame is ignored
    // although its own command byte is 0; with 0x100 the low byte is 0 and the frame is decoded.
    EXPECT_EQ(Request(PluginDecodeReply, shortReply.data(), 1), 1);
    EXPECT_TRUE(g_DeviceData.DeviceId.IsStale());
    EXPECT_EQ(Request(PluginDecodeReply, shortReply.data(), 0x100), 1);  // low byte: command 0
    EXPECT_EQ(g_DeviceData.DeviceId.UInt(), host.Device().identity.deviceId);
    EXPECT_EQ(Request(PluginDecodeReply, nullptr, 0), 1);

    // Command 0 through the host at its poll address.
    g_DeviceData.MarkAllStale();
    EXPECT_EQ(IdentifyAtPollAddress(), 1);
    EXPECT_EQ(g_DeviceData.DeviceId.UInt(), host.Device().identity.deviceId);
    EXPECT_EQ(g_DeviceData.ManufacturerId.UInt(), maker::kOwnManufacturer);
    // A device connected at short address 2 is asked there.
    host.Device().state.pollAddress = 2;
    host.pollAddress = 2;
    g_DeviceData.MarkAllStale();
    // The records were made stale just before, so a matching device id can only come from a new
    // reply.
    EXPECT_EQ(IdentifyAtPollAddress(), 1);
    EXPECT_EQ(g_DeviceData.DeviceId.UInt(), host.Device().identity.deviceId);

    EXPECT_EQ(Request(PluginNoOp), 1);
    EXPECT_EQ(Request(PluginMarkStale), 1);
    EXPECT_TRUE(g_DeviceData.ManufacturerId.IsStale());
    // An unknown request answers 0, but 0 alone does not mean unknown: stopping, hiding, showing
    // and closing pages answer 0 too.
    EXPECT_EQ(Request(999), 0);
    EXPECT_EQ(Request(1025), 0);
}

}  // namespace
