// The Yvrel_UNICODE level library as the host sees it through the dynamic
// loader, without a device: the tree description in its 8192-byte exchange
// buffer (seven groups and one uncovered title), the copy of code 1024, the
// empty page table and the results of the request codes.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "marbolt/plugin_abi.h"
#include "plugin_entry.h"
#include "platform/ini.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "platform/ui_test.h"

namespace fs = std::filesystem;

namespace {

int32_t NoHost(int32_t, int32_t, void*, int32_t, void*, int32_t, int32_t*) { return 0; }

constexpr int kItems[7] = {4, 2, 3, 2, 1, 1, 1};

// The 22 title keys in block order, then the uncovered one.
std::vector<std::string> TitleKeys() {
    std::vector<std::string> keys;
    for (int g = 0; g < 7; ++g) keys.push_back(plat::SafeFormat("TREE_MENU_%d", g));
    for (int g = 0; g < 7; ++g)
        for (int i = 0; i < kItems[g]; ++i) keys.push_back(plat::SafeFormat("TREE_MENU_%d_%d", g, i));
    keys.push_back("TREE_MENU_6_1");
    return keys;
}

class YvrelLibrary : public ::testing::Test, protected e2e::PluginEntryDriver {
protected:
    void SetUp() override {
        plat::EnsureUiApp();
        plat::test::ClearRecords();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::path(plat::test::OutputDir()) / "yvrel_library" / info->name();
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "Dict");
        Language(" en ");
        plat::SetProgramDirForTesting(dir_.string() + "/");
        view_ = plat::CreateWindowEx(0, "", "view", plat::WS_VISIBLE, 0, 0, 1000, 760, nullptr, 0);
        lib_ = dlopen((std::string(MARBOLT_APP_DIR) + "/Driver/00000001/Yvrel_UNICODE.so").c_str(),
                      RTLD_NOW | RTLD_LOCAL);
        ASSERT_TRUE(lib_) << dlerror();
        entry_ = reinterpret_cast<marbolt::PluginEntry>(dlsym(lib_, marbolt::kPluginEntryName));
        ASSERT_TRUE(entry_);
        marbolt::HostCallback host = NoHost;
        ASSERT_EQ(Code(marbolt::PluginSetHostCallback, reinterpret_cast<void*>(host)), 1);
    }
    void TearDown() override {
        if (entry_) EXPECT_EQ(Code(marbolt::PluginCloseAllPages), 0);
        if (lib_) dlclose(lib_);
        plat::DestroyWindow(view_);
        plat::SetProgramDirForTesting("");
    }
    void Language(const std::string& key) {
        std::ofstream(dir_ / "config.ini") << "[LANGUAGE]\nKEY=" << key << "\n";
    }
    void InstallDictionary() {
        fs::copy_file(fs::path(MARBOLT_APP_DIR) / "Dict/Yvrel_UNICODE.dct", dir_ / "Dict/Yvrel_UNICODE.dct",
                      fs::copy_options::overwrite_existing);
    }
    int32_t Init() { return InitWith(view_, u"Yvrel_UNICODE"); }
    std::vector<uint8_t> Fetch(size_t size, int32_t inLen) {
        std::vector<uint8_t> block(size, 0xAA);
        EXPECT_EQ(Code(marbolt::PluginGetTreeMenu, block.data(), inLen), 1);
        return block;
    }
    // The block the level plug-ins write for these titles.
    static std::vector<uint8_t> Golden(const std::vector<std::string>& titles) {
        std::vector<uint8_t> b = {7, 0};
        for (int n : kItems) b.insert(b.end(), {static_cast<uint8_t>(n), 0});
        for (const std::string& t : titles) {
            for (char16_t c : plat::Utf8ToUtf16(t)) b.insert(b.end(), {static_cast<uint8_t>(c & 0xFF), static_cast<uint8_t>(c >> 8)});
            b.insert(b.end(), {0, 0});
        }
        return b;
    }

    fs::path dir_;
    plat::HWND view_ = nullptr;
    void* lib_ = nullptr;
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
        if (code != "DE")
            for (const std::string& t : titles) EXPECT_FALSE(t.empty());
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
        if (copied > 0) EXPECT_EQ(block[copied - 1] == 0xAA, false);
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
    // The sensor set-up page comes later; the extra title and the addresses
    // outside the table have none.
    for (auto [g, i] : {std::pair{0, 1}, {6, 1}, {16, 0}, {-1, 0}, {0, 8}}) {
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
