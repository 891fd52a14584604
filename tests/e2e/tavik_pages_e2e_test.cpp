// The Tavik_UNICODE monitor and self-test pages against the simulated
// capacitive transmitter: the two requests of a monitor cycle and the six
// values, a silent device that neither spins the worker nor keeps old
// values, leaving the page within the wait; the key test's one bit per key.
#include "tavik_fixture.h"

namespace pagee2e {
namespace {

constexpr int kReenter = 3015;

class TavikPages : public TavikPageTest {
protected:
    std::vector<sim::Bytes> Polls(size_t from) { return AllData(from, 33); }
};

TEST_P(TavikPages, MonitorCycleAndASilentDevice) {
    Tavik([](sim::TavikDevice& d) { d.level.levelWobbleMm = 0.0; });
    QuickSilence(true);
    const size_t before = sim.Requests().size();
    const plat::HWND page = OpenLeavingALoop(4, 0);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return !Text(page, 3008).empty() && Polls(before).size() >= 4; }, 20000));
    const std::vector<sim::Bytes> polls = Polls(before);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(polls[i], i % 2 == 0 ? (sim::Bytes{0, 1, 2, 4}) : (sim::Bytes{0, 1, 2, 3})) << i;
    // The labels end in ":"; the primary variable and both range values
    // show the range unit.
    EXPECT_EQ(Text(page, 24015), Dict("DIALOG8_STATIC_S0") + ":");
    EXPECT_EQ(Text(page, 3006), Dict("DIALOG8_TITLE") + ":");
    for (int unit : {3013, 12074, 12066}) EXPECT_EQ(Text(page, unit), Dict("unit_mm")) << unit;
    EXPECT_EQ(Text(page, 3011), "0.000");
    EXPECT_EQ(Text(page, 17078), "2000.000");
    EXPECT_EQ(Text(page, 3014), "mA");
    EXPECT_EQ(Text(page, 12065), "%");
    EXPECT_FALSE(Text(page, 3012).empty());
    Screenshot(page, "tavik_monitor_page");

    // A silent device: the values are emptied, the second request is not
    // sent, and the next cycle waits its period instead of spinning.
    sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 1000, 33));
    EXPECT_TRUE(WaitFor([&] { return Text(page, 3008).empty(); }, 20000));
    ExpectFailedPassesPaced(sim.Requests().size(), 33, kMonitorPeriodMs);
    for (int id : {3010, 3011, 15025, 17078, 3012}) EXPECT_TRUE(Text(page, id).empty()) << id;
    EXPECT_EQ(Text(page, 3013), Dict("unit_mm")) << "the units stay";
    sim.ClearFaults();
    EXPECT_TRUE(WaitFor([&] { return !Text(page, 3008).empty(); }, 20000));
    // Leaving the page ends the loop within its wait.
    const uint32_t start = plat::GetTickCount();
    ASSERT_TRUE(OpenLeavingALoop(3, 1));
    EXPECT_LT(plat::GetTickCount() - start, 2500u);
    EXPECT_EQ(e2e::ThreadsNamed("page-worker"), 0);
}

TEST_P(TavikPages, AMonitorWhoseEntryFailsShowsTheErrorView) {
    sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 3, 15));
    plat::test::AnswerMessageBox(plat::IDOK);
    const plat::HWND page = OpenLeavingALoop(4, 0);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return plat::IsWindowVisible(plat::GetDlgItem(page, kReenter)); }, 20000));
    EXPECT_FALSE(plat::IsWindowVisible(plat::GetDlgItem(page, 24005)));
    EXPECT_FALSE(plat::IsWindowVisible(plat::GetDlgItem(page, 3008)));
    ASSERT_TRUE(WaitFor(Settled));
    // Re-entering with the device back shows every row again.
    Click(page, kReenter);
    EXPECT_TRUE(WaitFor([&] { return !Text(page, 3008).empty(); }, 20000));
    EXPECT_TRUE(plat::IsWindowVisible(plat::GetDlgItem(page, 24005)));
    EXPECT_TRUE(plat::IsWindowVisible(plat::GetDlgItem(page, 3012)));
    ASSERT_TRUE(OpenLeavingALoop(3, 1));
}

TEST_P(TavikPages, SelfTestOneBitPerKey) {
    constexpr int kRead = 2016, kStart = 3001, kStop = 19044;
    constexpr int kS = 30011, kM = 30012, kZ = 30013;
    QuickSilence(false);
    size_t before = sim.Requests().size();
    const plat::HWND page = Open(5, 0);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor(Settled));
    EXPECT_TRUE(CommandsSince(before).empty()) << "the entry sends nothing";
    const std::string pressed = Dict("DIALOG12_STATIC_S10"), released = Dict("DIALOG12_STATIC_S11");
    EXPECT_EQ(Text(page, kS), released);
    // S 0x04, M 0x10, Z 0x02; the bits 0x40 and 0x20 play no part.
    struct Case {
        uint8_t keys;
        std::string s, m, z;
    };
    const Case cases[] = {{0x56, released, released, released},
                          {0x12, pressed, released, released},
                          {0x00, pressed, pressed, pressed},
                          {0x64, released, pressed, pressed},
                          {0x16, released, released, released}};
    Click(page, kStart);
    // The status read is refused while the key test runs.
    before = sim.Requests().size();
    ClickWhileRunning(page, kRead);
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.keys));
        Tavik([&](sim::TavikDevice& d) { d.maker.keys[0] = c.keys; });
        EXPECT_TRUE(WaitFor([&] { return Text(page, kS) == c.s && Text(page, kM) == c.m && Text(page, kZ) == c.z; }));
        if (c.keys == 0x12) Screenshot(page, "tavik_self_test_page");
    }
    EXPECT_EQ(Count(CommandsSince(before), 48), 0u);
    // Passes without a reply wait between them instead of spinning.
    sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 1000, 244));
    ExpectFailedKeyPassesPaced(sim.Requests().size());
    sim.ClearFaults();
    ClickWhileRunning(page, kStop);
    ASSERT_TRUE(WaitFor(Settled));
    EXPECT_TRUE(Enabled(page, kStart));
    EXPECT_EQ(ClickAndSettle(page, kRead), std::vector<int>{48});
}

INSTANTIATE_TEST_SUITE_P(Languages, TavikPages, ::testing::Values("CN", "EN"));

}  // namespace
}  // namespace pagee2e
