// The CirnTV70 temperature-compensation page (8 x 3) through the real
// program path: the host connects over a pseudo-terminal to the simulated
// CirnTV70 in a chamber, loads CirnTV70.so with the dynamic loader, and the
// page is driven as an engineer drives it: one row collected, the program
// started anew, the calibration continued from the database and the second
// row collected at another chamber temperature; the table written (order,
// progress, factors), the PV corrected at a third temperature, read back
// and cancelled. The plan file holds 8 temperatures and 3 pressures; a
// damaged database is reported and costs no collection.
#include <algorithm>

#include "cirntv70_device.h"
#include "compensation_e2e_fixture.h"

namespace {

using namespace compensatione2e;

constexpr int kContinue = 17046, kNextTemp = 15010, kNextPres = 15011;
constexpr int kRows = 8, kColumns = 3;
constexpr int kRefTemp[kRows] = {19012, 19013, 19014, 19083, 17017, 17018, 17019, 17020};
constexpr int kCollTemp[kRows] = {19023, 19024, 19025, 19026, 19027, 19028, 19029, 19030};
constexpr int kRefPres[kColumns] = {15004, 15005, 15006};
constexpr int kCollectButtons[kRows][kColumns] = {
    {18258, 18259, 17053}, {18264, 18265, 18407}, {18420, 18421, 18422}, {18435, 18436, 18437},
    {18450, 18451, 18452}, {18465, 18466, 18467}, {18480, 18481, 18482}, {18495, 18496, 18497}};


class CirnTV70Compensation : public CompensationPage {
protected:
    CirnTV70Compensation() : CompensationPage("CirnTV70") {}
    void CollectRow(plat::HWND page, int t, double celsius, const double (&kpa)[kColumns]) {
        for (int p = 0; p < kColumns; ++p) {
            ASSERT_EQ(Selection(page, kNextTemp), t);
            ASSERT_EQ(Selection(page, kNextPres), p);
            Apply(celsius, kpa[p]);
            Collect(page, kCollectNext, t == 1 && p == 1 ? "cirntv70_temp_trim_collect_popup" : "");
        }
    }
    template <class F>
    auto Cirn(F&& f) {
        return DeviceAs<sim::CirnTV70Device>(std::forward<F>(f));
    }
};

TEST_P(CirnTV70Compensation, TwoTemperaturesCollectedAcrossARestartWrittenReadBackAndCancelled) {
    ui.Clear();
    plat::HWND page = OpenPage();
    ASSERT_TRUE(page);
    EXPECT_EQ(ui.Of(host::kMsgProgressStart).at(0).wParam, 7u);
    EXPECT_EQ(Text(page, kState), Dict("TEMPTRIM_DLG_MSG_S1"));
    // The 8 x 3 grid: eight rows, no fourth column; counts 2..8 and 1..3;
    // every cell empty and disabled while the device has no compensation.
    EXPECT_NE(plat::GetDlgItem(page, 18497), nullptr);
    EXPECT_NE(plat::GetDlgItem(page, kRefTemp[7]), nullptr);
    EXPECT_EQ(plat::GetDlgItem(page, 15022), nullptr);
    EXPECT_EQ(plat::GetDlgItem(page, 2013), nullptr);
    EXPECT_EQ(plat::ComboGetCount(plat::GetDlgItem(page, kTempCount)), 7);
    EXPECT_EQ(plat::ComboGetCount(plat::GetDlgItem(page, kPresCount)), 3);
    EXPECT_EQ(Selection(page, kTempCount), -1);
    for (int t = 0; t < kRows; ++t) {
        EXPECT_FALSE(Enabled(page, kRefTemp[t])) << t;
        EXPECT_FALSE(Enabled(page, kCollectButtons[t][2])) << t;
    }

    Select(page, kTempCount, 0);  // 2
    Select(page, kPresCount, 2);  // 3
    Type(page, kRefTemp[0], -20.0);
    Type(page, kRefTemp[1], 60.0);
    const double kpa[kColumns] = {0.0, 50.0, 100.0};
    for (int p = 0; p < kColumns; ++p) Type(page, kRefPres[p], plat::FormatDouble("%g", kpa[p]));
    CollectRow(page, 0, -20.0, kpa);
    EXPECT_EQ(Text(page, Cell(0, 2)), "98.00000");  // the sensor reads 2 kPa low at -20 degC
    EXPECT_EQ(Selection(page, kNextTemp), 1);

    // The device's row: the counts, the first row, NULL outside the counts.
    plat::SqliteRow saved = Row();
    EXPECT_EQ(saved.Int("TempPoints"), 2);
    EXPECT_EQ(saved.Int("PresPoints"), 3);
    EXPECT_DOUBLE_EQ(saved.Double("TempBDZ1"), 60.0);
    EXPECT_DOUBLE_EQ(saved.Double("PresBDZ2"), 100.0);
    EXPECT_DOUBLE_EQ(saved.Double("PresCJZ0_2"), 98.0);
    EXPECT_NEAR(saved.Double("TempCJZ0"), RawAt(-20.0), 1e-2);
    for (const char* null : {"TempCJZ1", "PresCJZ1_0", "TempBDZ2", "TempBDZ7", "PresCJZ7_2", "TempBDZ8", "PresBDZ3",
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
    EXPECT_EQ(Text(page, Cell(0, 2)), "98.00000");
    EXPECT_EQ(Text(page, Cell(1, 0)), "");
    EXPECT_TRUE(Enabled(page, Cell(1, 2)));
    Select(page, kNextTemp, 1);
    CollectRow(page, 1, 60.0, kpa);
    EXPECT_EQ(Text(page, Cell(1, 2)), "102.0000");
    EXPECT_EQ(Selection(page, kNextTemp), 0);  // from the last cell back to the first

    // Written: 1, 15, the flags, the counts, 2 points, 1 group, 2 rows, the
    // flags again, the factors, the flags with the compensation, the stores
    // and the end; (G + 1) x T + G + 10 = 15 steps.
    Cirn([](sim::CirnTV70Device& d) {
        d.maker.trimFlags = 0xFC;
        d.maker.trimDirections = 0x1C;  // the last table fell; the cut-off is on
        return 0;
    });
    const size_t before = sim.Requests().size();
    EXPECT_EQ(Write(page, 2, 3), 15);
    std::vector<std::string> expected = {"1", "15", "202:00", "201:00", "201:01", "201:0B", "201:0B", "201:0C",
                                         "201:0D", "201:0D", "202:00", "201:08", "201:00", "201:F9", "201:FE",
                                         "201:FF"};
    EXPECT_EQ(Trace(before), expected);
    // The pressures rise; the raw temperature signal falls as it warms.
    ExpectTableFlags(before, 0x1C, 0x14);
    const auto group = Requests(before, 201, 0x0C).at(0);
    EXPECT_EQ(group[3], 0);
    EXPECT_EQ(group[5], 12);
    EXPECT_EQ(FloatAt(group, 11), 50.0f);
    EXPECT_EQ(FloatAt(group, 16), 100.0f);
    const auto row = Requests(before, 201, 0x0D).at(1);
    EXPECT_EQ(row[3], 1);
    EXPECT_EQ(row[4], 0);
    EXPECT_FLOAT_EQ(FloatAt(row, 16), 102.0f);
    ExpectFactorsThroughTheEndRows(before);

    // At a third chamber temperature the PV reads the applied pressure and
    // the device reports the chamber's temperature.
    Apply(20.0, 75.0);
    EXPECT_NEAR(Pv(), 75.0, 1e-3);
    Apply(40.0, 25.0);
    EXPECT_NEAR(Pv(), 25.0, 1e-3);
    EXPECT_NEAR(T4([](sim::PraxoT4Device& d) { return d.ReportedTemperatureC(); }), 40.0, 1e-2);

    // Read back: 21 steps announced; one reference group, a row group per
    // temperature point.
    Type(page, Cell(1, 1), 0.0);
    const size_t read = sim.Requests().size();
    EXPECT_EQ(ReadBack(page), 21);
    EXPECT_EQ(Trace(read), (std::vector<std::string>{"202:00", "202:00", "15", "202:01", "202:0B", "202:0B",
                                                     "202:0C", "202:0D", "202:0D"}));
    for (const auto& q : Requests(read, 202, 0x0D)) EXPECT_EQ(q[4], 0);
    EXPECT_EQ(Text(page, Cell(1, 1)), "52.00000");
    EXPECT_EQ(Text(page, kRefPres[2]), "100.0000");
    EXPECT_EQ(Selection(page, kTempCount), 0);
    EXPECT_EQ(Selection(page, kPresCount), 2);
    EXPECT_EQ(Text(page, kState), plat::SafeFormat(Dict("TEMPTRIM_DLG_MSG_S0"), 2, 3));
    EXPECT_EQ(plat::test::CutTexts(page, true), std::vector<std::string>{});
    Screenshot(page, "cirntv70_temp_trim_page");

    CancelAndCheck(page, 40.0, 25.0);
}

// The plan file: 8 temperature and 3 pressure values whatever the counts,
// the texts as typed; a count beyond the grid is refused and changes
// nothing. A database file that is not a database is reported with its
// path when the page is built, and a collection still lands in the grid.
TEST_P(CirnTV70Compensation, PlanFileOfEightByThreeAndADamagedDatabase) {
    plat::HWND page = OpenPage();
    ASSERT_TRUE(page);
    CheckPlanFile(page, kRows, kColumns, "250", "cirntv70_temp_trim_plan.ttf");
    if (HasFatalFailure()) return;

    // A damaged database file.
    host::UnloadDevicePlugin();
    folder.Write("DataBase/TempTrimV1.db", std::string(4096, 'x'));
    plat::test::ClearRecords();
    plat::test::AnswerMessageBox(plat::IDOK);
    ASSERT_EQ(host::RunConnectSequence(), 1);
    host::OnConnectResult(1);
    page = OpenPage();
    ASSERT_TRUE(page);
    const auto boxes = plat::test::MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text.rfind(plat::SafeFormat(Dict("TEMPTRIM_DLG_MSG_S6"), DbPath()), 0), 0u) << boxes[0].text;
    EXPECT_EQ(boxes[0].caption, Dict("error"));
    EXPECT_FALSE(Enabled(page, kContinue));
    Select(page, kTempCount, 0);
    Select(page, kPresCount, 0);
    Type(page, kRefTemp[0], 20.0);
    Type(page, kRefPres[0], 50.0);
    Apply(20.0, 50.0);
    plat::test::ClearRecords();
    plat::test::AnswerMessageBox(plat::IDOK);
    Collect(page, kCollectButtons[0][0]);
    EXPECT_EQ(Text(page, Cell(0, 0)), "50.00000");
    const auto saveBox = plat::test::LastMessageBox();
    ASSERT_TRUE(saveBox);
    EXPECT_EQ(saveBox->text.rfind(plat::SafeFormat(Dict("TEMPTRIM_DB_FAILED"), std::string()), 0), 0u)
        << saveBox->text;
    EXPECT_EQ(pagee2e::ReadBytes(DbPath()), std::string(4096, 'x'));
}

INSTANTIATE_TEST_SUITE_P(Languages, CirnTV70Compensation, ::testing::Values("CN", "EN"));

}  // namespace
