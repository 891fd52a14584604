// The capacitance calibration page against the simulated capacitive
// transmitter: the entry read, the two-point calibration collected through
// the popup and written in the order low point, high point, count, the
// write's checks, the cancel, and a device that refuses writes.
#include "tavik_calibration_fixture.h"

namespace pagee2e {
namespace {

constexpr int kLowCollected = 19012, kLowStandard = 19011, kHighCollected = 19007, kHighStandard = 19010;
constexpr int kPoints = 15010, kCollectLow = 19045, kCollectHigh = 19044;
constexpr int kCancel = 12072, kRead = 12071, kWrite = 12070;
// The controls that choosing "2" turns on and "0" turns off. The count and the buttons below are
// left out, as they follow the device's access state instead.
constexpr int kPointControls[] = {kLowCollected, kLowStandard, kHighCollected, kHighStandard, kCollectLow, kCollectHigh};

// Each test runs once per language. Device state is set straight in the simulator, without
// traffic, so the page learns of it at its next entry read or a click on Read.
class TavikCapacitance : public TavikCalibrationTest {
protected:
    // Returns once the page has settled, so the commands of the entry read are already in the
    // request log. A failure here does not stop the test; the callers assert on the returned
    // window.
    plat::HWND Enter() {
        const plat::HWND page = Open(2, 0);
        EXPECT_TRUE(page);
        EXPECT_TRUE(WaitFor(Settled));
        return page;
    }
    // Each pair is collected value first, then standard. Call it before Enter when the entry read
    // is to show these points.
    void Calibrated(float lowCollected, float lowStandard, float highCollected, float highStandard) {
        Tavik([&](sim::TavikDevice& d) {
            d.calibration.probe.capPointCount = 2;
            d.calibration.probe.capPoints = {std::pair{lowCollected, lowStandard}, std::pair{highCollected, highStandard}};
            return 0;
        });
    }
    // An enabled control clears none and a disabled one clears all, so a mixed state leaves both
    // false: the expectation fails and the result is false.
    bool PointsEnabled(plat::HWND page) {
        bool all = true, none = true;
        for (int id : kPointControls) (Enabled(page, id) ? none : all) = false;
        EXPECT_TRUE(all || none) << "the point controls go together";
        return all;
    }
    // Takes text, not numbers, so that an empty or unreadable entry can be typed too. The callers
    // choose "2" first, because the edits are off otherwise.
    void TypePoints(plat::HWND page, const char* lowCollected, const char* lowStandard, const char* highCollected,
                    const char* highStandard) {
        Type(page, kLowCollected, lowCollected);
        Type(page, kLowStandard, lowStandard);
        Type(page, kHighCollected, highCollected);
        Type(page, kHighStandard, highStandard);
    }
};

TEST_P(TavikCapacitance, EntryReadsTheCountAndBothPointsOnceAndShowsThem) {
    Calibrated(152.5f, 150.0f, 321.25f, 320.0f);
    // Taken before Enter, so that the slice of the log starts with the entry's own first command.
    const size_t entered = sim.Requests().size();
    const plat::HWND page = Enter();
    ASSERT_TRUE(page);
    EXPECT_EQ(CommandsSince(entered), (std::vector<int>{169, 202, 202, 202}));
    const std::vector<sim::Bytes> reads = MakerData(entered, 202);
    ASSERT_EQ(reads.size(), 3u);
    // Record 0x0F holds the count and 0x10 a point, whose second byte selects low (0) or high (1).
    EXPECT_EQ(reads[0], (sim::Bytes{0x0F, 0, 0}));
    EXPECT_EQ(reads[1], (sim::Bytes{0x10, 0, 0}));
    EXPECT_EQ(reads[2], (sim::Bytes{0x10, 1, 0}));
    EXPECT_EQ(Text(page, kPoints), "2");
    const std::pair<int, const char*> shown[] = {
        {kLowCollected, "152.5"}, {kLowStandard, "150"}, {kHighCollected, "321.25"}, {kHighStandard, "320"}};
    // Compared as numbers, so trailing zeros in the page's format do not matter.
    for (auto [id, text] : shown) EXPECT_EQ(std::stod(Text(page, id)), std::stod(text)) << id;
    EXPECT_TRUE(PointsEnabled(page));
    EXPECT_EQ(Text(page, 3013), Dict("DIALOG4_STATIC_S3") + "(" + Dict("unit_pf") + ")");
    Screenshot(page, "tavik_capacitance_page");

    // Entered again with every record valid: the access state alone.
    Open(2, 1);
    // Marked after the other page has been opened, which keeps that page's traffic out of the
    // comparison.
    const size_t again = sim.Requests().size();
    ASSERT_TRUE(Enter());
    EXPECT_EQ(CommandsSince(again), (std::vector<int>{169}));
    // Read reads everything.
    EXPECT_EQ(ClickAndSettle(page, kRead), (std::vector<int>{169, 202, 202, 202}));
}

TEST_P(TavikCapacitance, TwoPointCalibrationCollectedAndWrittenLowHighCount) {
    const plat::HWND page = Enter();
    ASSERT_TRUE(page);
    // Not calibrated: the points stay off until "2" is chosen.
    EXPECT_EQ(Text(page, kPoints), "0");
    EXPECT_FALSE(PointsEnabled(page));
    // The list holds "0" at index 0 and "2" at index 1.
    Select(page, kPoints, 1);
    EXPECT_TRUE(PointsEnabled(page));

    // Collect without the point's standard value: its box, no popup.
    Type(page, kLowStandard, "");
    plat::test::ClearRecords();
    plat::test::AnswerMessageBox(plat::IDOK);
    Click(page, kCollectLow);
    EXPECT_EQ(LastBoxText(), Dict("err_input_data"));
    EXPECT_EQ(plat::test::OpenModal(), nullptr);

    // The level at 500 mm: the probe's 40 pF measured as 43.3 pF.
    Tavik([](sim::TavikDevice& d) {
        d.level.float1Mm = 500.0;
        // Without the wobble each poll gives the same reading, which the exact text "43.300" below
        // relies on.
        d.level.levelWobbleMm = 0.0;
        return 0;
    });
    Type(page, kLowStandard, "40");
    const size_t before = sim.Requests().size();
    Collect(page, kCollectLow, "tavik_capacitance_popup", {}, [&](plat::HWND popup) {
        EXPECT_EQ(plat::GetWindowText(popup), Dict("用户校准---传感器采集值"));
        EXPECT_EQ(plat::GetDlgItemText(popup, 18253), "pF");
        // The simulated probe is off by a line through both points of this test: 40 * 1.02 + 2.5 =
        // 43.3 here, and 120 * 1.02 + 2.5 = 124.9 for the high point. The points passed to
        // Calibrated in the later tests lie on the same line, as 90 gives 94.3 and 290 gives
        // 298.3.
        EXPECT_EQ(plat::GetDlgItemText(popup, 19090), "43.300");
        // A refused poll empties the value and turns OK off until a good one.
        sim.InjectFault(sim::Fault(sim::FaultKind::Refuse, 100000, 33, 64));
        // The popup keeps polling by itself, so the refusals have to last until ClearFaults; a
        // single one could be over before the wait looks.
        EXPECT_TRUE(WaitFor([&] {
            return !plat::IsWindowEnabled(plat::GetDlgItem(popup, 2016)) && plat::GetDlgItemText(popup, 19090).empty();
        }));
        sim.ClearFaults();
        EXPECT_TRUE(WaitFor([&] { return plat::IsWindowEnabled(plat::GetDlgItem(popup, 2016)); }));
    }, 2016);
    EXPECT_NEAR(Number(page, kLowCollected), 43.3, 1e-4);
    const std::vector<sim::Bytes> polls = AllData(before, 33);
    ASSERT_FALSE(polls.empty());
    // How many polls were sent depends on timing, so the first alone is compared.
    EXPECT_EQ(polls.front(), (sim::Bytes{7, 7, 7, 7}));

    Tavik([](sim::TavikDevice& d) {
        d.level.float1Mm = 2500.0;
        return 0;
    });
    Type(page, kHighStandard, "120");
    Collect(page, kCollectHigh, "", {}, {}, 2016);
    EXPECT_NEAR(Number(page, kHighCollected), 124.9, 1e-4);

    const size_t written = sim.Requests().size();
    EXPECT_EQ(Write(page, kWrite), (std::vector<int>{201, 201, 201}));
    EXPECT_TRUE(plat::test::MessageBoxes().empty());
    const std::vector<sim::Bytes> writes = MakerData(written, 201);
    ASSERT_EQ(writes.size(), 3u);
    // Builds the data of a point's write: four leading bytes, the collected float, a zero byte,
    // the standard float, then zeros up to 18 bytes. With 4 + 4 + 1 + 4 = 13 bytes used, the
    // padding is five.
    const auto point = [](uint8_t selector, float collected, float standard) {
        sim::Bytes b{0x10, selector, 0, 0};
        sim::PutFloat(b, collected);
        b.push_back(0);
        sim::PutFloat(b, standard);
        b.resize(18, 0);
        return b;
    };
    // The count goes last, so a write that breaks off between the points does not switch on a
    // half-written calibration; the cancel test below checks this.
    EXPECT_EQ(writes[0], point(0, 43.3f, 40.0f));
    EXPECT_EQ(writes[1], point(1, 124.9f, 120.0f));
    sim::Bytes count{0x0F, 2};
    count.resize(18, 0);
    EXPECT_EQ(writes[2], count);
    // The device now measures the standard capacitances.
    Tavik([](sim::TavikDevice& d) {
        EXPECT_EQ(d.calibration.probe.capPointCount, 2);
        EXPECT_NEAR(d.calibration.SensorPf(40.0), 40.0, 1e-3);
        EXPECT_NEAR(d.calibration.SensorPf(120.0), 120.0, 1e-3);
        // The float still stands at 2500 mm, so the level must come out right through the new
        // calibration.
        EXPECT_NEAR(d.Float1Mm(), 2500.0, 0.1);
        return 0;
    });
    EXPECT_EQ(Text(page, kPoints), "2");
}

TEST_P(TavikCapacitance, WriteChecksInOrderAndTheCountZero) {
    const plat::HWND page = Enter();
    ASSERT_TRUE(page);
    Select(page, kPoints, 1);
    struct Case {
        const char *lowCollected, *lowStandard, *highCollected, *highStandard, *key;
    };
    // Most rows break one rule; the row with "-1" and "105" breaks two, and its box shows which
    // check comes first. The two 109.9 rows are 9.9 pF apart in either direction, so the distance
    // counts without its sign.
    const Case cases[] = {
        {"", "90", "300", "290", "MSG_S19"},
        {"100", "90", "110", "abc", "MSG_S19"},
        {"100", "-0.5", "300", "290", "DIALOG4_MSG_S0"},
        {"100", "90", "300", "-1", "DIALOG4_MSG_S0"},
        // A negative collected capacitance is no reading either.
        {"-5", "90", "300", "290", "DIALOG4_MSG_S0"},
        // Negative before the distance check.
        {"100", "-1", "105", "290", "DIALOG4_MSG_S0"},
        {"100", "90", "109.9", "290", "DIALOG4_MSG_S1"},
        {"109.9", "90", "100", "290", "DIALOG4_MSG_S1"},
    };
    for (const Case& c : cases) {
        TypePoints(page, c.lowCollected, c.lowStandard, c.highCollected, c.highStandard);
        // No command may go out when a check fails, not even for the point whose own values are
        // good.
        EXPECT_TRUE(Write(page, kWrite).empty()) << c.key;
        EXPECT_EQ(LastBox().text, Dict(c.key)) << c.lowCollected << " " << c.highStandard;
        EXPECT_EQ(LastBox().caption, Dict("error"));
    }
    // Exactly 10 pF apart and a standard value of 0 pass.
    TypePoints(page, "100", "0", "110", "290");
    EXPECT_EQ(Write(page, kWrite), (std::vector<int>{201, 201, 201}));

    // "0" passes the same checks and writes the count alone.
    TypePoints(page, "100", "90", "105", "290");
    // The edits are off now but keep their text, and 105 - 100 = 5 pF still fails the distance
    // check.
    Select(page, kPoints, 0);
    EXPECT_FALSE(PointsEnabled(page));
    EXPECT_TRUE(Write(page, kWrite).empty());
    EXPECT_EQ(LastBox().text, Dict("DIALOG4_MSG_S1"));
    // Back to "2", as the edits must be on to take the good values.
    Select(page, kPoints, 1);
    TypePoints(page, "100", "90", "300", "290");
    Select(page, kPoints, 0);
    const size_t before = sim.Requests().size();
    EXPECT_EQ(Write(page, kWrite), (std::vector<int>{201}));
    EXPECT_EQ(MakerData(before, 201).at(0).at(0), 0x0F);
    EXPECT_EQ(MakerData(before, 201).at(0).at(1), 0);
}

TEST_P(TavikCapacitance, CancelWritesCountZeroAndAFailedWriteStopsHalfWay) {
    Calibrated(94.3f, 90.0f, 298.3f, 290.0f);
    const plat::HWND page = Enter();
    ASSERT_TRUE(page);
    size_t before = sim.Requests().size();
    plat::test::ClearRecords();
    // Clicked without a queued answer, since Cancel is expected to write at once.
    EXPECT_EQ(ClickAndSettle(page, kCancel), (std::vector<int>{201}));
    EXPECT_TRUE(plat::test::MessageBoxes().empty()) << "no question";
    sim::Bytes zero{0x0F, 0};
    zero.resize(18, 0);
    EXPECT_EQ(MakerData(before, 201).at(0), zero);
    EXPECT_EQ(Text(page, kPoints), "0");
    EXPECT_FALSE(PointsEnabled(page));
    Tavik([](sim::TavikDevice& d) {
        EXPECT_EQ(d.calibration.probe.capPointCount, 0);
        return 0;
    });

    // The high point refused: the low point stays written, no count goes.
    Select(page, kPoints, 1);
    TypePoints(page, "80", "75", "250", "240");
    // The fault matches on the data, selector 1 of record 0x10, so the low point's write ahead of
    // it goes through.
    sim.InjectFault(sim::Fault::OnData(sim::FaultKind::Refuse, 1, 201, Guarded({0x10, 1})));
    EXPECT_EQ(Write(page, kWrite), (std::vector<int>{201, 201}));
    EXPECT_EQ(LastBox().text, Refused(7, "in_write_protect_mode"));
    Tavik([](sim::TavikDevice& d) {
        EXPECT_FLOAT_EQ(d.calibration.probe.capPoints[0].first, 80.0f);
        // Still the value from Calibrated: Cancel cleared the count and left the stored points
        // alone.
        EXPECT_FLOAT_EQ(d.calibration.probe.capPoints[1].first, 298.3f);
        EXPECT_EQ(d.calibration.probe.capPointCount, 0);
        return 0;
    });
    // A failed entry read shows the re-enter view in place of the page.
    ASSERT_TRUE(Open(2, 1));
    // Command 169 goes out on every entry, even when the records are still valid, so failing it is
    // enough to fail this one.
    sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 3, 169));
    plat::test::ClearRecords();
    plat::test::AnswerMessageBox(plat::IDOK);
    // The same window comes back; its contents are swapped for the re-enter view.
    ASSERT_EQ(Open(2, 0), page);
    ASSERT_TRUE(WaitFor(Settled));
    EXPECT_EQ(LastBox().text, Dict("send_failed"));
    EXPECT_TRUE(plat::IsWindowVisible(plat::GetDlgItem(page, 3016)));
    EXPECT_TRUE(plat::IsWindowVisible(plat::GetDlgItem(page, 3015)));
    EXPECT_FALSE(plat::IsWindowVisible(plat::GetDlgItem(page, kWrite)));
}

TEST_P(TavikCapacitance, AnUnwritableDeviceLeavesReadAloneOn) {
    Calibrated(94.3f, 90.0f, 298.3f, 290.0f);
    Tavik([](sim::TavikDevice& d) {
        d.level.pinState = sim::kPinInvalid;
        return 0;
    });
    const plat::HWND page = Enter();
    ASSERT_TRUE(page);
    for (int id : {kWrite, kCancel, kPoints}) EXPECT_FALSE(Enabled(page, id)) << id;
    EXPECT_FALSE(PointsEnabled(page));
    // Read stays on so that the page can pick up a change of the access state, as the next steps
    // do.
    EXPECT_TRUE(Enabled(page, kRead));

    Tavik([](sim::TavikDevice& d) {
        // The pin is made valid again, which leaves write protection as the sole reason for the
        // controls to be off.
        d.level.pinState = sim::kPinValid;
        d.state.writeProtect = 1;
        return 0;
    });
    ClickAndSettle(page, kRead);
    for (int id : {kWrite, kCancel, kPoints}) EXPECT_FALSE(Enabled(page, id)) << id;
    EXPECT_TRUE(Enabled(page, kRead));
    // A device count other than 0 and 2: no choice, the values as they were.
    Tavik([](sim::TavikDevice& d) {
        d.state.writeProtect = 0;
        // One point is a count the list has no entry for.
        d.calibration.probe.capPointCount = 1;
        return 0;
    });
    ClickAndSettle(page, kRead);
    EXPECT_EQ(Text(page, kPoints), "");
    EXPECT_NEAR(Number(page, kLowCollected), 94.3, 1e-4);
    EXPECT_FALSE(PointsEnabled(page));
    // No count chosen: nothing goes.
    EXPECT_TRUE(Write(page, kWrite).empty());
    EXPECT_EQ(LastBox().text, Dict("MSG_S17"));
}

// Expected texts are looked up by key through Dict, so the same checks serve both languages.
INSTANTIATE_TEST_SUITE_P(Languages, TavikCapacitance, ::testing::Values("CN", "EN"));

}  // namespace
}  // namespace pagee2e
