// End to end over a pseudo-terminal against the simulated field device:
// identification, injected faults, the connect sequences of the three modes,
// the guarded maker query, the address search and the plug-in load.
#include <gtest/gtest.h>

#include "test_cases.h"

#include <dlfcn.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <set>
#include <thread>

#include <marbolt/maker_values.h>

#include <platform/paths.h>
#include <platform/serial.h>
#include <platform/sync.h>

#include "address_poll.h"
#include "connect.h"
#include "field_simulator.h"
#include "host_callback.h"
#include "host_dict.h"
#include "host_fixture.h"
#include "modbus_device.h"
#include "models.h"
#include "plugin_loader.h"
#include "walk_timing.h"

using namespace hosttest;
using host::Global;
using Clock = std::chrono::steady_clock;
using Bytes = std::vector<uint8_t>;

namespace {

long MsSince(Clock::time_point t0) {
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0).count());
}

class SimLine : public HostTest {
protected:
    void StartSim(std::initializer_list<std::pair<const char*, int>> models) {
        for (auto [name, address] : models) sim.AddModel(name, static_cast<uint8_t>(address));
        std::string err;
        ASSERT_TRUE(sim.Start(&err)) << err;
        folder.Write("comports.ini", "[PORTS]\nCOM3=" + sim.PortPath() + "\n");
    }
    void OpenHartLine() {
        ASSERT_EQ(Global().hart.OpenHartPort(3), 1) << hosttest::PortOpenFailure(sim.PortPath());
        EXPECT_EQ(Global().serialPort.Baud(), 1200);
        EXPECT_EQ(Global().serialPort.ParityCode(), 1);
    }
    // Runs a whole connect as the view would: start, wait for the posted
    // result, hand it to OnConnectResult. Returns the result.
    int Connect(int pollAddress = 0) {
        ui.Clear();
        host::StartConnect(pollAddress);
        EXPECT_TRUE(host::WaitConnectThread(60000));
        auto posted = ui.Of(host::kMsgViewCommand);
        for (const auto& e : posted)
            if (e.posted && e.wParam == static_cast<uintptr_t>(host::kViewConnectResult)) {
                host::OnConnectResult(static_cast<int>(e.lParam));
                return static_cast<int>(e.lParam);
            }
        ADD_FAILURE() << "no connect result posted";
        return -1;
    }
    void InstallTestPlugin(const std::string& section, const std::string& family = "00000001",
                           const std::string& link = "Device.link", const std::string& model = "PraxoP") {
        const std::filesystem::path dir = folder.Dir() + "Driver/" + family;
        std::filesystem::create_directories(dir);
        std::filesystem::copy_file(std::filesystem::path(MARBOLT_HOST_TEST_PLUGIN_DIR) / "HostTestPlugin.so",
                                   dir / "HostTestPlugin.so");
        folder.Write("Driver/" + family + "/" + link,
                     "[" + section + "]\nNAME=" + model + "\nEN-DLL=HostTestPlugin.so\nEN-DICT=" + model + "\n");
    }
    void TearDown() override {
        host::UnloadDevicePlugin();
        Global().connected = 0;
        Global().hart.startWaitMs = startWaitMs_;
        plat::test::LimitPauses(-1);
        HostTest::TearDown();
        sim.Stop();
    }
    // A search of many silent addresses: each costs the master's start wait,
    // which the simulator never needs in full, and its pause after the try.
    void ShortenSilentAddresses() {
        Global().hart.startWaitMs = marbolt_test::kQuickStartWaitMs;
        plat::test::LimitPauses(0);
    }
    sim::FieldSimulator sim;
    const uint32_t startWaitMs_ = Global().hart.startWaitMs;
};

TEST_F(SimLine, IdentifiesAHart5DeviceAtAddressZero) {
    StartSim({{"Hart5Generic", 0}});
    OpenHartLine();
    auto& h = Global().hart;
    h.BeginRequest(0);
    ASSERT_EQ(h.IdentifyAtAddress(0), 1) << int(h.ErrorCode());
    EXPECT_EQ(h.universalRevision, 5);
    EXPECT_EQ(h.manufacturer, sim::models::kHart5Manufacturer);
    EXPECT_EQ(h.deviceType, sim::models::kHart5DeviceType);
    EXPECT_EQ(h.LongAddress(), (std::array<uint8_t, 5>{sim::models::kHart5Manufacturer, sim::models::kHart5DeviceType,
                                                       0x00, 0x12, 0x34}));
    // The 10-byte request at 1200 baud, 8 data bits, odd parity, 1 stop bit.
    EXPECT_EQ(Global().serialPort.LastRtsHoldMs(), 106u);
    // A long frame then reaches the device by its unique ID: the tag.
    h.BeginRequest(0);
    ASSERT_EQ(h.SendLong(13), 1);
    EXPECT_EQ(sim.Requests().back().longFrame, true);
}

TEST_F(SimLine, IdentifiesAHart7DeviceAndSendsItTheGuardedQuery) {
    StartSim({{"PraxoP", 0}});
    InstallTestPlugin("60A760A10205");
    OpenHartLine();
    sim.ClearRequests();
    ASSERT_EQ(Connect(0), 1);
    auto& g = Global();
    EXPECT_EQ(g.hart.universalRevision, 7);
    EXPECT_EQ(g.identity[0], marbolt::maker::kOwnManufacturer);
    EXPECT_EQ(g.identity[1], sim::models::kPraxoPDeviceType);
    EXPECT_EQ(g.identity[2], 2);  // guarded reply data byte 3
    EXPECT_EQ(g.identity[3], 5);  // software revision
    EXPECT_EQ(g.identity[5], 3);  // guarded reply data byte 1
    EXPECT_EQ(g.guardedQuerySent, 1);
    auto reqs = sim.Requests();
    ASSERT_GE(reqs.size(), 2u);
    EXPECT_EQ(reqs[0].command, 0);
    EXPECT_FALSE(reqs[0].longFrame);
    EXPECT_EQ(reqs[1].command, 202);
    EXPECT_TRUE(reqs[1].longFrame);
    EXPECT_EQ(reqs[1].data, Bytes(marbolt::maker::kGuardedQuery.begin(), marbolt::maker::kGuardedQuery.end()));

    // The plug-in of the link file is loaded and its tree shown.
    EXPECT_EQ(g.connected, 1);
    EXPECT_EQ(g.modelName, "PraxoP");
    EXPECT_EQ(ui.ViewCommands().back(), host::kViewShowConnected);
    auto fill = ui.Of(host::kMsgPaneRelay);
    ASSERT_EQ(fill.size(), 1u);
    EXPECT_EQ(fill[0].text, " HART Device(60A7-60A1-020503)");
    EXPECT_EQ(host::GetCommState(), host::kCommIdle);
    // 1129 with 4 steps, then four steps, then the bar is emptied.
    EXPECT_EQ(ui.Of(host::kMsgProgressStart).size(), 1u);
    EXPECT_EQ(ui.Of(host::kMsgProgressStep).size(), 5u);
    EXPECT_EQ(ui.step, 0);
    EXPECT_TRUE(ui.boxes.empty());

    // Reconnecting unloads the plug-in before the device is asked again.
    void* probe = dlopen(plat::ResolvePath(g.libraryPath).c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(probe, nullptr);
    auto count = reinterpret_cast<int32_t (*)()>(dlsym(probe, "TestPluginCallCount"));
    auto code = reinterpret_cast<int32_t (*)(int32_t)>(dlsym(probe, "TestPluginCallCode"));
    const int32_t before = count();
    ui.Clear();
    host::StartConnect(0);
    EXPECT_EQ(code(count() - 1), marbolt::PluginCloseAllPages);
    EXPECT_EQ(count(), before + 1);
    dlclose(probe);
    EXPECT_TRUE(host::WaitConnectThread(60000));
    EXPECT_FALSE(g.library.IsLoaded());
}

// A line paced at the character time, as on a real modem: the reply of a
// HART 7 device takes about a third of a second to arrive.
TEST(SimPacedLine, IdentifiesAHart7DeviceAtTheLineSpeed) {
    ProgramFolder folder;
    RecordingUi ui;
    host::SetUi(&ui);
    ASSERT_TRUE(Global().Init(folder.Dir()));
    sim::LineOptions line;
    line.paced = true;
    line.turnaroundMs = 30;
    sim::FieldSimulator paced(line);
    paced.AddModel("PraxoP", uint8_t{0});
    ASSERT_TRUE(paced.Start());
    folder.Write("comports.ini", "[PORTS]\nCOM3=" + paced.PortPath() + "\n");
    ASSERT_EQ(Global().hart.OpenHartPort(3), 1);
    const auto t0 = Clock::now();
    EXPECT_EQ(Global().hart.IdentifyAtAddress(0), 1) << int(Global().hart.ErrorCode());
    EXPECT_GE(MsSince(t0), 300);
    EXPECT_EQ(Global().hart.manufacturer, marbolt::maker::kOwnManufacturer);
    Global().serialPort.Close();
    paced.Stop();
    host::SetUi(nullptr);
}

TEST_F(SimLine, ADeviceWithoutAPluginConnectsWithoutTreeOrMessage) {
    StartSim({{"Hart5Generic", 0}});
    OpenHartLine();
    EXPECT_EQ(Connect(0), 1);
    EXPECT_EQ(Global().guardedQuerySent, 0);  // not one of the maker's families
    EXPECT_EQ(Global().connected, 0);
    EXPECT_EQ(ui.ViewCommands().back(), host::kViewShowNotConnected);
    EXPECT_TRUE(ui.Of(host::kMsgPaneRelay).empty());
    EXPECT_TRUE(ui.boxes.empty());
}

// The link file's [DEFAULT] serves every HART identity whose section
// names no library for the language: one without a section, and one whose
// section has no library in this language; the device's own section key
// stays its identity. A Modbus device gets no such fallback.
TEST_F(SimLine, TheDefaultSectionServesAHartDeviceWithoutALibraryOfItsOwn) {
    StartSim({{"HartUnlisted", 0}, {"Hart5Generic", 1}});
    InstallTestPlugin("DEFAULT", "00000001", "Device.link", "Normal");
    folder.Write("Driver/00000001/Device.link", "[DEFAULT]\nNAME=Normal\nEN-DLL=HostTestPlugin.so\nEN-DICT=Normal\n"
                                                "[002600030002]\nNAME=Other\nCN-DLL=Other.so\n");
    OpenHartLine();
    for (int address : {0, 1}) {
        SCOPED_TRACE(address);
        ASSERT_EQ(Connect(address), 1);
        EXPECT_EQ(Global().connected, 1);
        EXPECT_EQ(Global().modelName, "Normal");
        EXPECT_EQ(Global().dictName, "Normal");
        EXPECT_EQ(Global().sectionKey, address == 0 ? "0051E1010021" : "002600030002");
    }

    Global().mode = "ZELT";
    Global().connected = 0;
    host::UnloadDevicePlugin();
    sim.Stop();
    sim::FieldSimulator modbus;
    modbus.AddModel("Darvex", 1);
    std::string err;
    ASSERT_TRUE(modbus.Start(&err)) << err;
    folder.Write("comports.ini", "[PORTS]\nCOM3=" + modbus.PortPath() + "\n");
    folder.Write("Driver/00000002/device.link", "[DEFAULT]\nNAME=Normal\nEN-DLL=HostTestPlugin.so\n");
    std::filesystem::copy_file(std::filesystem::path(MARBOLT_HOST_TEST_PLUGIN_DIR) / "HostTestPlugin.so",
                               folder.Dir() + "Driver/00000002/HostTestPlugin.so");
    OpenHartLine();
    EXPECT_EQ(Connect(1), 1);
    EXPECT_EQ(Global().connected, 0);
    modbus.Stop();
}

// A device the guarded query is not sent to has zero guarded bytes in its
// section and root text, whatever the device connected before it answered.
TEST_F(SimLine, AGenericDeviceAfterAMakerDeviceKeepsNoneOfItsGuardedBytes) {
    StartSim({{"PraxoT4", 0}, {"Hart5Generic", 3}});
    InstallTestPlugin("002600030002", "00000001", "Device.link", "Normal");
    OpenHartLine();
    EXPECT_EQ(Connect(0), 1);
    EXPECT_EQ(Global().guardedQuerySent, 1);
    EXPECT_EQ(host::HartLinkSection(), "60A760A40405");
    ASSERT_EQ(Connect(3), 1);
    EXPECT_EQ(Global().guardedQuerySent, 0);
    EXPECT_EQ(Global().sectionKey, "002600030002");
    EXPECT_EQ(Global().connected, 1);
    EXPECT_EQ(host::TreeRootText(), " HART Device(0026-0003-000200)");
}

TEST_F(SimLine, ZeltConnectLoadsTheModbusPluginThroughItsLinkFile) {
    Global().mode = "ZELT";
    StartSim({{"Darvex", 1}});
    InstallTestPlugin("4458-0001-0102", "00000002", "device.link", "Darvex");
    OpenHartLine();
    ASSERT_EQ(Connect(1), 1);
    EXPECT_EQ(Global().connected, 1);
    EXPECT_EQ(Global().modelName, "Darvex");
    auto fill = ui.Of(host::kMsgPaneRelay);
    ASSERT_EQ(fill.size(), 1u);
    EXPECT_EQ(fill[0].text, " ZELT Device(Darvex-HW0000-SW0102)");
}

// The simulated models of the maker's guarded families, one of each device
// type (the trimmed and spare variants are the same devices).
std::vector<std::string> GuardedModels() {
    std::vector<std::string> names;
    std::set<uint16_t> types;
    for (const auto& e : sim::ModelRegistry::Instance().Entries()) {
        const auto device = e.factory();
        const auto* hart = dynamic_cast<const sim::HartDevice*>(device.get());
        if (hart && marbolt::maker::IsGuardedFamily(hart->identity.manufacturer, hart->identity.deviceType,
                                                    hart->identity.universalRevision) &&
            types.insert(hart->identity.deviceType).second)
            names.push_back(e.name);
    }
    return names;
}

class GuardedConnect : public SimLine, public ::testing::WithParamInterface<std::string> {};

// A guarded query refused, or answered with success but without the data
// its revision bytes come from (they pick the device's section of the link
// file) or with them for another sub-command, fails the connect: no library
// of another section is loaded in the device's place.
TEST_P(GuardedConnect, AQueryRefusedOrWithoutItsDataFailsTheConnect) {
    InstallTestPlugin("DEFAULT");
    StartSim({{GetParam().c_str(), 0}});
    OpenHartLine();
    const std::pair<const char*, sim::Fault> cases[] = {
        {"refused", sim::Fault(sim::FaultKind::CommError, 3, 202)},
        {"no data", sim::Fault(sim::FaultKind::NoData, 1, 202)},
        {"another sub-command", sim::Fault(sim::FaultKind::OtherSubCommand, 1, 202)},
    };
    for (const auto& [name, fault] : cases) {
        SCOPED_TRACE(name);
        sim.ClearFaults();
        sim.InjectFault(fault);
        EXPECT_EQ(Connect(0), 0);
        EXPECT_EQ(Global().guardedQuerySent, 1);
        EXPECT_EQ(Global().connected, 0);
        EXPECT_FALSE(Global().library.IsLoaded());
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes[0].text, "Error: Cannot connect to the transmitter!");
        EXPECT_EQ(ui.boxes[0].caption, "Error");
        EXPECT_EQ(host::GetCommState(), host::kCommIdle);
    }
    // The whole reply connects.
    sim.ClearFaults();
    EXPECT_EQ(Connect(0), 1);
}

INSTANTIATE_TEST_SUITE_P(Models, GuardedConnect, ::testing::ValuesIn(GuardedModels()),
                         [](const auto& info) { return info.param; });

struct SimFault {
    const char* name;
    sim::FaultKind kind;
    int count;
    bool longFrame;
    int result;
    uint8_t error;
};

void PrintTo(const SimFault& c, std::ostream* os) { *os << c.name; }

class SimFaults : public SimLine, public ::testing::WithParamInterface<SimFault> {};

TEST_P(SimFaults, ErrorCodeOfTheInjectedFault) {
    const SimFault& c = GetParam();
    StartSim({{"Hart5Generic", 0}});
    OpenHartLine();
    auto& h = Global().hart;
    if (c.longFrame) {
        ASSERT_EQ(h.IdentifyAtAddress(0), 1);
    }
    sim.ClearRequests();
    sim::Fault f;
    f.kind = c.kind;
    f.count = c.count;
    sim.InjectFault(f);
    h.BeginRequest(0);
    const auto t0 = Clock::now();
    EXPECT_EQ(c.longFrame ? h.SendLong(1) : h.IdentifyAtAddress(0), c.result) << c.name;
    EXPECT_EQ(h.ErrorCode(), c.error) << c.name;
    if (c.kind == sim::FaultKind::Busy && c.count == 3) {
        EXPECT_EQ(sim.Requests().size(), 3u);
        EXPECT_GE(MsSince(t0), 2000);  // two one-second sleeps
    }
}

INSTANTIATE_TEST_SUITE_P(
    Injected, SimFaults,
    ::testing::Values(SimFault{"no_reply", sim::FaultKind::NoReply, 3, false, 0, host::HartTimeout},
                      SimFault{"checksum", sim::FaultKind::WrongChecksum, 3, false, 0, host::HartBadChecksum},
                      SimFault{"busy", sim::FaultKind::Busy, 3, true, 0, host::HartResponseBusy},
                      SimFault{"busy_once", sim::FaultKind::Busy, 1, true, 1, host::HartOk},
                      SimFault{"wrong_short_address", sim::FaultKind::WrongAddress, 3, false, 0, host::HartTimeout},
                      SimFault{"wrong_long_address", sim::FaultKind::WrongAddress, 3, true, 0, host::HartBadAddress},
                      SimFault{"noise_before_preambles", sim::FaultKind::NoiseBeforePreambles, 3, false, 1,
                               host::HartOk},
                      SimFault{"single_preamble", sim::FaultKind::SinglePreamble, 3, false, 0, host::HartTimeout},
                      SimFault{"wrong_command", sim::FaultKind::WrongCommand, 3, true, 0, host::HartBadCommand},
                      SimFault{"truncated", sim::FaultKind::Truncated, 3, true, 0, host::HartTimeout},
                      SimFault{"comm_error_once", sim::FaultKind::CommError, 1, true, 1, host::HartOk},
                      // Response code 7: write protected; the host does not try again.
                      SimFault{"refused", sim::FaultKind::Refuse, 1, true, 0, 23},
                      // The host takes a reply without data; what it lacks is the decoder's to notice.
                      SimFault{"no_data", sim::FaultKind::NoData, 1, true, 1, host::HartOk},
                      SimFault{"extra_bytes", sim::FaultKind::ExtraBytes, 3, true, 1, host::HartOk}),
    CaseName());

TEST_F(SimLine, ZeltModeFindsAModbusSlaveAfterTheHartAttempt) {
    Global().mode = "ZELT";
    StartSim({{"Darvex", 1}});
    OpenHartLine();
    sim.ClearRequests();
    EXPECT_EQ(host::RunConnectSequence(), 1);
    EXPECT_EQ(Global().serialPort.Protocol(), host::kProtocolModbus);
    EXPECT_EQ(Global().identity[0], 0x4458);
    EXPECT_EQ(Global().identity[1], 0x0001);
    EXPECT_EQ(Global().identity[3], 0x0102);
    EXPECT_EQ(Global().identity[4], 0x0000);
    auto reqs = sim.Requests();
    ASSERT_EQ(reqs.size(), 2u);
    EXPECT_EQ(reqs[0].protocol, sim::Protocol::Hart);
    EXPECT_EQ(reqs[1].protocol, sim::Protocol::Modbus);
    EXPECT_EQ(reqs[1].frame, (Bytes{0x01, 0x04, 0x80, 0x00, 0x00, 0x04, 0xD8, 0x09}));
    EXPECT_EQ(Global().hart.attempts, 3);
    EXPECT_EQ(Global().modbus.attempts, 3);
    // The tree root of a Modbus device names the model.
    Global().modelName = "Darvex";
    EXPECT_EQ(host::TreeRootText(), " ZELT Device(Darvex-HW0000-SW0102)");
}

TEST_F(SimLine, Rs485ModeWithNothingOnTheLineMakesTwoPasses) {
    Global().mode = "RS485";
    StartSim({});
    ASSERT_EQ(host::ApplyModePortSettings("RS485"), 0);  // not open yet
    ASSERT_EQ(Global().serialPort.Open(3, 9600, 8, 0, 0), 1);
    ASSERT_EQ(host::ApplyModePortSettings("RS485"), 1);
    EXPECT_EQ(Global().serialPort.Baud(), 9600);
    const auto t0 = Clock::now();
    EXPECT_EQ(host::RunConnectSequence(), 0);
    // Two passes of one HART attempt (about 0.9 s) and one Modbus attempt
    // (about 0.8 s) each; the line has no Modbus slave to log Modbus frames.
    EXPECT_GE(MsSince(t0), 3000);
    size_t hart = 0;
    for (const auto& r : sim.Requests()) hart += r.protocol == sim::Protocol::Hart;
    EXPECT_EQ(hart, 2u);
    auto posted = ui.Of(host::kMsgViewCommand);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_TRUE(posted[0].posted);
    EXPECT_EQ(posted[0].lParam, 0);
}

TEST_F(SimLine, ModbusReadsWritesAndExceptionsThroughTheHostCallback) {
    StartSim({{"Darvex", 1}});
    ASSERT_EQ(Global().serialPort.Open(3, 9600, 8, 0, 0), 1);
    marbolt::ModbusReadRequest rq{1, 3, 0, 4};
    uint8_t reply[64] = {};
    int32_t len = 0;
    ASSERT_EQ(host::DispatchHostCallback(0, marbolt::HostModbusRead, &rq, sizeof rq, reply, sizeof reply, &len), 1);
    EXPECT_EQ(len, 3 + 4 + 2);
    EXPECT_EQ(reply[2], 4);
    EXPECT_EQ(reply[4], 1);  // holding 0: the slave address
    uint8_t write[9] = {1, 16, 0, 10, 0, 1, 2, 0x12, 0x34};
    ASSERT_EQ(host::DispatchHostCallback(0, marbolt::HostModbusWrite, write, sizeof write, reply, sizeof reply, &len),
              1);
    EXPECT_EQ(len, 0);
    sim.With<sim::ModbusDevice>(0, [](sim::ModbusDevice& d) { EXPECT_EQ(d.holding[10], 0x1234); });
    sim::Fault f;
    f.kind = sim::FaultKind::Exception;
    f.code = 2;
    sim.InjectFault(f);
    sim.ClearRequests();
    EXPECT_EQ(host::DispatchHostCallback(0, marbolt::HostModbusRead, &rq, sizeof rq, reply, sizeof reply, &len), 0);
    EXPECT_EQ(Global().modbus.ErrorCode(), 2);
    EXPECT_EQ(sim.Requests().size(), 1u);  // an exception is not retried
    // A reply with a wrong CRC is tried again, and the last attempt's error stays.
    sim::Fault crc;
    crc.kind = sim::FaultKind::WrongCrc;
    crc.count = 3;
    sim.InjectFault(crc);
    sim.ClearRequests();
    uint16_t w[4];
    EXPECT_EQ(Global().modbus.ReadIdentity(1, &w[0], &w[1], &w[2], &w[3]), 0);
    EXPECT_EQ(Global().modbus.ErrorCode(), host::ModbusBadCrc);
    EXPECT_EQ(sim.Requests().size(), 3u);
    EXPECT_EQ(w[0], 0);
}

class PollRecorder : public host::PollObserver {
public:
    void Begin(int n) override { total = n; }
    void Step() override { ++steps; }
    void Found(int address, const std::string& line) override { found.push_back({address, line}); }
    void End() override { ended = true; }
    int total = 0, steps = 0;
    bool ended = false;
    std::vector<std::pair<int, std::string>> found;
};

// A request refused before it is sent (a raw frame shorter than its byte
// count, a closed port) hands back an empty reply, not the last exchange's.
TEST_F(SimLine, ARefusedRequestHandsBackNoEarlierReply) {
    StartSim({{"Hart5Generic", 0}});
    OpenHartLine();
    uint8_t address = 0;
    std::array<uint8_t, 256> reply{};
    ASSERT_EQ(host::DispatchHostCallback(0, marbolt::HostIdentifyAtAddress, &address, 1, reply.data(), 256, nullptr), 1);
    ASSERT_NE(reply[0], 0);
    uint8_t incomplete[8] = {0x82, 0x26, 0x05, 1, 2, 3, 1, 200};
    reply.fill(0xAA);
    EXPECT_EQ(host::DispatchHostCallback(0, marbolt::HostSendRawFrame, incomplete, 8, reply.data(), 256, nullptr), 0);
    EXPECT_EQ(reply, (std::array<uint8_t, 256>{}));

    ASSERT_EQ(host::DispatchHostCallback(0, marbolt::HostIdentifyAtAddress, &address, 1, reply.data(), 256, nullptr), 1);
    Global().serialPort.Close();
    uint8_t command = 1;
    reply.fill(0xAA);
    EXPECT_EQ(host::DispatchHostCallback(0, marbolt::HostSendCommand, &command, 1, reply.data(), 256, nullptr), 0);
    EXPECT_EQ(reply, (std::array<uint8_t, 256>{}));
}

// A request the host refuses before sending it (an incomplete raw frame, no
// try allowed, a closed port) keeps nothing of the device's refusal before
// it in the last-reply record: its own error, no response code, no status.
TEST_F(SimLine, ARequestTheHostRefusesKeepsNoEarlierRefusalInTheLastReply) {
    StartSim({{"Hart5Generic", 0}});
    OpenHartLine();
    auto& h = Global().hart;
    ASSERT_EQ(h.IdentifyAtAddress(0), 1);
    const auto lastReply = [] {
        marbolt::LastReplyInfo info{};
        host::DispatchHostCallback(0, marbolt::HostGetLastReply, nullptr, 0, &info, sizeof info, nullptr);
        return info;
    };
    struct Case {
        const char* what;
        std::function<int()> send;
        uint8_t error;
    };
    uint8_t incomplete[8] = {0x82, 0x26, 0x05, 1, 2, 3, 1, 200};
    const Case cases[] = {
        {"incomplete raw frame", [&] { return h.SendRawFrame(incomplete, sizeof incomplete, nullptr, 0); },
         host::HartBadByteCount},
        {"no try", [&] {
             h.attempts = 0;
             const int r = h.SendLong(1);
             h.attempts = 3;
             return r;
         }, host::HartTimeout},
        {"closed port", [&] {
             Global().serialPort.Close();
             return h.SendLong(1);
         }, host::HartPortClosed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim.InjectFault(sim::Fault(sim::FaultKind::Refuse, 1, std::nullopt, 3));
        h.BeginRequest(0);
        ASSERT_EQ(h.SendLong(1), 0);
        ASSERT_EQ(lastReply().responseCode, 3);
        ASSERT_TRUE(host::IsDeviceRefusal(lastReply().errorCode));
        EXPECT_EQ(c.send(), 0);
        const marbolt::LastReplyInfo last = lastReply();
        EXPECT_EQ(last.errorCode, c.error);
        EXPECT_EQ(last.responseCode, 0xFF);
        EXPECT_EQ(last.deviceStatus, 0xFF);
        EXPECT_EQ(last.replyLength, 0);
    }
}

TEST_F(SimLine, PollingZeroToSixtyThreeFindsTwoDevicesAtTheirAddresses) {
    StartSim({{"Hart5Generic", 5}, {"PraxoP", 17}});
    // The line's speed is not what is tested here: a fast one keeps the
    // 64 requests short.
    ASSERT_EQ(Global().serialPort.Open(3, 38400, 8, 0, 1), 1) << Global().serialPort.LastError();
    ShortenSilentAddresses();
    // Connected to the device at 5: the search re-addresses the master at
    // every device it finds, and hands it back to 5 at its end.
    auto& h = Global().hart;
    h.BeginRequest(0);
    ASSERT_EQ(h.IdentifyAtAddress(5), 1);
    const auto connected = h.LongAddress();
    std::atomic<int> running{0};
    PollRecorder rec;
    host::RunAddressPoll(0, 63, running, rec);
    EXPECT_EQ(h.PollAddress(), 5);
    EXPECT_EQ(h.LongAddress(), connected);
    EXPECT_EQ(h.manufacturer, sim::models::kHart5Manufacturer);
    sim.ClearRequests();
    h.BeginRequest(0);
    ASSERT_EQ(h.SendLong(13), 1);
    ASSERT_EQ(sim.Requests().size(), 1u);
    EXPECT_EQ(sim.Requests()[0].device, 0);  // the Hart5Generic at 5
    EXPECT_EQ(rec.total, 64);
    EXPECT_EQ(rec.steps, 64);
    EXPECT_TRUE(rec.ended);
    ASSERT_EQ(rec.found.size(), 2u);
    EXPECT_EQ(rec.found[0].first, 5);
    EXPECT_EQ(rec.found[0].second, "Address 5: PT-205  ");  // the tag with its trailing spaces
    EXPECT_EQ(rec.found[1].first, 17);
    EXPECT_EQ(rec.found[1].second, "Address 17: PT-101  ");
    EXPECT_EQ(Global().hart.attempts, 3);
}

TEST_F(SimLine, PollingStoppedMidwayKeepsWhatItFound) {
    StartSim({{"Hart5Generic", 1}});
    OpenHartLine();
    std::atomic<int> running{0};
    struct Stopper : PollRecorder {
        std::atomic<int>* run = nullptr;
        void Found(int a, const std::string& l) override {
            PollRecorder::Found(a, l);
            *run = 0;
        }
    } rec;
    rec.run = &running;
    host::RunAddressPoll(0, 63, running, rec);
    ASSERT_EQ(rec.found.size(), 1u);
    EXPECT_EQ(rec.steps, 2);
    EXPECT_EQ(Global().hart.attempts, 3);
}

TEST_F(SimLine, ADeviceWithoutATagReplyIsNotListedAndOneAddressIsPolledAlone) {
    StartSim({{"Hart5Generic", 5}});
    OpenHartLine();
    sim::Fault f;
    f.kind = sim::FaultKind::NoReply;
    f.command = 13;
    sim.InjectFault(f);
    std::atomic<int> running{0};
    PollRecorder rec;
    host::RunAddressPoll(5, 5, running, rec);
    EXPECT_EQ(rec.steps, 1);
    EXPECT_TRUE(rec.found.empty());
    host::RunAddressPoll(5, 5, running, rec);
    ASSERT_EQ(rec.found.size(), 1u);
}

TEST_F(SimLine, StartUpOpensThePortOfTheModeAndReportsIt) {
    StartSim({});
    ASSERT_EQ(host::OpenConfiguredPort(), 1);
    EXPECT_EQ(Global().serialPort.Baud(), 1200);  // mode HART
    EXPECT_EQ(Global().serialPort.ParityCode(), 1);
    auto texts = ui.Of(host::kMsgSetPortText);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "Port COM3");
    Global().serialPort.Close();
    folder.Write("comports.ini", "[PORTS]\nCOM3=/dev/nonexistent-port\n");
    EXPECT_EQ(host::OpenConfiguredPort(), 0);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "Error: Cannot open the serial port COM3!");
    EXPECT_EQ(ui.boxes[0].caption, "Error");
}

// The host's own failure boxes in each language, with the reason when
// another program holds the port; a dictionary without their entries shows
// the Chinese texts they are keyed by.
TEST_F(SimLine, PortFailureBoxSpeaksTheUsersLanguageAndSaysWhenThePortIsHeld) {
    struct Case {
        const char *lang, *failed, *held, *caption;
    };
    const Case cases[] = {
        {"CN", "错误: 串口COM3打开失败!", "串口正被其他程序占用。", "错误"},
        {"EN", "Error: Cannot open the serial port COM3!", "It is in use by another program.", "Error"},
        {"RU", "Ошибка: не удалось открыть порт COM3!", "Он занят другой программой.", "Ошибка"},
    };
    StartSim({});
    plat::SerialPort other;  // the program that holds the port
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        folder.Write("config.ini", std::string("[TRANSMITTER]\nTYPE=HART\n[LANGUAGE]\nKEY=") + c.lang + "\n");
        ASSERT_TRUE(host::Dictionary().Load(folder.Dir(), folder.Dir() + "config.ini"));
        ASSERT_TRUE(other.OpenPath(sim.PortPath())) << other.LastError();
        ui.Clear();
        EXPECT_EQ(host::OpenConfiguredPort(), 0);
        other.Close();
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes[0].text, std::string(c.failed) + "\n" + c.held);
        EXPECT_EQ(ui.boxes[0].caption, c.caption);
        // A port that is simply not there gets no reason.
        folder.Write("comports.ini", "[PORTS]\nCOM3=/dev/nonexistent-port\n");
        ui.Clear();
        EXPECT_EQ(host::OpenConfiguredPort(), 0);
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes[0].text, c.failed);
        folder.Write("comports.ini", "[PORTS]\nCOM3=" + sim.PortPath() + "\n");
    }
    folder.Write("Dict/hart.dct", "[error]\nEN=Error\n");
    folder.Write("config.ini", "[LANGUAGE]\nKEY=EN\n");
    ASSERT_TRUE(host::Dictionary().Load(folder.Dir(), folder.Dir() + "config.ini"));
    ASSERT_TRUE(other.OpenPath(sim.PortPath()));
    ui.Clear();
    EXPECT_EQ(host::OpenConfiguredPort(), 0);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, std::string("错误: 串口COM3打开失败!\n") + host::kPortInUseText);
}

}  // namespace
