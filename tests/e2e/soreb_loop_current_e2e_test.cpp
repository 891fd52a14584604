// The Soreb_UNICODE loop-current page against the simulated float
// transmitter: the trim with each reference chosen while idle, the loop
// test with its service value, the refusals made before anything is sent,
// and the fixed current released when the page is left.
#include "soreb_fixture.h"

namespace pagee2e {
namespace {

constexpr int kStartTrim = 12059, kSendTrim = 12060, kExitTrim = 12061;
constexpr int kAmmeter = 25000, kR250 = 25001, kOther = 25002, kResistance = 15004, kPoint = 15010, kReading = 15005;
constexpr int kStartTest = 12062, kSendTest = 12063, kExitTest = 12064, kManualRadio = 25019, kManual = 15006;

class SorebLoopCurrent : public SorebPageTest {
protected:
    std::vector<int> Act(const std::function<void()>& act) { return ActAndSettle(nullptr, act); }
    plat::HWND Enter() {
        const size_t before = sim.Requests().size();
        const plat::HWND page = Open(2, 1);
        EXPECT_TRUE(page);
        EXPECT_TRUE(WaitFor([&] { return Enabled(page, kStartTest) && Settled(); }));
        entry = CommandsSince(before);
        return page;
    }
    bool Fixed() {
        return Soreb([](sim::SorebDevice& d) { return d.state.fixedCurrentMa.has_value(); });
    }
    std::vector<int> entry;
};

TEST_P(SorebLoopCurrent, TrimsWithEachReference) {
    const plat::HWND page = Enter();
    ASSERT_TRUE(page);
    EXPECT_EQ(entry, std::vector<int>{169});
    // Idle: the references can be chosen, the point list cannot.
    for (int id : {kStartTrim, kStartTest, kAmmeter, kR250, kOther}) EXPECT_TRUE(Enabled(page, id)) << id;
    for (int id : {kSendTrim, kExitTrim, kPoint, kReading, kResistance, kSendTest, kExitTest, kManualRadio})
        EXPECT_FALSE(Enabled(page, id)) << id;
    Screenshot(page, "soreb_loop_current_page");

    // 250 ohm: 1.000 V expected at 4 mA, 1.000 V sends 4.0 mA; 5.000 V
    // at 20 mA sends 20.0 mA.
    Click(page, kR250);
    EXPECT_EQ(Text(page, 3008), Dict("unit_v"));
    EXPECT_EQ(ClickAndSettle(page, kStartTrim), std::vector<int>{40});
    EXPECT_FLOAT_EQ(LastFloat(40), 4.0f);
    EXPECT_EQ(Text(page, kReading), "1.000");
    EXPECT_TRUE(Enabled(page, kR250));
    EXPECT_FALSE(Enabled(page, kAmmeter));
    EXPECT_FALSE(Enabled(page, kOther));
    Screenshot(page, "soreb_loop_current_trim");
    EXPECT_EQ(ClickAndSettle(page, kSendTrim), std::vector<int>{45});
    EXPECT_FLOAT_EQ(LastFloat(45), 4.0f);
    EXPECT_EQ(Act([&] { Select(page, kPoint, 1); }), std::vector<int>{40});
    EXPECT_FLOAT_EQ(LastFloat(40), 20.0f);
    EXPECT_EQ(Text(page, kReading), "5.000");
    Type(page, kReading, "5.010");
    EXPECT_EQ(ClickAndSettle(page, kSendTrim), std::vector<int>{46});
    EXPECT_FLOAT_EQ(LastFloat(46), static_cast<float>(5.010 / 250.0 * 1000.0));
    EXPECT_EQ(ClickAndSettle(page, kExitTrim), std::vector<int>{40});
    EXPECT_FLOAT_EQ(LastFloat(40), 0.0f);
    EXPECT_FALSE(Fixed());
    EXPECT_FALSE(Enabled(page, kPoint));

    // Another resistor of 500 ohm: 2.000 V expected at 4 mA and sent as
    // 4.0 mA; a resistance that is empty, no number, 0 or negative is
    // refused before anything goes out.
    Click(page, kOther);
    EXPECT_TRUE(Enabled(page, kResistance));
    Type(page, kResistance, "500");
    EXPECT_EQ(ClickAndSettle(page, kStartTrim), std::vector<int>{40});
    EXPECT_EQ(Text(page, kReading), "2.000");
    EXPECT_EQ(ClickAndSettle(page, kSendTrim), std::vector<int>{45});
    EXPECT_FLOAT_EQ(LastFloat(45), 4.0f);
    for (const char* resistance : {"", "ohm", "0", "-500"}) {
        Type(page, kResistance, resistance);
        plat::test::AnswerMessageBox(plat::IDOK);
        EXPECT_TRUE(ClickAndSettle(page, kSendTrim).empty()) << resistance;
        EXPECT_EQ(LastBoxText(), Dict("err_input_data")) << resistance;
    }
    // The trim goes with one attempt.
    Type(page, kResistance, "500");
    sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 1, 45));
    plat::test::AnswerMessageBox(plat::IDOK);
    EXPECT_EQ(ClickAndSettle(page, kSendTrim), std::vector<int>{45});
    EXPECT_EQ(LastBoxText(), Dict("send_failed"));
    EXPECT_EQ(ClickAndSettle(page, kExitTrim), std::vector<int>{40});

    // The ammeter: the reading as typed.
    Click(page, kAmmeter);
    EXPECT_EQ(ClickAndSettle(page, kStartTrim), std::vector<int>{40});
    EXPECT_EQ(Text(page, kReading), "4.000");
    Type(page, kReading, "4.012");
    EXPECT_EQ(ClickAndSettle(page, kSendTrim), std::vector<int>{45});
    EXPECT_FLOAT_EQ(LastFloat(45), 4.012f);
    ClickAndSettle(page, kExitTrim);
}

TEST_P(SorebLoopCurrent, LoopTestAndItsServiceValue) {
    const plat::HWND page = Enter();
    ASSERT_TRUE(page);
    Click(page, kOther);
    Type(page, kResistance, "470");
    Click(page, kStartTest);
    EXPECT_TRUE(Enabled(page, kSendTest));
    EXPECT_FALSE(Enabled(page, kOther));
    Click(page, 25013);
    EXPECT_EQ(ClickAndSettle(page, kSendTest), std::vector<int>{40});
    EXPECT_FLOAT_EQ(LastFloat(40), 16.0f);
    Click(page, kManualRadio);
    Type(page, kManual, "21.5");
    EXPECT_EQ(ClickAndSettle(page, kSendTest), std::vector<int>{40});
    EXPECT_FLOAT_EQ(LastFloat(40), 21.5f);
    // Only the exact text "0.5791" gets the note, a failure or not; both
    // go with one attempt.
    for (const char* text : {"0.5791", "0.57910"}) {
        Type(page, kManual, text);
        sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 1, 40));
        plat::test::AnswerMessageBox(plat::IDOK);
        EXPECT_EQ(ClickAndSettle(page, kSendTest), std::vector<int>{40}) << text;
        EXPECT_EQ(LastBoxText(), Dict(std::string(text) == "0.5791" ? "DIALOG7_MSG_S1" : "send_failed")) << text;
    }
    // A failed exit is told; the exit can be pressed again. Leaving puts
    // the ammeter back and empties the resistance.
    sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 3, 40));
    plat::test::AnswerMessageBox(plat::IDOK);
    EXPECT_EQ(ClickAndSettle(page, kExitTest), (std::vector<int>{40, 40, 40}));
    EXPECT_EQ(LastBoxText(), Dict("send_failed"));
    EXPECT_TRUE(Enabled(page, kExitTest));
    EXPECT_EQ(ClickAndSettle(page, kExitTest), std::vector<int>{40});
    EXPECT_FLOAT_EQ(LastFloat(40), 0.0f);
    EXPECT_TRUE(plat::IsDlgButtonChecked(page, kAmmeter));
    EXPECT_EQ(Text(page, kResistance), "");
    EXPECT_FALSE(Enabled(page, kSendTest));
    EXPECT_TRUE(Enabled(page, kStartTrim));
}

TEST_P(SorebLoopCurrent, LeavingMidTrimOrTestReleasesTheLoop) {
    for (int start : {kStartTrim, kStartTest}) {
        const plat::HWND page = Enter();
        ASSERT_TRUE(page);
        if (start == kStartTest) {
            Click(page, kStartTest);
            ClickAndSettle(page, kSendTest);
        } else {
            ClickAndSettle(page, kStartTrim);
        }
        EXPECT_TRUE(Fixed());
        const size_t before = sim.Requests().size();
        ASSERT_TRUE(Open(3, 0));
        const std::vector<int> sent = CommandsSince(before);
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.front(), 40) << start;
        EXPECT_FLOAT_EQ(LastFloat(40), 0.0f);
        EXPECT_FALSE(Fixed());
    }
    // Leaving an idle page sends nothing of its own.
    Enter();
    const size_t before = sim.Requests().size();
    ASSERT_TRUE(Open(3, 0));
    const std::vector<int> sent = CommandsSince(before);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), 40), 0);
}

TEST_P(SorebLoopCurrent, RefusedAtAPollingAddressAndOnAFailedEntry) {
    // A failed entry leaves the page idle.
    plat::HWND page = Enter();
    ASSERT_TRUE(page);
    sim.InjectFault(sim::Fault(sim::FaultKind::Refuse, 1, 40, 9));
    plat::test::ClearRecords();
    plat::test::HandleNextModal([](plat::HWND box) { plat::test::Click(plat::GetDlgItem(box, 2016)); });
    ClickAndSettle(page, kStartTrim);
    EXPECT_TRUE(Enabled(page, kStartTrim));
    EXPECT_FALSE(Enabled(page, kSendTrim));
    EXPECT_FALSE(Fixed());

    // At polling address 3 (read by the information page) trim and test
    // are refused before anything is sent.
    Soreb([](sim::SorebDevice& d) {
        d.state.pollAddress = 3;
        d.state.loopCurrentMode = 0;
    });
    const plat::HWND info = Open(3, 1);
    ASSERT_TRUE(info);
    ClickAndSettle(info, 12069);
    page = Enter();
    for (int button : {kStartTrim, kStartTest}) {
        plat::test::AnswerMessageBox(plat::IDOK);
        EXPECT_TRUE(ClickAndSettle(page, button).empty()) << button;
        EXPECT_EQ(LastBoxText(), Dict("DIALOG7_MSG_S2")) << button;
    }
    EXPECT_FALSE(Enabled(page, kSendTest));
}

INSTANTIATE_TEST_SUITE_P(Languages, SorebLoopCurrent, ::testing::Values("CN", "EN"));

}  // namespace
}  // namespace pagee2e
