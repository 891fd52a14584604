// The Tavik_UNICODE loop-current page (the float transmitter's page on this
// plug-in) against the simulated capacitive transmitter: its entry, a trim
// at both points, and a fixed current the device does not answer, shown in
// the plug-in's message box 12076 with the HART error under the message.
#include <thread>

#include "tavik_fixture.h"

namespace pagee2e {
namespace {

constexpr int kStartTrim = 12059, kSendTrim = 12060, kExitTrim = 12061, kPoint = 15010, kStartTest = 12062;

class TavikLoopCurrent : public TavikPageTest {
protected:
    plat::HWND Enter() {
        const size_t before = sim.Requests().size();
        const plat::HWND page = Open(2, 2);
        EXPECT_TRUE(page);
        EXPECT_TRUE(WaitFor([&] { return Enabled(page, kStartTest) && Settled(); }));
        entry = CommandsSince(before);
        return page;
    }
    std::vector<int> entry;
};

TEST_P(TavikLoopCurrent, TrimsAtBothPoints) {
    const plat::HWND page = Enter();
    ASSERT_TRUE(page);
    EXPECT_EQ(entry, std::vector<int>{169});
    Screenshot(page, "tavik_loop_current_page");
    EXPECT_EQ(ClickAndSettle(page, kStartTrim), std::vector<int>{40});
    EXPECT_FLOAT_EQ(LastFloat(40), 4.0f);
    EXPECT_EQ(ClickAndSettle(page, kSendTrim), std::vector<int>{45});
    EXPECT_EQ(ActAndSettle(page, [&] { Select(page, kPoint, 1); }), std::vector<int>{40});
    EXPECT_FLOAT_EQ(LastFloat(40), 20.0f);
    EXPECT_EQ(ClickAndSettle(page, kSendTrim), std::vector<int>{46});
    EXPECT_EQ(ClickAndSettle(page, kExitTrim), std::vector<int>{40});
    EXPECT_FLOAT_EQ(LastFloat(40), 0.0f);
    EXPECT_FALSE(Tavik([](sim::TavikDevice& d) { return d.state.fixedCurrentMa.has_value(); }));
}

// The fixed current unanswered: the box 12076 shows the host's error in its
// detail field; the trim is not entered.
TEST_P(TavikLoopCurrent, AFailedTrimShowsTheHartErrorInItsBox) {
    const plat::HWND page = Enter();
    ASSERT_TRUE(page);
    sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 3, 40));
    std::string detail, text;
    std::thread t([&] {
        plat::HWND box = nullptr;
        plat::test::WaitFor([&] { return (box = plat::test::OpenModal()) != nullptr; }, 20000);
        if (!box) return;
        plat::test::Settle(200);
        detail = plat::GetDlgItemText(box, 12079);
        text = plat::GetDlgItemText(box, 12078);
        plat::test::SaveScreenshot(box, plat::test::OutputDir() + "tavik_message_box_" + GetParam() + ".png");
        plat::test::Click(plat::GetDlgItem(box, 2016));
    });
    const std::vector<int> sent = ClickAndSettle(page, kStartTrim);
    t.join();
    EXPECT_EQ(sent, (std::vector<int>{40, 40, 40}));
    ASSERT_FALSE(plat::test::ModalDialogs().empty());
    EXPECT_EQ(plat::test::ModalDialogs().back().templateId, 12076);
    EXPECT_EQ(text, Dict("send_failed"));
    EXPECT_FALSE(detail.empty());
    EXPECT_TRUE(Enabled(page, kStartTrim));
    EXPECT_FALSE(Enabled(page, kSendTrim));
}

INSTANTIATE_TEST_SUITE_P(Languages, TavikLoopCurrent, ::testing::Values("CN", "EN", "RU"));

}  // namespace
}  // namespace pagee2e
