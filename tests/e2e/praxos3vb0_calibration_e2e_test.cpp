// The PraxoS3VB0 calibration and additional-function pages through the real
// program path: PraxoS3VB0.so loaded by the host, talking over a
// pseudo-terminal to the simulated PraxoS3VB0, whose sensor signal is a
// fixed quadratic of the pressure. A linearisation of three measured points
// is extended to eleven, written, and then maps the signal back to the
// applied pressure also between the measured points.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <thread>

#include "clone_e2e_fixture.h"
#include "praxos3vb0_device.h"

namespace {

using pagee2e::CloneFixture;
using sim::PraxoS3VB0Device;

// The same Read and Write ids serve the linearisation page, the user-trim page and the
// additional-functions page, so each use needs the right page handle.
constexpr int kRead = 12059, kWrite = 12060, kCombo = 15010;
constexpr int kExtendPositive = 18260, kExtendPositiveNegative = 18261;
// The linearisation rows 1 to 21.
constexpr int kSensor[21] = {15004, 15005, 15006, 2013,  2014,  2015,  15015, 15007, 19008, 19009, 15008,
                             19011, 19012, 19013, 19014, 30150, 30151, 30152, 30154, 19015, 30155};
// Entry i belongs to the same row as kSensor[i] and kLineCollect[i]. The ids follow no sequence,
// so a row is reachable only through these tables.
constexpr int kCalibration[21] = {19021, 19022, 19023, 19024, 19025, 19026, 19027, 19028, 19029, 19030, 2018,
                                  19032, 19033, 19034, 19035, 15016, 30186, 15017, 15018, 15019, 15021};
constexpr int kLineCollect[21] = {3030,  3001,  19044, 19045, 19046, 19047, 30020, 30021, 30022, 30023, 30024,
                                  17091, 19054, 19055, 19056, 17046, 17047, 17053, 17054, 17055, 17048};
// The user-trim rows 1 to 11.
constexpr int kUserCollected[11] = {15004, 15005, 15006, 2013, 2014, 2015, 15015, 15007, 19008, 19009, 15008};
// These ids overlap with the linearisation rows but stand for other rows: 19021 is calibration row
// 1 there and reference row 7 here. The tables of the two pages must not be mixed.
constexpr int kUserReference[11] = {19083, 17017, 17018, 17019, 17020, 17021, 19021, 19022, 19023, 19024, 19025};
constexpr int kUserCollect[11] = {3030, 3001, 19044, 19045, 19046, 19047, 30020, 30021, 30022, 30023, 30024};

// Puts four bytes together with the highest first and copies the bits into a float, for example C2
// C8 00 00 gives -100. There is no length check, so the caller must know that at + 3 lies inside
// the data.
float FloatAt(const sim::Bytes& d, size_t at) {
    const uint32_t bits = uint32_t(d[at]) << 24 | uint32_t(d[at + 1]) << 16 | uint32_t(d[at + 2]) << 8 | d[at + 3];
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

bool Enabled(plat::HWND page, int id) { return plat::IsWindowEnabled(plat::GetDlgItem(page, id)); }

// Runs each test against a device whose pressure the test itself sets. What the pages show is
// compared with what the simulated device received and with the PV it then computes.
class PraxoS3VB0Calibration : public CloneFixture {
protected:
    PraxoS3VB0Calibration() : CloneFixture("PraxoS3VB0") {}
    void SetUp() override {
        CloneFixture::SetUp();
        // A failed ASSERT in the base SetUp only leaves that function. Without this check the
        // lines below would go on to a device that may not have been set up.
        if (HasFatalFailure()) return;
        sim.SetTimeRunning(false);
        // Starts at 0 kPa and clears the wobble too. A test that later writes the pressure
        // straight into the state relies on the wobble staying 0.
        Apply(0.0);
    }
    // Runs f on the device as its concrete type and hands back the result of f. Callers that only
    // set something return a dummy 0.
    template <class F>
    auto S3(F&& f) {
        return DeviceAs<PraxoS3VB0Device>(std::forward<F>(f));
    }
    void Apply(double kpa) {
        S3([kpa](PraxoS3VB0Device& d) {
            d.state.pressureKpa = kpa;
            d.state.pressureWobbleKpa = 0;
            return 0;
        });
    }
    double Pv() {
        return S3([](PraxoS3VB0Device& d) { return d.PvKpa(); });
    }
    // Picks the requests of one command whose third data byte equals sub. The size test comes
    // first because other requests may carry fewer bytes. A log size taken before an action and
    // passed as from limits the result to what that action sent.
    std::vector<sim::ReceivedRequest> MakerRequests(int command, uint8_t sub, size_t from = 0) {
        std::vector<sim::ReceivedRequest> r;
        const auto log = sim.Requests();
        for (size_t i = from; i < log.size(); ++i)
            if (log[i].command == command && log[i].data.size() >= 3 && log[i].data[2] == sub) r.push_back(log[i]);
        return r;
    }
    // The rows as numbers, up to count.
    std::vector<double> Rows(plat::HWND page, const int* ids, int count) {
        std::vector<double> v;
        for (int i = 0; i < count; ++i) v.push_back(plat::ParseDouble(Text(page, ids[i])));
        return v;
    }
    // Gives the number of points, not the combo index: the list starts at 2 points, so index 1
    // means 3 and index 19 means 21. Without a selection the result is 0.
    int SelectedCount(plat::HWND page) {
        const plat::HWND combo = plat::GetDlgItem(page, kCombo);
        const int sel = plat::ComboGetCurSel(combo);
        return sel < 0 ? 0 : static_cast<int>(plat::ComboGetItemData(combo, sel));
    }
    // The entry read fills control 2016, so a non-empty text there means the page has its data. A
    // function that returns a value cannot use ASSERT, therefore callers must check the handle
    // themselves.
    plat::HWND OpenLinearisation() {
        const plat::HWND page = Open(1, 0);
        EXPECT_TRUE(page && WaitFor([&] { return !Text(page, 2016).empty() && Settled(); }));
        return page;
    }
    // Three points at 0, 50 and 100 kPa, collected in the popup.
    void CollectThreePoints(plat::HWND page) {
        // The count comes first, because without one the rows and their collect buttons are
        // disabled. Index 1 enables three rows.
        Select(page, kCombo, 1);
        for (int i = 0; i < 3; ++i) {
            Type(page, kCalibration[i], std::to_string(50 * i));
            // The pressure must be in place before Collect, which takes the signal belonging to
            // the pressure applied at that moment.
            Apply(50.0 * i);
            Collect(page, kLineCollect[i]);
        }
    }
    using CloneFixture::Type;
    // This overload would hide the inherited Type for a single control, which the loop calls,
    // hence the using declaration above it. Rows beyond the given texts keep their content, and
    // ids must hold at least as many entries as texts.
    void Type(plat::HWND page, const int* ids, const std::vector<std::string>& texts) {
        for (size_t i = 0; i < texts.size(); ++i) Type(page, ids[i], texts[i]);
    }
};

TEST_P(PraxoS3VB0Calibration, LinearisationHas21RowsWithAKeyPerButtonAndNoWorkModeRead) {
    // Taken before the page opens, so that the requests of the entry read are part of the range
    // checked below.
    const size_t entry = sim.Requests().size();
    const plat::HWND page = OpenLinearisation();
    ASSERT_TRUE(page);
    // The entry read has no work-mode read and seven progress steps.
    EXPECT_TRUE(MakerRequests(202, 0x42, entry).empty());
    EXPECT_EQ(ui.Of(host::kMsgProgressStart).back().wParam, 7u);
    EXPECT_TRUE(plat::test::MessageBoxes().empty());
    EXPECT_EQ(Text(page, 19086), Dict("LINE_DLG_STATIC_S11") + "(kPa):");
    for (int i = 0; i < 21; ++i) EXPECT_EQ(Text(page, kLineCollect[i]), Dict("LINE_DLG_BTN_S" + std::to_string(i + 3))) << i;
    // The loop above would also pass if the dictionary gave one and the same text for each key.
    // Comparing the first and the last caption rules that out.
    EXPECT_NE(Dict("LINE_DLG_BTN_S3"), Dict("LINE_DLG_BTN_S23"));
    // The extension's captions are in the page's language.
    EXPECT_EQ(Text(page, 3004), Dict("LINE_DLG_GROUP_S0") + ":");
    EXPECT_EQ(Text(page, kExtendPositive), Dict("LINE_DLG_BTN_S24"));
    EXPECT_EQ(Text(page, kExtendPositiveNegative), Dict("LINE_DLG_BTN_S25"));
    const plat::HWND combo = plat::GetDlgItem(page, kCombo);
    // One entry for each count from 2 to 21 makes 20 entries.
    ASSERT_EQ(plat::ComboGetCount(combo), 20);
    EXPECT_EQ(plat::ComboGetItemData(combo, 19), 21);
    // A device without an active linearisation: Read reads all 21 points
    // and leaves the rows disabled.
    ClickAnswering(page, kRead, {});
    EXPECT_EQ(MakerRequests(202, 0x04, before_).size(), 21u);
    EXPECT_EQ(Text(page, 2016), Dict("not_calibrated"));
    EXPECT_EQ(SelectedCount(page), 0);
    EXPECT_FALSE(Enabled(page, kSensor[20]));
    EXPECT_FALSE(Enabled(page, kLineCollect[0]));

    // 21 points: Write sends indices 0 to 20 and the count 21; Read shows
    // them again, and the PV follows the table.
    Select(page, kCombo, 19);
    EXPECT_TRUE(Enabled(page, kLineCollect[20]));
    // Spread evenly over all 21 rows.
    Type(page, 18384, "0");
    Type(page, 18385, "100");
    ClickAnswering(page, 17096, {});
    EXPECT_TRUE(Boxes().empty());
    // 21 rows have 20 steps between them, so 0 to 100 gives 5 per row.
    EXPECT_EQ(Text(page, kCalibration[1]), "5.00000");
    EXPECT_EQ(Text(page, kCalibration[20]), "100.0000");
    // These texts replace the spread values. Each sensor value is the device's own signal at that
    // pressure, to four decimals, so the written table follows the device's curve.
    std::vector<std::string> cal, mv;
    for (int i = 0; i < 21; ++i) {
        cal.push_back(std::to_string(5 * i));
        mv.push_back(plat::FormatDouble("%.4f", PraxoS3VB0Device::SignalMvAt(5.0 * i)));
    }
    Type(page, kCalibration, cal);
    Type(page, kSensor, mv);
    const std::string ltf = folder.Dir() + "points21.ltf";
    // The answer is set before the click, since the click opens the file dialog.
    plat::test::AnswerFileDialog(ltf);
    Click(page, 19103);
    EXPECT_EQ(pagee2e::ReadBytes(ltf), pagee2e::ReadBytes(std::string(MARBOLT_TEST_DATA_DIR) + "/line_trim_points_21.ltf"));
    ClickAnswering(page, kWrite, {plat::IDYES});
    EXPECT_EQ(Boxes(), std::vector<std::string>{Dict("note_trim_data_overwrite")});
    const auto points = MakerRequests(201, 0x04, before_);
    // A fatal check, because the loop below indexes all 21 entries.
    ASSERT_EQ(points.size(), 21u);
    for (int i = 0; i < 21; ++i) EXPECT_EQ(points[static_cast<size_t>(i)].data[3], i);
    // In this request the fourth byte is the count, while in the point requests it is the index.
    // The at(0) throws if no such request was sent instead of reading past the end.
    EXPECT_EQ(MakerRequests(201, 0x02, before_).at(0).data[3], 21);
    Apply(97.5);
    EXPECT_NEAR(Pv(), 97.5, 0.05);  // between points 20 and 21 the table is a chord
    // The sensor rows are emptied so that the wait below can only end on values that Read brought
    // back. Row 21 stands for the whole table there.
    for (int id : kSensor) Type(page, id, "");
    Click(page, kRead);
    ASSERT_TRUE(WaitFor([&] { return Settled() && !Text(page, kSensor[20]).empty(); }));
    EXPECT_EQ(SelectedCount(page), 21);
    EXPECT_EQ(ui.Of(host::kMsgProgressStart).back().wParam, 24u);  // three state reads and the 21 points
    EXPECT_NEAR(plat::ParseDouble(Text(page, kCalibration[20])), 100.0, 1e-3);
    EXPECT_TRUE(Enabled(page, kLineCollect[20]));
    Screenshot(page, "praxos3vb0_line_trim_21");
}

TEST_P(PraxoS3VB0Calibration, ThreeCollectedPointsExtendedToElevenMapTheQuadraticBackToThePressure) {
    const plat::HWND page = OpenLinearisation();
    ASSERT_TRUE(page);
    CollectThreePoints(page);
    ClickAnswering(page, kExtendPositive, {plat::IDYES});
    EXPECT_EQ(Boxes(), std::vector<std::string>{Dict("LINE_DLG_MSG_S1")});
    EXPECT_TRUE(Sent().empty());  // nothing goes to the device before Write
    // The rows are read by index up to 11 below, so a wrong count ends the test here.
    ASSERT_EQ(SelectedCount(page), 11);
    // Five points between 0 and 50, three between 50 and 100, each on the
    // quadratic the three measured points lie on.
    const double cal[11] = {0, 50.0 / 6, 100.0 / 6, 25, 200.0 / 6, 250.0 / 6, 50, 62.5, 75, 87.5, 100};
    // Three measured points plus five and three inserted ones make the 11 rows. The expected steps
    // are 50 / 6 = 8.333 kPa up to 50 and 50 / 4 = 12.5 kPa above it.
    const std::vector<double> shownCal = Rows(page, kCalibration, 11), shownMv = Rows(page, kSensor, 11);
    for (int i = 0; i < 11; ++i) {
        EXPECT_NEAR(shownCal[static_cast<size_t>(i)], cal[i], 1e-3) << i;
        EXPECT_NEAR(shownMv[static_cast<size_t>(i)], PraxoS3VB0Device::SignalMvAt(cal[i]), 2e-3) << i;
        EXPECT_TRUE(Enabled(page, kLineCollect[i])) << i;
    }
    // Index 11 is row 12, the first one past the new count: it must stay disabled and empty.
    EXPECT_FALSE(Enabled(page, kSensor[11]));
    EXPECT_TRUE(Text(page, kCalibration[11]).empty());
    Screenshot(page, "praxos3vb0_line_trim_extended_positive");

    ClickAnswering(page, kWrite, {plat::IDYES});
    EXPECT_EQ(MakerRequests(201, 0x04, before_).size(), 11u);
    // Bit 0 of the trim flags marks the linearisation as active in the device. The user trim has
    // its own bit, 0x04.
    EXPECT_EQ(S3([](PraxoS3VB0Device& d) { return d.maker.trimFlags & 0x01; }), 0x01);
    // At inserted points the PV reads the applied pressure, within what the
    // popup's three decimals of a millivolt leave (0.4 mV per kPa).
    for (double kpa : {25.0, 62.5, 87.5, 100.0 / 6}) {
        Apply(kpa);
        // A sensor error of 0.001 mV at 0.4 mV per kPa shifts the result by 0.0025 kPa, which fits
        // into this tolerance.
        EXPECT_NEAR(Pv(), kpa, 0.01) << kpa;
    }
}

TEST_P(PraxoS3VB0Calibration, PositiveNegativeExtensionMirrorsThroughPointOneAndIsWritten) {
    const plat::HWND page = OpenLinearisation();
    ASSERT_TRUE(page);
    CollectThreePoints(page);
    // Kept now because the extension moves the measured points to other rows. The first value is
    // the centre of the mirroring checked below.
    const std::vector<double> measured = Rows(page, kSensor, 3);
    ClickAnswering(page, kExtendPositiveNegative, {plat::IDYES});
    EXPECT_EQ(Boxes(), std::vector<std::string>{Dict("LINE_DLG_MSG_S4")});
    // Eight points from 0 to 100 and seven mirrored ones give 15, as point 1 is its own mirror
    // image and is not doubled.
    ASSERT_EQ(SelectedCount(page), 15);
    const std::vector<double> cal = Rows(page, kCalibration, 15), mv = Rows(page, kSensor, 15);
    // The positive side: 0, 3 inserted, 50, 2 inserted, 100.
    const double side[8] = {0, 12.5, 25, 37.5, 50, 50 + 50.0 / 3, 50 + 100.0 / 3, 100};
    // Point 1 sits in the middle at index 7, so 7 + k and 7 - k are a mirrored pair. For k = 1
    // these are 12.5 and -12.5 kPa.
    for (int k = 0; k < 8; ++k) {
        EXPECT_NEAR(cal[static_cast<size_t>(7 + k)], side[k], 1e-3) << k;
        EXPECT_NEAR(cal[static_cast<size_t>(7 - k)], -side[k], 1e-3) << k;
        // Mirrored through point 1: the same distance below its sensor value.
        EXPECT_NEAR(mv[static_cast<size_t>(7 - k)], 2 * measured[0] - mv[static_cast<size_t>(7 + k)], 2e-3) << k;
    }
    // Index 11 is 7 + 4, the place of 50 kPa in the positive side.
    EXPECT_NEAR(mv[11], measured[1], 1e-3);  // measured point 2 stays as measured
    Screenshot(page, "praxos3vb0_line_trim_extended_positive_negative");
    ClickAnswering(page, kWrite, {plat::IDYES});
    const auto points = MakerRequests(201, 0x04, before_);
    ASSERT_EQ(points.size(), 15u);
    // The table is written in rising order, so the first request carries the lowest calibration
    // value, which starts at data byte 11.
    EXPECT_NEAR(FloatAt(points[0].data, 11), -100.0f, 1e-3);
    EXPECT_EQ(S3([](PraxoS3VB0Device& d) { return d.maker.trimDirections & 0x01; }), 0);  // rising
    // 37.5 kPa is one of the inserted points, so the PV depends on a fitted value here and not on
    // a measured one.
    Apply(37.5);
    EXPECT_NEAR(Pv(), 37.5, 0.01);

    // Eight points are mirrored without a fit, through point 1 also when
    // its sensor value is not 0: the negative side stays on the line.
    Select(page, kCombo, 6);
    // Index 6 selects eight points: 0 to 70 kPa in steps of 10, with 5 to 19 mV in steps of 2.
    std::vector<std::string> cal8, mv8;
    for (int i = 0; i < 8; ++i) {
        cal8.push_back(std::to_string(10 * i));
        mv8.push_back(std::to_string(5 + 2 * i));
    }
    Type(page, kCalibration, cal8);
    Type(page, kSensor, mv8);
    ClickAnswering(page, kExtendPositiveNegative, {plat::IDYES});
    ASSERT_EQ(SelectedCount(page), 15);
    const std::vector<double> c15 = Rows(page, kCalibration, 15), s15 = Rows(page, kSensor, 15);
    for (int i = 0; i < 15; ++i) {
        EXPECT_NEAR(c15[static_cast<size_t>(i)], 10.0 * (i - 7), 1e-9) << i;
        // Traced for row 1: -70 kPa gets 5 - 14 = -9 mV, the same as 2 * 5 - 19. Typed values that
        // are only mirrored carry no fit or popup rounding, hence the tight tolerance.
        EXPECT_NEAR(s15[static_cast<size_t>(i)], 5.0 + 2.0 * (i - 7), 1e-9) << i;
    }
    Screenshot(page, "praxos3vb0_line_trim_mirrored_8");
}

TEST_P(PraxoS3VB0Calibration, ExtensionRefusalsChangeNoRow) {
    const plat::HWND page = OpenLinearisation();
    ASSERT_TRUE(page);
    // One row per refusal. A comboIndex of n selects n + 2 points, and answers and keys run in
    // parallel: each expected message box has one answer, in the order the boxes appear.
    const struct {
        const char* what;
        int comboIndex;  // -1: none selected
        std::vector<std::string> cal, mv;
        int button;
        std::vector<int> answers;
        std::vector<const char*> keys;
    } cases[] = {
        {"positive with 2 points", 0, {"0", "50"}, {"2", "24"}, kExtendPositive, {plat::IDOK}, {"LINE_DLG_MSG_S0"}},
        {"positive-negative with 9 points", 7, {}, {}, kExtendPositiveNegative, {plat::IDOK}, {"LINE_DLG_MSG_S2"}},
        {"positive-negative with 2 points", 0, {"0", "50"}, {"2", "24"}, kExtendPositiveNegative, {plat::IDOK},
         {"LINE_DLG_MSG_S2"}},
        {"positive-negative without a count", -1, {}, {}, kExtendPositiveNegative, {plat::IDOK}, {"LINE_DLG_MSG_S2"}},
        {"positive-negative off zero", 1, {"0.5", "50", "100"}, {"2", "24", "52"}, kExtendPositiveNegative,
         {plat::IDOK}, {"LINE_DLG_MSG_S3"}},
        {"positive, answered No", 1, {"0", "50", "100"}, {"2", "24", "52"}, kExtendPositive, {plat::IDNO},
         {"LINE_DLG_MSG_S1"}},
        // One distinct calibration value for a quadratic: nothing to fit.
        {"positive, equal values", 1, {"0", "0", "0"}, {"2", "24", "52"}, kExtendPositive, {plat::IDYES, plat::IDOK},
         {"LINE_DLG_MSG_S1", "err_trim_value_sort"}},
        {"positive-negative, empty rows", 2, {"0"}, {"2"}, kExtendPositiveNegative, {plat::IDYES, plat::IDOK},
         {"LINE_DLG_MSG_S4", "err_trim_value_sort"}},
        // A value beyond a float: no infinity reaches a row, mirrored or fitted.
        {"mirror of a value too large", 6, {"0", "10", "20"}, {"1e999", "2", "3"}, kExtendPositiveNegative,
         {plat::IDYES, plat::IDOK}, {"LINE_DLG_MSG_S4", "err_trim_value_sort"}},
        {"fit of a value too large", 1, {"0", "10", "20"}, {"2", "1e999", "3"}, kExtendPositive,
         {plat::IDYES, plat::IDOK}, {"LINE_DLG_MSG_S1", "err_trim_value_sort"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.comboIndex >= 0) Select(page, kCombo, c.comboIndex);
        else plat::ComboSetCurSel(plat::GetDlgItem(page, kCombo), -1);
        // No case has more than three values, so writing four rows clears what the previous case
        // left. In the case with empty rows, index 2 asks for four points while only the first row
        // is filled.
        for (int i = 0; i < 4; ++i) {
            Type(page, kCalibration[i], i < int(c.cal.size()) ? c.cal[size_t(i)] : "");
            Type(page, kSensor[i], i < int(c.mv.size()) ? c.mv[size_t(i)] : "");
        }
        // Samples from rows 1, 3 and 6. Row 6 lies beyond the typed rows but inside an extension
        // to 11 or 15 points, so a partly applied extension would show there.
        const std::vector<std::string> before = {Text(page, kCalibration[0]), Text(page, kSensor[2]),
                                                 Text(page, kSensor[5])};
        const int count = SelectedCount(page);
        // The page has to be at rest and the old records gone before the click, otherwise boxes of
        // an earlier case would be counted for this one.
        AwaitSettled();
        plat::test::ClearRecords();
        for (int a : c.answers) plat::test::AnswerMessageBox(a);
        plat::test::Click(plat::GetDlgItem(page, c.button));
        plat::test::Settle();
        std::vector<std::string> expected;
        for (const char* k : c.keys) expected.push_back(Dict(k));
        EXPECT_EQ(Boxes(), expected);
        EXPECT_EQ(SelectedCount(page), count);
        // The extra parentheses keep the commas in the braces from being taken as separate macro
        // arguments.
        EXPECT_EQ((std::vector<std::string>{Text(page, kCalibration[0]), Text(page, kSensor[2]), Text(page, kSensor[5])}),
                  before);
        // All 21 rows are searched, since an extension can also write to rows the case did not
        // fill.
        for (int id : kSensor)
            for (const char* bad : {"nan", "inf"}) EXPECT_EQ(Text(page, id).find(bad), std::string::npos) << id;
    }
}

TEST_P(PraxoS3VB0Calibration, UserTrimHas11PointsIsWrittenReadThroughThePvAndCancelled) {
    const plat::HWND page = Open(1, 2);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return !Text(page, 19032).empty() && Settled(); }));
    const plat::HWND combo = plat::GetDlgItem(page, kCombo);
    // The counts 2 to 11 make ten entries, so the last index is 9.
    ASSERT_EQ(plat::ComboGetCount(combo), 10);
    EXPECT_EQ(plat::ComboGetItemData(combo, 9), 11);
    EXPECT_EQ(plat::GetDlgItem(page, 19026), nullptr);  // no row 12

    // A file of 12 points is refused; one of 11 fills every row.
    const std::string bad = folder.Dir() + "twelve.utf", good = folder.Dir() + "eleven.utf";
    // Twelve points are one more than the page has rows for.
    std::string text = "[UTRIM_DATA]\r\nPOINTS=12\r\n";
    for (int i = 0; i < 12; ++i) text += "PRESVAL" + std::to_string(i) + "=" + std::to_string(10 * i) + "\r\n";
    folder.Write("twelve.utf", text);
    ClickAnswering(page, 17053, {plat::IDOK}, bad.c_str());
    EXPECT_EQ(Boxes(), std::vector<std::string>{Dict("USERTRIM_DLG_MSG_S2")});
    EXPECT_EQ(SelectedCount(page), 0);
    ClickAnswering(page, 17053, {}, (std::string(MARBOLT_TEST_DATA_DIR) + "/user_trim_points_11.utf").c_str());
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(SelectedCount(page), 11);
    EXPECT_EQ(Text(page, kUserReference[10]), "100");
    EXPECT_TRUE(Enabled(page, kUserCollect[10]));
    // Saved again, the file is the same 11 values.
    ClickAnswering(page, 17054, {}, good.c_str());
    EXPECT_EQ(pagee2e::ReadBytes(good), pagee2e::ReadBytes(std::string(MARBOLT_TEST_DATA_DIR) + "/user_trim_points_11.utf"));
    // Spread evenly over the 11 rows, the same references again.
    Type(page, 19035, "0");
    Type(page, 17058, "100");
    ClickAnswering(page, 17055, {});
    EXPECT_TRUE(Boxes().empty());
    // Ten steps between 0 and 100 give 10 per row, so row 2 holds 10.
    EXPECT_EQ(Text(page, kUserReference[1]), "10.00000");
    EXPECT_EQ(Text(page, kUserReference[10]), "100.0000");

    // Every point collected (button 30024 fills 15008) with the input 1 kPa
    // off, written: the PV then reads the references.
    for (int i = 0; i < 11; ++i) {
        // The references are 0, 10 up to 100, and each pressure lies 1 kPa above its reference.
        // The last collected value is therefore 101.
        Apply(10.0 * i + 1.0);
        Collect(page, kUserCollect[i], i == 10 ? "praxos3vb0_user_collect_popup" : "");
    }
    EXPECT_NEAR(plat::ParseDouble(Text(page, 15008)), 101.0, 1e-3);
    ClickAnswering(page, kWrite, {plat::IDYES});
    EXPECT_EQ(MakerRequests(201, 0x05, before_).size(), 11u);
    EXPECT_EQ(Text(page, 19033), "11");
    for (double kpa : {1.0, 51.0, 101.0}) {
        Apply(kpa);
        // The trim maps each collected value to its reference, so 51 kPa applied reads as 50.
        EXPECT_NEAR(Pv(), kpa - 1.0, 1e-3) << kpa;
    }
    Screenshot(page, "praxos3vb0_user_trim");
    // A collect cancelled in its popup leaves the value as it was.
    const std::string kept = Text(page, 15008);
    AwaitSettled();
    // The click on the collect button below does not return while its popup is open, so a second
    // thread has to wait for the popup and press its button 3001.
    std::thread cancel([] {
        plat::HWND popup = nullptr;
        plat::test::WaitFor([&] { return (popup = plat::test::OpenModal()) != nullptr; }, 20000);
        plat::test::Click(plat::GetDlgItem(popup, 3001));
    });
    plat::test::Click(plat::GetDlgItem(page, kUserCollect[10]));
    // The thread is joined before the value is compared and before its stack objects go away.
    cancel.join();
    EXPECT_EQ(Text(page, 15008), kept);

    for (int id : kUserCollected) Type(page, id, "");
    Click(page, kRead);
    ASSERT_TRUE(WaitFor([&] { return Settled() && !Text(page, 15008).empty(); }));
    EXPECT_NEAR(plat::ParseDouble(Text(page, 15008)), 101.0, 1e-3);
    ClickAnswering(page, 17048, {plat::IDYES});
    EXPECT_EQ(S3([](PraxoS3VB0Device& d) { return d.maker.trimFlags & 0x04; }), 0);
    Apply(51.0);
    // With the trim cancelled the PV is the applied pressure again and no longer 1 kPa below it.
    EXPECT_NEAR(Pv(), 51.0, 1e-3);
}

TEST_P(PraxoS3VB0Calibration, PointShiftConvertsTheEnteredValueFromTheRangeUnit) {
    // Set before the page opens, so that its entry read already finds the unit and the pressure.
    S3([](PraxoS3VB0Device& d) {
        d.state.rangeUnit = 7;  // bar
        d.state.pressureKpa = 150.0;
        return 0;
    });
    const plat::HWND page = Open(2, 0);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return Text(page, 3011) == "bar" && Settled(); }));
    Type(page, 15007, "1");
    ClickAnswering(page, 30020, {plat::IDYES});
    EXPECT_EQ(Boxes(), std::vector<std::string>{Dict("HIGHLOW_DLG_MSG_S5")});
    const std::vector<int> sent = Sent();
    ASSERT_GE(sent.size(), 3u);
    // Only the first three commands are fixed here; whatever follows them is left open. The ASSERT
    // above makes the range of three valid.
    EXPECT_EQ(std::vector<int>(sent.begin(), sent.begin() + 3), (std::vector<int>{15, 202, 200}));
    // 1 bar is 100 kPa: the shift is 50 kPa, and the PV reads 1 bar.
    EXPECT_NEAR(S3([](PraxoS3VB0Device& d) { return d.maker.zeroShift; }), 50.0f, 1e-3);
    // 150 kPa applied less the shift of 50 kPa.
    EXPECT_NEAR(Pv(), 100.0, 1e-3);
    ASSERT_TRUE(WaitFor([&] { return Text(page, 15009) == Dict("trimed"); }));
    // The shift is shown in the range unit as well: 50 kPa is 0.5 bar.
    EXPECT_EQ(Text(page, 15008), "0.500");
    Screenshot(page, "praxos3vb0_sensor_trim");
    plat::CheckDlgButton(page, 13003, plat::BST_CHECKED);
    ClickAnswering(page, 30021, {plat::IDYES});
    // Clearing the shift brings the PV back to the applied 150 kPa.
    EXPECT_NEAR(Pv(), 150.0, 1e-3);
    ASSERT_TRUE(WaitFor([&] { return Text(page, 15009) == Dict("not_trimed"); }));
}

TEST_P(PraxoS3VB0Calibration, AdditionalFunctionsHaveNoPressureDirection) {
    S3([](PraxoS3VB0Device& d) {
        // The unit text takes six characters and is filled up with spaces; the page shows it
        // without them.
        d.maker.customUnitText = {'m', 'b', 'a', 'r', ' ', ' '};
        d.maker.customUnitFactor = 0.1f;
        d.t4.mediumDensity = 0.9f;
        d.maker.trimDirections = 0x00;  // the LCD shows no temperature
        return 0;
    });
    const size_t entry = sim.Requests().size();
    const plat::HWND page = Open(7, 0);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return Text(page, 15006) == "mbar" && Settled(); })) << Text(page, 15006);
    EXPECT_TRUE(plat::test::MessageBoxes().empty());
    EXPECT_EQ(CommandsSince(entry), (std::vector<int>{0, 253, 15, 202, 239}));
    EXPECT_EQ(ui.Of(host::kMsgProgressStart).back().wParam, 4u);
    for (int absent : {15010, 17083}) EXPECT_EQ(plat::GetDlgItem(page, absent), nullptr) << absent;
    EXPECT_EQ(Text(page, 2015), "0.900");
    Screenshot(page, "praxos3vb0_additional_functions");

    // The Read button reads the flags and 239 again, never 0xC0; a lost
    // answer ends it with the message.
    ClickAnswering(page, kRead, {});
    EXPECT_EQ(Sent(), (std::vector<int>{202, 239}));
    sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 3, 239));
    ClickAnswering(page, kRead, {plat::IDOK});
    EXPECT_EQ(Boxes(), std::vector<std::string>{Dict("send_failed")});
    // Every setting changed: two 238, the LCD switch and the correction.
    Type(page, 15006, "psi");
    Type(page, 2013, "0.2");
    Type(page, 2015, "1.1");
    Type(page, 2014, "30");
    Select(page, 2017, 0);
    ClickAnswering(page, kWrite, {});
    EXPECT_TRUE(Boxes().empty());
    const std::vector<int> sent = Sent();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), 238), 2);
    EXPECT_TRUE(MakerRequests(201, 0xC0, before_).empty());
    // Searched from the first request on, so the entry read and both uses of the Read button are
    // covered too.
    EXPECT_TRUE(MakerRequests(202, 0xC0, 0).empty());
    S3([](PraxoS3VB0Device& d) {
        // Each expected value differs from what was set before the page opened, 0.1 to 0.2 and 0.9
        // to 1.1 for example, so a write that never arrived would fail here.
        EXPECT_FLOAT_EQ(d.maker.customUnitFactor, 0.2f);
        EXPECT_FLOAT_EQ(d.t4.mediumDensity, 1.1f);
        EXPECT_EQ(d.maker.trimDirections & 0x80, 0x80);
        EXPECT_NEAR(d.ReportedTemperatureC(), 30.0f, 0.01);
        return 0;
    });
}

// Each test runs once per language. Expected captions and messages are looked up through Dict, so
// the tests themselves hold no translated text.
INSTANTIATE_TEST_SUITE_P(Languages, PraxoS3VB0Calibration, ::testing::Values("CN", "EN"));

}  // namespace
