// The temperature-compensation page through the real program path: the
// PraxoP plug-in loaded by the host over the simulated line, a transmitter
// whose sensor drifts with its temperature sitting in a simulated chamber.
// A compensation is collected at two chamber temperatures, saved cell by
// cell into the database, continued after the plug-in and the connection
// were started anew, written, checked at a third temperature, read back and
// cancelled.
#include <atomic>
#include <thread>

#include "page_e2e_fixture.h"
#include "platform/sqlite.h"

namespace {

using pagee2e::PluginPageTest;
using TempTrimPage = PluginPageTest;

constexpr int kRead = 12059, kWrite = 12060, kContinue = 17046, kCancelComp = 30037, kCollectNext = 19044;
constexpr int kTempCount = 15012, kPresCount = 18026, kState = 30034, kNextTemp = 15010, kNextPres = 15011;
constexpr int kRefTemp[] = {19012, 19013}, kCollTemp[] = {19023, 19024};
constexpr int kRefPres[] = {15004, 15005, 15006, 2013};
constexpr int kCells[2][4] = {{2019, 2020, 15009, 15022}, {18392, 18393, 18394, 18395}};
constexpr int kButtons[2][4] = {{18258, 18259, 17053, 17054}, {18264, 18265, 18407, 18408}};
constexpr double kReferences[] = {0.0, 30.0, 60.0, 90.0};
constexpr double kDriftKpaPerC = 0.05;

bool Enabled(plat::HWND page, int id) { return plat::IsWindowEnabled(plat::GetDlgItem(page, id)); }
int Selection(plat::HWND page, int id) { return plat::ComboGetCurSel(plat::GetDlgItem(page, id)); }

class TempTrimE2e : public TempTrimPage {
protected:
    void SetUp() override {
        TempTrimPage::SetUp();
        sim.SetTimeRunning(false);
        Device([](sim::MakerHartDevice& d) {
            d.state.pressureWobbleKpa = 0;
            d.maker.pressureDriftKpaPerC = kDriftKpaPerC;
            d.SetChamberTemperature(20.0);
            return 0;
        });
    }
    std::string DbPath() const { return folder.Dir() + "DataBase/TempTrimV1.db"; }
    void Apply(double celsius, double kpa) {
        Device([=](sim::MakerHartDevice& d) {
            d.SetChamberTemperature(celsius);
            d.state.pressureKpa = kpa;
            return 0;
        });
    }
    // Presses button and takes the popup's sample once it shows one; the
    // popup is photographed when shot is given.
    void Collect(plat::HWND page, int button, const std::string& shot = "") {
        std::string title;
        std::atomic<bool> done{false};
        std::thread operator_([&] {
            struct Done {
                std::atomic<bool>& d;
                ~Done() { d = true; }
            } mark{done};
            plat::HWND popup = nullptr;
            ASSERT_TRUE(plat::test::WaitFor([&] { return (popup = plat::test::OpenModal()) != nullptr; }, 20000));
            ASSERT_TRUE(plat::test::WaitFor(
                [&] { return plat::IsWindowEnabled(plat::GetDlgItem(popup, 3030)); }, 20000));
            title = plat::GetWindowText(popup);
            if (!shot.empty()) {
                plat::Sleep(300);
                EXPECT_TRUE(plat::test::SaveScreenshot(popup, plat::test::OutputDir() + shot + "_" + GetParam() + ".png"));
            }
            plat::test::Click(plat::GetDlgItem(popup, 3030));
        });
        Click(page, button);
        // The popup runs inside the click; its operator ends it.
        EXPECT_TRUE(WaitFor([&] { return done.load(); }));
        operator_.join();
        EXPECT_EQ(title, Dict("TEMPCOL_DLG_TITLE"));
    }
    // The columns of the device's row, by name.
    plat::SqliteRow Row() {
        plat::SqliteDb db;
        db.Open(DbPath());
        auto rows = db.Query("select * from TempTrim001");
        EXPECT_EQ(rows.size(), 1u);
        return rows.empty() ? plat::SqliteRow{} : rows[0];
    }
    // Collects one chamber temperature's row at the four reference pressures.
    void CollectRow(plat::HWND page, int row, double celsius, const std::string& shot = "") {
        for (int c = 0; c < 4; ++c) {
            Apply(celsius, kReferences[c]);
            ASSERT_EQ(Selection(page, kNextTemp), row);
            ASSERT_EQ(Selection(page, kNextPres), c);
            Collect(page, kCollectNext, c == 1 ? shot : "");
        }
    }
};

TEST_P(TempTrimE2e, CollectedOverTwoTemperaturesContinuedWrittenCheckedReadBackAndCancelled) {
    // The page made the database in the fresh program folder.
    EXPECT_TRUE(std::filesystem::exists(DbPath()));
    plat::HWND page = Open(1, 1);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return !Text(page, kState).empty() && Idle(); }));
    EXPECT_EQ(Text(page, 3006), Dict("TEMPTRIM_DLG_TITLE") + ":");
    EXPECT_EQ(Text(page, kState), Dict("TEMPTRIM_DLG_MSG_S1"));
    EXPECT_EQ(Text(page, 18253), "degC / kPa");
    EXPECT_FALSE(Enabled(page, kCells[0][0]));
    EXPECT_FALSE(Enabled(page, kButtons[0][0]));
    EXPECT_TRUE(Enabled(page, kContinue));

    // Two temperature points, four pressure points: that part of the grid opens.
    Select(page, kTempCount, 0);
    Select(page, kPresCount, 3);
    EXPECT_TRUE(Enabled(page, kCells[1][3]));
    EXPECT_TRUE(Enabled(page, kButtons[1][3]));
    EXPECT_FALSE(Enabled(page, 18396));  // column 4 of row 1
    EXPECT_FALSE(Enabled(page, 19014));  // reference temperature of row 2
    // A cell of a row without its reference temperature is refused.
    plat::test::AnswerMessageBox(plat::IDOK);
    Click(page, kButtons[0][0]);
    EXPECT_EQ(plat::test::LastMessageBox()->text, Dict("TEMPTRIM_DLG_MSG_S2"));
    EXPECT_TRUE(plat::test::ModalDialogs().empty());
    for (int r = 0; r < 2; ++r) plat::test::TypeText(plat::GetDlgItem(page, kRefTemp[r]), r == 0 ? "20" : "60");
    for (int c = 0; c < 4; ++c)
        plat::test::TypeText(plat::GetDlgItem(page, kRefPres[c]), plat::FormatDouble("%.0f", kReferences[c]));

    // The first chamber temperature: the sensor reads its own pressures.
    CollectRow(page, 0, 20.0, "temp_collect_popup");
    EXPECT_EQ(Selection(page, kNextTemp), 1);  // the cursor went on to the next row
    EXPECT_EQ(Text(page, kCollTemp[0]), "20.00");
    EXPECT_EQ(Text(page, kCells[0][1]), "30.00000");
    plat::SqliteRow saved = Row();
    EXPECT_EQ(saved.Int("TempPoints"), 2);
    EXPECT_EQ(saved.Int("PresPoints"), 4);
    EXPECT_DOUBLE_EQ(saved.Double("PresCJZ0_3"), 90.0);
    EXPECT_TRUE(saved.IsNull("PresCJZ1_0"));
    EXPECT_DOUBLE_EQ(saved.Double("TempBDZ1"), 60.0);

    // The program starts anew (plug-in unloaded, connection made again) and
    // the calibration is continued from the database.
    host::UnloadDevicePlugin();
    ASSERT_EQ(host::RunConnectSequence(), 1);
    host::OnConnectResult(1);
    page = Open(1, 1);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return !Text(page, kState).empty() && Idle(); }));
    EXPECT_FALSE(Enabled(page, kCells[0][0]));
    Click(page, kContinue);
    ASSERT_TRUE(WaitFor([&] { return Text(page, kState) == Dict("not_calibrated"); }));
    AwaitSettled();
    EXPECT_EQ(Selection(page, kTempCount), 0);
    EXPECT_EQ(Selection(page, kPresCount), 3);
    EXPECT_EQ(Text(page, kRefTemp[1]), "60.00");
    EXPECT_EQ(Text(page, kCollTemp[0]), "20.000");
    EXPECT_EQ(Text(page, kCells[0][3]), "90.00000");
    EXPECT_EQ(Text(page, kCells[1][0]), "");
    EXPECT_TRUE(Enabled(page, kCells[1][0]));  // an empty cell stays open for collecting

    // The second chamber temperature: the sensor reads 2 kPa high there.
    Select(page, kNextTemp, 1);
    CollectRow(page, 1, 60.0);
    EXPECT_EQ(Text(page, kCells[1][0]), "2.00000");
    EXPECT_DOUBLE_EQ(Row().Double("PresCJZ1_3"), 92.0);

    // Written into the device in the order of the maker's sequence.
    const size_t before = sim.Requests().size();
    ui.Clear();
    plat::test::AnswerMessageBox(plat::IDYES);
    Click(page, kWrite);
    AwaitSettled();
    ASSERT_TRUE(WaitFor([&] { return Text(page, kState) == plat::SafeFormat(Dict("TEMPTRIM_DLG_MSG_S0"), 2, 4); }));
    std::vector<std::string> sent;
    const auto log = sim.Requests();
    for (size_t i = before; i < log.size(); ++i) {
        const auto& q = log[i];
        if (q.command == 0 || q.command == 253) continue;
        sent.push_back(q.command >= 201 && q.command <= 202 ? plat::SafeFormat("%d:%02X", q.command, q.data.at(2))
                                                             : plat::SafeFormat("%d", q.command));
    }
    const std::vector<std::string> expected = {"1",      "15",     "166",    "54",     "202:00", "201:00",
                                               "201:01", "201:0B", "201:0B", "201:0C", "201:0C", "201:0D",
                                               "201:0D", "201:0D", "201:0D", "202:00", "201:00", "201:F9",
                                               "201:FF", "167"};
    EXPECT_EQ(sent, expected);
    const auto starts = ui.Of(host::kMsgProgressStart);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].wParam, 18u);
    EXPECT_EQ(ui.Of(host::kMsgProgressStep).size(), 18u);
    EXPECT_EQ(plat::test::LastMessageBox()->text, Dict("note_trim_data_overwrite"));

    // At a third temperature the compensated PV reads the applied pressure;
    // without the compensation the drift would show.
    Apply(40.0, 50.0);
    EXPECT_NEAR(Device([](sim::MakerHartDevice& d) { return d.PvKpa(); }), 50.0, 1e-3);
    EXPECT_NEAR(Device([](sim::MakerHartDevice& d) { return d.SensorKpa(); }), 51.0, 1e-6);
    EXPECT_EQ(Device([](sim::MakerHartDevice& d) { return d.maker.trimFlags & 0x02; }), 0x02);

    // Read back: the device's own table fills the grid.
    Click(page, kRead);
    ASSERT_TRUE(WaitFor([&] { return Text(page, kCollTemp[1]) == "60.000" && Settled(); }));
    EXPECT_EQ(Text(page, kCells[1][3]), "92.00000");
    EXPECT_EQ(Text(page, kRefPres[3]), "90.00000");
    EXPECT_EQ(Selection(page, kTempCount), 0);
    EXPECT_EQ(Selection(page, kPresCount), 3);
    Screenshot(page, "temp_trim_page");

    // Cancelled: the device holds no compensation any more.
    Click(page, kCancelComp);
    ASSERT_TRUE(WaitFor([&] { return Text(page, kState) == Dict("TEMPTRIM_DLG_MSG_S1") && Settled(); }));
    EXPECT_EQ(Device([](sim::MakerHartDevice& d) { return d.maker.trimFlags & 0x02; }), 0);
    EXPECT_NEAR(Device([](sim::MakerHartDevice& d) { return d.PvKpa(); }), 51.0, 1e-3);
    EXPECT_EQ(Text(page, kState), Dict("TEMPTRIM_DLG_MSG_S1"));
    EXPECT_FALSE(Enabled(page, kCells[0][0]));
}

INSTANTIATE_TEST_SUITE_P(Languages, TempTrimE2e, ::testing::Values("CN", "EN"));

}  // namespace
