// The temperature-compensation page through the real program path: the
// PraxoP plug-in loaded by the host over the simulated line, a transmitter
// whose sensor drifts with its temperature sitting in a simulated chamber.
// A compensation is collected at two chamber temperatures, saved cell by
// cell into the database, continued after the plug-in and the connection
// were started anew, written, checked at a third temperature, read back and
// cancelled.
#include <atomic>
#include <thread>

#include "compensation_e2e_fixture.h"
#include "platform/paths.h"
#include "platform/sqlite.h"

namespace {

using pagee2e::PluginPageTest;
using TempTrimPage = PluginPageTest;
using compensatione2e::Enabled;
using compensatione2e::Selection;

constexpr int kRead = 12059, kWrite = 12060, kContinue = 17046, kCancelComp = 30037, kCollectNext = 19044;
constexpr int kTempCount = 15012, kPresCount = 18026, kState = 30034, kNextTemp = 15010, kNextPres = 15011;
constexpr int kRefTemp[] = {19012, 19013}, kCollTemp[] = {19023, 19024};
constexpr int kRefPres[] = {15004, 15005, 15006, 2013};
constexpr int kCells[2][4] = {{2019, 2020, 15009, 15022}, {18392, 18393, 18394, 18395}};
constexpr int kButtons[2][4] = {{18258, 18259, 17053, 17054}, {18264, 18265, 18407, 18408}};
constexpr double kReferences[] = {0.0, 30.0, 60.0, 90.0};
constexpr double kDriftKpaPerC = 0.05;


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
    void Collect(plat::HWND page, int button, const std::string& shot = "", int answer = 3030) {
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
            plat::test::Click(plat::GetDlgItem(popup, answer));
        });
        Click(page, button);
        // The popup runs inside the click; its operator ends it.
        EXPECT_TRUE(WaitFor([&] { return done.load(); }));
        operator_.join();
        EXPECT_EQ(title, Dict("TEMPCOL_DLG_TITLE"));
    }
    // The columns of the device's row, by name.
    plat::SqliteRow Row() { return compensatione2e::OnlyRow(DbPath()); }
    // Enters the page and chooses the point counts (combo indexes).
    plat::HWND OpenWithCounts(int temperatures, int pressures) {
        plat::HWND page = Open(1, 1);
        if (!page || !WaitFor([&] { return !Text(page, kState).empty() && Idle(); })) return nullptr;
        Select(page, kTempCount, temperatures);
        Select(page, kPresCount, pressures);
        return page;
    }
    std::string LastBox() {
        const auto box = plat::test::LastMessageBox();
        return box ? box->text : "";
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
    for (int r = 0; r < 2; ++r) Type(page, kRefTemp[r], r == 0 ? "20" : "60");
    for (int c = 0; c < 4; ++c)
        Type(page, kRefPres[c], plat::FormatDouble("%.0f", kReferences[c]));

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
    ASSERT_TRUE(Reconnect());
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

TEST_P(TempTrimE2e, CollectionCursorRefusalsAndACancelledPopup) {
    const plat::HWND page = OpenWithCounts(0, 0);  // 2 temperatures, 1 pressure
    ASSERT_TRUE(page);
    EXPECT_TRUE(Enabled(page, kCells[1][0]));
    EXPECT_FALSE(Enabled(page, kCells[0][1]));
    EXPECT_EQ(plat::ComboGetCount(plat::GetDlgItem(page, kNextTemp)), 2);
    EXPECT_EQ(plat::ComboGetCount(plat::GetDlgItem(page, kNextPres)), 1);
    // A column without its reference pressure is refused before the popup.
    Type(page, kRefTemp[0], "20");
    Type(page, kRefTemp[1], "60");
    plat::test::AnswerMessageBox(plat::IDOK);
    Click(page, kCollectNext);
    EXPECT_EQ(LastBox(), Dict("TEMPTRIM_DLG_MSG_S3"));
    EXPECT_TRUE(plat::test::ModalDialogs().empty());
    Type(page, kRefPres[0], "50");
    // Cancel keeps the cell and the cursor.
    Apply(20.0, 50.0);
    Collect(page, kCollectNext, "", 3001);
    EXPECT_EQ(Text(page, kCells[0][0]), "");
    EXPECT_EQ(Text(page, kCollTemp[0]), "");
    EXPECT_EQ(Selection(page, kNextTemp), 0);
    // The last cell's collection brings the cursor back to the first.
    Collect(page, kCollectNext);
    EXPECT_EQ(Selection(page, kNextTemp), 1);
    Apply(60.0, 50.0);
    Collect(page, kButtons[1][0]);
    EXPECT_EQ(Text(page, kCells[1][0]), "52.00000");
    EXPECT_EQ(Text(page, kCollTemp[1]), "60.00");
    EXPECT_EQ(Selection(page, kNextTemp), 0);
    EXPECT_EQ(Selection(page, kNextPres), 0);
    // Writing needs every used value; an order the device cannot use is refused.
    Type(page, kCells[1][0], "");
    plat::test::AnswerMessageBox(plat::IDOK);
    const size_t before = sim.Requests().size();
    Click(page, kWrite);
    ASSERT_TRUE(WaitFor([&] { return LastBox() == Dict("TEMPTRIM_DLG_MSG_S11") && Settled(); }));
    Type(page, kRefTemp[1], "20");
    Type(page, kCells[1][0], "52");
    plat::test::AnswerMessageBox(plat::IDOK);
    Click(page, kWrite);
    ASSERT_TRUE(WaitFor([&] { return LastBox() == Dict("TEMPTRIM_DLG_MSG_S12") && Settled(); }));
    EXPECT_EQ(CommandsSince(before), std::vector<int>{});
}

TEST_P(TempTrimE2e, TestPlanIsSavedToAndLoadedFromAFile) {
    plat::HWND page = OpenWithCounts(1, 1);  // 3 temperatures, 2 pressures
    ASSERT_TRUE(page);
    const char* temps[] = {"-20", "25.5", "85"};
    const int rows[] = {19012, 19013, 19014};
    for (int r = 0; r < 3; ++r) Type(page, rows[r], temps[r]);
    Type(page, kRefPres[0], "0");
    Type(page, kRefPres[1], "100.000");
    const std::string plan = folder.Dir() + "plan.ttf";
    plat::test::AnswerFileDialog(plan);
    Click(page, 30036);
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(plan); }));
    std::string golden;
    ASSERT_TRUE(plat::ReadFileBytes(std::string(MARBOLT_TEST_DATA_DIR) + "/temp_trim_plan.ttf", golden));
    EXPECT_EQ(pagee2e::ReadBytes(plan), golden);
    const auto dialogs = plat::test::FileDialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].defaultExt, "ttf");
    EXPECT_EQ(dialogs[0].initialName, "*.ttf");

    // A plan with one temperature point is refused and changes nothing.
    folder.Write("bad.ttf", "[TTRIM_DATA]\r\nTPOINTS=1\r\nPPOINTS=2\r\n");
    plat::test::AnswerFileDialog(folder.Dir() + "bad.ttf");
    plat::test::AnswerMessageBox(plat::IDOK);
    Click(page, 30035);
    EXPECT_EQ(LastBox(), Dict("TEMPTRIM_DLG_MSG_S19"));
    EXPECT_EQ(Selection(page, kTempCount), 1);

    // After a restart the plan fills the grid's reference values.
    ASSERT_TRUE(Reconnect());
    page = Open(1, 1);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return !Text(page, kState).empty() && Idle(); }));
    // Saving without chosen counts is refused.
    plat::test::AnswerFileDialog(folder.Dir() + "none.ttf");
    plat::test::AnswerMessageBox(plat::IDOK);
    Click(page, 30036);
    EXPECT_EQ(LastBox(), Dict("TEMPTRIM_DLG_MSG_S21"));
    EXPECT_FALSE(std::filesystem::exists(folder.Dir() + "none.ttf"));
    plat::test::AnswerFileDialog(plan);
    Click(page, 30035);
    EXPECT_EQ(Selection(page, kTempCount), 1);
    EXPECT_EQ(Selection(page, kPresCount), 1);
    EXPECT_EQ(Text(page, 19013), "25.5");
    EXPECT_EQ(Text(page, kRefPres[1]), "100.000");
    EXPECT_TRUE(Enabled(page, 18557));  // row 2, column 0
    EXPECT_FALSE(Enabled(page, kRefPres[2]));
}

TEST_P(TempTrimE2e, DatabaseFailuresAreReportedAndTheGridStays) {
    plat::HWND page = OpenWithCounts(0, 0);
    ASSERT_TRUE(page);
    // Continuing a device without a row says so and leaves the page.
    plat::test::AnswerMessageBox(plat::IDOK);
    Click(page, kContinue);
    ASSERT_TRUE(WaitFor([&] { return !LastBox().empty() && Settled(); }));
    const int manufacturer = Device([](sim::MakerHartDevice& d) { return int(d.identity.manufacturer); });
    EXPECT_EQ(LastBox(), plat::SafeFormat(Dict("TEMPTRIM_DLG_MSG_S18"), manufacturer, 0x60A1, 0x0A1B2C));
    EXPECT_EQ(Selection(page, kTempCount), 0);

    // A damaged database file: the collected value stays on the page and
    // SQLite's reason is shown.
    Type(page, kRefTemp[0], "20");
    Type(page, kRefTemp[1], "60");
    Type(page, kRefPres[0], "50");
    folder.Write("DataBase/TempTrimV1.db", std::string(8192, 'x'));
    plat::test::AnswerMessageBox(plat::IDOK);
    Apply(20.0, 50.0);
    Collect(page, kCollectNext);
    EXPECT_NE(LastBox().find("not a database"), std::string::npos) << LastBox();
    EXPECT_EQ(Text(page, kCells[0][0]), "50.00000");
    EXPECT_EQ(Selection(page, kNextTemp), 1);
    plat::test::AnswerMessageBox(plat::IDOK);
    Click(page, kContinue);
    ASSERT_TRUE(WaitFor([&] { return Settled() && LastBox().find("not a database") != std::string::npos; }));
    EXPECT_EQ(Text(page, kCells[0][0]), "50.00000");
    EXPECT_EQ(pagee2e::ReadBytes(DbPath()), std::string(8192, 'x'));
}

TEST_P(TempTrimE2e, AWriteProtectedDeviceLeavesOnlyReading) {
    Device([](sim::MakerHartDevice& d) {
        d.state.writeProtect = 1;
        return 0;
    });
    const plat::HWND page = Open(1, 1);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return !Text(page, kState).empty() && Idle(); }));
    for (int id : {kTempCount, kPresCount, kWrite, kContinue, kCancelComp, 30035, 30036, kCells[0][0], kRefTemp[0]})
        EXPECT_FALSE(Enabled(page, id)) << id;
    EXPECT_TRUE(Enabled(page, kRead));
}

INSTANTIATE_TEST_SUITE_P(Languages, TempTrimE2e, ::testing::Values("CN", "EN", "RU"));

}  // namespace
