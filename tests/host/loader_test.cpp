// Loading a plug-in through the link file with the real dynamic loader,
// the codes exchanged with it, and every failure path of the loader.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <elf.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include <platform/dynlib.h>

#include "damaged_library.h"
#include "host_callback.h"
#include "host_fixture.h"
#include "plugin_loader.h"

using namespace hosttest;
using host::Global;

namespace {

// Reaches the test plug-in's record through a second handle of the library.
class PluginProbe {
public:
    explicit PluginProbe(const std::string& path) { h_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL); }
    ~PluginProbe() {
        if (h_) dlclose(h_);
    }
    template <typename F>
    F Fn(const char* name) {
        return reinterpret_cast<F>(dlsym(h_, name));
    }
    std::vector<int32_t> Codes() {
        std::vector<int32_t> r;
        auto count = Fn<int32_t (*)()>("TestPluginCallCount");
        auto code = Fn<int32_t (*)(int32_t)>("TestPluginCallCode");
        for (int32_t i = 0; i < count(); ++i) r.push_back(code(i));
        return r;
    }
    std::vector<uint8_t> Input(int32_t i) {
        int32_t n = 0;
        const uint8_t* p = Fn<const uint8_t* (*)(int32_t, int32_t*)>("TestPluginCallInput")(i, &n);
        return std::vector<uint8_t>(p, p + n);
    }
    void Reset(int32_t probe, int32_t init) { Fn<void (*)(int32_t, int32_t)>("TestPluginReset")(probe, init); }
    bool Ok() const { return h_ != nullptr; }

private:
    void* h_ = nullptr;
};

const char* kLink =
    "; identities of the test devices\n"
    "[60A700C803]\nSOFTVERSION= new \n"
    "[60A700C80309]\nNAME=TestModel\nEN-DLL=HostTestPlugin.so\nEN-DICT=TestDict\n"
    "[60A700C80402]\nNAME=Missing\nEN-DLL=NoSuchPlugin.so\n"
    "[002600050003]\nNAME=NoEntry\nEN-DLL=HostTestNoEntry.so\n"
    "[60A700C80510]\nNAME=Damaged\nEN-DLL=Damaged.so\n";

class Loader : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        const std::filesystem::path dir = folder.Dir() + "Driver/00000001";
        std::filesystem::create_directories(dir);
        for (const char* lib : {"HostTestPlugin.so", "HostTestNoEntry.so"})
            std::filesystem::copy_file(std::filesystem::path(MARBOLT_HOST_TEST_PLUGIN_DIR) / lib, dir / lib);
        folder.Write("Driver/00000001/Device.link", kLink);
        probe = std::make_unique<PluginProbe>((dir / "HostTestPlugin.so").string());
        ASSERT_TRUE(probe->Ok());
        probe->Reset(1, 1);
        // A HART device of the maker answered: manufacturer 60A7, type 00C8,
        // guarded revision bytes 03 / 09, software revision 4.
        auto& g = Global();
        g.serialPort.SetProtocol(host::kProtocolHart);
        g.identity = {0x60A7, 0x00C8, 0x03, 0x04, 0, 0x07};
        g.hart.guardedRevision = {0x07, 0x00, 0x03, 0x09};
    }
    void TearDown() override {
        host::UnloadDevicePlugin();
        HostTest::TearDown();
    }
    std::unique_ptr<PluginProbe> probe;
};

TEST_F(Loader, SoftVersionNewSelectsTheGuardedByteAsFourthKeyByte) {
    EXPECT_EQ(host::HartLinkSection(), "60A700C80309");
    Global().identity[0] = 0x00AB;  // no SOFTVERSION entry: the software revision
    Global().identity[1] = 0xBEEF;
    EXPECT_EQ(host::HartLinkSection(), "00ABBEEF0304");
    Global().identity = {0x0012, 0x00AB, 0, 0x0007, 0x0002, 0};
    EXPECT_EQ(host::ModbusLinkSection(), "0012-00AB-0007");
}

TEST_F(Loader, LoadsThroughTheLinkFileExchangesCodesAndUnloadsAfter135) {
    ASSERT_EQ(host::LoadDevicePlugin(), 1);
    auto& g = Global();
    EXPECT_EQ(g.modelName, "TestModel");
    EXPECT_EQ(g.dictName, "TestDict");
    EXPECT_EQ(g.dictPath, g.programFolder + "dict\\testdict");
    EXPECT_EQ(ui.MainWindowText(), "Tool - [ Model: TestModel ]");
    EXPECT_EQ(probe->Codes(), (std::vector<int32_t>{175, 178, 168}));
    // The plug-in got the host callback and could use it inside code 168.
    auto cb = probe->Fn<marbolt::HostCallback (*)()>("TestPluginHostCallback")();
    EXPECT_EQ(cb, &host::DispatchHostCallback);
    EXPECT_EQ(probe->Fn<int32_t (*)()>("TestPluginCommStateSeen")(), host::kCommIdle);
    // The init block: position 30, 30, size -1, -1, the dictionary name.
    auto in = probe->Input(2);
    ASSERT_EQ(in.size(), sizeof(marbolt::PluginInitBlock));
    marbolt::PluginInitBlock block;
    std::memcpy(&block, in.data(), sizeof block);
    EXPECT_EQ(block.x, 30);
    EXPECT_EQ(block.y, 30);
    EXPECT_EQ(block.width, -1);
    EXPECT_EQ(block.height, -1);
    EXPECT_EQ(std::u16string(block.dictName), u"TestDict");

    ASSERT_EQ(host::ReadPluginTreeMenu(), 1);
    EXPECT_EQ(g.menu.groupCount, 2);
    EXPECT_EQ(g.menu.itemCount[0], 2);
    EXPECT_EQ(g.menu.groupTitle[1], u"Info");
    EXPECT_EQ(g.menu.itemTitle[0][1], u"Range");
    EXPECT_EQ(g.menu.itemTitle[1][0], u"Device");
    auto fill = ui.Of(host::kMsgPaneRelay);
    ASSERT_EQ(fill.size(), 1u);
    EXPECT_EQ(fill[0].wParam, static_cast<uintptr_t>(host::kPaneFillTree));
    EXPECT_EQ(fill[0].text, " HART Device(60A7-00C8-030407)");

    host::ForwardTreeSelection(marbolt::TreeItemData(1, 0));
    host::ForwardTreeSelection(marbolt::kTreeItemRoot);
    EXPECT_EQ(probe->Codes(), (std::vector<int32_t>{175, 178, 168, 1024, 171, 170, 171, 170, 169, 173, 171, 170}));
    marbolt::PageAddress addr;
    std::memcpy(&addr, probe->Input(9).data(), sizeof addr);
    EXPECT_EQ(addr.group, 1);
    EXPECT_EQ(addr.item, 0);
    EXPECT_EQ(ui.ViewCommands(), (std::vector<int>{host::kViewHideHome, host::kViewShowHome}));

    host::UnloadDevicePlugin();
    EXPECT_EQ(probe->Codes().back(), marbolt::PluginCloseAllPages);
    EXPECT_FALSE(g.library.IsLoaded());
    EXPECT_EQ(g.entry.load(), nullptr);
    EXPECT_EQ(g.menu.groupCount, 0);
    // Without a plug-in nothing is called and nothing breaks.
    EXPECT_EQ(host::ForwardPluginMessage(nullptr), 0);
}

TEST_F(Loader, ProbeAnswerOtherThanOneSkipsInitButKeepsTheTitle) {
    probe->Reset(0, 1);
    EXPECT_EQ(host::LoadDevicePlugin(), 0);
    EXPECT_EQ(probe->Codes(), (std::vector<int32_t>{175, 178}));
    EXPECT_EQ(ui.MainWindowText(), "Tool - [ Model: TestModel ]");
    probe->Reset(1, 7);
    EXPECT_EQ(host::LoadDevicePlugin(), 7);  // 168's answer
}

TEST_F(Loader, FailurePathsReturnZeroWithoutAPlugin) {
    auto& g = Global();
    // No section for the identity.
    g.identity[1] = 0x1234;
    EXPECT_EQ(host::LoadDevicePlugin(), 0);
    EXPECT_TRUE(g.libraryName.empty());
    // A library the link file names but that is not there.
    g.identity = {0x60A7, 0x00C8, 0x04, 0x02, 0, 0};
    g.hart.guardedRevision = {0, 0, 0x04, 0x02};
    EXPECT_EQ(host::LoadDevicePlugin(), 0);
    EXPECT_EQ(g.libraryName, "NoSuchPlugin.so");
    EXPECT_FALSE(g.library.IsLoaded());
    // A library without the entry point stays loaded until the next load.
    g.identity = {0x0026, 0x0005, 0x00, 0x03, 0, 0};
    EXPECT_EQ(host::LoadDevicePlugin(), 0);
    EXPECT_TRUE(g.library.IsLoaded());
    EXPECT_EQ(g.entry.load(), nullptr);
    host::UnloadDevicePlugin();
    EXPECT_FALSE(g.library.IsLoaded());
}

std::string ReadBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A library cut short anywhere inside its loaded segments (an interrupted
// copy), empty, not a library at all, of another word size or machine, or
// damaged inside so that loading it crashes, is refused before it is mapped
// in this process, the way a library without the entry point is: the host
// stays up without a plug-in, and the whole library loads after.
TEST_F(Loader, DamagedLibraryIsRefusedBeforeItIsMapped) {
    const std::string good = ReadBytes(std::filesystem::path(MARBOLT_HOST_TEST_PLUGIN_DIR) / "HostTestPlugin.so");
    const std::vector<Segment> segs = Segments(good, PT_LOAD);
    ASSERT_GE(segs.size(), 2u);
    const Segment last = segs.back();
    std::string otherClass = good;
    otherClass[EI_CLASS] = ELFCLASS32;
    std::vector<DamagedCopy> cases = {
        {"empty", ""},
        {"text", std::string(20, '\n') + "this is no library, only a note left in the folder\n"},
        {"cut in the header", good.substr(0, 20)},
        {"cut in the segment table", good.substr(0, sizeof(Elf64_Ehdr) + 10)},
        {"cut in the first segment", good.substr(0, segs[0].offset + segs[0].size / 2)},
        {"cut in the last segment", good.substr(0, last.offset + last.size / 2)},
        {"last byte of the last segment missing", good.substr(0, last.offset + last.size - 1)},
        {"another word size", otherClass},
    };
    for (DamagedCopy& c : DamagedInside(good)) cases.push_back(std::move(c));
    auto& g = Global();
    // Tried by a helper started for the load, and by one started ahead (as
    // a connect does).
    for (const bool ahead : {false, true}) {
        for (const DamagedCopy& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (ahead ? ", helper started ahead" : ""));
            if (ahead) plat::PrepareLibraryProbe();
            folder.Write("Driver/00000001/Damaged.so", c.bytes);
            g.identity = {0x60A7, 0x00C8, 0x05, 0x10, 0, 0};
            EXPECT_EQ(host::LoadDevicePlugin(), 0);
            EXPECT_EQ(g.libraryName, "Damaged.so");
            EXPECT_FALSE(g.library.IsLoaded());
            EXPECT_EQ(g.entry.load(), nullptr);
            EXPECT_NE(g.library.LastError().find("Damaged.so"), std::string::npos) << g.library.LastError();
        }
    }
    folder.Write("Driver/00000001/Damaged.so", good);
    EXPECT_EQ(host::LoadDevicePlugin(), 1);
    EXPECT_TRUE(g.library.IsLoaded());
}

TEST_F(Loader, MalformedLinkFileGivesNoPluginAndNoCrash) {
    folder.Write("Driver/00000001/Device.link",
                 std::string("\xFF\xFE[60A7\0\0\x01\n==\n[[[\nNAME\n-DLL=\n", 30) + std::string(5000, 'x'));
    EXPECT_EQ(host::LoadDevicePlugin(), 0);
    folder.Write("Driver/00000001/Device.link", "[60A700C8030409]\nEN-DLL=../../../../../../bin/sh\n");
    EXPECT_EQ(host::LoadDevicePlugin(), 0);
    EXPECT_EQ(Global().entry.load(), nullptr);
}

TEST(TreeMenu, BlockIsReadWithinItsBufferWhateverItClaims) {
    // 40 groups claimed, the rest of the block without terminators.
    std::vector<uint8_t> block(8192, 'A');
    block[0] = 40;
    block[1] = 0;
    for (int i = 0; i < 16; ++i) {
        block[2 + 2 * i] = 200;
        block[3 + 2 * i] = 0;
    }
    host::ParseTreeMenu(block);
    auto& m = Global().menu;
    EXPECT_EQ(m.groupCount, 40);  // stored as given
    EXPECT_EQ(m.groupTitle[0].size(), 63u);
}

}  // namespace
