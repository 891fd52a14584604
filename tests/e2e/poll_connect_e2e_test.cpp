// The real program against two simulated transmitters on one line: the HART
// home page's search lists both, Connect in the search dialog connects the
// chosen one at its short address, its plug-in's pages talk to it, and
// "Connect 0" goes back to the device at address 0.
#include <platform/ui_test.h>

#include <set>

#include "field_simulator.h"
#include "models.h"
#include "program_run.h"

namespace {

using e2e::Describe;
using e2e::ProgramFolder;

constexpr int kCom = 6;

// What the program sent over the line, as the simulator logged it.
struct LineRecord {
    std::vector<sim::ReceivedRequest> requests;

    // The command-0 short frames: their indexes and poll addresses.
    std::vector<size_t> ShortCommand0(std::vector<int>* addresses) const {
        std::vector<size_t> r;
        for (size_t i = 0; i < requests.size(); ++i) {
            if (requests[i].longFrame || requests[i].command != 0) continue;
            r.push_back(i);
            addresses->push_back(requests[i].frame.at(1) & 0x3F);
        }
        return r;
    }
    // Requests [from, to) all went to device (a simulator index), the
    // information page's reads of commands 7 and 16 among them.
    void ExpectPageReadsOnlyBy(int device, size_t from, size_t to) const {
        std::set<int> devices, commands;
        for (size_t i = from; i < to; ++i) {
            devices.insert(requests[i].device);
            if (requests[i].answered) commands.insert(requests[i].command);
        }
        EXPECT_EQ(devices, std::set<int>{device});
        EXPECT_TRUE(commands.count(7) && commands.count(16)) << "device " << device;
    }
};

class PollConnect : public ::testing::Test {
protected:
    void SetUp() override { folder.InstallPlugins(); }
    void Start(std::vector<std::pair<std::string, int>> devices) {
        for (const auto& [model, address] : devices) sim.AddModel(model, static_cast<uint8_t>(address));
        std::string error;
        ASSERT_TRUE(sim.Start(&error)) << error;
        folder.Configure("HART", "EN", kCom, sim.PortPath());
    }
    void TearDown() override { sim.Stop(); }

    // Opens the search, polls first..last, waits for its end and connects
    // the entry with this text.
    static std::string PollAndConnect(int first, int last, const std::string& entry) {
        return "scope main\n"
               "wait-visible 3002\n"
               "click 3002\n"
               "wait-modal 10000\n"
               "scope modal\n"
               "select 1024 " + std::to_string(first) + "\n"
               "select 1025 " + std::to_string(last) + "\n"
               "click 1026\n"
               "wait-text 1026 \"Stop\" 10000\n"
               "wait-text 1026 \"Polling\" 60000\n"
               "wait-enabled 1003 1\n"
               "select-text 1008 \"" + entry + "\"\n"
               "click 1003\n"
               "scope main\n";
    }

    sim::FieldSimulator sim;
    ProgramFolder folder;
};

// The home page connected to the device of this type, address and ID,
// then the device information page, whose entry read fills the tag (15004)
// from command 13 and the polling address (15010) from command 7.
std::string ConnectedTo(const std::string& type, int address, uint32_t deviceId, const std::string& tag) {
    const std::string a = std::to_string(address);
    return "wait-text 1013 \"" + type + "\" 30000\n"
           "expect-text 1015 \"Connected\"\n"
           "expect-text 1014 \"" + a + " (" + std::to_string(deviceId) + ")\"\n"
           "screenshot home_HART_EN_connected_at_address_" + a + "_" + type + "\n"
           "tree 3000 \"Device information\"\n"
           "wait-text 15004 \"" + tag + "\" 30000\n"
           "expect-text 15010 \"" + a + "\"\n";
}

TEST_F(PollConnect, TheChosenDeviceIsConnectedAtItsAddressAndConnect0GoesBackToAddress0) {
    Start({{"PraxoP", 0}, {"PraxoT4", 2}});
    const auto r = folder.Run(PollAndConnect(0, 2, "Address 2: PT-401  ") +
                              ConnectedTo("60A760A4", 2, sim::models::kPraxoT4DeviceId, "PT-401  ") +
                              "screenshot information_of_the_device_at_address_2\n"
                              // Back to the home page by the tree's root, then "Connect 0".
                              "tree 3000 \" HART Device(60A7-60A4-040504)\"\n"
                              "wait-visible 1023 10000\n"
                              "click 1023\n" +
                              ConnectedTo("60A760A1", 0, sim::models::kPraxoPDeviceId, "PT-101  "));
    ASSERT_EQ(r.exitCode, 0) << Describe(r);

    const LineRecord line{sim.Requests()};
    // Command 0 in short frames: the search at 0, 1 and 2, the connect at
    // 2, "Connect 0" at 0; nothing else asked by short address.
    std::vector<int> addresses;
    const auto at = line.ShortCommand0(&addresses);
    ASSERT_EQ(addresses, (std::vector<int>{0, 1, 2, 2, 0}));
    // From the connect at 2 on, everything went to the device at 2
    // (simulator index 1), after "Connect 0" to the one at 0.
    line.ExpectPageReadsOnlyBy(1, at[3], at[4]);
    line.ExpectPageReadsOnlyBy(0, at[4], line.requests.size());
}

// One device, at address 2 (as "fieldsim --address 2" puts it): the
// search's choice connects it there.
TEST_F(PollConnect, ADeviceAloneAtAddress2IsConnectedFromTheSearch) {
    Start({{"PraxoP", 2}});
    const auto r = folder.Run(PollAndConnect(1, 3, "Address 2: PT-101  ") +
                              ConnectedTo("60A760A1", 2, sim::models::kPraxoPDeviceId, "PT-101  "));
    ASSERT_EQ(r.exitCode, 0) << Describe(r);
    const LineRecord line{sim.Requests()};
    std::vector<int> addresses;
    const auto at = line.ShortCommand0(&addresses);
    ASSERT_EQ(addresses, (std::vector<int>{1, 2, 3, 2}));  // the search, then the connect
    line.ExpectPageReadsOnlyBy(0, at[3], line.requests.size());
}

}  // namespace
