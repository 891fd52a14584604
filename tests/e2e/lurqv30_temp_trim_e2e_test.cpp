// The LurqV30 temperature-compensation page (7 x 3, lengths) through the
// real program path: the host connects over a pseudo-terminal to the
// simulated LurqV30 in a chamber, loads LurqV30.so with the dynamic loader,
// and the page is driven as an engineer drives it with the range in metres:
// one row collected, the program started anew, the calibration continued
// from the database and the second row collected at another chamber
// temperature; the table written in millimetres (order, progress, factors,
// the rows shown again), the PV corrected at a third temperature, read back
// and cancelled. A special unit, a request the device does not answer on
// the write or on the read: each says so and loses nothing. The plan file
// holds 7 temperatures and 3 lengths.
#include <algorithm>

#include "compensation_e2e_fixture.h"
#include "lurqv30_device.h"
#include "marbolt/maker_values.h"

namespace {

using namespace compensatione2e;

constexpr int kContinue = 17046, kNextTemp = 15010, kNextPres = 15011, kUnitLine = 18253;
constexpr int kRows = 7, kColumns = 3;
constexpr int kRefTemp[kRows] = {19012, 19013, 19014, 19083, 17017, 17018, 17019};
constexpr int kCollTemp[kRows] = {19023, 19024, 19025, 19026, 19027, 19028, 19029};
constexpr int kRefPres[kColumns] = {15004, 15005, 15006};
constexpr uint8_t kMetre = 45, kSpecial = 249;


class LurqV30Compensation : public CompensationPage {
protected:
    LurqV30Compensation() : CompensationPage("LurqV30") {}
    void SetUp() override {
        CompensationPage::SetUp();
        if (HasFatalFailure()) return;
        SetRangeUnit(kMetre);
    }
    template <class F>
    auto Lurq(F&& f) {
        return DeviceAs<sim::LurqV30Device>(std::forward<F>(f));
    }
    void SetRangeUnit(uint8_t unit) {
        Lurq([=](sim::LurqV30Device& d) {
            d.state.rangeUnit = unit;
            return 0;
        });
    }
    // One row collected at a chamber temperature, the lengths in mm.
    void CollectRow(plat::HWND page, int t, double celsius, const double (&mm)[kColumns], const char* shot = "") {
        for (int p = 0; p < kColumns; ++p) {
            ASSERT_EQ(Selection(page, kNextTemp), t);
            ASSERT_EQ(Selection(page, kNextPres), p);
            Apply(celsius, mm[p]);
            Collect(page, kCollectNext, p == 1 ? shot : "");
        }
    }
    // Two temperatures by three lengths typed, the references in metres.
    void TypePlan(plat::HWND page) {
        Select(page, kTempCount, 0);  // 2
        Select(page, kPresCount, 2);  // 3
        Type(page, kRefTemp[0], "-20");
        Type(page, kRefTemp[1], "60");
        for (int p = 0; p < kColumns; ++p) Type(page, kRefPres[p], plat::FormatDouble("%g", 2.5 * p));
    }
    // Every cell of a 2 x 3 grid typed: the collected temperatures and
    // lengths a device at -20 and 60 degC would give.
    void TypeGrid(plat::HWND page) {
        TypePlan(page);
        Type(page, kCollTemp[0], "-25000");
        Type(page, kCollTemp[1], "-20000");
        for (int t = 0; t < 2; ++t)
            for (int p = 0; p < kColumns; ++p) Type(page, Cell(t, p), plat::FormatDouble("%g", 2.5 * p + 0.001 * t));
    }
    std::vector<std::string> Boxes() {
        std::vector<std::string> b;
        for (const auto& box : plat::test::MessageBoxes()) b.push_back(box.text);
        return b;
    }
};

TEST_P(LurqV30Compensation, TwoTemperaturesCollectedAcrossARestartWrittenInMillimetresReadBackAndCancelled) {
    ui.Clear();
    plat::HWND page = OpenPage();
    ASSERT_TRUE(page);
    EXPECT_EQ(ui.Of(host::kMsgProgressStart).at(0).wParam, 8u);
    EXPECT_EQ(Text(page, kState), Dict("TEMPTRIM_DLG_MSG_S1"));
    // The 7 x 3 grid: no eighth row, no fourth column; counts 2..7 and 1..3;
    // the column units; every cell empty and disabled without a compensation.
    EXPECT_NE(plat::GetDlgItem(page, 18482), nullptr);
    EXPECT_EQ(plat::GetDlgItem(page, 17020), nullptr);
    EXPECT_EQ(plat::GetDlgItem(page, 18632), nullptr);
    EXPECT_EQ(plat::GetDlgItem(page, 2013), nullptr);
    EXPECT_EQ(plat::ComboGetCount(plat::GetDlgItem(page, kTempCount)), 6);
    EXPECT_EQ(plat::ComboGetCount(plat::GetDlgItem(page, kPresCount)), 3);
    EXPECT_EQ(Text(page, kUnitLine), "degC / m");
    EXPECT_EQ(Text(page, 18238), "(degC)");
    EXPECT_EQ(Text(page, 18244), "(Specl)");
    EXPECT_EQ(Selection(page, kTempCount), -1);
    for (int t = 0; t < kRows; ++t) EXPECT_FALSE(Enabled(page, Cell(t, 2))) << t;

    TypePlan(page);
    // The sensor reads 2 mm short at -20 degC; the popup shows metres.
    const double mm[kColumns] = {0.0, 2500.0, 5000.0};
    CollectRow(page, 0, -20.0, mm, "lurqv30_temp_trim_collect_popup");
    EXPECT_EQ(Text(page, Cell(0, 1)), "2.49800");
    EXPECT_EQ(Text(page, Cell(0, 2)), "4.99800");
    EXPECT_EQ(Selection(page, kNextTemp), 1);

    // The device's row in the units shown: the counts, the first row, NULL
    // outside the counts and beyond the 7 x 3 grid.
    plat::SqliteRow saved = Row();
    EXPECT_EQ(saved.Int("TempPoints"), 2);
    EXPECT_EQ(saved.Int("PresPoints"), 3);
    EXPECT_DOUBLE_EQ(saved.Double("TempBDZ1"), 60.0);
    EXPECT_DOUBLE_EQ(saved.Double("PresBDZ1"), 2.5);
    EXPECT_DOUBLE_EQ(saved.Double("PresCJZ0_2"), 4.998);
    EXPECT_NEAR(saved.Double("TempCJZ0"), RawAt(-20.0), 1e-2);
    for (const char* null : {"TempCJZ1", "PresCJZ1_0", "TempBDZ2", "TempBDZ6", "PresCJZ6_2", "TempBDZ7", "PresBDZ3",
                             "PresCJZ0_3"})
        EXPECT_TRUE(saved.IsNull(null)) << null;

    // Started anew, the page is empty until the calibration is continued.
    page = Restart();
    ASSERT_TRUE(page);
    EXPECT_EQ(Text(page, Cell(0, 0)), "");
    ui.Clear();
    Click(page, kContinue);
    ASSERT_TRUE(WaitFor([&] { return Text(page, kState) == Dict("not_calibrated") && Settled(); }));
    EXPECT_EQ(ui.Of(host::kMsgProgressStart).at(0).wParam, 7u);
    EXPECT_EQ(Selection(page, kTempCount), 0);
    EXPECT_EQ(Selection(page, kPresCount), 2);
    EXPECT_EQ(Text(page, kRefTemp[1]), "60.00");
    EXPECT_EQ(Text(page, kRefPres[1]), "2.50000");
    EXPECT_EQ(Text(page, Cell(0, 2)), "4.99800");
    EXPECT_EQ(Text(page, Cell(1, 0)), "");
    EXPECT_TRUE(Enabled(page, Cell(1, 2)));
    Select(page, kNextTemp, 1);
    CollectRow(page, 1, 60.0, mm);
    EXPECT_EQ(Text(page, Cell(1, 2)), "5.00200");

    // Written: 1, 15, the flags, the counts, 2 points, 1 group, 2 rows, the
    // flags again, the factors, the flags with the compensation, the stores
    // and the end; 2T + 11 = 15 steps; the lengths in mm.
    Lurq([](sim::LurqV30Device& d) {
        d.maker.trimFlags = 0xFC;
        d.maker.trimDirections = 0x1C;
        return 0;
    });
    const size_t before = sim.Requests().size();
    EXPECT_EQ(Write(page, 2, 3), 15);
    const std::vector<std::string> expected = {"1",      "15",     "202:00", "201:00", "201:01", "201:0B",
                                               "201:0B", "201:0C", "201:0D", "201:0D", "202:00", "201:08",
                                               "201:00", "201:F9", "201:FE", "201:FF"};
    EXPECT_EQ(Trace(before), expected);
    const auto flags = Requests(before, 201, 0x00);
    ASSERT_EQ(flags.size(), 2u);
    EXPECT_EQ(flags[0][3], 0xC0);
    EXPECT_EQ(flags[1][3], 0xC2);
    const auto group = Requests(before, 201, 0x0C).at(0);
    EXPECT_EQ(group[5], 12);
    EXPECT_EQ(FloatAt(group, 6), 0.0f);
    EXPECT_EQ(FloatAt(group, 11), 2500.0f);
    EXPECT_EQ(FloatAt(group, 16), 5000.0f);
    const auto row = Requests(before, 201, 0x0D).at(1);
    EXPECT_EQ(row[3], 1);
    EXPECT_EQ(row[4], 0);
    EXPECT_FLOAT_EQ(FloatAt(row, 11), 2502.0f);
    EXPECT_FLOAT_EQ(FloatAt(row, 16), 5002.0f);
    const float raw0 = RawAt(-20.0), raw1 = RawAt(60.0);
    const auto factors = Requests(before, 201, 0x08).at(0);
    const float a = (60.0f - -20.0f) / (raw1 - raw0);
    EXPECT_FLOAT_EQ(FloatAt(factors, 6), a);
    EXPECT_FLOAT_EQ(FloatAt(factors, 11), -20.0f - a * raw0);
    // The written rows shown again from the device's echo, still usable.
    EXPECT_EQ(Text(page, Cell(1, 2)), "5.00200");
    EXPECT_EQ(Text(page, kRefTemp[1]), "60.000");
    EXPECT_TRUE(Enabled(page, Cell(1, 2)));

    // At a third chamber temperature the PV reads the applied length.
    Apply(20.0, 3750.0);
    EXPECT_NEAR(Pv(), 3750.0, 1e-2);
    Apply(40.0, 1000.0);
    EXPECT_NEAR(Pv(), 1000.0, 1e-2);

    // Read back: 19 steps announced; one reference group, a request per row.
    Type(page, Cell(1, 1), "0");
    const size_t read = sim.Requests().size();
    EXPECT_EQ(ReadBack(page), 19);
    EXPECT_EQ(Trace(read), (std::vector<std::string>{"202:00", "202:00", "15", "202:01", "202:0B", "202:0B",
                                                     "202:0C", "202:0D", "202:0D"}));
    for (const auto& q : Requests(read, 202, 0x0D)) EXPECT_EQ(q[4], 0);
    EXPECT_EQ(Text(page, Cell(1, 1)), "2.50200");
    EXPECT_EQ(Text(page, kRefPres[2]), "5.00000");
    EXPECT_EQ(Selection(page, kTempCount), 0);
    EXPECT_EQ(Selection(page, kPresCount), 2);
    EXPECT_EQ(Text(page, kState), plat::SafeFormat(Dict("TEMPTRIM_DLG_MSG_S0"), 2, 3));
    EXPECT_EQ(plat::test::CutTexts(page, true), std::vector<std::string>{});
    Screenshot(page, "lurqv30_temp_trim_page");

    CancelAndCheck(page, 40.0, 1000.0);
}

// A write whose second row is not answered stops there, one whose PV read
// is not answered sends nothing; a read whose second temperature point is
// not answered stops there; a range in the special unit refuses the write
// before the device is touched. Each says so, and the grid and the
// database keep what was typed.
TEST_P(LurqV30Compensation, AnUnansweredRequestOrASpecialUnitStopsAndLosesNothing) {
    plat::HWND page = OpenPage();
    ASSERT_TRUE(page);
    TypeGrid(page);
    // The grid's values (a written row shows the device's echo again).
    const auto grid = [&] {
        std::vector<double> g;
        for (int t = 0; t < 2; ++t)
            for (int p = 0; p < kColumns; ++p) g.push_back(plat::ParseDouble(Text(page, Cell(t, p))));
        return g;
    };
    const std::vector<double> typed = grid();
    // Answers the next two boxes (a question, then the message) and waits
    // for the message.
    const auto run = [&](int button) {
        plat::test::ClearRecords();
        plat::test::AnswerMessageBox(plat::IDYES);
        plat::test::AnswerMessageBox(plat::IDOK);
        Click(page, button);
        EXPECT_TRUE(WaitFor([&] { return plat::test::MessageBoxes().size() == 2 && Settled(); })) << Boxes().size();
    };

    const auto guard = marbolt::maker::kMakerGuard;
    size_t before = sim.Requests().size();
    sim.InjectFault(sim::Fault::OnData(sim::FaultKind::NoReply, 3, 201, {guard[0], guard[1], 0x0D}, 1));
    run(kWrite);
    EXPECT_EQ(Boxes().back(), Dict("send_failed"));
    std::vector<std::string> trace = Trace(before);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "201:0D"), 4);  // the first row, then three attempts
    EXPECT_EQ(trace.back(), "201:0D");
    EXPECT_EQ(grid(), typed);
    EXPECT_DOUBLE_EQ(Row().Double("PresCJZ1_2"), 5.001);
    EXPECT_EQ(Lurq([](sim::LurqV30Device& d) { return d.maker.trimFlags & 0x02; }), 0);

    // Without the PV's answer nothing is sent.
    before = sim.Requests().size();
    sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 3, 1));
    run(kWrite);
    EXPECT_EQ(Boxes().back(), Dict("send_failed"));
    EXPECT_EQ(Trace(before), (std::vector<std::string>{"1", "1", "1"}));
    EXPECT_EQ(grid(), typed);

    // The range now in the special unit; the read stops at its lost request.
    SetRangeUnit(kSpecial);
    before = sim.Requests().size();
    sim.InjectFault(sim::Fault::OnData(sim::FaultKind::NoReply, 3, 202, {guard[0], guard[1], 0x0B}, 1));
    run(kRead);  // no compensation held: read anyway
    EXPECT_EQ(Boxes().back(), Dict("send_failed"));
    trace = Trace(before);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "202:0C"), 0);
    EXPECT_EQ(trace.back(), "202:0B");

    // The grid the database holds comes back whole; the special unit the
    // read brought refuses the write after the PV read alone.
    Click(page, kContinue);
    ASSERT_TRUE(WaitFor([&] { return Text(page, Cell(1, 2)) != "" && Settled(); }));
    EXPECT_EQ(Text(page, Cell(1, 2)), "5.00100");
    before = sim.Requests().size();
    run(kWrite);
    EXPECT_EQ(Boxes().back(), Dict("err_trim_unit_not_be_spcl"));
    EXPECT_EQ(Trace(before), std::vector<std::string>{"1"});
    EXPECT_EQ(Text(page, Cell(1, 2)), "5.00100");
}

// The grid holds what the page showed, in metres: a range unit changed on
// the device since (to centimetres) does not change what is sent, though
// the write reads the range again.
TEST_P(LurqV30Compensation, LengthsGoOutThroughTheUnitThePageShowed) {
    plat::HWND page = OpenPage();
    ASSERT_TRUE(page);
    TypeGrid(page);
    SetRangeUnit(48);
    const size_t before = sim.Requests().size();
    EXPECT_EQ(Write(page, 2, 3), 15);
    const auto group = Requests(before, 201, 0x0C).at(0);
    EXPECT_EQ(FloatAt(group, 11), 2500.0f);
    EXPECT_EQ(FloatAt(group, 16), 5000.0f);
    EXPECT_FLOAT_EQ(FloatAt(Requests(before, 201, 0x0D).at(1), 16), 5001.0f);
}

// The plan file: 7 temperature and 3 length values whatever the counts, the
// texts as typed; a count beyond the grid is refused and changes nothing.
TEST_P(LurqV30Compensation, PlanFileOfSevenByThree) {
    plat::HWND page = OpenPage();
    ASSERT_TRUE(page);
    CheckPlanFile(page, kRows, kColumns, "2.5", "lurqv30_temp_trim_plan.ttf");
}

INSTANTIATE_TEST_SUITE_P(Languages, LurqV30Compensation, ::testing::Values("CN", "EN"));

}  // namespace
