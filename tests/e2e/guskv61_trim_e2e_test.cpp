// The GuskV61 calibration pages end to end: both loop-current outputs and
// the limit trim in this model's form (no access-state read, this model's
// messages, the service value as a setting), on the simulated transmitter
// over a pseudo-terminal with the plug-in loaded by the dynamic loader.
#include "guskv61_device.h"
#include "yvrel_fixture.h"

namespace pagee2e {
namespace {

// Control ids are unique within one page at most: 15004 is the resistance on the loop pages and
// the lower entry on the limit page, so an id from this group must not be used with the other
// page's handle.
constexpr int kAmmeter = 25000, kR250 = 25001, kOther = 25002, kResistance = 15004, kPoint = 15010, kReading = 12080;
constexpr int kStartTrim = 12061, kSendTrim = 12062, kExitTrim = 12065;
constexpr int kStartTest = 12067, kSendTest = 12068, kManualRadio = 25019, kManual = 12081;

constexpr int kLowerEntry = 15004, kUpperEntry = 19008, kLowerTrim = 2016, kUpperTrim = 19045;
constexpr int kOffsetCollected = 15008, kOffsetTarget = 15007, kCollect = 30022, kWriteOffset = 30020;
constexpr int kReadState = 19047, kCancelTrim = 30021;
constexpr int kCancelLower = 19073, kCancelUpper = 13002, kCancelOffset = 13003;

class GuskV61Trims : public LevelPageTest {
protected:
    GuskV61Trims() : LevelPageTest("GuskV61") {}
    // Takes the leading float of each request of the command, in the order sent. Payloads under
    // four bytes are skipped, so the result can be shorter than the number of requests. It suits
    // 40, 46 and 142, whose data starts with the current; 130 and 131 start with a unit byte and
    // are compared as whole byte strings instead.
    std::vector<float> Floats(size_t from, int command) {
        std::vector<float> r;
        for (const sim::Bytes& d : AllData(from, command))
            if (d.size() >= 4) r.push_back(sim::GetFloat(d.data()));
        return r;
    }
    // With no box recorded this gives an empty record, so a text comparison fails normally instead
    // of reading through an empty optional.
    static plat::test::ShownMessageBox LastBox() {
        const auto b = plat::test::LastMessageBox();
        return b ? *b : plat::test::ShownMessageBox{};
    }
    plat::HWND EnterLoop(int item) {
        const plat::HWND page = Open(2, item);
        EXPECT_TRUE(page);
        // The test button becoming enabled marks the end of the entry reads. Clicking earlier
        // could reach a control that is still disabled.
        EXPECT_TRUE(WaitFor([&] { return Enabled(page, kStartTest) && Settled(); }));
        return page;
    }
    plat::HWND EnterLimits() {
        const plat::HWND page = Open(2, 0);
        EXPECT_TRUE(page);
        // Field 30026 gets text whether or not a trim is held: with no trim it shows the
        // "not_trimed" entry. Waiting for any text therefore works for each flag setting the tests
        // use.
        EXPECT_TRUE(WaitFor([&] { return !Text(page, 30026).empty() && Settled(); }));
        return page;
    }
};

// ---------------------------------------------------------------------------
// Loop current

TEST_P(GuskV61Trims, LoopPagesTrimTwentyMilliampsThroughTheResistorInTheirOwnOrder) {
    // Both outputs run against the same simulated device. The first uses 40 and 46, the second 140
    // and 142, and each pass ends on another page so that the next one enters afresh.
    for (int item : {1, 2}) {
        SCOPED_TRACE(item);
        const size_t entered = sim.Requests().size();
        const plat::HWND page = EnterLoop(item);
        ASSERT_TRUE(page);
        // 169 would switch this device's write protection: never sent.
        const std::vector<int> entry = CommandsSince(entered);
        EXPECT_EQ(Count(entry, 169), 0u);
        // The exact entry sequence is pinned for the first output; for the second, the check is
        // just that 169 is absent.
        if (item == 1) {
            EXPECT_EQ(entry, (std::vector<int>{7, 15}));
        }
        EXPECT_EQ(Text(page, 3006), Dict(item == 1 ? "DIALOG7_TITLE" : "DIALOG8_TITLE"));
        EXPECT_EQ(Text(page, kManualRadio), Dict(item == 1 ? "DIALOG7_STATIC_S5" : "DIALOG7_STATIC_S4"));
        Screenshot(page, item == 1 ? "guskv61_loop_current_page" : "guskv61_loop_current_ch2_page");

        // The second output keeps the reference chosen before the trim.
        if (item == 2) plat::CheckRadioButton(page, kAmmeter, kOther, kR250);
        EXPECT_EQ(ClickAndSettle(page, kStartTrim), (std::vector<int>{item == 1 ? 40 : 140}));
        // The first output accepts a change of reference after the trim has started, so its
        // resistor is picked here and the reading must follow at once.
        if (item == 1) Click(page, kR250);
        // The reading is the voltage across 250 ohms: 4 mA gives 1.000 V, and the 20 mA point
        // selected next gives 5.000 V.
        EXPECT_EQ(Text(page, kReading), "1.000");
        EXPECT_EQ(ActAndSettle(page, [&] { Select(page, kPoint, 1); }), (std::vector<int>{item == 1 ? 40 : 140}));
        EXPECT_EQ(Text(page, kReading), "5.000");
        Type(page, kReading, "4.990");
        const size_t before = sim.Requests().size();
        if (item == 1) {
            // The first output sets its 20 mA point again before the trim goes out; the second
            // sends its trim alone. The typed 4.990 V over 250 ohms is 0.01996 A, so both must
            // send 19.96 mA rather than the voltage.
            EXPECT_EQ(ClickAndSettle(page, kSendTrim), (std::vector<int>{40, 46}));
            EXPECT_EQ(Floats(before, 40), (std::vector<float>{20.0f}));
            EXPECT_FLOAT_EQ(Floats(before, 46).at(0), 19.96f);
        } else {
            EXPECT_EQ(ClickAndSettle(page, kSendTrim), (std::vector<int>{142}));
            EXPECT_FLOAT_EQ(Floats(before, 142).at(0), 19.96f);
        }
        // The trim goes with one attempt; its failure is a plain box.
        const int trim = item == 1 ? 46 : 142;
        // One reply is dropped, so a repeated trim would appear as a second request. Just the trim
        // command is counted, because the first output also sends a 40 ahead of it.
        sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 1, trim));
        plat::test::AnswerMessageBox(plat::IDOK);
        const std::vector<int> lost = ClickAndSettle(page, kSendTrim);
        EXPECT_EQ(Count(lost, trim), 1u);
        EXPECT_EQ(LastBox().text, Dict("send_failed"));
        EXPECT_EQ(LastBox().caption, Dict("error"));

        // The other resistor without a resistance: named before anything
        // goes out (the second output keeps its reference while trimming).
        if (item == 1) {
            Click(page, kOther);
            Type(page, kResistance, "");
            plat::test::AnswerMessageBox(plat::IDOK);
            EXPECT_TRUE(ClickAndSettle(page, kSendTrim).empty());
            EXPECT_EQ(LastBox().text, Dict("DIALOG7_MSG_S3"));
        }
        EXPECT_EQ(ClickAndSettle(page, kExitTrim), (std::vector<int>{item == 1 ? 40 : 140}));
        ASSERT_TRUE(Open(3, 1));
    }
}

TEST_P(GuskV61Trims, ServiceValueIsASettingSentOnceWithThePowerLockWarning) {
    const plat::HWND page = EnterLoop(1);
    ASSERT_TRUE(page);
    Click(page, kStartTest);
    Click(page, kManualRadio);
    // The default: its exact text warns whatever the reply; a text that
    // only reads the same as a number goes with one attempt and no warning.
    for (const char* text : {"0.5791", "0.57910"}) {
        SCOPED_TRACE(text);
        // A single lost reply is enough to tell one attempt from several: any retry would add
        // another 40 to the list below.
        sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 1, 40));
        plat::test::AnswerMessageBox(plat::IDOK);
        Type(page, kManual, text);
        EXPECT_EQ(ClickAndSettle(page, kSendTest), (std::vector<int>{40}));
        const bool exact = std::string(text) == "0.5791";
        EXPECT_EQ(LastBox().text, Dict(exact ? "DIALOG7_MSG_S1" : "send_failed"));
        EXPECT_EQ(LastBox().caption, Dict(exact ? "note" : "error"));
        if (exact) {
            EXPECT_TRUE(LastBox().type & plat::MB_ICONWARNING);
        }
    }
    // config.ini holds another value: that one warns, the default no more.
    ASSERT_TRUE(plat::IniWriteString(folder.Dir() + "config.ini", "GUSKV61_CURRENT_TRIM", "SERVICE_CODE", "1.2345"));
    plat::test::AnswerMessageBox(plat::IDOK);
    Type(page, kManual, "1.2345");
    EXPECT_EQ(ClickAndSettle(page, kSendTest), (std::vector<int>{40}));
    EXPECT_EQ(LastBox().text, Dict("DIALOG7_MSG_S1"));
    // (The device refuses so small a current: the plain failure box.)
    plat::test::AnswerMessageBox(plat::IDOK);
    Type(page, kManual, "0.5791");
    EXPECT_EQ(ClickAndSettle(page, kSendTest), (std::vector<int>{40}));
    EXPECT_NE(LastBox().text, Dict("DIALOG7_MSG_S1"));
    EXPECT_EQ(LastBox().caption, Dict("error"));

    // Leaving the page in the test frees the loop.
    Type(page, kManual, "12");
    // An accepted current leaves the loop fixed at 12 mA, which is the state that leaving the page
    // has to undo.
    EXPECT_EQ(ClickAndSettle(page, kSendTest), (std::vector<int>{40}));
    const size_t before = sim.Requests().size();
    ASSERT_TRUE(Open(3, 1));
    // Command 40 with 0.0 ends fixed-current mode. Exactly one such request is expected, and the
    // device must then hold no fixed current.
    EXPECT_EQ(Floats(before, 40), (std::vector<float>{0.0f}));
    Level([](sim::LevelHartDevice& d) { EXPECT_FALSE(d.state.fixedCurrentMa); return 0; });
}

TEST_P(GuskV61Trims, MultidropDeviceRefusesWithEachChannelsMessage) {
    // A non-zero polling address makes this a multidrop device. It is set before the page opens,
    // so the entry reads can pick it up.
    Level([](sim::LevelHartDevice& d) { d.state.pollAddress = 3; return 0; });
    for (int item : {1, 2}) {
        const plat::HWND page = EnterLoop(item);
        ASSERT_TRUE(page);
        for (int id : {kStartTrim, kStartTest}) {
            plat::test::AnswerMessageBox(plat::IDOK);
            // The refusal comes from the host: no request goes out for either start button.
            EXPECT_TRUE(ClickAndSettle(page, id).empty()) << item << " " << id;
            EXPECT_EQ(LastBox().text, Dict(item == 1 ? "DIALOG7_MSG_S2" : "DIALOG8_MSG_S2"));
        }
        // Neither start went through, so the controls that belong to a running trim or test must
        // stay disabled.
        for (int id : {kSendTrim, kExitTrim, kSendTest, kPoint}) EXPECT_FALSE(Enabled(page, id)) << id;
        ASSERT_TRUE(Open(3, 1));
    }
}

// ---------------------------------------------------------------------------
// Limit trim

TEST_P(GuskV61Trims, LimitEntryWithoutTrimsAndLimitsSentAsTypedInMetres) {
    // Unit 45 is metres, and zero flags mean no trim is held. Both have to be in place before
    // entry, which reads them.
    Level([](sim::LevelHartDevice& d) {
        d.state.rangeUnit = 45;
        d.maker.trimFlags = 0;
        return 0;
    });
    const size_t entered = sim.Requests().size();
    const plat::HWND page = EnterLimits();
    ASSERT_TRUE(page);
    EXPECT_EQ(CommandsSince(entered), (std::vector<int>{14, 15, 202}));
    EXPECT_EQ(Subs(entered, 202), (std::vector<int>{0x00}));
    for (int id : {30026, 19009, 18225, 18226, 18227}) EXPECT_EQ(Text(page, id), Dict("not_trimed")) << id;
    for (int id : {kCancelLower, kCancelUpper, kCancelOffset}) EXPECT_FALSE(Enabled(page, id)) << id;
    // Without this check an empty unit field would let the label comparison below pass with empty
    // brackets.
    ASSERT_FALSE(Text(page, 3011).empty());
    EXPECT_EQ(Text(page, 17080), Dict("DIALOG6_STATIC_S9") + "(" + Text(page, 3011) + ")");
    Screenshot(page, "guskv61_limit_trim_page");

    plat::test::AnswerMessageBox(plat::IDOK);
    EXPECT_TRUE(ClickAndSettle(page, kCancelTrim).empty());
    // This message is for a device holding no trims. When trims are held but no box is checked, a
    // different one appears, as the cancel test shows.
    EXPECT_EQ(LastBox().text, Dict("DIALOG6_MSG_S9"));
    for (auto [entry, button, key] : {std::tuple{kLowerEntry, kLowerTrim, "DIALOG6_MSG_S5"},
                                      std::tuple{kUpperEntry, kUpperTrim, "DIALOG6_MSG_S6"}}) {
        Type(page, entry, "");
        plat::test::AnswerMessageBox(plat::IDOK);
        EXPECT_TRUE(ClickAndSettle(page, button).empty()) << key;
        EXPECT_EQ(LastBox().text, Dict(key));
    }
    Type(page, kLowerEntry, "1.5");
    size_t before = sim.Requests().size();
    plat::test::AnswerMessageBox(plat::IDYES);
    EXPECT_EQ(ClickAndSettle(page, kLowerTrim), (std::vector<int>{15, 131, 202, 202}));
    EXPECT_EQ(LastBox().text, Dict("DIALOG6_MSG_S0"));
    EXPECT_EQ(LastBox().caption, Dict("note"));
    // The limit goes out as unit 45 and 1.5, exactly as typed. The point shift, by contrast,
    // converts metres to millimetres.
    EXPECT_EQ(LastData(before, 131), Cat({45}, FloatBytes(1.5f)));
    Type(page, kUpperEntry, "2.75");
    before = sim.Requests().size();
    plat::test::AnswerMessageBox(plat::IDYES);
    EXPECT_EQ(ClickAndSettle(page, kUpperTrim), (std::vector<int>{15, 130, 202, 202}));
    EXPECT_EQ(LastData(before, 130), Cat({45}, FloatBytes(2.75f)));
    // The state read turns on the boxes of the trims now held.
    EXPECT_EQ(ClickAndSettle(page, kReadState), (std::vector<int>{202}));
    EXPECT_TRUE(Enabled(page, kCancelLower));
    EXPECT_TRUE(Enabled(page, kCancelUpper));
    EXPECT_FALSE(Enabled(page, kCancelOffset));
}

TEST_P(GuskV61Trims, PointShiftInMetresGoesOutInMillimetresWithoutAPinTest) {
    Level([](sim::LevelHartDevice& d) {
        d.state.rangeUnit = 45;
        d.maker.trimFlags = 0x18;
        return 0;
    });
    const plat::HWND page = EnterLimits();
    ASSERT_TRUE(page);
    Collect(page, kCollect, "guskv61_limit_collect_popup", {}, {}, 2016);
    EXPECT_FALSE(Text(page, kOffsetCollected).empty());

    // An empty target, then an empty collected value: each its own box.
    Type(page, kOffsetTarget, "");
    plat::test::AnswerMessageBox(plat::IDOK);
    EXPECT_TRUE(ClickAndSettle(page, kWriteOffset).empty());
    EXPECT_EQ(LastBox().text, Dict("DIALOG6_MSG_S8"));
    EXPECT_EQ(LastBox().caption, Dict("note"));
    plat::SetDlgItemText(page, kOffsetCollected, "");
    Type(page, kOffsetTarget, "1.250");
    plat::test::AnswerMessageBox(plat::IDOK);
    EXPECT_TRUE(ClickAndSettle(page, kWriteOffset).empty());
    EXPECT_EQ(LastBox().text, Dict("DIALOG6_MSG_S7"));
    EXPECT_EQ(LastBox().caption, Dict("error"));

    // A fixed value replaces the collected one so that the bytes sent can be predicted.
    plat::SetDlgItemText(page, kOffsetCollected, "1.234");
    const size_t before = sim.Requests().size();
    plat::test::AnswerMessageBox(plat::IDYES);
    EXPECT_EQ(ClickAndSettle(page, kWriteOffset), (std::vector<int>{15, 200, 201, 202, 201, 201, 201}));
    EXPECT_EQ(LastBox().text, Dict("DIALOG6_MSG_S2"));
    const std::vector<sim::Bytes> writes = MakerData(before, 201);
    ASSERT_EQ(writes.size(), 4u);
    // The expected write is 0x09 with three zero bytes, 1.234 m as 1234.0, unit 49 for
    // millimetres, then 1.250 m as 1250.0. That makes 13 bytes, padded with zeros to 18.
    sim::Bytes shift{0x09, 0, 0, 0};
    sim::PutFloat(shift, 1234.0f);
    shift.push_back(49);
    sim::PutFloat(shift, 1250.0f);
    shift.resize(18, 0);
    EXPECT_EQ(writes[0], shift);
    // The second 201 follows the 202 and carries the new flags: the 0x18 already held plus 0x20
    // for the shift gives 0x38.
    EXPECT_EQ(writes[1][1], 0x38);
    Level([](sim::LevelHartDevice& d) { EXPECT_EQ(d.maker.trimFlags, 0x38); return 0; });
}

TEST_P(GuskV61Trims, CancelQuestionNamesTheCheckedTrims) {
    Level([](sim::LevelHartDevice& d) {
        d.maker.trimFlags = 0x38;
        return 0;
    });
    const plat::HWND page = EnterLimits();
    ASSERT_TRUE(page);
    for (int id : {kCancelLower, kCancelUpper, kCancelOffset}) EXPECT_TRUE(Enabled(page, id)) << id;
    // Boxes enabled, none checked.
    plat::test::AnswerMessageBox(plat::IDOK);
    EXPECT_TRUE(ClickAndSettle(page, kCancelTrim).empty());
    EXPECT_EQ(LastBox().text, Dict("DIALOG6_MSG_S3"));

    plat::CheckDlgButton(page, kCancelLower, 1);
    plat::CheckDlgButton(page, kCancelOffset, 1);
    // Answering No must send nothing, while the question still shows how the names of the checked
    // trims are joined.
    plat::test::AnswerMessageBox(plat::IDNO);
    EXPECT_TRUE(ClickAndSettle(page, kCancelTrim).empty());
    EXPECT_EQ(LastBox().text, Dict("DIALOG6_MSG_S4") + "\"" + Dict("DIALOG6_CANCEL_S0") + "\", \"" +
                                  Dict("DIALOG6_CANCEL_S2") + "\"" + Dict("DIALOG6_MSG_S10"));
    EXPECT_EQ(LastBox().caption, Dict("error"));
    // The literal sentence checks the assembled wording itself, which a comparison built from the
    // same dictionary entries cannot do. Wrapping the language in std::string makes this a
    // comparison of text.
    if (GetParam() == std::string("CN")) {
        EXPECT_EQ(LastBox().text, "提示: 是否确定取消\"下限校准\", \"零点校准\", 是否继续?");
    }

    // The upper trim alone out of 0x38 leaves 0x10.
    plat::CheckDlgButton(page, kCancelLower, 0);
    plat::CheckDlgButton(page, kCancelOffset, 0);
    plat::CheckDlgButton(page, kCancelUpper, 1);
    const size_t before = sim.Requests().size();
    plat::test::AnswerMessageBox(plat::IDYES);
    EXPECT_EQ(ClickAndSettle(page, kCancelTrim), (std::vector<int>{202, 201, 201}));
    EXPECT_EQ(Subs(before, 201), (std::vector<int>{0x00, 0xFF}));
    // 0x38 is 0x20 + 0x10 + 0x08. With 0x10 left, cancelling the upper trim has cleared 0x08 and
    // also 0x20, the bit the point shift sets.
    Level([](sim::LevelHartDevice& d) { EXPECT_EQ(d.maker.trimFlags, 0x10); return 0; });
}

// Each test runs once per language. "CN" has to stay in the list for the literal question text
// above to be checked.
INSTANTIATE_TEST_SUITE_P(Languages, GuskV61Trims, ::testing::Values("CN", "EN"));

}  // namespace
}  // namespace pagee2e
