// The Yvrel_UNICODE loop-current pages of both output channels end to end:
// the program over a pseudo-terminal to the simulated level transmitter,
// the plug-in loaded by the dynamic loader, trims and loop tests driven as
// an engineer drives them.
#include "yvrel_fixture.h"

namespace pagee2e {
namespace {

constexpr int kStartTrim = 12061, kSendTrim = 12062, kExitTrim = 12065;
// Point index 0 is 4 mA and index 1 is 20 mA. The reading field holds mA while the ammeter is the
// reference and volts while a resistor is.
constexpr int kAmmeter = 25000, kR250 = 25001, kOther = 25002, kResistance = 15004, kPoint = 15010, kReading = 12080;
constexpr int kStartTest = 12067, kSendTest = 12068, kExitTest = 12069, kOthers = 25019, kManual = 12081;

class YvrelLoopCurrent : public YvrelPageTest {
protected:
    // Gives the commands caused by an action that is not a button click, such as choosing a point,
    // which sends a fixed current by itself.
    std::vector<int> Act(const std::function<void()>& act) { return ActAndSettle(nullptr, act); }
    // Item 1 is the first channel's page and item 2 the second's. The wait is on Start Test
    // because a protected device still enables it, whereas Start Trim stays disabled there and
    // would time out. A function returning a value cannot use ASSERT, so callers check the handle
    // themselves.
    plat::HWND Enter(int item) {
        const plat::HWND page = Open(2, item);
        EXPECT_TRUE(page);
        EXPECT_TRUE(WaitFor([&] { return Enabled(page, kStartTest) && Settled(); }));
        return page;
    }
};

TEST_P(YvrelLoopCurrent, FirstChannelTrimsAtBothPointsWithEachReference) {
    // Taken ahead of Enter because the page sends its first requests while it opens.
    size_t before = sim.Requests().size();
    const plat::HWND page = Enter(1);
    ASSERT_TRUE(page);
    EXPECT_EQ(CommandsSince(before).front(), 169);
    for (int id : {kStartTrim, kStartTest}) EXPECT_TRUE(Enabled(page, id)) << id;
    for (int id : {kSendTrim, kExitTrim, kAmmeter, kPoint, kReading, kSendTest, kExitTest, kOthers})
        EXPECT_FALSE(Enabled(page, id)) << id;
    Screenshot(page, "yvrel_loop_current_page");

    // Starting the trim already holds the loop at the first point, so the 4 mA request goes out
    // here and the reading is filled with the expected value.
    EXPECT_EQ(ClickAndSettle(page, kStartTrim), (std::vector<int>{40}));
    EXPECT_FLOAT_EQ(LastFloat(40), 4.0f);
    EXPECT_EQ(Text(page, kReading), "4.000");
    for (int id : {kSendTrim, kExitTrim, kAmmeter, kR250, kOther, kPoint, kReading}) EXPECT_TRUE(Enabled(page, id)) << id;
    EXPECT_FALSE(Enabled(page, kStartTrim));
    EXPECT_FALSE(Enabled(page, kStartTest));

    // The ammeter at 4 mA: the point again, then the zero trim.
    Type(page, kReading, "4.012");
    // Each Send Trim on this channel fixes the current again before trimming, so the correction is
    // made against the selected point. Command 45 goes out at 4 mA and 46 at 20 mA.
    EXPECT_EQ(ClickAndSettle(page, kSendTrim), (std::vector<int>{40, 45}));
    EXPECT_FLOAT_EQ(LastFloat(45), 4.012f);
    // The simulator stores point minus reading: 4 - 4.012 = -0.012 mA.
    Level([](sim::LevelHartDevice& d) { EXPECT_NEAR(d.state.dacZeroTrimMa, -0.012f, 1e-5); return 0; });

    // 250 ohm at 20 mA: the expected 5.000 V, the reading turned into mA.
    Click(page, kR250);
    EXPECT_EQ(Text(page, 3008), Dict("unit_v"));
    // The reference is chosen before the point, so the new expected reading is already in volts:
    // 250 x 20 / 1000 = 5.000.
    EXPECT_EQ(Act([&] { Select(page, kPoint, 1); }), (std::vector<int>{40}));
    EXPECT_FLOAT_EQ(LastFloat(40), 20.0f);
    EXPECT_EQ(Text(page, kReading), "5.000");
    Type(page, kReading, "5.004");
    EXPECT_EQ(ClickAndSettle(page, kSendTrim), (std::vector<int>{40, 46}));
    // 5.004 V across 250 ohm is 20.016 mA. The typed value is rounded to float first and only then
    // divided in double, and the expected value follows the same steps.
    EXPECT_FLOAT_EQ(LastFloat(46), static_cast<float>(static_cast<double>(5.004f) / 250.0 * 1000.0));

    // Another resistor: R x point / 1000 expected; no resistance, one that
    // does not parse, 0 or a reading that does not parse are refused
    // before anything goes out.
    Click(page, kOther);
    EXPECT_TRUE(Enabled(page, kResistance));
    Type(page, kResistance, "500");
    // Selecting the point again after typing the resistance recalculates the expected reading: 500
    // x 4 / 1000 = 2.000 V.
    EXPECT_EQ(Act([&] { Select(page, kPoint, 0); }), (std::vector<int>{40}));
    EXPECT_EQ(Text(page, kReading), "2.000");
    // Three rows spoil the resistance and the last spoils only the reading, so each input is
    // refused on its own account. The first pair spells out its type so that the plain braces
    // after it can convert to it.
    for (auto [resistance, reading] : {std::pair{"", "2.0"}, {"abc", "2.0"}, {"0", "2.0"}, {"500", "2,0x"}}) {
        Type(page, kResistance, resistance);
        Type(page, kReading, reading);
        // The answer is prepared before the click because the box opens while the click is being
        // handled.
        plat::test::AnswerMessageBox(plat::IDOK);
        // An empty list means that not even the fixed current was sent, so the input is checked
        // ahead of all traffic.
        EXPECT_TRUE(ClickAndSettle(page, kSendTrim).empty()) << resistance << " " << reading;
        EXPECT_EQ(LastBoxText(), Dict("err_input_data"));
    }
    Type(page, kResistance, "500");
    Type(page, kReading, "2.003");
    EXPECT_EQ(ClickAndSettle(page, kSendTrim), (std::vector<int>{40, 45}));
    // 2.003 V across 500 ohm is 4.006 mA.
    EXPECT_FLOAT_EQ(LastFloat(45), static_cast<float>(2.003f / 500.0f * 1000.0));

    // The trim goes with one attempt: a lost reply is not repeated.
    sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 1, 45));
    plat::test::AnswerMessageBox(plat::IDOK);
    // A retry would show up as a second 45 in this list.
    EXPECT_EQ(ClickAndSettle(page, kSendTrim), (std::vector<int>{40, 45}));
    EXPECT_EQ(LastBoxText(), Dict("send_failed"));

    // A failing fixed current sends no trim.
    sim.InjectFault(sim::Fault(sim::FaultKind::Refuse, 1, 40, 9));
    plat::test::AnswerMessageBox(plat::IDOK);
    // The list ends at the refused 40: without the loop held at the point, a trim would correct
    // against the wrong current.
    EXPECT_EQ(ClickAndSettle(page, kSendTrim), (std::vector<int>{40}));

    EXPECT_EQ(ClickAndSettle(page, kExitTrim), (std::vector<int>{40}));
    // A fixed current of 0 is the request that releases the loop; the simulator then holds no
    // fixed value.
    EXPECT_FLOAT_EQ(LastFloat(40), 0.0f);
    // Leaving the trim puts the first channel's reference back from the other resistor to the
    // ammeter.
    EXPECT_TRUE(plat::IsDlgButtonChecked(page, kAmmeter));
    for (int id : {kStartTrim, kStartTest}) EXPECT_TRUE(Enabled(page, id)) << id;
    for (int id : {kSendTrim, kExitTrim, kAmmeter, kPoint, kReading}) EXPECT_FALSE(Enabled(page, id)) << id;
    Level([](sim::LevelHartDevice& d) { EXPECT_FALSE(d.state.fixedCurrentMa); return 0; });
}

TEST_P(YvrelLoopCurrent, LoopTestPointsOthersAndTheServiceValue) {
    const plat::HWND page = Enter(1);
    ASSERT_TRUE(page);
    Click(page, kStartTest);
    EXPECT_TRUE(Enabled(page, kSendTest));
    EXPECT_FALSE(Enabled(page, kManual));
    EXPECT_EQ(Text(page, kManual), "3.800");
    const std::pair<int, float> points[] = {{25009, 3.8f}, {25011, 8.0f}, {25015, 22.8f}};
    for (auto [radio, ma] : points) {
        Click(page, radio);
        EXPECT_EQ(ClickAndSettle(page, kSendTest), (std::vector<int>{40}));
        // The value is checked as well as the command, since a radio button tied to the wrong
        // current would still send a 40.
        EXPECT_FLOAT_EQ(LastFloat(40), ma);
    }
    Click(page, kOthers);
    EXPECT_TRUE(Enabled(page, kManual));
    Type(page, kManual, "10.5");
    EXPECT_EQ(ClickAndSettle(page, kSendTest), (std::vector<int>{40}));
    EXPECT_FLOAT_EQ(LastFloat(40), 10.5f);
    Level([](sim::LevelHartDevice& d) { EXPECT_FLOAT_EQ(d.LoopCurrentMa(), 10.5f); return 0; });

    // The service value goes with one attempt, and its text gets its note
    // even when the device does not answer.
    for (const char* text : {"0.8642", "0.86420"}) {
        // With the records cleared, the box found below must come from this pass and not from the
        // one before.
        plat::test::ClearRecords();
        sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 1, 40));
        plat::test::AnswerMessageBox(plat::IDOK);
        Type(page, kManual, text);
        EXPECT_EQ(ClickAndSettle(page, kSendTest), (std::vector<int>{40})) << text;
        ASSERT_TRUE(plat::test::LastMessageBox()) << text;
        // Both texts are the same number, yet only the exact text "0.8642" brings the note, so the
        // page must compare the text and not the parsed value. The other spelling gets the
        // ordinary failure message.
        EXPECT_EQ(LastBoxText(), Dict(std::string(text) == "0.8642" ? "DIALOG7_MSG_S1" : "send_failed"));
    }
    Type(page, kManual, "twelve");
    plat::test::AnswerMessageBox(plat::IDOK);
    EXPECT_TRUE(ClickAndSettle(page, kSendTest).empty());
    EXPECT_EQ(LastBoxText(), Dict("err_input_data"));

    Type(page, kManual, "12");
    EXPECT_EQ(ClickAndSettle(page, kSendTest), (std::vector<int>{40}));
    EXPECT_EQ(ClickAndSettle(page, kExitTest), (std::vector<int>{40}));
    EXPECT_FLOAT_EQ(LastFloat(40), 0.0f);
    // On this channel Exit Test drops the Others choice and the typed 12, returning to the first
    // point and its 3.800. The second channel keeps both.
    EXPECT_TRUE(plat::IsDlgButtonChecked(page, 25009));
    EXPECT_EQ(Text(page, kManual), "3.800");
    EXPECT_FALSE(Enabled(page, kSendTest));
    EXPECT_TRUE(Enabled(page, kStartTrim));
}

TEST_P(YvrelLoopCurrent, LeavingThePageMidTrimOrTestFreesTheLoop) {
    for (int item : {1, 2}) {
        for (int start : {kStartTrim, kStartTest}) {
            plat::HWND page = Enter(item);
            ASSERT_TRUE(page);
            // Start Trim fixes the current by itself; the test branch also presses Send Test so
            // that a current is being held when the page is left.
            if (start == kStartTest) {
                Click(page, kStartTest);
                ClickAndSettle(page, kSendTest);
            } else {
                ClickAndSettle(page, start);
            }
            // Confirms that the loop really is held, as the release checks below would otherwise
            // prove nothing.
            Level([item](sim::LevelHartDevice& d) {
                EXPECT_TRUE(item == 1 ? d.state.fixedCurrentMa.has_value() : d.level.ch2FixedMa.has_value());
                return 0;
            });
            const size_t before = sim.Requests().size();
            ASSERT_TRUE(Open(3, 0));
            const std::vector<int> sent = CommandsSince(before);
            ASSERT_FALSE(sent.empty());
            // The release has to be the first request after leaving, ahead of anything the next
            // page asks for. The first channel uses command 40 and the second 140.
            EXPECT_EQ(sent.front(), item == 1 ? 40 : 140) << item << " " << start;
            EXPECT_FLOAT_EQ(LastFloat(item == 1 ? 40 : 140), 0.0f);
            Level([](sim::LevelHartDevice& d) {
                EXPECT_FALSE(d.state.fixedCurrentMa);
                EXPECT_FALSE(d.level.ch2FixedMa);
                return 0;
            });
        }
    }
}

TEST_P(YvrelLoopCurrent, SecondChannelKeepsItsReferenceAndTrimsWithoutTheFixedCurrent) {
    const plat::HWND page = Enter(2);
    ASSERT_TRUE(page);
    EXPECT_EQ(Text(page, 3006), Dict("DIALOG8_TITLE"));
    for (int id : {kAmmeter, kR250, kOther, kSendTrim}) EXPECT_FALSE(Enabled(page, id)) << id;
    Screenshot(page, "yvrel_loop_current_ch2_page");

    EXPECT_EQ(ClickAndSettle(page, kStartTrim), (std::vector<int>{140}));
    EXPECT_FLOAT_EQ(LastFloat(140), 4.0f);
    // The ammeter, checked at creation, is the only reference offered.
    EXPECT_TRUE(Enabled(page, kAmmeter));
    EXPECT_FALSE(Enabled(page, kR250));
    EXPECT_FALSE(Enabled(page, kOther));
    EXPECT_EQ(Act([&] { Select(page, kPoint, 1); }), (std::vector<int>{140}));
    EXPECT_EQ(Text(page, kReading), "20.000");
    Type(page, kReading, "19.987");
    // Unlike the first channel, the trim goes out alone, with no fixed current repeated before it.
    EXPECT_EQ(ClickAndSettle(page, kSendTrim), (std::vector<int>{142}));
    EXPECT_FLOAT_EQ(LastFloat(142), 19.987f);
    // The simulator scales this output by point over reading: 20 / 19.987 is about 1.00065, so 20
    // mA becomes about 20.013 mA.
    Level([](sim::LevelHartDevice& d) { EXPECT_NEAR(d.Ch2CurrentMa(), 20.0f * 20.0f / 19.987f, 1e-3); return 0; });

    // A trim the device does not answer is not repeated; the detail box
    // tells it.
    std::string detailText;
    // This channel reports the failure in a dialog and not a message box, so the handler reads the
    // text and must also end the dialog for the click to finish.
    plat::test::HandleNextModal([&](plat::HWND box) {
        detailText = plat::GetDlgItemText(box, 12113);
        plat::EndDialog(box, plat::IDOK);
    });
    sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 1, 142));
    EXPECT_EQ(ClickAndSettle(page, kSendTrim), (std::vector<int>{142}));
    EXPECT_EQ(detailText, Dict("send_failed"));

    EXPECT_EQ(ClickAndSettle(page, kExitTrim), (std::vector<int>{140}));
    EXPECT_FLOAT_EQ(LastFloat(140), 0.0f);

    // The test keeps its choice and typed value after Exit.
    Click(page, kStartTest);
    Click(page, kOthers);
    Type(page, kManual, "7.25");
    EXPECT_EQ(ClickAndSettle(page, kSendTest), (std::vector<int>{140}));
    // The trim whose reply was lost was carried out once, not again.
    const double gain = 20.0 / 19.987;
    // The gain counts twice, for the answered trim and for the one whose reply was lost: 7.25 x
    // 1.00065 x 1.00065 is about 7.2594 mA. A third application would give about 7.264, well
    // outside the 0.001 tolerance.
    Level([gain](sim::LevelHartDevice& d) { EXPECT_NEAR(d.Ch2CurrentMa(), 7.25 * gain * gain, 1e-3); return 0; });
    EXPECT_EQ(ClickAndSettle(page, kExitTest), (std::vector<int>{140}));
    EXPECT_TRUE(plat::IsDlgButtonChecked(page, kOthers));
    EXPECT_EQ(Text(page, kManual), "7.25");
    for (int id : {kOthers, kManual, kSendTest, kExitTest}) EXPECT_FALSE(Enabled(page, id)) << id;
    EXPECT_TRUE(Enabled(page, kStartTrim));
}

TEST_P(YvrelLoopCurrent, MultidropAndProtectedDevices) {
    // A device at polling address 3: neither trim nor test drives its loop.
    Level([](sim::LevelHartDevice& d) { d.state.pollAddress = 3; return 0; });
    for (int item : {1, 2}) {
        const plat::HWND page = Enter(item);
        ASSERT_TRUE(page);
        for (int id : {kStartTrim, kStartTest}) {
            plat::test::AnswerMessageBox(plat::IDOK);
            // Nothing may be sent on either channel: the refusal comes before the first fixed
            // current.
            EXPECT_TRUE(ClickAndSettle(page, id).empty()) << item << " " << id;
            EXPECT_EQ(LastBoxText(), Dict("DIALOG7_MSG_S2"));
        }
        ASSERT_TRUE(Open(3, 0));
    }
}

TEST_P(YvrelLoopCurrent, ProtectedDeviceOffersOnlyTheLoopTest) {
    for (int kind : {0, 1}) {
        Level([kind](sim::LevelHartDevice& d) {
            if (kind == 0) d.state.writeProtect = 1;
            else d.level.pinState = sim::kPinInvalid;
            return 0;
        });
        for (int item : {1, 2}) {
            const plat::HWND page = Enter(item);
            ASSERT_TRUE(page);
            for (int id : {kStartTrim, kSendTrim, kAmmeter, kPoint, kReading, kSendTest}) EXPECT_FALSE(Enabled(page, id));
            EXPECT_TRUE(Enabled(page, kStartTest));
            Click(page, kStartTest);
            EXPECT_EQ(ClickAndSettle(page, kSendTest), (std::vector<int>{item == 1 ? 40 : 140}));
            EXPECT_EQ(ClickAndSettle(page, kExitTest), (std::vector<int>{item == 1 ? 40 : 140}));
            // Ending the test enables Start Trim again on an unprotected device; here it has to
            // stay disabled.
            EXPECT_FALSE(Enabled(page, kStartTrim)) << kind << " " << item;
            EXPECT_TRUE(Enabled(page, kStartTest));
            ASSERT_TRUE(Open(3, 0));
        }
    }
}

// Runs every test above once per language. Expected messages are looked up through Dict, while
// number formats such as "4.000" are the same in both.
INSTANTIATE_TEST_SUITE_P(Languages, YvrelLoopCurrent, ::testing::Values("CN", "EN"));

}  // namespace
}  // namespace pagee2e
