// The Darvex process monitor page against the simulated level gauge: the
// poll cycle on the line, the values and the trend of the loop current, a
// device that stops answering, and the trend kept over leaving and entering
// the page again.
#include "darvex_e2e_fixture.h"
#include "platform/ui_chart.h"

namespace {

using namespace darvexe2e;

// The pause after each poll cycle.
constexpr long kCyclePauseMs = 300;
constexpr int kPv = 1043, kPvUnit = 12038, kCurrent = 1046, kPercent = 1048, kSensor = 1054, kChart = 12051;

class DarvexMonitor : public DarvexPageTest {
protected:
    // Chooses the monitor in the tree and waits for its first sample (the
    // loop keeps the worker, so the page never settles).
    plat::HWND EnterMonitor() {
        AwaitSettled();
        host::ForwardTreeSelection(marbolt::TreeItemData(2, 0));
        plat::HWND page = nullptr;
        WaitFor([&] {
            for (plat::HWND h : plat::GetChildren(ui.view))
                if (plat::IsWindowVisible(h) && plat::GetDlgItem(h, kChart)) page = h;
            return page != nullptr;
        });
        return page;
    }
    // Leaves the monitor for the meter type page; the loop has ended then.
    void Leave() {
        host::ForwardTreeSelection(marbolt::TreeItemData(0, 0));
        plat::PumpMessages(100);
        AwaitSettled();
    }
    static std::vector<plat::ChartPoint> Trend(plat::HWND page) {
        auto* chart = dynamic_cast<plat::ChartCtrl*>(plat::Window::FromHandle(plat::GetDlgItem(page, kChart)));
        if (!chart || !chart->Series(0)) return {};
        std::vector<plat::ChartPoint> points;
        plat::RunOnUiThread([&] { points = chart->Series(0)->Points(); });
        return points;
    }
    bool AwaitSamples(plat::HWND page, size_t n) {
        return WaitFor([&] { return Trend(page).size() >= n; });
    }
    static std::string Number(float v) { return plat::FormatDouble("%.3f", v); }
};

TEST_P(DarvexMonitor, SamplesTheDeviceAndKeepsTheTrendOverReentry) {
    sim.With<sim::DarvexDevice>(0, [](sim::DarvexDevice& d) { d.levelMm = 250.0; });
    plat::HWND page = EnterMonitor();
    ASSERT_TRUE(page);
    ASSERT_TRUE(AwaitSamples(page, 2));
    // One cycle: range and unit, meter type, the five measured values.
    const auto reads = Reads();
    ASSERT_GE(reads.size(), 3u);
    EXPECT_EQ(std::vector(reads.begin(), reads.begin() + 3),
              (std::vector<std::pair<uint16_t, uint16_t>>{{0x2003, 7}, {0x202D, 1}, {0x4000, 10}}));
    EXPECT_EQ(Text(page, kPv), "250.000");
    EXPECT_EQ(Text(page, kPvUnit), "mm");
    EXPECT_EQ(Text(page, kCurrent), "8.000");  // 25 % of 0 to 1000 mm
    EXPECT_EQ(Text(page, kPercent), "25.000");
    EXPECT_EQ(Text(page, kSensor), "45.000");
    // Each cycle waits 300 ms after the one before has ended.
    ASSERT_TRUE(AwaitSamples(page, 4));
    const std::vector<sim::ReceivedRequest> line = sim.Requests();
    int pauses = 0;
    for (size_t i = 1; i < line.size(); ++i) {
        if (line[i].data.size() < 2 || line[i].data[0] != 0x20 || line[i].data[1] != 0x03) continue;
        ++pauses;
        EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(line[i].at - line[i - 1].at).count(),
                  kCyclePauseMs)
            << "cycle " << pauses;
    }
    EXPECT_GE(pauses, 2);

    // The level rises and falls: the trend follows with the newest sample
    // at the right end.
    for (double level : {400.0, 650.0, 900.0, 700.0, 500.0}) {
        sim.With<sim::DarvexDevice>(0, [level](sim::DarvexDevice& d) { d.levelMm = level; });
        const std::string current = Number(static_cast<float>(4.0 + 16.0 * level / 1000.0));
        ASSERT_TRUE(WaitFor([&] { return Text(page, kCurrent) == current; })) << level;
        plat::PumpMessages(350);
    }
    const std::vector<plat::ChartPoint> before = Trend(page);
    ASSERT_GE(before.size(), 7u);
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(before[i].x, static_cast<double>(i));
    EXPECT_EQ(before.front().y, 8.0);
    EXPECT_NEAR(before.back().y, 12.0, 1e-6);
    Screenshot(page, "monitor");

    Leave();
    const std::vector<plat::ChartPoint> kept = Trend(page);
    sim.ClearRequests();
    plat::PumpMessages(700);
    EXPECT_TRUE(Reads().empty()) << "the loop still polls";

    // A new entry continues the trend.
    page = EnterMonitor();
    ASSERT_TRUE(AwaitSamples(page, kept.size() + 2));
    const std::vector<plat::ChartPoint> after = Trend(page);
    for (size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(after[i].y, kept[i].y) << i;
    Leave();
}

TEST_P(DarvexMonitor, ASilentDeviceBlanksTheValuesUntilItAnswersAgain) {
    plat::HWND page = EnterMonitor();
    ASSERT_TRUE(page);
    ASSERT_TRUE(AwaitSamples(page, 1));
    const std::string unit = Text(page, kPvUnit);
    // Every read goes unanswered until the device answers again.
    sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 1000000, 3));
    ASSERT_TRUE(WaitFor([&] { return Text(page, kCurrent).empty(); }));
    const size_t points = Trend(page).size();
    for (int id : {kPv, kPercent, kSensor}) EXPECT_EQ(Text(page, id), "") << id;
    EXPECT_EQ(Text(page, kPvUnit), unit);
    Screenshot(page, "monitor_silent");
    sim.ClearFaults();
    ASSERT_TRUE(WaitFor([&] { return !Text(page, kCurrent).empty(); }));
    EXPECT_FALSE(Text(page, kSensor).empty());
    EXPECT_GT(Trend(page).size(), points);
    Leave();
}

INSTANTIATE_TEST_SUITE_P(Modes, DarvexMonitor,
                         ::testing::Values(std::make_tuple("RS485", "EN"), std::make_tuple("RS485", "CN")), CaseName);

}  // namespace
