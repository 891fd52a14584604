// The PraxoT3 temperature-compensation page (11 x 15) through the real
// program path: PraxoT3.so loaded by the host, the simulated PraxoT3 in a
// chamber over a pseudo-terminal. The full grid is written in 82 requests
// in the maker's order after its database row was filled; the calibration
// continues from that row after the program started anew; a request lost
// half-way through the write ends it with the failure, never with the
// calibrated state.
#include <cstdlib>
#include <fstream>

#include "compensation_e2e_fixture.h"

namespace {

using namespace compensatione2e;

constexpr int kRows = 11, kColumns = 15;
constexpr int kContinue = 17046, kNextTemp = 15010, kNextPres = 15011;
constexpr int kRefTemp[kRows] = {19012, 19013, 19014, 19083, 17017, 17018, 17019, 17020, 17021, 19021, 19022};
constexpr int kCollTemp[kRows] = {19023, 19024, 19025, 19026, 19027, 19028, 19029, 19030, 2018, 19032, 19033};
constexpr int kRefPres[kColumns] = {15004, 15005, 15006, 2013,  2014,  2015,  15015, 15007,
                                    19008, 19009, 15008, 19011, 19034, 19035, 17058};
double Celsius(int t) { return -20.0 + 10.0 * t; }
double Kpa(int p) { return 10.0 * p; }

class PraxoT3Compensation : public CompensationPage {
protected:
    PraxoT3Compensation() : CompensationPage("PraxoT3") {}

    // The full grid typed; its last cell collected through the popup.
    void TypeFullGrid(plat::HWND page) {
        Select(page, kTempCount, 9);   // 11
        Select(page, kPresCount, 14);  // 15
        for (int t = 0; t < kRows; ++t) {
            Type(page, kRefTemp[t], Celsius(t));
            Type(page, kCollTemp[t], RawAt(Celsius(t)));
            for (int p = 0; p < kColumns; ++p)
                if (t < kRows - 1 || p < kColumns - 1)
                    Type(page, Cell(t, p), Kpa(p) + kDriftKpaPerC * (Celsius(t) - 20.0));
        }
        for (int p = 0; p < kColumns; ++p) Type(page, kRefPres[p], Kpa(p));
        Select(page, kNextTemp, kRows - 1);
        Select(page, kNextPres, kColumns - 1);
        Apply(Celsius(kRows - 1), Kpa(kColumns - 1));
        Collect(page, kCollectNext, "praxot3_temp_collect_popup");
    }
};

TEST_P(PraxoT3Compensation, FullGridWrittenIn82RequestsItsRowFullAndContinuedAfterARestart) {
    ui.Clear();
    plat::HWND page = OpenPage();
    ASSERT_TRUE(page);
    EXPECT_EQ(plat::ComboGetCount(plat::GetDlgItem(page, kTempCount)), 10);
    EXPECT_EQ(plat::ComboGetCount(plat::GetDlgItem(page, kPresCount)), 15);
    TypeFullGrid(page);
    EXPECT_EQ(Text(page, Cell(10, 14)), "143.0000");

    T4([](sim::PraxoT4Device& d) {
        d.maker.trimFlags = 0xFC;
        return 0;
    });
    const size_t before = sim.Requests().size();
    EXPECT_EQ(Write(page, kRows, kColumns), 82);
    std::vector<std::string> expected = {"1", "15", "239", "202:00", "201:00", "201:01"};
    expected.insert(expected.end(), 11, "201:0B");
    expected.insert(expected.end(), 5, "201:0C");
    expected.insert(expected.end(), 55, "201:0D");
    for (const char* q : {"202:00", "201:08", "201:00", "201:F9", "201:FE", "201:FF"}) expected.push_back(q);
    EXPECT_EQ(Trace(before), expected);
    const auto cells = Requests(before, 201, 0x0D);
    ASSERT_EQ(cells.size(), 55u);
    EXPECT_EQ(cells[54][3], 10);
    EXPECT_EQ(cells[54][4], 4);
    EXPECT_FLOAT_EQ(FloatAt(cells[54], 16), 143.0f);
    T4([](sim::PraxoT4Device& d) {
        EXPECT_EQ(d.maker.tempPointCount, 11);
        EXPECT_EQ(d.maker.pressurePointCount, 15);
        EXPECT_FLOAT_EQ(d.maker.pressureReference[14], 140.0f);
        EXPECT_FLOAT_EQ(d.maker.cells[10][14], 143.0f);
        return 0;
    });
    // The row holds every temperature, pressure and cell of the grid.
    const plat::SqliteRow row = Row();
    EXPECT_EQ(row.Int("TempPoints"), 11);
    EXPECT_EQ(row.Int("PresPoints"), 15);
    for (int t = 0; t < kRows; ++t) {
        EXPECT_DOUBLE_EQ(row.Double(plat::SafeFormat("TempBDZ%d", t)), Celsius(t)) << t;
        EXPECT_FALSE(row.IsNull(plat::SafeFormat("TempCJZ%d", t))) << t;
        for (int p = 0; p < kColumns; ++p) EXPECT_FALSE(row.IsNull(plat::SafeFormat("PresCJZ%d_%d", t, p))) << t << p;
    }
    EXPECT_DOUBLE_EQ(row.Double("PresBDZ14"), 140.0);
    EXPECT_DOUBLE_EQ(row.Double("PresCJZ10_14"), 143.0);
    // The whole row but its time against the golden row.
    std::string dump;
    for (const std::string& name : row.names)
        if (name != "Time")
            dump += name + "=" + (row.IsNull(name) ? std::string("NULL") : plat::SafeFormat("%.9g", row.Double(name))) +
                    "\n";
    const std::string golden = std::string(MARBOLT_TEST_DATA_DIR) + "/praxot3_temp_trim_row.txt";
    if (std::getenv("MARBOLT_UPDATE_GOLDEN")) std::ofstream(golden, std::ios::binary) << dump;
    EXPECT_EQ(dump, pagee2e::ReadBytes(golden));
    Screenshot(page, "praxot3_temp_trim_page");

    // Started anew, the page is empty until the calibration is continued
    // (operation 55: seven steps with 239) from the row.
    page = Restart();
    ASSERT_TRUE(page);
    EXPECT_EQ(Text(page, Cell(10, 14)), "");
    ui.Clear();
    plat::test::ClearRecords();
    Click(page, kContinue);
    ASSERT_TRUE(WaitFor([&] { return Text(page, Cell(10, 14)) == "143.0000" && Settled(); }));
    EXPECT_EQ(ui.Of(host::kMsgProgressStart).at(0).wParam, 7u);
    EXPECT_EQ(plat::ComboGetCurSel(plat::GetDlgItem(page, kTempCount)), 9);
    EXPECT_EQ(plat::ComboGetCurSel(plat::GetDlgItem(page, kPresCount)), 14);
    EXPECT_EQ(Text(page, kRefPres[14]), "140.0000");
    EXPECT_EQ(Text(page, kState), plat::SafeFormat(Dict("TEMPTRIM_DLG_MSG_S0"), 11, 15));
    EXPECT_TRUE(plat::test::MessageBoxes().empty());

    // A row whose counts exceed the grid (12 and 16) loads its 11 x 15
    // cells and chooses no count.
    {
        plat::SqliteDb db;
        db.Open(DbPath());
        db.Exec("update TempTrim001 set TempPoints=12, PresPoints=16, PresCJZ10_14=77.5");
    }
    Click(page, kContinue);
    ASSERT_TRUE(WaitFor([&] { return Text(page, Cell(10, 14)) == "77.50000" && Settled(); }));
    EXPECT_EQ(plat::ComboGetCurSel(plat::GetDlgItem(page, kTempCount)), -1);
    EXPECT_EQ(plat::ComboGetCurSel(plat::GetDlgItem(page, kPresCount)), -1);
    EXPECT_EQ(Text(page, kRefPres[14]), "140.0000");
    EXPECT_TRUE(plat::test::MessageBoxes().empty());
}

// The 21st cell request goes unanswered: the write stops there with
// "send_failed"; the page never reports the table as written.
TEST_P(PraxoT3Compensation, ARequestLostHalfWayEndsTheWriteWithTheFailure) {
    const plat::HWND page = OpenPage();
    ASSERT_TRUE(page);
    TypeFullGrid(page);
    const size_t before = sim.Requests().size();
    ASSERT_NO_FATAL_FAILURE(WriteLosingCell(page, 20));
    const std::vector<std::string> sent = Trace(before);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "201:0D"), 21 + 2);  // the lost one asked three times
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "201:F9"), 0);
    EXPECT_NE(Text(page, kState), plat::SafeFormat(Dict("TEMPTRIM_DLG_MSG_S0"), 11, 15));
    EXPECT_NE(Text(page, kState), Dict("calibrated"));
}

INSTANTIATE_TEST_SUITE_P(Languages, PraxoT3Compensation, ::testing::Values("CN", "EN"));

}  // namespace
