// The PraxoT2PVA5 temperature-compensation page (11 x 15) through the real
// program path: a two-by-four compensation typed and one cell collected
// through the popup, saved in the database, written in the page's own
// order (the flags, counts, rows, groups, cells, 0xF9, the session's end,
// then the sensor temperature's correction reset with 167), continued from
// the database after the program started anew, and a write whose request
// is lost ending with "send_failed".
#include "compensation_e2e_fixture.h"
#include "models.h"
#include "praxot2pva5_device.h"

namespace {

using namespace compensatione2e;

constexpr int kContinue = 17046, kNextTemp = 15010, kNextPres = 15011;
constexpr int kRefTemp[] = {19012, 19013}, kCollTemp[] = {19023, 19024};
constexpr int kRefPres[] = {15004, 15005, 15006, 2013};
constexpr int kCells[2][4] = {{2019, 2020, 15009, 15022}, {18392, 18393, 18394, 18395}};

class PraxoT2PVA5Compensation : public CompensationRequests {
protected:
    PraxoT2PVA5Compensation() : CompensationRequests("PraxoT2PVA5") {}
    void SetUp() override {
        PluginPageTest::SetUp();
        if (HasFatalFailure()) return;
        sim.SetTimeRunning(false);
        Device([](sim::MakerHartDevice& d) {
            d.state.pressureWobbleKpa = 0;
            d.maker.pressureDriftKpaPerC = kDriftKpaPerC;
            d.SetChamberTemperature(20.0);
            return 0;
        });
    }
    plat::HWND OpenPage() {
        const plat::HWND page = Open(1, 1);
        if (!page || !WaitFor(Settled)) return nullptr;
        return page;
    }
    // The grid at -20 and 60 degC over 0 to 150 kPa; the last cell
    // collected from the device at 60 degC and 150 kPa.
    void FillGrid(plat::HWND page) {
        Select(page, kTempCount, 0);  // 2
        Select(page, kPresCount, 3);  // 4
        const double celsius[] = {-20.0, 60.0};
        for (int t = 0; t < 2; ++t) {
            Type(page, kRefTemp[t], celsius[t]);
            Type(page, kCollTemp[t], celsius[t] + 0.5);
            for (int p = 0; p < 4; ++p)
                if (t == 0 || p < 3) Type(page, kCells[t][p], 50.0 * p + kDriftKpaPerC * (celsius[t] - 20.0));
        }
        for (int p = 0; p < 4; ++p) Type(page, kRefPres[p], 50.0 * p);
        Select(page, kNextTemp, 1);
        Select(page, kNextPres, 3);
        Device([](sim::MakerHartDevice& d) {
            d.SetChamberTemperature(60.0);
            d.state.pressureKpa = 150.0;
            return 0;
        });
        Collect(page, kCollectNext, "praxot2pva5_temp_collect_popup");
    }
};

TEST_P(PraxoT2PVA5Compensation, WrittenInThePagesOrderAndContinuedAfterARestart) {
    plat::HWND page = OpenPage();
    ASSERT_TRUE(page);
    FillGrid(page);
    EXPECT_FALSE(Text(page, kCells[1][3]).empty());
    const size_t before = sim.Requests().size();
    ui.Clear();
    plat::test::ClearRecords();
    plat::test::AnswerMessageBox(plat::IDYES);
    Click(page, kWrite);
    const std::string done = plat::SafeFormat(Dict("TEMPTRIM_DLG_MSG_S0"), 2, 4);
    ASSERT_TRUE(WaitFor([&] { return Text(page, kState) == done && Settled(); })) << Text(page, kState);
    // (G + 1) x T + G + 10 with T = 2, G = 2.
    ASSERT_FALSE(ui.Of(host::kMsgProgressStart).empty());
    EXPECT_EQ(ui.Of(host::kMsgProgressStart).back().wParam, 18u);
    const std::vector<std::string> expected = {"1",      "15",     "166",    "54",     "202:00", "201:00", "201:01",
                                               "201:0B", "201:0B", "201:0C", "201:0C", "201:0D", "201:0D", "201:0D",
                                               "201:0D", "202:00", "201:00", "201:F9", "201:FF", "167"};
    EXPECT_EQ(Trace(before), expected);
    Device([](sim::MakerHartDevice& d) {
        EXPECT_EQ(d.maker.trimFlags & 0x02, 0x02);
        EXPECT_EQ(d.maker.tempPointCount, 2);
        EXPECT_EQ(d.maker.pressurePointCount, 4);
        EXPECT_FLOAT_EQ(d.maker.pressureReference[3], 150.0f);
        return 0;
    });
    const plat::SqliteRow row = OnlyRow(folder.Dir() + "DataBase/TempTrimV1.db");
    EXPECT_EQ(row.Int("TempPoints"), 2);
    EXPECT_EQ(row.Int("PresPoints"), 4);
    EXPECT_DOUBLE_EQ(row.Double("PresBDZ3"), 150.0);
    EXPECT_EQ(row.Int("LongAddress"), static_cast<int>(sim::models::kPraxoT2PVA5DeviceId));
    Screenshot(page, "praxot2pva5_temp_trim_written");

    // Started anew, the page continues from the row.
    ASSERT_TRUE(Reconnect());
    page = OpenPage();
    ASSERT_TRUE(page);
    EXPECT_EQ(Text(page, kCells[1][3]), "");
    plat::test::ClearRecords();
    Click(page, kContinue);
    ASSERT_TRUE(WaitFor([&] { return !Text(page, kCells[1][3]).empty() && Settled(); }));
    EXPECT_EQ(Text(page, kRefPres[3]), "150.0000");
    EXPECT_EQ(Text(page, kState), done);
    EXPECT_TRUE(plat::test::MessageBoxes().empty());
}

TEST_P(PraxoT2PVA5Compensation, ALostCellRequestEndsTheWriteWithSendFailed) {
    const plat::HWND page = OpenPage();
    ASSERT_TRUE(page);
    FillGrid(page);
    const size_t before = sim.Requests().size();
    ASSERT_NO_FATAL_FAILURE(WriteLosingCell(page, 1));
    const std::vector<std::string> sent = Trace(before);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "201:F9"), 0);
    EXPECT_NE(Text(page, kState), plat::SafeFormat(Dict("TEMPTRIM_DLG_MSG_S0"), 2, 4));
}

INSTANTIATE_TEST_SUITE_P(Languages, PraxoT2PVA5Compensation, ::testing::Values("CN", "EN"));

}  // namespace
