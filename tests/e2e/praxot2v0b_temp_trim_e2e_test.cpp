// The PraxoT2V0B temperature-compensation page (7 x 5) through the real
// program path: the host connects over a pseudo-terminal to the simulated
// PraxoT2V0B in a chamber, loads PraxoT2V0B.so with the dynamic loader, and
// the page is driven as an engineer drives it. The whole grid is collected
// through the popup, half of it before the program starts anew and half
// after the calibration was continued from the database; it is written in
// 33 requests, checked through the PV and read back. A database that another
// connection holds locked is waited for, then reported; it costs no
// collected cell, and a write whose grid it could not take sends nothing.

#include "compensation_e2e_fixture.h"
#include "praxot2v0b_device.h"

namespace {

using namespace compensatione2e;

constexpr int kContinue = 17046, kNextTemp = 15010, kNextPres = 15011;
constexpr int kRows = 7, kColumns = 5;
constexpr int kRefTemp[kRows] = {19012, 19013, 19014, 19083, 17017, 17018, 17019};
constexpr int kCollTemp[kRows] = {19023, 19024, 19025, 19026, 19027, 19028, 19029};
constexpr int kRefPres[kColumns] = {15004, 15005, 15006, 2013, 2014};
constexpr double kCelsius[kRows] = {-20.0, 0.0, 20.0, 40.0, 60.0, 80.0, 100.0};
constexpr double kKpa[kColumns] = {0.0, 12.3, 50.0, 75.0, 100.0};
// How long a test lets the page wait for a locked database.
constexpr int kLockWaitMs = 2500;

class PraxoT2V0BCompensation : public CompensationPage {
protected:
    PraxoT2V0BCompensation() : CompensationPage("PraxoT2V0B") {}
    void TearDown() override {
        plat::test::LimitBusyTimeout(-1);
        CompensationPage::TearDown();
    }
    // The drift the sensor shows at a chamber temperature, at a pressure.
    static double Sensed(double celsius, double kpa) { return kpa + kDriftKpaPerC * (celsius - 20.0); }
    void CollectRows(plat::HWND page, int from, int to) {
        for (int t = from; t < to; ++t)
            for (int p = 0; p < kColumns; ++p) {
                ASSERT_EQ(Selection(page, kNextTemp), t);
                ASSERT_EQ(Selection(page, kNextPres), p);
                Apply(kCelsius[t], kKpa[p]);
                Collect(page, kCollectNext, t == 4 && p == 2 ? "praxot2v0b_temp_trim_collect_popup" : "");
            }
    }
    std::string LastBox() {
        const auto box = plat::test::LastMessageBox();
        return box ? box->text : "";
    }
    // The page's report of a locked database: its text with SQLite's reason.
    bool ReportsLock(const std::string& text) {
        const std::string lead = plat::SafeFormat(Dict("format_db_in_use"), DbPath());
        return text.rfind(lead, 0) == 0 && text.find("database is locked") != std::string::npos;
    }
    template <class F>
    void T2(F&& f) {
        DeviceAs<sim::PraxoT2V0BDevice>([&](sim::PraxoT2V0BDevice& d) {
            f(d);
            return 0;
        });
    }
};

TEST_P(PraxoT2V0BCompensation, FullGridCollectedContinuedAfterARestartWrittenIn33RequestsAndReadBack) {
    ui.Clear();
    const size_t entry = sim.Requests().size();
    plat::HWND page = OpenPage();
    ASSERT_TRUE(page);
    EXPECT_EQ(ui.Of(host::kMsgProgressStart).at(0).wParam, 8u);
    EXPECT_EQ(Text(page, kState), Dict("TEMPTRIM_DLG_MSG_S1"));
    // The 7 x 5 grid: the last cell's button is there, a sixth column and an
    // eighth row are not; the counts offered are 2..7 and 1..5.
    EXPECT_NE(plat::GetDlgItem(page, 18484), nullptr);
    EXPECT_EQ(plat::GetDlgItem(page, 18622), nullptr);
    EXPECT_EQ(plat::GetDlgItem(page, 17020), nullptr);
    EXPECT_EQ(plat::ComboGetCount(plat::GetDlgItem(page, kTempCount)), 6);
    EXPECT_EQ(plat::ComboGetCount(plat::GetDlgItem(page, kPresCount)), 5);

    Select(page, kTempCount, 5);  // 7
    Select(page, kPresCount, 4);  // 5
    for (int t = 0; t < kRows; ++t) Type(page, kRefTemp[t], kCelsius[t]);
    for (int p = 0; p < kColumns; ++p)
        Type(page, kRefPres[p], plat::FormatDouble("%g", kKpa[p]));
    CollectRows(page, 0, 3);
    EXPECT_EQ(Text(page, kCollTemp[2]), plat::FormatDouble("%.2f", RawAt(20.0)));
    EXPECT_EQ(Selection(page, kNextTemp), 3);
    // Every collection went into the device's row: the typed 12.3 as the
    // number 12.3, the rows not yet collected empty.
    {
        plat::SqliteDb db;
        db.Open(DbPath());
        const auto typed = db.Query("select typeof(PresBDZ1) as kind, PresBDZ1 from TempTrim001");
        ASSERT_EQ(typed.size(), 1u);
        EXPECT_EQ(typed[0].Text("kind"), "real");
        EXPECT_EQ(typed[0].Double("PresBDZ1"), 12.3);
    }
    plat::SqliteRow saved = Row();
    EXPECT_EQ(saved.Int("TempPoints"), 7);
    EXPECT_EQ(saved.Int("PresPoints"), 5);
    EXPECT_DOUBLE_EQ(saved.Double("PresCJZ2_4"), 100.0);
    EXPECT_DOUBLE_EQ(saved.Double("TempBDZ6"), 100.0);
    EXPECT_TRUE(saved.IsNull("PresCJZ3_0"));
    EXPECT_TRUE(saved.IsNull("TempCJZ3"));
    EXPECT_TRUE(saved.IsNull("PresBDZ5"));

    // Started anew, the page is empty until the calibration is continued.
    page = Restart();
    ASSERT_TRUE(page);
    EXPECT_EQ(Text(page, Cell(0, 0)), "");
    ui.Clear();
    Click(page, kContinue);
    ASSERT_TRUE(WaitFor([&] { return Text(page, kState) == Dict("not_calibrated") && Settled(); }));
    EXPECT_EQ(ui.Of(host::kMsgProgressStart).at(0).wParam, 6u);
    EXPECT_EQ(Selection(page, kTempCount), 5);
    EXPECT_EQ(Selection(page, kPresCount), 4);
    EXPECT_EQ(Text(page, kRefTemp[6]), "100.00");
    EXPECT_EQ(Text(page, kRefPres[1]), "12.30000");
    EXPECT_EQ(Text(page, Cell(1, 4)), "99.00000");  // 0 degC: the sensor reads 1 kPa low
    EXPECT_EQ(Text(page, Cell(3, 0)), "");
    EXPECT_TRUE(Enabled(page, Cell(6, 4)));
    Select(page, kNextTemp, 3);
    CollectRows(page, 3, kRows);
    EXPECT_EQ(Selection(page, kNextTemp), 0);  // from the last cell back to the first
    EXPECT_EQ(Selection(page, kNextPres), 0);
    EXPECT_DOUBLE_EQ(Row().Double("PresCJZ6_4"), 104.0);

    // Written: 15, the flags, the counts, 7 rows, 2 groups, 14 cell groups,
    // the flags again, the factors, the flags with the compensation, the
    // stores and the end.
    T2([](sim::PraxoT2V0BDevice& d) {
        d.maker.trimFlags = 0xFC;
        d.maker.trimDirections = 0x08;  // pressures fell in the last table
    });
    const size_t before = sim.Requests().size();
    EXPECT_EQ(Write(page, kRows, kColumns), 33);
    std::vector<std::string> expected = {"1", "15", "202:00", "201:00", "201:01"};
    expected.insert(expected.end(), 7, "201:0B");
    expected.insert(expected.end(), 2, "201:0C");
    expected.insert(expected.end(), 14, "201:0D");
    for (const char* q : {"202:00", "201:08", "201:00", "201:F9", "201:FE", "201:FF"}) expected.push_back(q);
    EXPECT_EQ(Trace(before), expected);
    // The pressures rise, the raw temperatures fall.
    ExpectTableFlags(before, 0x08, 0x04);
    const auto groups = Requests(before, 201, 0x0C);
    EXPECT_FLOAT_EQ(FloatAt(groups.at(0), 11), 12.3f);
    EXPECT_EQ(FloatAt(groups.at(1), 6), 75.0f);
    EXPECT_EQ(FloatAt(groups.at(1), 11), 100.0f);
    EXPECT_EQ(FloatAt(groups.at(1), 16), 0.0f);
    const auto last = Requests(before, 201, 0x0D).at(13);
    EXPECT_EQ(last[3], 6);
    EXPECT_EQ(last[4], 1);
    EXPECT_FLOAT_EQ(FloatAt(last, 11), 104.0f);
    const float raw0 = RawAt(kCelsius[0]), raw6 = RawAt(kCelsius[6]);
    const auto factors = Requests(before, 201, 0x08).at(0);
    const float a = (100.0f - -20.0f) / (raw6 - raw0);
    EXPECT_FLOAT_EQ(FloatAt(factors, 6), a);
    EXPECT_FLOAT_EQ(FloatAt(factors, 11), -20.0f - a * raw0);

    // Between the rows and the columns the PV reads the applied pressure,
    // and the device reports the chamber's temperature.
    Apply(30.0, 60.0);
    EXPECT_NEAR(Pv(), 60.0, 1e-3);
    EXPECT_NEAR(T4([](sim::PraxoT4Device& d) { return d.ReportedTemperatureC(); }), 30.0, 1e-2);

    // Read back: 26 steps, no density read.
    for (int p = 0; p < kColumns; ++p) Type(page, Cell(5, p), 0.0);
    const size_t read = sim.Requests().size();
    EXPECT_EQ(ReadBack(page), 26);
    std::vector<std::string> reads = {"202:00", "202:00", "15", "202:01"};
    reads.insert(reads.end(), 7, "202:0B");
    reads.insert(reads.end(), 2, "202:0C");
    reads.insert(reads.end(), 14, "202:0D");
    EXPECT_EQ(Trace(read), reads);
    EXPECT_EQ(Text(page, Cell(5, 2)), "53.00000");
    EXPECT_EQ(Text(page, Cell(6, 4)), "104.0000");
    EXPECT_EQ(Text(page, kRefPres[1]), "12.30000");
    EXPECT_EQ(Text(page, kRefTemp[0]), "-20.000");
    EXPECT_EQ(Selection(page, kTempCount), 5);
    EXPECT_EQ(Selection(page, kPresCount), 4);
    EXPECT_EQ(Text(page, kState), plat::SafeFormat(Dict("TEMPTRIM_DLG_MSG_S0"), 7, 5));
    for (const auto& q : Trace(entry)) {
        EXPECT_NE(q, "166");
        EXPECT_NE(q, "239");
    }
    EXPECT_EQ(plat::test::CutTexts(page, true), std::vector<std::string>{});
    Screenshot(page, "praxot2v0b_temp_trim_page");
}

TEST_P(PraxoT2V0BCompensation, ALockedDatabaseIsWaitedForThenReportedAndLosesNoCellAndStopsTheWrite) {
    plat::test::LimitBusyTimeout(kLockWaitMs);
    const plat::HWND page = OpenPage();
    ASSERT_TRUE(page);
    Select(page, kTempCount, 0);  // 2
    Select(page, kPresCount, 0);  // 1
    Type(page, kRefTemp[0], 20.0);
    Type(page, kRefTemp[1], 60.0);
    Type(page, kRefPres[0], 50.0);

    // Another connection holds the file locked and lets go while the page
    // waits: the cell is saved.
    plat::SqliteDb holder;
    holder.Open(DbPath());
    holder.Exec("begin exclusive");
    Apply(20.0, 50.0);
    Collect(page, kCollectNext, "", [&] {
        plat::Sleep(kLockWaitMs / 5);
        holder.Exec("commit");
    });
    EXPECT_EQ(plat::test::MessageBoxes().size(), 0u) << LastBox();
    EXPECT_DOUBLE_EQ(Row().Double("PresCJZ0_0"), 50.0);

    // Held past the time-out: SQLite's reason under "error"; the collected
    // cell stays on the page and the cursor moves on.
    holder.Exec("begin exclusive");
    plat::test::AnswerMessageBox(plat::IDOK);
    Apply(60.0, 50.0);
    Collect(page, kCollectNext);
    ASSERT_TRUE(plat::test::LastMessageBox());
    EXPECT_TRUE(ReportsLock(LastBox())) << LastBox();
    EXPECT_EQ(plat::test::LastMessageBox()->caption, Dict("error"));
    EXPECT_EQ(Text(page, Cell(1, 0)), "52.00000");
    EXPECT_EQ(Selection(page, kNextTemp), 0);

    // The write saves first; the locked database is reported and nothing
    // goes into the device, which would otherwise hold a table the program
    // has no record of.
    ui.Clear();
    plat::test::ClearRecords();
    const std::string state = Text(page, kState);
    const size_t before = sim.Requests().size();
    plat::test::AnswerMessageBox(plat::IDYES);
    plat::test::AnswerMessageBox(plat::IDOK);
    Click(page, kWrite);
    ASSERT_TRUE(WaitFor([&] { return plat::test::MessageBoxes().size() >= 2 && Settled(); }));
    const auto boxes = plat::test::MessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, Dict("note_trim_data_overwrite"));
    EXPECT_TRUE(ReportsLock(boxes[1].text)) << boxes[1].text;
    EXPECT_EQ(sim.Requests().size(), before);
    EXPECT_TRUE(ui.Of(host::kMsgProgressStart).empty());
    EXPECT_EQ(Text(page, kState), state);
    T2([](sim::PraxoT2V0BDevice& d) { EXPECT_EQ(d.maker.trimFlags & 0x02, 0); });

    // Continuing while the lock is held reports it and leaves the grid.
    plat::test::AnswerMessageBox(plat::IDOK);
    Click(page, kContinue);
    ASSERT_TRUE(WaitFor([&] { return ReportsLock(LastBox()) && Settled(); }));
    EXPECT_EQ(Text(page, Cell(1, 0)), "52.00000");
    EXPECT_EQ(Text(page, kCollTemp[1]), plat::FormatDouble("%.2f", RawAt(60.0)));

    // The failed saves changed nothing in the file.
    holder.Exec("commit");
    holder.Close();
    const plat::SqliteRow row = Row();
    EXPECT_DOUBLE_EQ(row.Double("PresCJZ0_0"), 50.0);
    EXPECT_TRUE(row.IsNull("PresCJZ1_0"));

    // A row that a page of a larger grid wrote for this device loads its
    // first 7 rows and 5 columns; no count is chosen.
    {
        plat::SqliteDb db;
        db.Open(DbPath());
        db.Exec("update TempTrim001 set TempPoints=11, PresPoints=15, TempBDZ6=95.5, PresCJZ6_4=77.5, "
                "PresCJZ7_0=9, PresBDZ5=9");
    }
    Click(page, kContinue);
    ASSERT_TRUE(WaitFor([&] { return Text(page, Cell(6, 4)) == "77.50000" && Settled(); }));
    EXPECT_EQ(Text(page, kRefTemp[6]), "95.50");
    EXPECT_EQ(Selection(page, kTempCount), -1);
    EXPECT_EQ(Selection(page, kPresCount), -1);
    EXPECT_TRUE(Enabled(page, Cell(6, 4)));
}

// A database that can be neither opened nor created is reported when the
// page is built, with its path and the library's reason, and continuing is
// off. With a usable one again, a continuation that the device does not
// answer says so and leaves the state text empty.
TEST_P(PraxoT2V0BCompensation, AnUnusableDatabaseTurnsContinuingOffAndALostContinuationSaysSo) {
    host::UnloadDevicePlugin();
    std::filesystem::remove_all(folder.Dir() + "DataBase");
    folder.Write("DataBase", "a file where the folder belongs");
    plat::test::ClearRecords();
    plat::test::AnswerMessageBox(plat::IDOK);
    ASSERT_EQ(host::RunConnectSequence(), 1);
    host::OnConnectResult(1);
    plat::HWND page = OpenPage();
    ASSERT_TRUE(page);
    const std::string lead = plat::SafeFormat(Dict("TEMPTRIM_DLG_MSG_S6"), DbPath());
    const auto boxes = plat::test::MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text.rfind(lead, 0), 0u) << boxes[0].text;
    EXPECT_EQ(boxes[0].caption, Dict("error"));
    EXPECT_FALSE(Enabled(page, kContinue));

    std::filesystem::remove(folder.Dir() + "DataBase");
    page = Restart();
    ASSERT_TRUE(page);
    ASSERT_TRUE(Enabled(page, kContinue));
    plat::test::ClearRecords();
    sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 1000));
    plat::test::AnswerMessageBox(plat::IDOK);
    Click(page, kContinue);
    ASSERT_TRUE(WaitFor([&] { return !plat::test::MessageBoxes().empty() && Settled(); }));
    sim.ClearFaults();
    EXPECT_EQ(LastBox(), Dict("TEMPTRIM_DLG_MSG_S17"));
    EXPECT_EQ(plat::test::MessageBoxes().size(), 1u);
    EXPECT_EQ(Text(page, kState), "");
}

INSTANTIATE_TEST_SUITE_P(Languages, PraxoT2V0BCompensation, ::testing::Values("CN", "EN"));

}  // namespace
