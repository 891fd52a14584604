// The Soreb_UNICODE self-test page against the simulated float
// transmitter: the status read, the key test with this model's key bits
// and its stop.
#include "self_test_keys.h"
#include "soreb_fixture.h"

namespace pagee2e {
namespace {

constexpr int kS = 30011, kZ = 30013;

class SorebSelfTest : public SelfTestPageTest<SorebPageTest> {};

TEST_P(SorebSelfTest, StatusAndKeys) {
    const plat::HWND page = OpenSelfTest(5, 0);
    ASSERT_TRUE(page);
    size_t before = sim.Requests().size();
    EXPECT_EQ(Text(page, kS), Dict("DIALOG12_STATIC_S11"));
    // Stop while no test runs sends nothing.
    Click(page, kStop);
    plat::test::Settle();
    EXPECT_TRUE(CommandsSince(before).empty());

    ExpectStatusNormal(page);
    sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 3, 48));
    plat::test::AnswerMessageBox(plat::IDOK);
    ClickAndSettle(page, kRead);
    EXPECT_EQ(Text(page, 15004), Dict("unknown"));
    ASSERT_FALSE(plat::test::MessageBoxes().empty());
    EXPECT_EQ(plat::test::MessageBoxes().back().text, Dict("send_failed"));

    // A set bit is a released key: M 0x10, S 0x04 and 0x40, Z 0x02 and 0x20.
    const std::string pressed = Dict("DIALOG12_STATIC_S10"), released = Dict("DIALOG12_STATIC_S11");
    const KeyCase cases[] = {{0x56, released, released, pressed},
                          {0x00, pressed, pressed, pressed},
                          {0x76, released, released, released},
                          {0x36, pressed, released, released}};
    Click(page, kStart);
    EXPECT_FALSE(Enabled(page, kStart));
    // The status read is refused while the key test runs.
    before = sim.Requests().size();
    ClickWhileRunning(page, kRead);
    ExpectKeyTest(page, before, cases,
                  [&](uint8_t keys) { Soreb([&](sim::SorebDevice& d) { d.maker.keys[0] = keys; }); });
    Screenshot(page, "soreb_self_test_page");
    ClickWhileRunning(page, kStop);
    ASSERT_TRUE(WaitFor(Settled));
    EXPECT_TRUE(Enabled(page, kStart));
    EXPECT_EQ(Text(page, kZ), released) << "the last state stays";
    ExpectNoKeyPasses(600);
    // A key test whose passes fail waits between them instead of spinning.
    QuickSilence(false);
    sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 1000, 244));
    before = sim.Requests().size();
    Click(page, kStart);
    ExpectFailedKeyPassesPaced(before);
    sim.ClearFaults();
    ASSERT_TRUE(OpenLeavingALoop(3, 1));
    ASSERT_TRUE(WaitFor(Settled));
}

INSTANTIATE_TEST_SUITE_P(Languages, SorebSelfTest, ::testing::Values("CN", "EN"));

}  // namespace
}  // namespace pagee2e
