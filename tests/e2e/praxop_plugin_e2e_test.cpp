// The PraxoP plug-in end to end: the host core connects over a
// pseudo-terminal to the simulated PraxoP transmitter, loads the plug-in
// through the installed link file with the dynamic loader, builds its tree,
// forwards a tree selection, and unloads it again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "../host/host_fixture.h"
#include "connect.h"
#include "field_simulator.h"
#include "maker_device.h"
#include "plugin_loader.h"
#include "platform/ini.h"
#include "platform/serial.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "platform/sync.h"
#include "platform/ui_test.h"
#include "plugin_probe.h"

namespace fs = std::filesystem;
using namespace e2e;

namespace {

// The recording windows with a real view as the pages' parent.
class ViewUi : public hosttest::RecordingUi {
public:
    void* ViewWindowHandle() override { return view; }
    plat::HWND view = nullptr;
};

class PraxoPPlugin : public ::testing::TestWithParam<std::string> {
protected:
    PraxoPPlugin() : folder("HART", GetParam()) {}

    void SetUp() override {
        plat::EnsureUiApp();
        plat::test::ClearRecords();
        // The simulator stores at once: the fixed pauses only cost time.
        plat::test::LimitPauses(0);
        ui.view = plat::CreateWindowEx(0, "", "view", plat::WS_VISIBLE, 0, 0, 1000, 760, nullptr, 0);
        host::SetUi(&ui);
        // The installed link file, library and dictionary.
        const fs::path app = MARBOLT_APP_DIR;
        folder.Write("Driver/00000001/Device.link", Read(app / "Driver/00000001/Device.link"));
        fs::copy_file(app / "Driver/00000001/PraxoP.so", folder.Dir() + "Driver/00000001/PraxoP.so");
        folder.Write("Dict/PraxoP.dct", Read(app / "Dict/PraxoP.dct"));
        sim_.AddModel("PraxoP", 0);
        std::string error;
        ASSERT_TRUE(sim_.Start(&error)) << error;
        // The whole program folder is in place before the host starts on it.
        folder.Write("comports.ini", "[PORTS]\nCOM3=" + sim_.PortPath() + "\n");
        hosttest::ResetMasterSettings();
        ASSERT_TRUE(host::Global().Init(folder.Dir()));
        ASSERT_EQ(host::Global().serialPort.Open(3, 38400, 8, 0, 1), 1)
            << host::Global().serialPort.LastError() << " (map " << plat::ComDevicePath(3) << ", pty "
            << sim_.PortPath() << ")";
    }
    void TearDown() override {
        host::UnloadDevicePlugin();
        host::Global().serialPort.Close();
        sim_.Stop();
        host::SetUi(nullptr);
        plat::DestroyWindow(ui.view);
        plat::test::LimitPauses(-1);
    }

    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::string Dict(const std::string& key) {
        return plat::IniReadString(folder.Dir() + "Dict/PraxoP.dct", key, GetParam());
    }
    int32_t Plugin(int32_t code, int group, int item) {
        marbolt::PageAddress a{group, item};
        return host::Global().entry.load()(0, code, &a, 2, nullptr, 0, nullptr);
    }
    std::vector<uint8_t> CommandsSince(size_t from) {
        std::vector<uint8_t> r;
        const auto log = sim_.Requests();
        for (size_t i = from; i < log.size(); ++i) r.push_back(log[i].command);
        return r;
    }
    // The one page of the plug-in that is shown in the view.
    plat::HWND VisiblePage() {
        for (plat::HWND h : plat::GetChildren(ui.view))
            if (plat::IsWindowVisible(h)) return h;
        return nullptr;
    }

    void Connect() {
        ASSERT_EQ(host::RunConnectSequence(), 1);
        host::OnConnectResult(1);
        ASSERT_EQ(host::Global().connected, 1);
        EXPECT_EQ(host::Global().sectionKey, "60A760A10205");
    }

    hosttest::ProgramFolder folder;
    ViewUi ui;
    sim::FieldSimulator sim_;
};

TEST_P(PraxoPPlugin, ConnectLoadsThePluginAndATreeSelectionEntersItsPage) {
    Connect();
    EXPECT_TRUE(LibraryMapped("PraxoP.so"));
    EXPECT_TRUE(ModuleRegistered("PraxoP"));

    // The tree block in the chosen language.
    e2e::ExpectPressureTree(host::Global().menu, [this](const std::string& key) { return Dict(key); });
    EXPECT_EQ(plat::GetChildren(ui.view).size(), 16u);  // the pages of this library, all hidden
    EXPECT_EQ(VisiblePage(), nullptr);

    const size_t before = sim_.Requests().size();
    host::ForwardTreeSelection(marbolt::TreeItemData(3, 0));
    const plat::HWND page = VisiblePage();
    ASSERT_TRUE(page);
    EXPECT_EQ(Plugin(marbolt::PluginIsPageVisible, 3, 0), 1);
    EXPECT_EQ(plat::GetDlgItemText(page, 3006), Dict("BASIC_DLG_TITLE") + ":");
    // The entry read on the worker identifies the device, checks it and
    // reads the page's settings.
    const std::vector<uint8_t> entry = {0, 253, 15, 162, 164, 166, 166, 166, 189};
    ASSERT_TRUE(WaitFor([&] { return CommandsSince(before).size() >= entry.size() && host::GetCommState() == host::kCommIdle; }));
    EXPECT_EQ(CommandsSince(before), entry);
    EXPECT_FALSE(ui.Of(host::kMsgProgressStart).empty());
    ASSERT_TRUE(WaitFor([&] { return !plat::IsWindowVisible(plat::GetDlgItem(page, 3015)); }));
    EXPECT_TRUE(plat::test::MessageBoxes().empty());
    EXPECT_TRUE(plat::test::SaveScreenshot(ui.view, plat::test::OutputDir() + "praxop_page_" + GetParam() + ".png"));

    // Every tree item: the pages of this library show with their title,
    // the slots of the calibration pages and
    // the addresses past a group's items are empty.
    const std::set<std::pair<int, int>> empty = {{1, 3}, {4, 1}};
    // Pages with a layout of their own carry their own title.
    const std::map<std::pair<int, int>, std::string> ownTitles = {{{7, 1}, Dict("REVIEW_DLG_TITLE") + ":"},
                                                                  {{3, 0}, Dict("BASIC_DLG_TITLE") + ":"},
                                                                  {{0, 0}, Dict("RANGE_DLG_TITLE") + ":"},
                                                                  {{7, 0}, Dict("EXFUNC_DLG_TITLE") + ":"},
                                                                  {{0, 1}, Dict("AUTOCONFIG_DLG_TITLE")},
                                                                  {{0, 2}, Dict("MANUCONFIG_DLG_TITLE")},
                                                                  {{6, 0}, Dict("SELFTST_DLG_TITLE") + ":"},
                                                                  {{3, 1}, Dict("INFOR_DLG_TITLE")},
                                                                  {{2, 1}, Dict("DATRIM_DLG_TITLE")},
                                                                  {{1, 1}, Dict("TEMPTRIM_DLG_TITLE") + ":"},
                                                                  {{4, 0}, Dict("MONITOR_DLG_TITLE") + ":"},
                                                                  {{7, 2}, Dict("CLONE_DLG_TITLE")},
                                                                  {{1, 0}, Dict("LINE_DLG_TITLE") + ":"},
                                                                  {{1, 2}, Dict("USERTRIM_DLG_TITLE") + ":"},
                                                                  {{2, 0}, Dict("HIGHLOW_DLG_TITLE") + ":"},
                                                                  {{5, 0}, Dict("INSPECTION_TITLE")}};
    for (int g = 0; g < 8; ++g)
        for (int i = 0; i < 4; ++i) {
            if (i >= host::Global().menu.itemCount[g] && !empty.count({g, i})) continue;
            ASSERT_TRUE(WaitFor([] { return host::GetCommState() == host::kCommIdle; }));
            host::ForwardTreeSelection(marbolt::TreeItemData(g, i));
            const plat::HWND shown = VisiblePage();
            SCOPED_TRACE(plat::SafeFormat("{%d, %d}", g, i));
            EXPECT_EQ(Plugin(marbolt::PluginIsPageVisible, g, i), empty.count({g, i}) ? 0 : 1);
            if (empty.count({g, i})) {
                EXPECT_EQ(shown, nullptr);
            } else {
                ASSERT_TRUE(shown);
                const auto own = ownTitles.find({g, i});
                EXPECT_EQ(plat::GetDlgItemText(shown, 3006),
                          own != ownTitles.end() ? own->second : Dict(plat::SafeFormat("TREE_MENU_%d_%d", g, i)));
            }
        }
    ASSERT_TRUE(WaitFor([] { return host::GetCommState() == host::kCommIdle; }));

    // 135 and the unload leave nothing of the library behind.
    host::UnloadDevicePlugin();
    EXPECT_TRUE(plat::GetChildren(ui.view).empty());
    EXPECT_FALSE(ModuleRegistered("PraxoP"));
    EXPECT_FALSE(LibraryMapped("PraxoP.so"));
    EXPECT_EQ(ThreadsNamed("page-worker"), 0);
    plat::PumpMessages(400);  // no timer or posted message of the library fires afterwards
}

TEST_P(PraxoPPlugin, ADeviceFailingTheHandshakeShowsTheErrorViewAndTheMessage) {
    sim_.With<sim::MakerHartDevice>(0, [](sim::MakerHartDevice& d) { d.maker.genuine = false; });
    Connect();
    plat::test::AnswerMessageBox(plat::IDOK);
    // The basic settings page checks the device before its entry read.
    host::ForwardTreeSelection(marbolt::TreeItemData(3, 0));
    const plat::HWND page = VisiblePage();
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return plat::IsWindowVisible(plat::GetDlgItem(page, 3015)); }));
    EXPECT_TRUE(plat::IsWindowVisible(plat::GetDlgItem(page, 3016)));
    EXPECT_EQ(plat::GetDlgItemText(page, 3016), Dict("enter_failed"));
    const auto box = plat::test::LastMessageBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text, Dict("send_failed"));
    EXPECT_EQ(box->caption, Dict("error"));
    EXPECT_EQ(box->type & plat::MB_ICONMASK, plat::MB_ICONERROR);
    EXPECT_TRUE(
        plat::test::SaveScreenshot(ui.view, plat::test::OutputDir() + "praxop_entry_failed_" + GetParam() + ".png"));
}

TEST_P(PraxoPPlugin, UnloadWhileAnEntryReadRunsWaitsForIt) {
    Connect();
    // The challenge's answer comes late: the entry read is still on the line
    // when the host closes the pages and frees the library.
    sim_.InjectFault({sim::FaultKind::LateReply, 1, 253, 0, 1500});
    plat::test::AnswerMessageBox(plat::IDOK);
    const size_t before = sim_.Requests().size();
    host::ForwardTreeSelection(marbolt::TreeItemData(3, 0));
    ASSERT_TRUE(WaitFor([&] { return CommandsSince(before).size() >= 2; }));
    EXPECT_EQ(ThreadsNamed("page-worker"), 1);
    host::UnloadDevicePlugin();
    EXPECT_EQ(ThreadsNamed("page-worker"), 0);
    EXPECT_TRUE(plat::GetChildren(ui.view).empty());
    EXPECT_FALSE(LibraryMapped("PraxoP.so"));
    plat::PumpMessages(400);
}

INSTANTIATE_TEST_SUITE_P(Languages, PraxoPPlugin, ::testing::Values("CN", "EN", "RU"));

}  // namespace
