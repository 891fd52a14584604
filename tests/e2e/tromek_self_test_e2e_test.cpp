// The Tromek self-test page against the simulated displacer transmitter:
// this model's texts, the status read, the key test (the status read off
// while it runs) and its stop.
#include "self_test_keys.h"
#include "tromek_fixture.h"

namespace pagee2e {
namespace {

constexpr int kS = 30011, kM = 30012, kZ = 30013;

class TromekSelfTest : public SelfTestPageTest<TromekPageTest> {};

TEST_P(TromekSelfTest, StatusAndKeys) {
    const plat::HWND page = OpenSelfTest(6, 0);
    ASSERT_TRUE(page);
    EXPECT_EQ(Text(page, 3006), Dict("SELFTST_DLG_TITLE") + ":");
    EXPECT_EQ(Text(page, 3011), Dict("SELFTST_DLG_STATIC_S8") + ":");
    EXPECT_EQ(Text(page, kRead), Dict("read"));
    EXPECT_EQ(Text(page, kStart), Dict("start"));
    for (int id : {kS, kM, kZ}) EXPECT_EQ(Text(page, id), Dict("SELFTST_DLG_STATIC_S1")) << id;

    ExpectStatusNormal(page);

    // A set bit is a released key: M 0x10, S 0x04 and 0x40, Z 0x02 and 0x20.
    const std::string pressed = Dict("SELFTST_DLG_STATIC_S0"), released = Dict("SELFTST_DLG_STATIC_S1");
    const KeyCase cases[] = {{0x56, released, released, pressed},
                          {0x00, pressed, pressed, pressed},
                          {0x76, released, released, released},
                          {0x26, pressed, pressed, released}};
    Click(page, kStart);
    EXPECT_FALSE(Enabled(page, kStart));
    EXPECT_FALSE(Enabled(page, kRead)) << "no status read while the keys are tested";
    ExpectKeyTest(page, sim.Requests().size(), cases,
                  [&](uint8_t keys) { Tromek([&](sim::TromekDevice& d) { d.maker.keys[0] = keys; }); });
    Tromek([&](sim::TromekDevice& d) { d.maker.keys[0] = 0x56; });
    EXPECT_TRUE(WaitFor([&] { return Text(page, kZ) == pressed; }));
    Screenshot(page, "tromek_self_test_page");
    ClickWhileRunning(page, kStop);
    ASSERT_TRUE(WaitFor(Settled));
    EXPECT_TRUE(Enabled(page, kStart));
    EXPECT_TRUE(Enabled(page, kRead));
    EXPECT_EQ(Text(page, kZ), pressed) << "the last state stays";
    ExpectNoKeyPasses(300);
    // Leaving the page ends a running key test.
    Click(page, kStart);
    ASSERT_TRUE(OpenLeavingALoop(3, 1));
    ASSERT_TRUE(WaitFor(Settled));
    ExpectNoKeyPasses(300);
}

INSTANTIATE_TEST_SUITE_P(Languages, TromekSelfTest, ::testing::Values("CN", "EN"));

}  // namespace
}  // namespace pagee2e
