// The Soreb_UNICODE monitor page against the simulated float transmitter
// in both modes: the two requests of a cycle, the rows of each mode, a
// silent device and leaving the page during the wait.
#include "soreb_fixture.h"

namespace pagee2e {
namespace {

class SorebMonitor : public SorebPageTest {
protected:
    explicit SorebMonitor(bool level = false) : SorebPageTest(level) {}
    std::vector<sim::Bytes> Polls(size_t from) { return AllData(from, 33); }
    bool Visible(plat::HWND page, int id) { return plat::IsWindowVisible(plat::GetDlgItem(page, id)); }
    // Opens the page, silent requests made quick, and waits for two whole
    // cycles.
    plat::HWND Watch(size_t& before) {
        QuickSilence(true);
        before = sim.Requests().size();
        const plat::HWND page = OpenLeavingALoop(4, 0);
        EXPECT_TRUE(page);
        EXPECT_TRUE(WaitFor([&] { return !Text(page, 3008).empty() && Polls(before).size() >= 4; }, 20000));
        return page;
    }
};

TEST_P(SorebMonitor, FlowRowsAndTheirRequests) {
    size_t before = 0;
    const plat::HWND page = Watch(before);
    ASSERT_TRUE(page);
    const std::vector<sim::Bytes> polls = Polls(before);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(polls[i], i % 2 == 0 ? (sim::Bytes{0, 1, 2, 4}) : (sim::Bytes{5, 0, 1, 2})) << i;
    EXPECT_EQ(Text(page, 24017), Dict("DIALOG8_STATIC_S9") + ":");
    EXPECT_EQ(Text(page, 3011), "0.000");
    EXPECT_EQ(Text(page, 17078), "100.000");
    EXPECT_EQ(Text(page, 3014), "mA");
    EXPECT_EQ(Text(page, 17077), "s");
    EXPECT_TRUE(Visible(page, 17080));
    EXPECT_FALSE(Text(page, 17080).empty()) << "the total";
    Screenshot(page, "soreb_monitor_page");

    // A silent device empties the values and the loop keeps its period.
    sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 1000, 33));
    EXPECT_TRUE(WaitFor([&] { return Text(page, 3008).empty(); }, 20000));
    ExpectFailedPassesPaced(sim.Requests().size(), 33, kMonitorPeriodMs);
    sim.ClearFaults();
    EXPECT_TRUE(WaitFor([&] { return !Text(page, 3008).empty(); }, 20000));
    // Leaving the page ends the loop within its wait.
    const uint32_t start = plat::GetTickCount();
    ASSERT_TRUE(OpenLeavingALoop(3, 1));
    EXPECT_LT(plat::GetTickCount() - start, 2500u);
    EXPECT_EQ(e2e::ThreadsNamed("page-worker"), 0);
}

class SorebLevelMonitor : public SorebMonitor {
protected:
    SorebLevelMonitor() : SorebMonitor(true) {}
};

TEST_P(SorebLevelMonitor, LevelRowsHideTheLastTwo) {
    Soreb([](sim::SorebDevice& d) { d.level.levelWobbleMm = 0.0; });
    size_t before = 0;
    const plat::HWND page = Watch(before);
    ASSERT_TRUE(page);
    EXPECT_EQ(Polls(before)[1], (sim::Bytes{6, 7, 2, 4}));
    EXPECT_EQ(Text(page, 24017), Dict("DIALOG8_STATIC_S5") + ":");
    EXPECT_EQ(Text(page, 3011), "0.000~3000.000");
    EXPECT_EQ(Text(page, 15023), Dict("unit_mm"));
    EXPECT_EQ(Text(page, 12066), "s");
    EXPECT_EQ(Text(page, 3008), "1250.000");
    for (int id : {24022, 17076, 17077, 24028, 17080, 17081}) EXPECT_FALSE(Visible(page, id)) << id;
    EXPECT_FALSE(Text(page, 17076).empty()) << "written though hidden";
    Screenshot(page, "soreb_monitor_page_level");
    ASSERT_TRUE(OpenLeavingALoop(3, 1));
}

INSTANTIATE_TEST_SUITE_P(Languages, SorebMonitor, ::testing::Values("CN", "EN"));
INSTANTIATE_TEST_SUITE_P(Languages, SorebLevelMonitor, ::testing::Values("CN", "EN"));

}  // namespace
}  // namespace pagee2e
