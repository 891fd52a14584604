// The real program, headless, against the simulated device on a
// pseudo-terminal: start page, home pages, connect, the plug-in's tree,
// refusal to close while busy and the removal of the port.
#include <marbolt/maker_values.h>
#include <platform/ini.h>
#include <platform/text.h>
#include <platform/ui_test.h>

#include <future>

#include "../host/damaged_library.h"
#include "field_simulator.h"
#include "models.h"
#include "program_run.h"

namespace {

namespace fs = std::filesystem;
using e2e::Describe;
using e2e::Quote;
using e2e::ProgramFolder;

constexpr int kCom = 5;

// A text of the program's dictionary, as the windows show it.
std::string Dict(const std::string& key, const std::string& lang) {
    return plat::IniReadString(std::string(MARBOLT_APP_DIR) + "/Dict/hart.dct", key, lang);
}

class HostWindows : public ::testing::Test {
protected:
    void StartSim(std::vector<std::pair<std::string, int>> devices) {
        for (const auto& [model, address] : devices) sim.AddModel(model, static_cast<uint8_t>(address));
        std::string error;
        ASSERT_TRUE(sim.Start(&error)) << error;
    }
    void Configure(const std::string& mode, const std::string& lang) {
        folder.Configure(mode, lang, kCom, sim.PortPath());
    }
    void TearDown() override { sim.Stop(); }

    sim::FieldSimulator sim;
    ProgramFolder folder;
};

// ---------------------------------------------------------------------------

struct StartCase {
    int button;
    const char* mode;
    int pageControl;  // a control only that home page has
    const char* lang;
};

class StartPage : public HostWindows, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartPage, ButtonWritesTheModeAndShowsItsHomePage) {
    const StartCase c = GetParam();
    StartSim({{"Hart5Generic", 0}});
    Configure("MAIN", c.lang);
    const std::string lang = c.lang;
    const std::string mode = c.mode;
    const auto r = folder.Run("scope main\n"
                              "wait-visible 1036\n"
                              "screenshot start_page_" + lang + "\n"
                              "click " + std::to_string(c.button) + "\n"
                              "wait-visible " + std::to_string(c.pageControl) + "\n"
                              "expect-text 1015 " + Quote(Dict("HD_STATIC_S7", lang)) + "\n"
                              "expect-text 1013 " + Quote(Dict("HD_STATIC_S8", lang)) + "\n"
                              "wait-enabled 1023 1\n"
                              "screenshot home_" + mode + "_" + lang + "_not_connected\n");
    ASSERT_EQ(r.exitCode, 0) << Describe(r);
    EXPECT_EQ(plat::IniReadString((folder.Dir() / "config.ini").string(), "TRANSMITTER", "TYPE"), mode);
}

INSTANTIATE_TEST_SUITE_P(Buttons, StartPage,
                         ::testing::Values(StartCase{1036, "HART", 3002, "EN"}, StartCase{1037, "RS485", 1030, "EN"},
                                           StartCase{1038, "ZELT", 1010, "EN"}, StartCase{1036, "HART", 3002, "CN"},
                                           StartCase{1037, "RS485", 1030, "CN"}, StartCase{1038, "ZELT", 1010, "CN"},
                                           StartCase{1036, "HART", 3002, "RU"}, StartCase{1037, "RS485", 1030, "RU"},
                                           StartCase{1038, "ZELT", 1010, "RU"}),
                         [](const auto& info) { return std::string(info.param.mode) + "_" + info.param.lang; });

// A laptop screen, smaller than the view's pages: the window opens inside
// it with its status bar, and the view scrolls.
TEST_F(HostWindows, MainWindowOpensInsideASmallScreen) {
    StartSim({});
    Configure("HART", "EN");
    folder.SetScreen(1400, 900);
    const auto r = folder.Run("scope main\n"
                              "wait-visible 1023\n"
                              "screenshot home_HART_EN_small_screen\n");
    ASSERT_EQ(r.exitCode, 0) << Describe(r);
    const std::string png = e2e::ReadFile(plat::test::OutputDir() + "home_HART_EN_small_screen.png");
    ASSERT_GE(png.size(), 24u);
    const auto be32 = [&](size_t at) {
        return (uint8_t(png[at]) << 24) | (uint8_t(png[at + 1]) << 16) | (uint8_t(png[at + 2]) << 8) | uint8_t(png[at + 3]);
    };
    EXPECT_LE(be32(16), 1400u);
    EXPECT_LE(be32(20), 900u);
    EXPECT_GE(be32(16), 1000u);  // still as large as the screen allows
}

// ---------------------------------------------------------------------------

struct ConnectCase {
    const char* model;
    const char* mode;
    const char* lang;
    const char* type;     // the type line
    const char* third;    // device ID / version line
    const char* revision; // HART page only
    const char* link;     // the plug-in's link section
    const char* root;     // the tree root after the load, after the mode's root text
};

class Connect : public HostWindows, public ::testing::WithParamInterface<ConnectCase> {};

TEST_P(Connect, HomePageShowsTheIdentityOfTheDevice) {
    const ConnectCase c = GetParam();
    const std::string lang = c.lang;
    const std::string mode = c.mode;
    StartSim({{c.model, mode == "HART" || std::string(c.model) != "Darvex" ? 0 : 1}});
    Configure(mode, lang);
    const bool modbus = std::string(c.model) == "Darvex";
    folder.InstallTestPlugin(c.link, c.model, modbus);
    std::string script = "scope main\n"
                         "wait-visible 1023\n"
                         "click 1023\n"
                         "wait-text 1015 " + Quote(Dict("connected", lang)) + " 30000\n"
                         "expect-text 1013 " + Quote(c.type) + "\n"
                         "expect-text 1014 " + Quote(c.third) + "\n";
    if (mode == "HART") script += "expect-text 1016 " + Quote(c.revision) + "\n";
    script += "sleep 300\n";  // the progress bar empties after the result
    script += "screenshot home_" + mode + "_" + lang + "_connected_" + std::string(c.model) + "\n";
    {
        // A page of the plug-in takes the home page's place; the root, which
        // names the device, brings the home page back.
        const char* rootKey = mode == "HART" ? "hart_dev" : mode == "ZELT" ? "zelt_dev" : "rs485_dev";
        // A click runs on the UI thread while the script goes on: let it finish.
        script += "tree 3000 \"Basic\"\n"
                  "sleep 500\n"
                  "expect-visible 1023 0\n"
                  "tree 3000 \"Device\"\n"
                  "tree 3000 " + Quote(" " + Dict(rootKey, lang) + c.root) + "\n"
                  "wait-visible 1023 10000\n";
    }
    const auto r = folder.Run(script);
    ASSERT_EQ(r.exitCode, 0) << Describe(r);
}

INSTANTIATE_TEST_SUITE_P(
    Devices, Connect,
    ::testing::Values(
        ConnectCase{"PraxoP", "HART", "EN", "60A760A1", "0 (662316)", "HART7", "60A760A10205", "(60A7-60A1-020503)"},
        ConnectCase{"PraxoP", "HART", "CN", "60A760A1", "0 (662316)", "HART7", "60A760A10205", "(60A7-60A1-020503)"},
        ConnectCase{"PraxoP", "HART", "RU", "60A760A1", "0 (662316)", "HART7", "60A760A10205", "(60A7-60A1-020503)"},
        ConnectCase{"Hart5Generic", "HART", "EN", "00260003", "0 (4660)", "HART5", "002600030002", "(0026-0003-000200)"},
        ConnectCase{"PraxoP", "ZELT", "EN", "60A760A1", "V5", "", "60A760A10205", "(60A7-60A1-020503)"},
        ConnectCase{"PraxoP", "ZELT", "CN", "60A760A1", "V5", "", "60A760A10205", "(60A7-60A1-020503)"},
        ConnectCase{"PraxoP", "ZELT", "RU", "60A760A1", "V5", "", "60A760A10205", "(60A7-60A1-020503)"},
        // A Modbus device is named by its model and registers, not by a HART identity.
        ConnectCase{"Darvex", "ZELT", "EN", "44580001", "V258", "", "4458-0001-0102", "(Darvex-HW0000-SW0102)"},
        ConnectCase{"PraxoP", "RS485", "EN", "60A760A1", "662316", "", "60A760A10205", "(60A7-60A1-020503)"},
        ConnectCase{"PraxoP", "RS485", "CN", "60A760A1", "662316", "", "60A760A10205", "(60A7-60A1-020503)"}),
    [](const auto& info) {
        return std::string(info.param.model) + "_" + info.param.mode + "_" + info.param.lang;
    });

// ---------------------------------------------------------------------------

TEST_F(HostWindows, HartPageOpensThePollAndPortDialogs) {
    StartSim({{"Hart5Generic", 0}});
    Configure("HART", "EN");
    const auto r = folder.Run("scope main\n"
                              "wait-visible 3002\n"
                              "click 3002\n"
                              "wait-modal 10000\n"
                              "scope modal\n"
                              "screenshot poll_dialog_EN\n"
                              "click 1002\n"
                              "scope main\n"
                              "expect-text 1015 \"Offline\"\n"
                              // The port this program holds is offered and chosen; OK
                              // opens it again and both port texts name it.
                              "click 1003\n"
                              "wait-modal 10000\n"
                              "scope modal\n"
                              "expect-text 1000 \"COM5\"\n"
                              "screenshot port_dialog_EN\n"
                              "click 1001\n"
                              "scope main\n"
                              "wait-text 1007 \"The Current Port COM5\"\n");
    ASSERT_EQ(r.exitCode, 0) << Describe(r);
    EXPECT_EQ(plat::IniReadString((folder.Dir() / "com.ini").string(), "COM", "PORT"), "5");
}

TEST_F(HostWindows, ConnectWithoutAnswerFailsAndClosingWhileBusyIsRefused) {
    // The only device listens at another address: address 0 never answers.
    StartSim({{"Hart5Generic", 7}});
    Configure("HART", "EN");
    const auto r = folder.Run("scope main\n"
                              "wait-visible 1023\n"
                              "click 1023\n"
                              "answer-box 1\n"
                              "close\n"
                              "sleep 200\n"
                              "expect-box " + Quote(Dict("note_program_is_runing", "EN")) + "\n"
                              "expect-visible 1023 1\n"
                              "wait-box 30000\n"
                              "answer-box 1\n"
                              "expect-box \"Error: Cannot connect to the transmitter!\"\n"
                              "wait-text 1015 \"Offline\"\n"
                              "wait-text 1013 \"Unknown\"\n");
    ASSERT_EQ(r.exitCode, 0) << Describe(r);
}

class VersionReplyOfAnotherSubCommand : public HostWindows, public ::testing::WithParamInterface<std::string> {};

// The version query's reply holds all its bytes but answers another
// sub-command (00 where FF was asked): its revision bytes were never read,
// so the connect fails as for a reply without data, and the home page stays
// offline.
TEST_P(VersionReplyOfAnotherSubCommand, FailsTheConnectAndTheHomePageStaysOffline) {
    const std::string lang = GetParam();
    StartSim({{"PraxoP", 0}});
    Configure("HART", lang);
    folder.InstallTestPlugin("60A760A10205", "PraxoP");
    sim.InjectFault(sim::Fault(sim::FaultKind::OtherSubCommand, 1, 202));
    const auto r = folder.Run("scope main\n"
                              "wait-visible 1023\n"
                              "click 1023\n"
                              "wait-box 30000\n"
                              "answer-box 1\n"
                              "expect-box " + Quote(Dict("错误: 连接变送器失败!", lang)) + "\n"
                              "wait-text 1015 " + Quote(Dict("HD_STATIC_S7", lang)) + "\n");
    ASSERT_EQ(r.exitCode, 0) << Describe(r);
    std::vector<sim::ReceivedRequest> versionQueries;
    for (const sim::ReceivedRequest& q : sim.Requests())
        if (q.command == 202) versionQueries.push_back(q);
    ASSERT_EQ(versionQueries.size(), 1u);
    EXPECT_EQ(versionQueries[0].fault, sim::FaultKind::OtherSubCommand);
}

INSTANTIATE_TEST_SUITE_P(Languages, VersionReplyOfAnotherSubCommand, ::testing::Values("CN", "EN", "RU"));

TEST_F(HostWindows, RemovedPortIsClosedAndTheHomePageSaysSo) {
    StartSim({{"PraxoP", 0}});
    Configure("HART", "EN");
    folder.InstallTestPlugin("60A760A10205", "PraxoP");
    const std::string removed = plat::SafeFormat(Dict("format_con_remove", "EN"), "COM" + std::to_string(kCom));
    folder.Start("scope main\n"
                 "wait-visible 1023\n"
                 "click 1023\n"
                 "wait-text 1015 \"Connected\" 30000\n"
                 "wait-box 60000\n"
                 "answer-box 1\n"
                 "expect-box " + Quote(removed) + "\n"
                 "wait-text 1007 " + Quote(Dict("note_com_setting", "EN")) + "\n"
                 "screenshot home_HART_EN_port_removed\n");
    // The device has been identified (command 0 and the guarded query): now
    // its adapter goes away.
    ASSERT_TRUE(sim.WaitForRequests(2, std::chrono::seconds(60)));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    folder.UnmapPort(kCom);
    sim.Stop();
    const auto r = folder.Wait();
    ASSERT_EQ(r.exitCode, 0) << Describe(r);
}

// A PraxoP library damaged in the program folder: each connect says which
// library cannot be loaded and why, the program stays up through all of
// them, and once the library is whole again the next connect loads it.
TEST_F(HostWindows, DamagedPluginIsRefusedAndConnectsOnceRestored) {
    StartSim({{"PraxoP", 0}});
    Configure("HART", "EN");
    const fs::path app = MARBOLT_APP_DIR;
    const fs::path driver = folder.Dir() / "Driver" / "00000001";
    const fs::path library = driver / "PraxoP.so";
    fs::create_directories(driver);
    fs::copy_file(app / "Driver/00000001/Device.link", driver / "Device.link");
    const std::string good = e2e::ReadFile(app / "Driver/00000001/PraxoP.so");
    const hosttest::Segment last = hosttest::Segments(good, PT_LOAD).back();
    std::vector<hosttest::DamagedCopy> copies = {{"cut short", good.substr(0, last.offset + last.size / 2)}};
    for (hosttest::DamagedCopy& c : hosttest::DamagedInside(good)) copies.push_back(std::move(c));

    // One connect per damaged copy; the test puts the next copy in place
    // and then the file the script waits for.
    std::string script = "scope main\nwait-visible 1023\n";
    for (size_t i = 0; i < copies.size(); ++i) {
        script += "click 1023\nwait-file " + Quote((folder.Dir() / ("next" + std::to_string(i))).string()) +
                  " 120000\n";
    }
    script += "click 1023\nwait-text 1015 " + Quote(Dict("connected", "EN")) + " 60000\n";
    e2e::WriteFile(library, copies[0].bytes);
    folder.Start(script);

    const std::string refused = "cannot load " + library.string() + ": ";
    for (size_t i = 0; i < copies.size(); ++i) {
        SCOPED_TRACE(copies[i].name);
        // The refusal of this copy, naming the library.
        std::string said;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        size_t count = 0;
        while (std::chrono::steady_clock::now() < end && folder.Running()) {
            said = e2e::ReadFile(folder.Dir() / "stderr.txt");
            count = 0;
            for (size_t at = said.find(refused); at != std::string::npos; at = said.find(refused, at + 1)) ++count;
            if (count > i) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (count != i + 1) FAIL() << "no refusal of the copy\n" << Describe(folder.Wait(std::chrono::seconds(1)));
        const std::string why = said.substr(said.rfind(refused) + refused.size());
        EXPECT_TRUE(why.rfind("a damaged library", 0) == 0 || why.rfind("a library of another kind of machine", 0) == 0)
            << why;
        e2e::WriteFile(library, i + 1 < copies.size() ? copies[i + 1].bytes : good);
        e2e::WriteFile(folder.Dir() / ("next" + std::to_string(i)), "");
    }
    const auto r = folder.Wait();
    ASSERT_EQ(r.exitCode, 0) << Describe(r);
}

// The line to the device is lost while the monitor polls: every value the
// page shows goes blank alike, none keeps the last value it had.
enum class LineLoss { DeviceSilent, PortClosed };

class MonitorLineLoss : public HostWindows, public ::testing::WithParamInterface<LineLoss> {};

TEST_P(MonitorLineLoss, EveryValueOfTheMonitorGoesBlank) {
    StartSim({{"PraxoP", 0}});
    // A still process: 40 kPa in a range of 0 to 100 kPa.
    sim.With<sim::HartDevice>(0, [](sim::HartDevice& d) {
        d.state.pressureWobbleKpa = 0;
        return 0;
    });
    Configure("HART", "EN");
    folder.InstallPlugins();
    const std::string monitor =
        plat::IniReadString(std::string(MARBOLT_APP_DIR) + "/Dict/PraxoP.dct", "TREE_MENU_4_0", "EN");
    const bool closed = GetParam() == LineLoss::PortClosed;
    std::string script = "scope main\n"
                         "wait-visible 1023\n"
                         "click 1023\n"
                         "wait-text 1015 \"Connected\" 60000\n"
                         "tree 3000 " + Quote(monitor) + "\n"
                         "wait-text 12117 \"40.000\" 60000\n"
                         "expect-text 12063 \"40.000\"\n";
    // The removal's note.
    if (closed) script += "answer-box 1\n";
    script += "wait-text 12063 \"\" 60000\n";
    // PV, loop current, percent of range, sensor, damping, range limits
    // and temperature.
    for (int id : {12085, 12117, 12068, 12072, 12069, 12071, 12070}) script += "expect-text " + std::to_string(id) + " \"\"\n";
    script += "screenshot monitor_line_lost\n";
    folder.Start(script);
    // The monitor has shown a poll (the entry read and two polls so far).
    const auto polls = [&] {
        size_t n = 0;
        for (const auto& r : sim.Requests()) n += r.command == 233;
        return n;
    };
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (polls() < 3 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_GE(polls(), 3u);
    if (closed) {
        folder.UnmapPort(kCom);
        sim.Stop();
    }
    else sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 1000000));
    const auto r = folder.Wait();
    ASSERT_EQ(r.exitCode, 0) << Describe(r);
}

INSTANTIATE_TEST_SUITE_P(Loss, MonitorLineLoss, ::testing::Values(LineLoss::DeviceSilent, LineLoss::PortClosed),
                         [](const auto& info) {
                             return info.param == LineLoss::PortClosed ? "PortClosed" : "DeviceSilent";
                         });

}  // namespace
