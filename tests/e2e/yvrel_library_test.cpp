// The Yvrel_UNICODE level library as the host sees it through the dynamic
// loader, without a device: the tree description in its 8192-byte exchange
// buffer (seven groups and one uncovered title), the copy of code 1024, the
// empty page table and the results of the request codes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "library_fixture.h"
#include "platform/ini.h"
#include "platform/text.h"

namespace fs = std::filesystem;

namespace {

const std::vector<int> kItems = {4, 2, 3, 2, 1, 1, 1};

// The 22 title keys in block order, then the uncovered one.
std::vector<std::string> TitleKeys() {
    std::vector<std::string> keys = e2e::TreeTitleKeys(kItems);
    keys.push_back("TREE_MENU_6_1");
    return keys;
}

class YvrelLibrary : public e2e::LibraryTest {
protected:
    YvrelLibrary() : LibraryTest("Yvrel_UNICODE", "yvrel_library") {}
    void SetUp() override { Load("", " en "); }
    // The block the level plug-ins write for these titles.
    static std::vector<uint8_t> Golden(const std::vector<std::string>& titles) { return e2e::TreeBlock(kItems, titles); }
};

TEST_F(YvrelLibrary, WithoutADictionaryEveryTitleIsEmpty) {
    ASSERT_EQ(Code(marbolt::PluginProbe), 1);
    ASSERT_EQ(Init(), 1);
    const std::vector<uint8_t> block = Fetch(1024, 1024);
    const std::vector<uint8_t> golden = Golden(std::vector<std::string>(23));
    ASSERT_EQ(golden.size(), 16u + 2 * 23);
    EXPECT_EQ(std::vector<uint8_t>(block.begin(), block.begin() + golden.size()), golden);
    // The rest of the buffer was cleared at initialisation.
    for (size_t i = golden.size(); i < block.size(); ++i) ASSERT_EQ(block[i], 0) << i;
}

TEST_F(YvrelLibrary, TitlesInEveryLanguageAndTheUncoveredLast) {
    InstallDictionary();
    const fs::path dict = dir_ / "Dict/Yvrel_UNICODE.dct";
    // The code is upper-cased and trimmed.
    for (const char* language : {"cn", " RU ", "EN", "DE"}) {
        SCOPED_TRACE(language);
        Language(language);
        ASSERT_EQ(Init(), 1);
        // DE has no texts: every title is empty.
        const std::string code = plat::ToUpper(plat::Trim(language));
        std::vector<std::string> titles;
        for (const std::string& key : TitleKeys()) titles.push_back(plat::IniReadString(dict.string(), key, code));
        if (code != "DE") {
            for (const std::string& t : titles) EXPECT_FALSE(t.empty());
        }
        const std::vector<uint8_t> golden = Golden(titles);
        const std::vector<uint8_t> block = Fetch(8192, 8192);
        EXPECT_EQ(std::vector<uint8_t>(block.begin(), block.begin() + golden.size()), golden);
        EXPECT_EQ(block[2048], 0xAA);  // never more than 2048 bytes
    }
}

TEST_F(YvrelLibrary, TheCopyIsCutAt2048AndNoneForLengthZero) {
    InstallDictionary();
    ASSERT_EQ(Init(), 1);
    for (auto [inLen, copied] : {std::pair{1024, 1024}, {4096, 2048}, {0, 0}, {-1, 2048}}) {
        SCOPED_TRACE(inLen);
        const std::vector<uint8_t> block = Fetch(4096, inLen);
        if (copied > 0) { EXPECT_EQ(block[copied - 1] == 0xAA, false); }
        for (size_t i = copied; i < block.size(); ++i) ASSERT_EQ(block[i], 0xAA) << i;
        EXPECT_EQ(block[0], copied ? 7 : 0xAA);
    }
    EXPECT_EQ(Code(marbolt::PluginGetTreeMenu, nullptr, 1024), 0);
}

// Long dictionary texts fill the 8192-byte buffer: titles are cut at its
// end and the block never passes it.
TEST_F(YvrelLibrary, TitlesTooLongForTheBufferAreCut) {
    std::ofstream dict(dir_ / "Dict/Yvrel_UNICODE.dct");
    for (const std::string& key : TitleKeys()) dict << "[" << key << "]\nEN=" << std::string(1000, 'x') << "\n";
    dict.close();
    ASSERT_EQ(Init(), 1);
    const std::vector<uint8_t> block = Fetch(2048, 2048);
    EXPECT_EQ(block[0], 7);
    EXPECT_EQ(block[16], 'x');
    EXPECT_EQ(block[16 + 2000], 0);  // the first title's end
    EXPECT_EQ(block[16 + 2002], 'x');
}

TEST_F(YvrelLibrary, AnAddressWithoutAPageShowsNothing) {
    ASSERT_EQ(Init(), 1);
    for (plat::HWND h : plat::GetChildren(view_)) EXPECT_FALSE(plat::IsWindowVisible(h));
    // The extra title and the addresses outside the table have no page.
    for (auto [g, i] : {std::pair{6, 1}, {16, 0}, {-1, 0}, {0, 8}}) {
        SCOPED_TRACE(g * 100 + i);
        EXPECT_EQ(At(marbolt::PluginShowPage, g, i), 0);
        EXPECT_EQ(At(marbolt::PluginEnterPage, g, i), 1);
        EXPECT_EQ(At(marbolt::PluginIsPageVisible, g, i), 0);
    }
    EXPECT_EQ(Code(marbolt::PluginHideAllPages), 0);
    EXPECT_EQ(Code(marbolt::PluginStopVisiblePages), 0);
    EXPECT_EQ(Code(marbolt::PluginCloseAllPages), 0);
    EXPECT_EQ(Code(marbolt::PluginCloseAllPages), 0);
    // A second initialisation after the close writes the same block.
    const std::vector<uint8_t> first = Fetch(1024, 1024);
    ASSERT_EQ(Init(), 1);
    EXPECT_EQ(Fetch(1024, 1024), first);
}

// The framework's message box and icons come with the library's module.
TEST_F(YvrelLibrary, TheModuleCarriesTheMessageBoxAndItsIcons) {
    ASSERT_EQ(Init(), 1);
    plat::ModuleId module = plat::kNoModule;
    for (plat::ModuleId id = 1; id < 256; ++id)
        if (plat::IsModuleRegistered(id) && plat::ModuleName(id) == "Yvrel_UNICODE") module = id;
    ASSERT_NE(module, plat::kNoModule);
    EXPECT_TRUE(plat::FindDialogTemplate(module, 12127));
    for (int icon : {19104, 19105}) EXPECT_TRUE(plat::LoadIcon(module, icon)) << icon;
}

TEST_F(YvrelLibrary, RequestCodes) {
    EXPECT_EQ(Code(marbolt::PluginNoOp), 1);
    EXPECT_EQ(Code(marbolt::PluginMarkStale), 1);
    for (int32_t code : {13, 134, 137, 146, 172, 176, 177, 179, 1023, 1025, 2000}) EXPECT_EQ(Code(code), 0) << code;
    // A short frame of another command than 0 and a null frame are ignored.
    uint8_t shortFrame[32] = {0x06, 0x80, 3, 4, 0, 0};
    EXPECT_EQ(Code(marbolt::PluginDecodeReply, shortFrame, 3), 1);
    EXPECT_EQ(Code(marbolt::PluginDecodeReply, nullptr, 0), 1);
    marbolt::HostIdentityBlock identity{};
    EXPECT_EQ(entry_(0, marbolt::PluginStoreIdentity, nullptr, 0, &identity, 0, nullptr), 1);
    EXPECT_EQ(entry_(0, marbolt::PluginStoreIdentity, nullptr, 0, nullptr, 0, nullptr), 1);
}

}  // namespace
