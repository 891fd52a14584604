// The temperature-compensation pages of PraxoT4 (11 x 15) and PraxoS3VB0
// (11 x 11) through the real program path: the plug-in loaded by the host,
// the simulated transmitter in a chamber over a pseudo-terminal, its sensor
// drifting with the temperature. A table is collected (or typed and partly
// collected), written in this family's request order, checked through the
// PV at another temperature, read back and cancelled.
#include <bit>

#include "compensation_e2e_fixture.h"

namespace {

using namespace compensatione2e;

class PraxoT4Compensation : public CompensationPage {
protected:
    PraxoT4Compensation() : CompensationPage("PraxoT4") {}
};

// Two chamber temperatures by four pressures, collected through maker 200
// selector 4 and written in the maker's order with the temperature factors.
TEST_P(PraxoT4Compensation, CollectedWrittenInTheMakersOrderCheckedThroughThePvReadBackAndCancelled) {
    const size_t entry = sim.Requests().size();
    const plat::HWND page = OpenPage();
    ASSERT_TRUE(page);
    const std::vector<std::string> entered = Trace(entry);
    EXPECT_NE(std::find(entered.begin(), entered.end(), "239"), entered.end());
    EXPECT_EQ(std::find(entered.begin(), entered.end(), "166"), entered.end());
    EXPECT_EQ(Text(page, kState), Dict("TEMPTRIM_DLG_MSG_S1"));
    EXPECT_NE(plat::GetDlgItem(page, 17058), nullptr);  // reference pressure 15: the 11 x 15 grid

    Select(page, kTempCount, 0);  // 2
    Select(page, kPresCount, 3);  // 4
    const int refTemp[] = {19012, 19013}, collTemp[] = {19023, 19024};
    const int refPres[] = {15004, 15005, 15006, 2013};
    const int cells[2][4] = {{2019, 2020, 15009, 15022}, {18392, 18393, 18394, 18395}};
    const double celsius[] = {20.0, 60.0}, kpa[] = {0.0, 30.0, 60.0, 90.0};
    for (int r = 0; r < 2; ++r) Type(page, refTemp[r], celsius[r]);
    for (int c = 0; c < 4; ++c) Type(page, refPres[c], kpa[c]);

    const size_t polled = sim.Requests().size();
    // The device gives its temperature as a raw signal, with no unit.
    std::string temperatureUnit = "?";
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 4; ++c) {
            Apply(celsius[r], kpa[c]);
            const bool shot = r == 1 && c == 1;
            Collect(page, kCollectNext, shot ? "praxot4_temp_collect_popup" : "", {}, [&](plat::HWND popup) {
                if (shot) temperatureUnit = plat::GetDlgItemText(popup, 3014);
            });
        }
    EXPECT_EQ(temperatureUnit, "");
    const std::vector<std::string> polls = Trace(polled);
    EXPECT_NE(std::find(polls.begin(), polls.end(), "200"), polls.end());
    EXPECT_EQ(std::find(polls.begin(), polls.end(), "233"), polls.end());
    const float raw20 = RawAt(20.0), raw60 = RawAt(60.0);
    EXPECT_EQ(Text(page, collTemp[0]), plat::FormatDouble("%.2f", raw20));
    EXPECT_EQ(Text(page, cells[1][0]), "2.00000");  // the sensor reads 2 kPa high at 60 degC
    EXPECT_DOUBLE_EQ(Row().Double("PresCJZ1_3"), 92.0);

    T4([](sim::PraxoT4Device& d) {
        d.maker.trimFlags = 0xFC;  // the later trims and both device bits
        d.maker.trimDirections = 0x03;
        return 0;
    });
    const size_t before = sim.Requests().size();
    EXPECT_EQ(Write(page, 2, 4), 2 + 3 * 2 + 11);
    const std::vector<std::string> expected = {"1",      "15",     "239",    "202:00", "201:00", "201:01",
                                               "201:0B", "201:0B", "201:0C", "201:0C", "201:0D", "201:0D",
                                               "201:0D", "201:0D", "202:00", "201:08", "201:00", "201:F9",
                                               "201:FE", "201:FF"};
    EXPECT_EQ(Trace(before), expected);
    const auto flags = Requests(before, 201, 0x00);
    ASSERT_EQ(flags.size(), 2u);
    EXPECT_EQ(flags[0][3], 0xC0);  // the later trims off while the table is replaced
    EXPECT_EQ(flags[1][3], 0xC2);  // the compensation on, with the device's own factor A
    EXPECT_EQ(flags[1][4], 0x03 | 0x04);  // the raw temperatures fall, the pressures rise
    const auto group1 = Requests(before, 201, 0x0C).at(1);
    EXPECT_EQ(FloatAt(group1, 6), 90.0f);
    EXPECT_EQ(FloatAt(group1, 11), 0.0f);
    EXPECT_EQ(FloatAt(group1, 16), 0.0f);
    // The factors of the line through the two rows: the device now reports
    // the chamber's temperature at any raw signal.
    const auto factors = Requests(before, 201, 0x08).at(0);
    const float a = (60.0f - 20.0f) / (raw60 - raw20);
    EXPECT_FLOAT_EQ(FloatAt(factors, 6), a);
    EXPECT_FLOAT_EQ(FloatAt(factors, 11), 20.0f - a * raw20);
    Apply(40.0, 50.0);
    EXPECT_NEAR(T4([](sim::PraxoT4Device& d) { return d.ReportedTemperatureC(); }), 40.0, 1e-2);

    // At a third temperature the PV reads the applied pressure; the sensor
    // itself reads 1 kPa high there.
    EXPECT_NEAR(Pv(), 50.0, 1e-3);
    EXPECT_NEAR(T4([](sim::PraxoT4Device& d) { return d.SensorKpa(); }), 51.0, 1e-6);

    // Read back: 239 in the place of 166, and the progress of the full grid.
    const size_t read = sim.Requests().size();
    EXPECT_EQ(ReadBack(page), 4 + 11 + 5 + 55);
    const std::vector<std::string> reads = Trace(read);
    ASSERT_GE(reads.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(reads.begin(), reads.begin() + 6),
              (std::vector<std::string>{"202:00", "239", "202:00", "15", "202:01", "202:0B"}));
    EXPECT_EQ(Text(page, cells[1][3]), "92.00000");
    EXPECT_EQ(Text(page, refPres[3]), "90.00000");
    EXPECT_EQ(Text(page, 19014), "");  // no third row
    EXPECT_EQ(plat::test::CutTexts(page, true), std::vector<std::string>{});
    Screenshot(page, "praxot4_temp_trim_page");

    CancelAndCheck(page, 40.0, 50.0);
}

INSTANTIATE_TEST_SUITE_P(Languages, PraxoT4Compensation, ::testing::Values("CN", "EN"));

// Pressures typed in psi go to the device in kPa converted from the number
// as typed and rounded to float once, to the bit.
TEST_P(PraxoT4Compensation, PressuresTypedInPsiGoOutInKpaRoundedOnce) {
    T4([](sim::PraxoT4Device& d) {
        d.state.rangeUnit = 6;  // psi
        return 0;
    });
    const plat::HWND page = OpenPage();
    ASSERT_TRUE(page);
    Select(page, kTempCount, 0);  // 2
    Select(page, kPresCount, 1);  // 2
    constexpr int kRefTemp[2] = {19012, 19013}, kCollTemp[2] = {19023, 19024}, kRefPres[2] = {15004, 15005};
    const char* typed[2] = {"4.01", "12.345"};
    for (int t = 0; t < 2; ++t) {
        Type(page, kRefTemp[t], 60.0 * t);
        Type(page, kCollTemp[t], RawAt(60.0 * t));
        Type(page, kRefPres[t], typed[t]);
        for (int p = 0; p < 2; ++p) Type(page, Cell(t, p), typed[p]);
    }
    const size_t before = sim.Requests().size();
    Write(page, 2, 2);
    const auto bits = [](const sim::Bytes& d, size_t at) { return std::bit_cast<uint32_t>(FloatAt(d, at)); };
    const auto references = Requests(before, 201, 0x0C), cells = Requests(before, 201, 0x0D);
    ASSERT_EQ(references.size(), 1u);
    ASSERT_EQ(cells.size(), 2u);
    for (const sim::Bytes& d : {references[0], cells[0], cells[1]}) {
        EXPECT_EQ(bits(d, 6), 0x41DD2F0Eu);   // 4.01 psi
        EXPECT_EQ(bits(d, 11), 0x42AA3B47u);  // 12.345 psi
    }
}

class PraxoS3VB0Compensation : public CompensationPage {
protected:
    PraxoS3VB0Compensation() : CompensationPage("PraxoS3VB0") {}
};

// The full 11 x 11 grid: four groups of three columns, the last carrying
// columns 9 and 10 and a zero, which the device does not keep.
TEST_P(PraxoS3VB0Compensation, FullGridTypedCollectedAtItsLastCellWrittenInFourGroupsAndReadBack) {
    const plat::HWND page = OpenPage();
    ASSERT_TRUE(page);
    EXPECT_EQ(plat::GetDlgItem(page, 19011), nullptr);  // no twelfth column
    EXPECT_EQ(plat::ComboGetCount(plat::GetDlgItem(page, kPresCount)), 11);
    EXPECT_EQ(plat::ComboGetCount(plat::GetDlgItem(page, kTempCount)), 10);
    Select(page, kTempCount, 9);   // 11
    Select(page, kPresCount, 10);  // 11
    const int refTemp[11] = {19012, 19013, 19014, 19083, 17017, 17018, 17019, 17020, 17021, 19021, 19022};
    const int collTemp[11] = {19023, 19024, 19025, 19026, 19027, 19028, 19029, 19030, 2018, 19032, 19033};
    const int refPres[11] = {15004, 15005, 15006, 2013, 2014, 2015, 15015, 15007, 19008, 19009, 15008};
    const int row0[11] = {2019, 2020, 15009, 15022, 15021, 2016, 15020, 18383, 18384, 18385, 18386};
    const auto cell = [&](int t, int p) { return t == 0 ? row0[p] : t == 1 ? 18392 + p : 18557 + 15 * (t - 2) + p; };
    for (int t = 0; t < 11; ++t) {
        const double celsius = -20.0 + 10.0 * t;
        Type(page, refTemp[t], celsius);
        Type(page, collTemp[t], RawAt(celsius));
        for (int p = 0; p < 11; ++p)
            if (t < 10 || p < 10) Type(page, cell(t, p), 10.0 * p + kDriftKpaPerC * (celsius - 20.0));
    }
    for (int p = 0; p < 11; ++p) Type(page, refPres[p], 10.0 * p);
    // The button of cell (10, 10) collects into its cell.
    Apply(80.0, 100.0);
    Collect(page, 18551, "praxos3vb0_temp_collect_popup");
    EXPECT_EQ(cell(10, 10), 18687);
    EXPECT_EQ(Text(page, 18687), "103.0000");

    T4([](sim::PraxoT4Device& d) {
        d.maker.pressureReference[11] = 777.0f;  // beyond the device's grid
        return 0;
    });
    const size_t before = sim.Requests().size();
    EXPECT_EQ(Write(page, 11, 11), 70);
    const auto groups = Requests(before, 201, 0x0C);
    ASSERT_EQ(groups.size(), 4u);
    EXPECT_EQ(groups[3][3], 3);
    EXPECT_EQ(FloatAt(groups[3], 6), 90.0f);
    EXPECT_EQ(FloatAt(groups[3], 11), 100.0f);
    EXPECT_EQ(FloatAt(groups[3], 16), 0.0f);
    const auto rows = Requests(before, 201, 0x0D);
    ASSERT_EQ(rows.size(), 44u);
    EXPECT_EQ(rows[43][3], 10);
    EXPECT_EQ(rows[43][4], 3);
    EXPECT_FLOAT_EQ(FloatAt(rows[43], 11), 103.0f);
    EXPECT_EQ(FloatAt(rows[43], 16), 0.0f);
    T4([](sim::PraxoT4Device& d) {
        EXPECT_EQ(d.maker.pressureReference[10], 100.0f);
        EXPECT_EQ(d.maker.pressureReference[11], 777.0f);
        EXPECT_EQ(d.maker.pressurePointCount, 11);
        return 0;
    });
    const plat::SqliteRow saved = Row();
    EXPECT_DOUBLE_EQ(saved.Double("PresBDZ10"), 100.0);
    EXPECT_DOUBLE_EQ(saved.Double("PresCJZ10_10"), 103.0);
    EXPECT_TRUE(saved.IsNull("PresBDZ11"));

    // Between the rows and between the columns the PV reads the applied pressure.
    Apply(45.0, 55.0);
    EXPECT_NEAR(Pv(), 55.0, 1e-3);

    Type(page, cell(4, 7), 0.0);  // overwritten on the page, the device's value comes back
    EXPECT_EQ(ReadBack(page), 63);
    EXPECT_EQ(Text(page, cell(4, 7)), "70.00000");
    EXPECT_EQ(Text(page, cell(10, 10)), "103.0000");
    EXPECT_EQ(Text(page, refPres[10]), "100.0000");
    EXPECT_EQ(plat::test::CutTexts(page, true), std::vector<std::string>{});
    Screenshot(page, "praxos3vb0_temp_trim_page");

    CancelAndCheck(page, 45.0, 55.0);
}

// The plan file holds this grid's 11 columns and a plan of 12 pressure
// points is refused; cells collected into the database come back after the
// program started anew, and a row that a larger grid left for this device
// fills only the 11 x 11 cells.
TEST_P(PraxoS3VB0Compensation, PlanOfElevenColumnsAndACalibrationContinuedFromTheDatabase) {
    plat::HWND page = OpenPage();
    ASSERT_TRUE(page);
    const int refTemp[3] = {19012, 19013, 19014};
    const int refPres[11] = {15004, 15005, 15006, 2013, 2014, 2015, 15015, 15007, 19008, 19009, 15008};
    const double celsius[3] = {-20.0, 25.0, 70.0};
    Select(page, kTempCount, 1);   // 3
    Select(page, kPresCount, 10);  // 11
    for (int t = 0; t < 3; ++t) Type(page, refTemp[t], plat::FormatDouble("%g", celsius[t]));
    for (int p = 0; p < 11; ++p) Type(page, refPres[p], plat::FormatDouble("%g", 10.0 * p));

    const std::string plan = folder.Dir() + "plan11.ttf";
    plat::test::AnswerFileDialog(plan);
    Click(page, 30036);
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(plan); }));
    EXPECT_EQ(pagee2e::ReadBytes(plan),
              pagee2e::ReadBytes(std::string(MARBOLT_TEST_DATA_DIR) + "/praxos3vb0_temp_trim_plan.ttf"));
    // A plan of the 11 x 15 grid is refused and the counts stay.
    std::string twelve = "[TTRIM_DATA]\r\nTPOINTS=3\r\nPPOINTS=12\r\n";
    for (int p = 0; p < 12; ++p) twelve += plat::SafeFormat("PRESVAL%d=%d\r\n", p, 10 * p);
    folder.Write("twelve.ttf", twelve);
    plat::test::ClearRecords();
    plat::test::AnswerFileDialog(folder.Dir() + "twelve.ttf");
    plat::test::AnswerMessageBox(plat::IDOK);
    Click(page, 30035);
    plat::test::Settle();
    ASSERT_EQ(plat::test::MessageBoxes().size(), 1u);
    EXPECT_EQ(plat::test::MessageBoxes()[0].text, Dict("TEMPTRIM_DLG_MSG_S20"));
    EXPECT_EQ(plat::ComboGetCurSel(plat::GetDlgItem(page, kPresCount)), 10);
    EXPECT_EQ(Text(page, refPres[10]), "100");

    // Column 11 collected at two temperatures goes into the database.
    Apply(-20.0, 100.0);
    Collect(page, 18260);  // cell (0, 10)
    Apply(70.0, 100.0);
    Collect(page, 18431);  // cell (2, 10)
    EXPECT_EQ(Text(page, 18386), "98.00000");
    EXPECT_EQ(Text(page, 18567), "102.5000");
    plat::test::ClearRecords();

    // Started anew, the page is empty until the calibration is continued.
    ASSERT_TRUE(Reconnect());
    page = OpenPage();
    ASSERT_TRUE(page);
    EXPECT_EQ(Text(page, 18386), "");
    Click(page, 17046);
    ASSERT_TRUE(WaitFor([&] { return Text(page, 18567) == "102.5000" && Settled(); }));
    EXPECT_EQ(plat::ComboGetCurSel(plat::GetDlgItem(page, kTempCount)), 1);
    EXPECT_EQ(plat::ComboGetCurSel(plat::GetDlgItem(page, kPresCount)), 10);
    EXPECT_EQ(Text(page, 18386), "98.00000");
    EXPECT_EQ(Text(page, refPres[10]), "100.0000");
    EXPECT_EQ(Text(page, refTemp[2]), "70.00");
    EXPECT_EQ(Text(page, 18557), "");  // cell (2, 0) was not collected
    EXPECT_TRUE(plat::IsWindowEnabled(plat::GetDlgItem(page, 18431)));

    // A row of the 11 x 15 grid for this device: its first 11 columns load,
    // nothing beyond the grid, and no count is chosen.
    {
        plat::SqliteDb db;
        db.Open(DbPath());
        db.Exec("update TempTrim001 set TempPoints=11, PresPoints=15, TempBDZ10=95.5, PresCJZ10_10=77.5, "
                "PresCJZ10_11=9, PresBDZ11=9");
    }
    Click(page, 17046);
    ASSERT_TRUE(WaitFor([&] { return Text(page, 18687) == "77.50000" && Settled(); }));
    EXPECT_EQ(Text(page, 19022), "95.50");
    EXPECT_EQ(plat::ComboGetCurSel(plat::GetDlgItem(page, kPresCount)), -1);
    EXPECT_EQ(plat::GetDlgItem(page, 19011), nullptr);
    EXPECT_TRUE(plat::test::MessageBoxes().empty());
}

INSTANTIATE_TEST_SUITE_P(Languages, PraxoS3VB0Compensation, ::testing::Values("CN", "EN"));

}  // namespace
