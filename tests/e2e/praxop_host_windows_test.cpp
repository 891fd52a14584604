// The PraxoP plug-in inside the host's own windows: the frame opens the
// port, the HART home page's Connect button connects to the simulated
// transmitter, the device pane shows the plug-in's tree, a click on a tree
// item shows and enters its page in the view, and the disconnect leaves
// nothing of the library behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../hostui/window_fixture.h"
#include "field_simulator.h"
#include "my_serial_port.h"
#include "platform/ini.h"
#include "platform/text.h"
#include "plugin_probe.h"
#include "windows/main_view.h"
#include "windows/window_resources.h"

namespace fs = std::filesystem;
using namespace e2e;

namespace {

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

plat::HTREEITEM FindItem(plat::TreeCtrl& tree, plat::HTREEITEM from, const std::string& text) {
    for (plat::HTREEITEM i = from; i; i = tree.GetNextSiblingItem(i)) {
        if (tree.GetItemText(i) == text) return i;
        if (plat::HTREEITEM c = FindItem(tree, tree.GetChildItem(i), text)) return c;
    }
    return nullptr;
}

class PraxoPHostWindows : public hostui::WindowTest {
protected:
    PraxoPHostWindows() : WindowTest("HART", "CN") {}

    void SetUp() override {
        const fs::path app = MARBOLT_APP_DIR;
        folder.Write("Driver/00000001/Device.link", ReadAll(app / "Driver/00000001/Device.link"));
        folder.Write("Driver/00000001/PraxoP.so", ReadAll(app / "Driver/00000001/PraxoP.so"));
        folder.Write("Dict/PraxoP.dct", ReadAll(app / "Dict/PraxoP.dct"));
        sim_.AddModel("PraxoP", 0);
        std::string error;
        ASSERT_TRUE(sim_.Start(&error)) << error;
        folder.Write("comports.ini", "[PORTS]\nCOM3=" + sim_.PortPath() + "\n");
        WindowTest::SetUp();
        // As the program starts: the configured port, then the frame.
        host::OpenConfiguredPort();
        OpenFrame();
        ASSERT_TRUE(host::Global().serialPort.IsOpen()) << host::Global().serialPort.LastError();
    }
    void TearDown() override {
        WindowTest::TearDown();
        sim_.Stop();
    }
    std::string Dict(const std::string& key) {
        return plat::IniReadString(folder.Dir() + "Dict/PraxoP.dct", key, "CN");
    }
    size_t Sent(uint8_t command, size_t from = 0) {
        size_t n = 0;
        const auto log = sim_.Requests();
        for (size_t i = from; i < log.size(); ++i) n += log[i].command == command;
        return n;
    }

    sim::FieldSimulator sim_;
};

TEST_F(PraxoPHostWindows, ConnectTreeClickAndDisconnect) {
    ASSERT_TRUE(plat::test::Click(HartPage()->GetDlgItem(host::res::kIdcConnect)));
    ASSERT_TRUE(WaitFor([] { return host::Global().connected == 1 && host::GetCommState() == host::kCommIdle; }, 60000));
    EXPECT_TRUE(LibraryMapped("PraxoP.so"));

    // The tree holds the plug-in's groups and items in Chinese.
    host::CMyTreeCtrl& tree = host::g_DevicePane->Tree();
    for (const char* key : {"TREE_MENU_0", "TREE_MENU_7", "TREE_MENU_0_2", "TREE_MENU_7_2"})
        EXPECT_TRUE(FindItem(tree, tree.GetRootItem(), Dict(key))) << key;

    const size_t before = sim_.Requests().size();
    const plat::HTREEITEM item = FindItem(tree, tree.GetRootItem(), Dict("TREE_MENU_3_1"));
    ASSERT_TRUE(item);
    ASSERT_TRUE(plat::TreeClickItem(tree, item));
    // The information page's entry read ends with the final assembly number.
    ASSERT_TRUE(WaitFor([&] { return Sent(16, before) == 1 && host::GetCommState() == host::kCommIdle; }, 60000));
    EXPECT_EQ(Sent(13, before), 1u);
    plat::test::Settle();
    const plat::HWND title = plat::test::FindControl(frame->GetSafeHwnd(), 3006);
    ASSERT_TRUE(title);
    EXPECT_TRUE(plat::IsWindowVisible(title));
    EXPECT_FALSE(HartPage()->IsWindowVisible());
    EXPECT_TRUE(plat::test::SaveScreenshot(frame->GetSafeHwnd(), plat::test::OutputDir() + "praxop_in_host.png"));
    // Keys reach the page through the frame's pre-translation and the
    // plug-in's: Enter and Escape never close it.
    const plat::HWND page = plat::GetParent(title);
    ASSERT_TRUE(plat::test::PressKey(page, plat::VK_ESCAPE));
    ASSERT_TRUE(plat::test::PressKey(page, plat::VK_RETURN));
    plat::test::Settle();
    EXPECT_TRUE(plat::IsWindowVisible(page));

    // Home while connected: the plug-in, its pages, the tree pane and the
    // model in the caption go; the start page comes back.
    EXPECT_NE(host::Ui().MainWindowText().find(" - [ Model: "), std::string::npos);
    frame->View().OnHomeCommand();
    plat::test::Settle();
    EXPECT_EQ(host::Ui().MainWindowText().find(" - [ Model: "), std::string::npos);
    EXPECT_EQ(plat::IniReadString(folder.Dir() + "config.ini", "TRANSMITTER", "TYPE"), "MAIN");
    EXPECT_EQ(host::Global().mode, "MAIN");
    EXPECT_EQ(host::Ui().MainWindowText(), host::WindowTitleForMode("MAIN"));
    EXPECT_NE(host::Global().startPage, nullptr);
    EXPECT_EQ(host::Global().hartHomePage, nullptr);
    EXPECT_EQ(host::g_DevicePane, nullptr);
    EXPECT_EQ(host::Global().connected, 0);
    EXPECT_FALSE(plat::IsWindow(title));
    EXPECT_FALSE(ModuleRegistered("PraxoP"));
    EXPECT_FALSE(LibraryMapped("PraxoP.so"));
    EXPECT_EQ(ThreadsNamed("page-worker"), 0);
}

// A library cut short by an interrupted copy, an empty one and a file that
// is no library at all: the connect ends without a plug-in and the program
// goes on; once the whole library is back the same button connects.
TEST_F(PraxoPHostWindows, DamagedLibraryLeavesTheProgramUpAndNotConnected) {
    const std::string good = ReadAll(fs::path(MARBOLT_APP_DIR) / "Driver/00000001/PraxoP.so");
    const std::pair<const char*, std::string> damaged[] = {
        {"cut short", good.substr(0, good.size() / 40)},
        {"empty", ""},
        {"not a library", std::string(200, 'x')},
    };
    const auto connect = [&] {
        if (!plat::test::Click(HartPage()->GetDlgItem(host::res::kIdcConnect))) return false;
        return WaitFor([] { return host::GetCommState() == host::kCommIdle; }, 60000);
    };
    for (const auto& [name, bytes] : damaged) {
        SCOPED_TRACE(name);
        folder.Write("Driver/00000001/PraxoP.so", bytes);
        ASSERT_TRUE(connect());
        EXPECT_EQ(host::Global().connected, 0);
        EXPECT_FALSE(LibraryMapped("PraxoP.so"));
        plat::test::Settle();
        EXPECT_TRUE(HartPage()->IsWindowVisible());
    }
    folder.Write("Driver/00000001/PraxoP.so", good);
    ASSERT_TRUE(connect());
    EXPECT_EQ(host::Global().connected, 1);
    EXPECT_TRUE(LibraryMapped("PraxoP.so"));
}

}  // namespace
