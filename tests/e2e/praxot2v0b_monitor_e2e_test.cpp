// The PraxoT2V0B monitor page end to end: the host, the loaded
// PraxoT2V0B.so and the simulated PraxoT2V0B over a pseudo-terminal.
#include <algorithm>

#include "page_e2e_fixture.h"
#include "praxot2v0b_device.h"

namespace pagee2e {
namespace {

constexpr int kPv = 12063, kCurrent = 12085, kPercent = 12117, kSensor = 12068, kSensorUnit = 12074,
              kDamping = 12072, kLower = 12069, kUpper = 12071, kLowerUnit = 12075, kTemperatureLabel = 12083,
              kTemperature = 12070, kTemperatureUnit = 12058;

class PraxoT2V0BMonitor : public PluginPageTest {
protected:
    PraxoT2V0BMonitor() : PluginPageTest("PraxoT2V0B") {}
    template <class F>
    auto T2(F&& f) {
        return DeviceAs<sim::PraxoT2V0BDevice>(std::forward<F>(f));
    }
    // The device-variable codes of every HART 33 since request index from.
    std::vector<sim::Bytes> Command33Since(size_t from) {
        std::vector<sim::Bytes> codes;
        const auto log = sim.Requests();
        for (size_t i = from; i < log.size(); ++i)
            if (log[i].command == 33) codes.push_back(log[i].data);
        return codes;
    }
    size_t Polls(size_t from) { return Command33Since(from).size(); }
};

// The entry reads the output settings and the work mode when stale, then
// HART 33 with 4, 3, 1, 2; every poll asks 0 to 3, so the sensor reading
// keeps the entry's value. A pressure sensor's row is the sensor temperature.
TEST_P(PraxoT2V0BMonitor, EntryAndPollsReadCommand33AndThePressureModeShowsTheSensorTemperature) {
    T2([](sim::PraxoT2V0BDevice& d) {
        d.state.pressureWobbleKpa = 30.0;
        return 0;
    });
    const size_t entry = sim.Requests().size();
    const plat::HWND page = Open(4, 0);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return !Text(page, kCurrent).empty() && Polls(entry) >= 3; }));
    std::vector<int> commands = CommandsSince(entry);
    const auto first33 = std::find(commands.begin(), commands.end(), 33);
    ASSERT_NE(first33, commands.end());
    EXPECT_EQ(std::count(commands.begin(), first33, 15), 1);
    EXPECT_EQ(std::count(commands.begin(), commands.end(), 233), 0);
    const std::vector<sim::Bytes> codes = Command33Since(entry);
    EXPECT_EQ(codes[0], (sim::Bytes{4, 3, 1, 2}));
    for (size_t i = 1; i < codes.size(); ++i) EXPECT_EQ(codes[i], (sim::Bytes{0, 1, 2, 3})) << i;
    EXPECT_EQ(Text(page, 12061), "kPa");
    EXPECT_EQ(Text(page, kLowerUnit), "kPa");
    EXPECT_FALSE(Text(page, kSensorUnit).empty());
    EXPECT_EQ(Text(page, kTemperatureLabel), Dict("MONITOR_DLG_STATIC_S7") + ":");
    EXPECT_NEAR(std::stod(Text(page, kTemperature)), 23.5, 0.3);
    EXPECT_EQ(Text(page, kTemperatureUnit), "degC");
    const std::string pv = Text(page, kPv), sensor = Text(page, kSensor);
    ASSERT_TRUE(WaitFor([&] { return Text(page, kPv) != pv; }));
    EXPECT_EQ(Text(page, kSensor), sensor);
    Screenshot(page, "praxot2v0b_monitor_page");

    ASSERT_TRUE(OpenLeavingALoop(3, 1));
    ASSERT_TRUE(WaitFor(Idle));
    EXPECT_TRUE(plat::test::MessageBoxes().empty());
}

// Pt1000: the label S8, "Pt1000" and no unit, at entry and at every sample.
TEST_P(PraxoT2V0BMonitor, APt1000DeviceShowsItsSensorKindInTheTemperatureRow) {
    T2([](sim::PraxoT2V0BDevice& d) {
        d.maker.workMode = 2;
        return 0;
    });
    const size_t entry = sim.Requests().size();
    const plat::HWND page = Open(4, 0);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return Text(page, kTemperature) == "Pt1000" && Polls(entry) >= 3; }));
    EXPECT_EQ(Text(page, kTemperatureLabel), Dict("MONITOR_DLG_STATIC_S8") + ":");
    EXPECT_EQ(Text(page, kTemperatureUnit), "");
    EXPECT_FALSE(Text(page, kPercent).empty());
    Screenshot(page, "praxot2v0b_monitor_pt1000");
    ASSERT_TRUE(OpenLeavingALoop(3, 1));
    ASSERT_TRUE(WaitFor(Idle));
    EXPECT_TRUE(plat::test::MessageBoxes().empty());
}

// The entry shows the temperature row's label and unit before any sample:
// with every poll lost, the value stays empty and the unit is there.
TEST_P(PraxoT2V0BMonitor, TheEntryShowsTheTemperatureUnitBeforeTheFirstSample) {
    sim::Fault lost(sim::FaultKind::NoReply, 1000, 33);
    lost.dataPrefix = {0, 1, 2, 3};
    sim.InjectFault(lost);
    const size_t entry = sim.Requests().size();
    const plat::HWND page = Open(4, 0);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return Polls(entry) >= 2; }));
    EXPECT_EQ(Text(page, kTemperatureLabel), Dict("MONITOR_DLG_STATIC_S7") + ":");
    EXPECT_EQ(Text(page, kTemperature), "");
    EXPECT_EQ(Text(page, kTemperatureUnit), "degC");
    EXPECT_EQ(Text(page, kLowerUnit), "kPa");
    sim.ClearFaults();
    ASSERT_TRUE(OpenLeavingALoop(3, 1));
    ASSERT_TRUE(WaitFor(Idle));
    EXPECT_TRUE(plat::test::MessageBoxes().empty());
}

// The device stops answering while the page is shown: at the next cycle
// every value field is empty, the percent too, with no message; labels and
// units stay, and the loop goes on, so the values come back with the device.
TEST_P(PraxoT2V0BMonitor, ADeviceThatStopsAnsweringEmptiesEveryValueUntilItAnswersAgain) {
    const plat::HWND page = Open(4, 0);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return !Text(page, kPercent).empty() && !Text(page, kDamping).empty(); }));
    sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 1000));
    ASSERT_TRUE(WaitFor([&] { return Text(page, kPv).empty(); }));
    for (int id : {kPv, kCurrent, kPercent, kSensor, kDamping, kLower, kUpper, kTemperature})
        EXPECT_EQ(Text(page, id), "") << id;
    EXPECT_EQ(Text(page, kLowerUnit), "kPa");
    EXPECT_EQ(Text(page, kTemperatureLabel), Dict("MONITOR_DLG_STATIC_S7") + ":");
    EXPECT_TRUE(plat::test::MessageBoxes().empty());
    Screenshot(page, "praxot2v0b_monitor_no_answer");

    sim.ClearFaults();
    ASSERT_TRUE(WaitFor([&] { return !Text(page, kPercent).empty() && !Text(page, kPv).empty(); }));
    EXPECT_FALSE(Text(page, kCurrent).empty());
    ASSERT_TRUE(OpenLeavingALoop(3, 1));
    ASSERT_TRUE(WaitFor(Idle));
    EXPECT_TRUE(plat::test::MessageBoxes().empty());
}

INSTANTIATE_TEST_SUITE_P(Languages, PraxoT2V0BMonitor, ::testing::Values("CN", "EN"));

}  // namespace
}  // namespace pagee2e
