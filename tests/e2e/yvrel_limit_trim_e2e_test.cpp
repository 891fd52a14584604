// The Yvrel_UNICODE limit trim page end to end: lower and upper trims in the
// range unit, the PV offset collected through its popup and written in mm,
// the trim states and every cancel combination, on the simulated level
// transmitter over a pseudo-terminal.
#include "yvrel_fixture.h"

namespace pagee2e {
namespace {

// Drives the limit trim page at tree address (2, 0) against the simulated transmitter and judges
// each action from two sides: the requests logged since it began and the values the device then
// holds. A test sets the device's state through Level, opens the page, queues the answers to the
// coming message boxes, clicks, and compares command numbers, sub-commands and data bytes. The
// page shows values in the range unit while the device stores millimetres, so the checks convert
// between them. Sub-command 0x00 carries the trim flags: 0x10 for the lower trim, 0x08 for the
// upper and 0x20 for the PV offset.
constexpr int kLowerEntry = 15004, kUpperEntry = 19008, kLowerTrim = 2016, kUpperTrim = 19045;
constexpr int kOffsetCollected = 15008, kOffsetTarget = 15007, kCollect = 30022, kWriteOffset = 30020;
constexpr int kReadTrimData = 19046, kCancelTrim = 30021;
constexpr int kCancelLower = 19073, kCancelUpper = 13002, kCancelOffset = 13003;

class YvrelLimitTrim : public YvrelPageTest {
protected:
    // The 201 / 202 requests since from: their data after the guard prefix.
    std::vector<sim::Bytes> MakerData(size_t from, int command) {
        // Hides the base fixture's method of the same name. Requests with fewer than three data
        // bytes are left out, so each entry has at least its sub-command and Subs may read d[0]
        // unchecked.
        std::vector<sim::Bytes> r;
        const auto log = sim.Requests();
        for (size_t i = from; i < log.size(); ++i)
            if (log[i].command == command && log[i].data.size() >= 3)
                r.emplace_back(log[i].data.begin() + 2, log[i].data.end());
        return r;
    }
    std::vector<int> Subs(size_t from, int command) {
        std::vector<int> subs;
        for (const auto& d : MakerData(from, command)) subs.push_back(d[0]);
        return subs;
    }
    // Searches the whole log backwards, not just the requests since some point, so it can return
    // one from an earlier step. Callers first check that the command went out in the step at hand.
    // Without a match the result is empty.
    sim::Bytes LastOf(int command) {
        const auto log = sim.Requests();
        for (size_t i = log.size(); i-- > 0;)
            if (log[i].command == command) return log[i].data;
        return {};
    }
    // The data expected of trim commands 130 and 131: the range unit's code, then the value in
    // that unit, not converted to mm.
    static sim::Bytes UnitAndFloat(uint8_t unit, float v) {
        sim::Bytes b{unit};
        sim::PutFloat(b, v);
        return b;
    }
    // Waits for the text of 30026 as well as for Settled, so a test starts on a page that its
    // entry has filled in. A failed EXPECT does not stop the test, so callers assert the returned
    // page themselves.
    plat::HWND Enter() {
        const plat::HWND page = Open(2, 0);
        EXPECT_TRUE(page);
        EXPECT_TRUE(WaitFor([&] { return !Text(page, 30026).empty() && Settled(); }));
        return page;
    }
};

TEST_P(YvrelLimitTrim, EntryReadsTheStoredValuesOfTheActiveTrimsOnly) {
    Level([](sim::LevelHartDevice& d) {
        // 0x18 marks the lower and upper trims as active and leaves the offset's 0x20 clear. The
        // entry is therefore expected to read the flags (0x00), the lower values (0x06) and the
        // upper values (0x07), and nothing for the offset.
        d.maker.trimFlags = 0x18;
        d.maker.lower1 = 100.0f;
        d.maker.lower2 = 110.0f;
        d.maker.upper1 = 1900.0f;
        d.maker.upper2 = 1950.0f;
        return 0;
    });
    const size_t before = sim.Requests().size();
    const plat::HWND page = Enter();
    ASSERT_TRUE(page);
    EXPECT_EQ(CommandsSince(before).front(), 169);
    EXPECT_EQ(Subs(before, 202), (std::vector<int>{0x00, 0x06, 0x07}));
    EXPECT_EQ(Text(page, 18225), Dict("trimed"));
    EXPECT_EQ(Text(page, 18226), Dict("trimed"));
    EXPECT_EQ(Text(page, 18227), Dict("not_trimed"));
    EXPECT_EQ(Text(page, 30026), Dict("trimed"));
    // Each limit's second stored value goes to 2014 or 15006 and its first to 2015 or 2013. The
    // four numbers differ, so a swapped field would show.
    const std::pair<int, double> values[] = {{2014, 110.0}, {2015, 100.0}, {15006, 1950.0}, {2013, 1900.0}};
    for (auto [id, v] : values) EXPECT_DOUBLE_EQ(std::stod(Text(page, id)), v) << id;
    EXPECT_EQ(Text(page, 3011), Dict("unit_mm"));
    Screenshot(page, "yvrel_limit_trim_page");
}

TEST_P(YvrelLimitTrim, LimitTrimsAndThePvOffsetInMillimetresAndFeet) {
    // Unit code and millimetres per unit: 49 is mm, 44 is feet. The flags are cleared in each
    // round, or the second would start with the first round's trims already set.
    for (const auto& [unit, mmPer] : {std::pair<uint8_t, double>{49, 1.0}, {44, 304.8}}) {
        SCOPED_TRACE(unit);
        Level([unit](sim::LevelHartDevice& d) {
            d.state.rangeUnit = unit;
            d.maker.trimFlags = 0;
            return 0;
        });
        const plat::HWND page = Open(2, 0);
        ASSERT_TRUE(page);
        ASSERT_TRUE(WaitFor(Settled));

        // A value that is no number is refused before anything goes out;
        // answering No sends nothing either.
        for (const char* bad : {"", "12a", "1,5"}) {
            Type(page, kLowerEntry, bad);
            plat::test::AnswerMessageBox(plat::IDOK);
            EXPECT_TRUE(ClickAndSettle(page, kLowerTrim).empty()) << bad;
            EXPECT_EQ(LastBoxText(), Dict("err_input_data"));
        }
        Type(page, kLowerEntry, "4.5");
        // The answer is queued before the click because the box opens while ClickAndSettle is
        // running. With No there is no request, and the box itself tells that method that the
        // click took effect.
        plat::test::AnswerMessageBox(plat::IDNO);
        EXPECT_TRUE(ClickAndSettle(page, kLowerTrim).empty());

        size_t before = sim.Requests().size();
        plat::test::AnswerMessageBox(plat::IDYES);
        // 131 carries the trim. The two 202 requests after it read back the flags (0x00) and the
        // lower values (0x06); the upper trim does the same with 130 and 0x07.
        EXPECT_EQ(ClickAndSettle(page, kLowerTrim), (std::vector<int>{15, 131, 202, 202}));
        EXPECT_EQ(LastOf(131), UnitAndFloat(unit, 4.5f));
        EXPECT_EQ(Subs(before, 202), (std::vector<int>{0x00, 0x06}));
        Type(page, kUpperEntry, "9.5");
        before = sim.Requests().size();
        plat::test::AnswerMessageBox(plat::IDYES);
        EXPECT_EQ(ClickAndSettle(page, kUpperTrim), (std::vector<int>{15, 130, 202, 202}));
        EXPECT_EQ(LastOf(130), UnitAndFloat(unit, 9.5f));
        EXPECT_EQ(Subs(before, 202), (std::vector<int>{0x00, 0x07}));
        Level([mmPer](sim::LevelHartDevice& d) {
            EXPECT_EQ(d.maker.trimFlags & 0x18, 0x18);
            // The device converts what it was sent: in the feet round 4.5 becomes 4.5 * 304.8 =
            // 1371.6 mm and 9.5 becomes 2895.6 mm.
            EXPECT_NEAR(d.maker.lower2, 4.5 * mmPer, 1e-3);
            EXPECT_NEAR(d.maker.upper2, 9.5 * mmPer, 1e-3);
            return 0;
        });
        // Read shows what the device stored, in the range unit.
        EXPECT_EQ(ClickAndSettle(page, kReadTrimData), (std::vector<int>{15, 202, 202, 202}));
        EXPECT_NEAR(std::stod(Text(page, 2014)), 4.5, 1e-4);
        EXPECT_NEAR(std::stod(Text(page, 15006)), 9.5, 1e-4);

        // The PV offset: the raw level collected, then written in mm with
        // the target, the offset bit set, stored and the session ended.
        Collect(page, kCollect, unit == 49 ? "yvrel_limit_collect_popup" : "", {}, {}, 2016);
        const std::string collected = Text(page, kOffsetCollected);
        ASSERT_FALSE(collected.empty());
        const double raw = Level([](sim::LevelHartDevice& d) { return d.RawFloat1Mm(); });
        // The simulator's time stands still, so the raw level read here is still the one
        // collected. The tolerance is in mm: in feet, 0.2 mm is about 0.00066, so the page's text
        // needs enough decimals.
        EXPECT_NEAR(std::stod(collected) * mmPer, raw, 0.2);
        Type(page, kOffsetTarget, "abc");
        plat::test::AnswerMessageBox(plat::IDOK);
        EXPECT_TRUE(ClickAndSettle(page, kWriteOffset).empty());
        EXPECT_EQ(LastBoxText(), Dict("err_input_data"));
        Type(page, kOffsetTarget, unit == 49 ? "1260" : "4.2");
        before = sim.Requests().size();
        plat::test::AnswerMessageBox(plat::IDYES);
        // 201 goes out four times: the offset (0x09), the flags (0x00), then 0xFE and 0xFF. The
        // 202 between the first two reads the current flags, so that the offset bit is added to
        // them: 0x18 | 0x20 = 0x38.
        EXPECT_EQ(ClickAndSettle(page, kWriteOffset), (std::vector<int>{169, 15, 200, 201, 202, 201, 201, 201}));
        EXPECT_EQ(LastOf(200), (sim::Bytes{3}));
        const std::vector<sim::Bytes> writes = MakerData(before, 201);
        ASSERT_EQ(writes.size(), 4u);
        sim::Bytes offset{0x09, 0, 0, 0};
        // Built from the text on the page, multiplied as a double and only then narrowed to float.
        // The comparison is byte for byte, so the page has to convert the number it shows in the
        // same way.
        sim::PutFloat(offset, static_cast<float>(std::stod(collected) * mmPer));
        // The unit byte is mm in both rounds, since both floats are already converted; a target of
        // 4.2 ft goes out as 1280.16.
        offset.push_back(49);
        sim::PutFloat(offset, static_cast<float>((unit == 49 ? 1260.0 : 4.2) * mmPer));
        offset.resize(18, 0);
        EXPECT_EQ(writes[0], offset);
        EXPECT_EQ(writes[1][0], 0x00);
        EXPECT_EQ(writes[1][1], 0x38);
        EXPECT_EQ(writes[2], (sim::Bytes{0xFE, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
        EXPECT_EQ(writes[3][0], 0xFF);
        Level([](sim::LevelHartDevice& d) { EXPECT_EQ(d.maker.trimFlags & 0x20, 0x20); return 0; });
        // Leaves for another page, so that the next round opens (2, 0) again after the range unit
        // has changed.
        ASSERT_TRUE(Open(3, 0));
    }
}

TEST_P(YvrelLimitTrim, CancelClearsTheChosenTrimsAndCarriesTheOtherBits) {
    struct Case {
        bool lower, upper, offset;
        uint8_t before;
        std::vector<int> subs;  // 201 sub-commands in order
        uint8_t written;
    };
    // Cancelling only the lower trim takes 0x38 to 0x08: its own 0x10 goes, and the offset's 0x20
    // with it. The upper trim alone likewise leaves 0x10. The last case starts from 0x3D to show
    // that the unrelated bits 0x05 survive.
    const Case cases[] = {
        {true, false, false, 0x38, {0x00, 0xFF}, 0x08},
        {false, true, false, 0x38, {0x00, 0xFF}, 0x10},
        {false, false, true, 0x38, {0x09, 0xFE, 0x00, 0xFF}, 0x18},
        {true, true, false, 0x38, {0x00, 0xFF}, 0x00},
        {true, true, true, 0x3D, {0x09, 0xFE, 0x00, 0xFF}, 0x05},
    };
    const plat::HWND page = Enter();
    ASSERT_TRUE(page);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.written));
        // The flags change in the device while the page stays open, so the page must read them
        // again before it writes; the single 202 expected below is that read. A zero shift other
        // than 0 makes its clearing visible.
        Level([&](sim::LevelHartDevice& d) {
            d.maker.trimFlags = c.before;
            d.maker.zeroShift = 5.0f;
            return 0;
        });
        plat::CheckDlgButton(page, kCancelLower, c.lower);
        plat::CheckDlgButton(page, kCancelUpper, c.upper);
        plat::CheckDlgButton(page, kCancelOffset, c.offset);
        const size_t before = sim.Requests().size();
        plat::test::AnswerMessageBox(plat::IDYES);
        ClickAndSettle(page, kCancelTrim);
        EXPECT_EQ(Subs(before, 202), (std::vector<int>{0x00}));
        EXPECT_EQ(Subs(before, 201), c.subs);
        const std::vector<sim::Bytes> writes = MakerData(before, 201);
        // Cancelling the offset writes 0x09 with zeros for both values and for the unit byte too.
        if (c.offset) { EXPECT_EQ(writes.front(), (sim::Bytes{0x09, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})); }
        Level([&](sim::LevelHartDevice& d) {
            EXPECT_EQ(d.maker.trimFlags, c.written);
            if (c.offset) { EXPECT_EQ(d.maker.zeroShift, 0.0f); }
            return 0;
        });
    }
    // With no box checked there is nothing to cancel: the page shows a message and sends nothing.
    for (int id : {kCancelLower, kCancelUpper, kCancelOffset}) plat::CheckDlgButton(page, id, 0);
    plat::test::AnswerMessageBox(plat::IDOK);
    EXPECT_TRUE(ClickAndSettle(page, kCancelTrim).empty());
    EXPECT_EQ(LastBoxText(), Dict("DIALOG6_MSG_S3"));
}

TEST_P(YvrelLimitTrim, PvOffsetOfALockedDeviceAndCollectBesideARunningOperation) {
    const plat::HWND page = Enter();
    ASSERT_TRUE(page);
    // The service PIN not accepted: only 169 goes out.
    Level([](sim::LevelHartDevice& d) { d.level.pinState = sim::kPinInvalid; return 0; });
    // Puts in a collected value directly, without the popup, so that the write has two valid
    // numbers and gets as far as the PIN check.
    plat::SetDlgItemText(page, kOffsetCollected, "1250");
    Type(page, kOffsetTarget, "1260");
    // Two boxes come up, so two answers are queued: Yes for the question, then OK for the PIN
    // message.
    plat::test::AnswerMessageBox(plat::IDYES);
    plat::test::AnswerMessageBox(plat::IDOK);
    EXPECT_EQ(ClickAndSettle(page, kWriteOffset), (std::vector<int>{169}));
    EXPECT_EQ(LastBoxText(), Dict("pin_invalid"));

    // While a page operation runs, Collect opens no popup: the two would
    // stage their requests in the host at once.
    sim.InjectFault(sim::Fault(sim::FaultKind::LateReply, 1, 15, 0, 1500));
    // A plain Click, because ClickAndSettle would wait for the read to end. The late reply to 15,
    // the first request of a read, keeps the operation running while Collect is clicked.
    Click(page, kReadTrimData);
    ASSERT_TRUE(WaitFor([&] { return !sim.Requests().empty() && !Settled(); }));
    ClickWhileRunning(page, kCollect);
    EXPECT_TRUE(plat::test::ModalDialogs().empty());
    EXPECT_TRUE(WaitFor(Settled));
}

INSTANTIATE_TEST_SUITE_P(Languages, YvrelLimitTrim, ::testing::Values("CN", "EN"));

}  // namespace
}  // namespace pagee2e
