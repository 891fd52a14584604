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

    // Indexes of the command-0 short frames, with their poll addresses.
    std::vector<std::pair<size_t, int>> ShortCommand0() const {
        std::vector<std::pair<size_t, int>> r;
        for (size_t i = 0; i < requests.size(); ++i)
            if (!requests[i].longFrame && requests[i].command == 0) r.push_back({i, requests[i].frame.at(1) & 0x3F});
        return r;
    }
    // The devices (simulator indexes) that requests [from, to) went to, and
    // whether a request of command went to device among them.
    std::set<int> DevicesIn(size_t from, size_t to) const {
        std::set<int> d;
        for (size_t i = from; i < to; ++i) d.insert(requests[i].device);
        return d;
    }
    bool Sent(uint8_t command, int device, size_t from, size_t to) const {
        for (size_t i = from; i < to; ++i)
            if (requests[i].command == command && requests[i].device == device && requests[i].answered) return true;
        return false;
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
               "expect-enabled 1003 1\n"
               "select-text 1008 \"" + entry + "\"\n"
               "click 1003\n"
               "scope main\n";
    }

    sim::FieldSimulator sim;
    ProgramFolder folder;
};

// Device information page: its entry read fills the tag (15004) from
// command 13 and the polling address (15010) from command 7.
std::string ReadInformationPage(const std::string& tag, const std::string& pollAddress) {
    return "tree 3000 \"Device information\"\n"
           "wait-text 15004 \"" + tag + "\" 30000\n"
           "expect-text 15010 \"" + pollAddress + "\"\n";
}

TEST_F(PollConnect, TheChosenDeviceIsConnectedAtItsAddressAndConnect0GoesBackToAddress0) {
    Start({{"PraxoP", 0}, {"PraxoT4", 2}});
    std::string script = PollAndConnect(0, 2, "Address 2: PT-401  ");
    script += "wait-text 1015 \"Connected\" 30000\n"
              "expect-text 1013 \"60A760A4\"\n"
              "expect-text 1014 \"2 (" + std::to_string(sim::models::kPraxoT4DeviceId) + ")\"\n"
              "expect-text 1016 \"HART7\"\n"
              "screenshot home_HART_EN_connected_at_address_2\n" +
              ReadInformationPage("PT-401  ", "2") +
              "screenshot information_of_the_device_at_address_2\n"
              // Back to the home page by the tree's root, then "Connect 0".
              "tree 3000 \" HART Device(60A7-60A4-040504)\"\n"
              "wait-visible 1023 10000\n"
              "click 1023\n"
              "wait-text 1013 \"60A760A1\" 30000\n"
              "expect-text 1015 \"Connected\"\n"
              "expect-text 1014 \"0 (" + std::to_string(sim::models::kPraxoPDeviceId) + ")\"\n" +
              ReadInformationPage("PT-101  ", "0");
    const auto r = folder.Run(script);
    ASSERT_EQ(r.exitCode, 0) << Describe(r);

    LineRecord line{sim.Requests()};
    // Command 0 in short frames: the search at 0, 1 and 2, the connect at
    // 2, "Connect 0" at 0; nothing else asked by short address.
    const auto shortFrames = line.ShortCommand0();
    std::vector<int> addresses;
    for (const auto& [index, address] : shortFrames) addresses.push_back(address);
    ASSERT_EQ(addresses, (std::vector<int>{0, 1, 2, 2, 0})) << "short command 0 at these addresses";
    const size_t connectAt2 = shortFrames[3].first, connectAt0 = shortFrames[4].first;
    // From the connect at 2 to "Connect 0" everything went to the device at
    // 2 (simulator index 1), the information page's reads included ...
    EXPECT_EQ(line.DevicesIn(connectAt2, connectAt0), std::set<int>{1});
    EXPECT_TRUE(line.Sent(7, 1, connectAt2, connectAt0));
    EXPECT_TRUE(line.Sent(16, 1, connectAt2, connectAt0));
    // ... and afterwards to the device at 0.
    EXPECT_EQ(line.DevicesIn(connectAt0, line.requests.size()), std::set<int>{0});
    EXPECT_TRUE(line.Sent(16, 0, connectAt0, line.requests.size()));
}

// One device, at address 2 (as "fieldsim --address 2" puts it): the
// search's choice connects it there.
TEST_F(PollConnect, ADeviceAloneAtAddress2IsConnectedFromTheSearch) {
    Start({{"PraxoP", 2}});
    std::string script = PollAndConnect(1, 3, "Address 2: PT-101  ");
    script += "wait-text 1015 \"Connected\" 30000\n"
              "expect-text 1014 \"2 (" + std::to_string(sim::models::kPraxoPDeviceId) + ")\"\n" +
              ReadInformationPage("PT-101  ", "2");
    const auto r = folder.Run(script);
    ASSERT_EQ(r.exitCode, 0) << Describe(r);
    LineRecord line{sim.Requests()};
    const auto shortFrames = line.ShortCommand0();
    ASSERT_EQ(shortFrames.size(), 4u);  // 1, 2, 3 searched; the connect at 2
    EXPECT_EQ(shortFrames[3].second, 2);
    EXPECT_EQ(line.DevicesIn(shortFrames[3].first, line.requests.size()), std::set<int>{0});
    EXPECT_TRUE(line.Sent(16, 0, shortFrames[3].first, line.requests.size()));
}

}  // namespace
