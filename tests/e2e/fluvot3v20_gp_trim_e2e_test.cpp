// The FluvoT3V20 static-pressure sensor page end to end, through the real
// program, the plug-in loaded with dlopen and the simulated device over a
// pseudo-terminal: a linearisation collected and written reads back
// through the pressure; a zero trim from the sensor, its cancel and an
// entered zero; a compensation table collected cell by cell into the
// database, continued after a restart and written; a locked and a damaged
// database fail without losing anything; every sequence stops at the
// request that fails.
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>
#include <thread>

#include "bytes.h"
#include "field_simulator.h"
#include "fluvot3v20_device.h"
#include "page_e2e_fixture.h"
#include "platform/sqlite.h"

namespace pagee2e {
namespace {

constexpr std::array<int, 5> kLineCollected = {15004, 15006, 2014, 15015, 19008};
constexpr std::array<int, 5> kLineCalibrated = {15005, 2013, 2015, 15007, 19009};
constexpr std::array<int, 5> kLineCollect = {19046, 19047, 30020, 30021, 30022};
constexpr int kLineCount = 2017, kLineState = 19033, kLineRead = 19044, kLineWrite = 19045;
constexpr int kZeroTrim = 17055, kZeroCancel = 17048, kZeroState = 19034, kZeroValue = 19035, kZeroWrite = 17054;
constexpr int kTempCount = 15010, kPresCount = 15011, kCompState = 19032, kContinue = 19056;
constexpr int kCompRead = 17046, kCompWrite = 17047;
// The window thread's longest wait for a lock, with room for a busy machine.
constexpr uint32_t kLockGivenUpWithinMs = plat::SqliteDb::kUiThreadBusyWaitMs + 3000;
constexpr std::array<int, 2> kRefPressure = {19030, 2018};
constexpr std::array<int, 5> kRefTemperature = {15008, 19011, 19012, 19013, 19014};
constexpr std::array<int, 5> kSensorTemperature = {19083, 17017, 17018, 17019, 17020};
constexpr std::array<int, 5> kCell0 = {17021, 19021, 19022, 19023, 19024};
constexpr std::array<int, 5> kCollect0 = {30023, 30024, 17091, 19054, 19055};

// A request as command and its group (203, 204), sub-command (200) or 0.
using Sent = std::pair<int, int>;

class FluvoGpTrim : public PluginPageTest {
protected:
    FluvoGpTrim() : PluginPageTest("FluvoT3V20") {}
    template <class F>
    auto Fluvo(F&& f) {
        return DeviceAs<sim::FluvoT3V20Device>(std::forward<F>(f));
    }
    std::vector<Sent> SentSince(size_t from) {
        std::vector<Sent> r;
        const auto log = sim.Requests();
        for (size_t i = from; i < log.size(); ++i) {
            const auto& q = log[i];
            const int what = (q.command == 203 || q.command == 204) && q.data.size() > 2 ? q.data[2]
                             : q.command == 200 && !q.data.empty()                       ? q.data[0]
                                                                                         : 0;
            r.push_back({q.command, what});
        }
        return r;
    }
    // The data of the last request with this command and group.
    sim::Bytes LastBlock(int command, int group) {
        const auto log = sim.Requests();
        for (auto it = log.rbegin(); it != log.rend(); ++it)
            if (it->command == command && it->data.size() > 2 && it->data[2] == group) return it->data;
        return {};
    }
    plat::HWND OpenPage() {
        const plat::HWND page = Open(2, 0);
        EXPECT_TRUE(page);
        EXPECT_TRUE(WaitFor([&] { return Settled() && !Text(page, kLineState).empty(); }));
        return page;
    }
    // Clicks a button whose operation asks first, answering answer, and
    // waits for the operation to end.
    void Run(plat::HWND page, int id, std::initializer_list<int> answers = {}) {
        AwaitSettled();
        plat::test::ClearRecords();
        for (int a : answers) plat::test::AnswerMessageBox(a);
        plat::test::Click(plat::GetDlgItem(page, id));
        plat::PumpMessages(50);
        AwaitSettled();
    }
    std::string Box() {
        const auto boxes = plat::test::MessageBoxes();
        return boxes.empty() ? std::string() : boxes.back().text;
    }
    std::string DbPath() { return folder.Dir() + "DataBase/FluvoT3GP.db"; }
    // The number an edit shows (NaN when it is empty).
    double Number(plat::HWND page, int id) {
        const std::string t = Text(page, id);
        return t.empty() ? std::nan("") : plat::ParseDouble(t);
    }
};

const Sent k40r{204, 40}, k40w{203, 40}, k55{203, 55};

// Three points: the sensor signal of each applied pressure collected, a
// calibration value typed beside it, written and read back; the device
// then reads the calibration values at those pressures.
TEST_P(FluvoGpTrim, ALinearisationIsCollectedWrittenAndReadBackThroughThePressure) {
    Fluvo([](sim::FluvoT3V20Device& d) { return d.Block(40).arg1 = 0x07; });
    const plat::HWND page = OpenPage();
    ASSERT_TRUE(page);
    EXPECT_EQ(Text(page, kLineState), plat::SafeFormat(Dict("经过%d点校准"), 5));
    EXPECT_EQ(Text(page, kZeroState), Dict("calibrated"));
    Screenshot(page, "fluvot3v20_gp_trim_page");

    Select(page, kLineCount, 1);  // 3 points
    EXPECT_TRUE(plat::IsWindowEnabled(plat::GetDlgItem(page, kLineCollect[2])));
    EXPECT_FALSE(plat::IsWindowEnabled(plat::GetDlgItem(page, kLineCollect[3])));
    const double applied[] = {100.0, 500.0, 900.0};
    for (int p = 0; p < 3; ++p) {
        Fluvo([&](sim::FluvoT3V20Device& d) { return d.fluvo.staticPressureKpa = applied[p]; });
        Collect(page, kLineCollect[p], p == 0 ? "fluvot3v20_gp_line_collect_popup" : "");
        AwaitSettled();
        Type(page, kLineCalibrated[p], plat::SafeFormat("%.1f", applied[p] + 0.5));
    }
    // The signal is 1 mV + 0.02 mV per kPa.
    EXPECT_DOUBLE_EQ(Number(page, kLineCollected[0]), 3.0);
    EXPECT_DOUBLE_EQ(Number(page, kLineCollected[2]), 19.0);

    const size_t before = sim.Requests().size();
    Run(page, kLineWrite, {plat::IDYES});
    EXPECT_EQ(SentSince(before), (std::vector<Sent>{{203, 41}, {203, 44}, {203, 44}, {203, 44}, k40r, k40w, {203, 56}, k55}));
    EXPECT_EQ(LastBlock(203, 40)[3], 0x01);  // 0x07: the compensation and zero bits cleared
    EXPECT_EQ(LastBlock(203, 41)[3], 3);
    EXPECT_EQ(Text(page, kLineState), plat::SafeFormat(Dict("经过%d点校准"), 3));
    for (double kpa : {100.0, 300.0, 900.0}) {
        const double measured = Fluvo([&](sim::FluvoT3V20Device& d) {
            d.fluvo.staticPressureKpa = kpa;
            return d.GpMeasuredKpa();
        });
        EXPECT_NEAR(measured, kpa + 0.5, 1e-3) << kpa;
    }

    // Read back: the rows of the count enabled, the count selected.
    for (int p = 0; p < 3; ++p) plat::test::TypeText(plat::GetDlgItem(page, kLineCollected[p]), "");
    Run(page, kLineRead);
    EXPECT_DOUBLE_EQ(Number(page, kLineCollected[1]), 11.0);
    EXPECT_DOUBLE_EQ(Number(page, kLineCalibrated[1]), 500.5);
    EXPECT_EQ(Text(page, kLineCount), "3");
    EXPECT_TRUE(plat::IsWindowEnabled(plat::GetDlgItem(page, kLineCollected[2])));
    EXPECT_FALSE(plat::IsWindowEnabled(plat::GetDlgItem(page, kLineCollected[3])));
    Screenshot(page, "fluvot3v20_gp_line_read");
}

// Input checks send nothing; a read that fails half-way says so.
TEST_P(FluvoGpTrim, ALinearisationIsRefusedOrFailsWithItsMessage) {
    const plat::HWND page = OpenPage();
    ASSERT_TRUE(page);
    size_t before = sim.Requests().size();
    Run(page, kLineWrite, {plat::IDOK});
    EXPECT_EQ(Box(), Dict("err_sel_trim_pts"));
    struct Case {
        int index;
        std::vector<const char*> values;
        bool ordered;
    };
    const Case cases[] = {{2, {"1", "2", "2", "3"}, false}, {1, {"5", "4", "3"}, true},
                          {1, {"1", "2", "3"}, true},       {0, {"2", "1"}, true},
                          {1, {"1", "3", "2"}, false}};
    for (const Case& c : cases) {
        Select(page, kLineCount, c.index);
        for (size_t i = 0; i < c.values.size(); ++i) Type(page, kLineCollected[i], c.values[i]);
        before = sim.Requests().size();
        // Ordered values come to the question, which is declined.
        Run(page, kLineWrite, {c.ordered ? plat::IDNO : plat::IDOK});
        EXPECT_EQ(Box(), c.ordered ? Dict("note_trim_data_overwrite") : Dict("err_col_value_sort")) << c.values[0];
        EXPECT_TRUE(SentSince(before).empty());
    }

    // A read failing at its fourth request reports it.
    sim::Fault f(sim::FaultKind::Refuse, 1);
    f.skip = 3;
    sim.InjectFault(f);
    before = sim.Requests().size();
    Run(page, kLineRead, {plat::IDOK});
    EXPECT_EQ(SentSince(before).size(), 4u);
    EXPECT_EQ(plat::test::MessageBoxes().size(), 1u);
    EXPECT_EQ(plat::test::MessageBoxes()[0].caption, Dict("error"));
}

// A linearisation write stops at whichever request fails, with the
// failure message and the state "not calibrated".
TEST_P(FluvoGpTrim, ALinearisationWriteStopsAtTheRequestThatFails) {
    const plat::HWND page = OpenPage();
    ASSERT_TRUE(page);
    Select(page, kLineCount, 0);  // 2 points
    Type(page, kLineCollected[0], "1");
    Type(page, kLineCollected[1], "2");
    for (int failing = 0; failing < 7; ++failing) {
        SCOPED_TRACE(failing);
        sim::Fault f(sim::FaultKind::Refuse, 1);
        f.skip = failing;
        sim.InjectFault(f);
        const size_t before = sim.Requests().size();
        Run(page, kLineWrite, {plat::IDYES, plat::IDOK});
        EXPECT_EQ(SentSince(before).size(), static_cast<size_t>(failing + 1));
        ASSERT_FALSE(plat::test::MessageBoxes().empty());
        EXPECT_EQ(plat::test::MessageBoxes().back().caption, Dict("error"));
        EXPECT_EQ(Text(page, kLineState), Dict("not_calibrated"));
    }
}

// Zero from the sensor: reading 6 becomes the zero; the cancel clears the
// bit and keeps the value; an entered zero is written as typed, an empty
// one is refused before anything is sent.
TEST_P(FluvoGpTrim, TheZeroIsTrimmedCancelledAndEntered) {
    Fluvo([](sim::FluvoT3V20Device& d) {
        d.Block(40).arg1 = 0x08;  // the temperature shift: not the static pressure's
        return d.fluvo.staticPressureKpa = 2.5;
    });
    const plat::HWND page = OpenPage();
    ASSERT_TRUE(page);
    EXPECT_EQ(Text(page, kZeroState), Dict("not_calibrated"));
    size_t before = sim.Requests().size();
    Run(page, kZeroTrim, {plat::IDNO});
    EXPECT_EQ(Box(), Dict("提示: 确定要进行零点校准吗?"));
    EXPECT_TRUE(SentSince(before).empty());
    Run(page, kZeroTrim, {plat::IDYES});
    EXPECT_EQ(SentSince(before), (std::vector<Sent>{{200, 6}, {203, 43}, k40r, k40w, k55}));
    EXPECT_FLOAT_EQ(sim::GetFloat(LastBlock(203, 43).data() + 6), 2.5f);
    EXPECT_EQ(LastBlock(203, 40)[3], 0x0C);
    EXPECT_EQ(Text(page, kZeroState), Dict("calibrated"));
    EXPECT_NEAR(Number(page, kZeroValue), 2.5, 1e-5);
    EXPECT_NEAR(Fluvo([](sim::FluvoT3V20Device& d) { return d.GpMeasuredKpa(); }), 0.0, 1e-4);
    Screenshot(page, "fluvot3v20_gp_zero_trimmed");

    before = sim.Requests().size();
    Run(page, kZeroCancel, {plat::IDYES});
    EXPECT_EQ(Box(), Dict("提示: 确定要取消零点校准吗?"));
    EXPECT_EQ(SentSince(before), (std::vector<Sent>{k40r, k40w, k55}));
    EXPECT_EQ(LastBlock(203, 40)[3], 0x08);
    EXPECT_FLOAT_EQ(Fluvo([](sim::FluvoT3V20Device& d) { return d.Block(43).values[0]; }), 2.5f);
    EXPECT_EQ(Text(page, kZeroState), Dict("not_calibrated"));
    EXPECT_EQ(Text(page, kZeroValue), "");

    before = sim.Requests().size();
    Run(page, kZeroWrite, {plat::IDOK});
    EXPECT_EQ(Box(), Dict("错误: 请输入标定数据!"));
    EXPECT_TRUE(SentSince(before).empty());
    Type(page, kZeroValue, "1.25");
    Run(page, kZeroWrite, {plat::IDYES});
    EXPECT_EQ(SentSince(before), (std::vector<Sent>{{203, 43}, k40r, k40w, k55}));
    EXPECT_DOUBLE_EQ(Number(page, kZeroValue), 1.25);
    EXPECT_EQ(Text(page, kZeroState), Dict("calibrated"));
    EXPECT_NEAR(Fluvo([](sim::FluvoT3V20Device& d) { return d.GpMeasuredKpa(); }), 1.25, 1e-4);
}

// Each zero sequence ends at the request that fails, with its message; a
// zero trim whose reading came back refused writes no zero.
TEST_P(FluvoGpTrim, ZeroSequencesStopAtTheRequestThatFails) {
    const plat::HWND page = OpenPage();
    ASSERT_TRUE(page);
    Type(page, kZeroValue, "1");
    struct Case {
        int button, requests;
    };
    for (const Case c : {Case{kZeroTrim, 5}, Case{kZeroCancel, 3}, Case{kZeroWrite, 4}}) {
        for (int failing = 0; failing < c.requests; ++failing) {
            SCOPED_TRACE(std::to_string(c.button) + " at " + std::to_string(failing));
            if (c.button == kZeroWrite && Text(page, kZeroValue).empty()) Type(page, kZeroValue, "1");
            sim::Fault f(sim::FaultKind::Refuse, 1);
            f.skip = failing;
            sim.InjectFault(f);
            const size_t before = sim.Requests().size();
            Run(page, c.button, {plat::IDYES, plat::IDOK});
            EXPECT_EQ(SentSince(before).size(), static_cast<size_t>(failing + 1));
            ASSERT_FALSE(plat::test::MessageBoxes().empty());
            EXPECT_EQ(plat::test::MessageBoxes().back().caption, Dict("error"));
        }
    }
}

// A compensation read whose second row fails still asks for the rows
// after it, leaves that row empty and reports the failure however the
// later rows went.
TEST_P(FluvoGpTrim, ACompensationReadWithAFailedRowReportsIt) {
    Fluvo([](sim::FluvoT3V20Device& d) {
        d.Block(40).arg1 = 0x02;
        return d.Block(42) = sim::FluvoBlock{3, 2};
    });
    const plat::HWND page = OpenPage();
    ASSERT_TRUE(page);
    sim::Fault f(sim::FaultKind::Refuse, 1);
    f.skip = 4;  // 40, 42, 46, row 0 of 45
    sim.InjectFault(f);
    const size_t before = sim.Requests().size();
    Run(page, kCompRead, {plat::IDOK});
    EXPECT_EQ(SentSince(before), (std::vector<Sent>{k40r, {204, 42}, {204, 46}, {204, 45}, {204, 45}, {204, 45},
                                                    {204, 47}, {204, 47}, {204, 47}}));
    ASSERT_EQ(plat::test::MessageBoxes().size(), 1u);
    EXPECT_EQ(plat::test::MessageBoxes()[0].caption, Dict("error"));
    EXPECT_EQ(Text(page, kSensorTemperature[1]), "");
    EXPECT_DOUBLE_EQ(Number(page, kRefTemperature[2]), 20.0);
    EXPECT_EQ(Text(page, kCompState), plat::SafeFormat(Dict("经过%d点温度%d点压力校准"), 3, 2));
}

// The grid of a 3 x 1 compensation: counts, references and the cells
// collected at three chamber temperatures, each saved at once.
class FluvoGpCompensation : public FluvoGpTrim {
protected:
    static constexpr double kTemps[3] = {-20.0, 20.0, 60.0};
    void Restart() {
        ASSERT_TRUE(Reconnect());
    }
    void ChooseThreeByOne(plat::HWND page) {
        Select(page, kTempCount, 1);
        Select(page, kPresCount, 0);
        Type(page, kRefPressure[0], "100");
        for (int r = 0; r < 3; ++r) Type(page, kRefTemperature[r], plat::SafeFormat("%.0f", kTemps[r]));
    }
    void CollectRow(plat::HWND page, int r, const std::string& shot = "") {
        Fluvo([&](sim::FluvoT3V20Device& d) {
            d.state.temperatureC = kTemps[r];
            return d.fluvo.staticPressureKpa = 100.0 + 0.25 * r;
        });
        Collect(page, kCollect0[r], shot);
        AwaitSettled();
    }
    // The grid's numbers, "-" for an empty edit.
    std::vector<std::string> Grid(plat::HWND page) {
        std::vector<std::string> t;
        const auto add = [&](int id) {
            t.push_back(Text(page, id).empty() ? "-" : plat::SafeFormat("%.2f", Number(page, id)));
        };
        add(kRefPressure[0]);
        add(kRefPressure[1]);
        for (int r = 0; r < 5; ++r)
            for (int id : {kRefTemperature[r], kSensorTemperature[r], kCell0[r]}) add(id);
        return t;
    }
    // Column values of the device's row ("NULL" for none).
    std::string Column(const std::string& name) {
        plat::SqliteDb db;
        db.Open(DbPath());
        const auto rows = db.Query("select " + name + " from GPTempTrim where TTNumber=1");
        if (rows.empty()) return "no row";
        return std::holds_alternative<std::nullptr_t>(rows[0].values[0]) ? "NULL" : rows[0].Text(name);
    }
};

TEST_P(FluvoGpCompensation, IsCollectedSavedContinuedAfterARestartAndWritten) {
    plat::HWND page = OpenPage();
    ASSERT_TRUE(page);
    ChooseThreeByOne(page);
    EXPECT_TRUE(plat::IsWindowEnabled(plat::GetDlgItem(page, kRefPressure[0])));
    EXPECT_FALSE(plat::IsWindowEnabled(plat::GetDlgItem(page, kRefPressure[1])));
    EXPECT_TRUE(plat::IsWindowEnabled(plat::GetDlgItem(page, kCollect0[2])));
    EXPECT_FALSE(plat::IsWindowEnabled(plat::GetDlgItem(page, kCollect0[3])));
    CollectRow(page, 0, "fluvot3v20_gp_temp_collect_popup");
    // Saved at once: the counts, the references, the first row.
    EXPECT_EQ(Column("TempPoints"), "3");
    EXPECT_EQ(Column("PresPoints"), "1");
    EXPECT_EQ(Column("TempBDZ1"), "20");
    EXPECT_EQ(Column("PresCJZ0_0"), "100");
    EXPECT_EQ(Column("PresCJZ1_0"), "NULL");
    EXPECT_EQ(Column("PresBDZ1"), "NULL");
    // Interrupted after the second row; the program restarts.
    CollectRow(page, 1);
    EXPECT_EQ(Column("PresCJZ1_0"), "100.25");
    const std::vector<std::string> collected = Grid(page);
    EXPECT_EQ(collected[2 + 3 + 2], "100.25");
    Restart();
    page = OpenPage();
    ASSERT_TRUE(page);
    EXPECT_EQ(Text(page, kCell0[1]), "");
    plat::test::ClearRecords();
    Click(page, kContinue);
    AwaitSettled();
    EXPECT_TRUE(plat::test::MessageBoxes().empty());
    EXPECT_EQ(Grid(page), collected);
    EXPECT_EQ(Text(page, kTempCount), "3");
    EXPECT_EQ(Text(page, kPresCount), "1");
    CollectRow(page, 2);
    Screenshot(page, "fluvot3v20_gp_comp_collected");

    // Written: 42, 46, three rows of 45 and of 47, 40 read and written, 57, 55.
    Fluvo([](sim::FluvoT3V20Device& d) { return d.Block(40).arg1 = 0x05; });
    const size_t before = sim.Requests().size();
    Run(page, kCompWrite, {plat::IDYES});
    EXPECT_EQ(SentSince(before), (std::vector<Sent>{{203, 42}, {203, 46}, {203, 45}, {203, 45}, {203, 45}, {203, 47},
                                                    {203, 47}, {203, 47}, k40r, k40w, {203, 57}, k55}));
    EXPECT_EQ(LastBlock(203, 42)[3], 3);
    EXPECT_EQ(LastBlock(203, 42)[4], 1);
    EXPECT_EQ(LastBlock(203, 40)[3], 0x03);  // zero cleared, linearisation kept
    EXPECT_FLOAT_EQ(sim::GetFloat(LastBlock(203, 46).data() + 6), 100.0f);
    // The device reads back the table it took.
    Run(page, kCompRead);
    EXPECT_EQ(Text(page, kCompState), plat::SafeFormat(Dict("经过%d点温度%d点压力校准"), 3, 1));
    EXPECT_EQ(Grid(page)[2 + 3 * 2 + 2], "100.50");
    EXPECT_FALSE(plat::IsWindowEnabled(plat::GetDlgItem(page, kCell0[3])));
    Screenshot(page, "fluvot3v20_gp_comp_read");
}

// Continuing with no row for the device says so; unordered sensor
// temperatures and no counts refuse the write before anything is sent.
TEST_P(FluvoGpCompensation, ContinuingWithoutARowOrWritingABadTableIsRefused) {
    const plat::HWND page = OpenPage();
    ASSERT_TRUE(page);
    plat::test::ClearRecords();
    plat::test::AnswerMessageBox(plat::IDOK);
    Click(page, kContinue);
    AwaitSettled();
    ASSERT_EQ(plat::test::MessageBoxes().size(), 1u);
    const auto id = Fluvo([](sim::FluvoT3V20Device& d) { return d.identity; });
    EXPECT_EQ(plat::test::MessageBoxes()[0].text,
              plat::SafeFormat(Dict("format_no_find_transmitter_record"), int(id.manufacturer), int(id.deviceType), int(id.deviceId)));
    size_t before = sim.Requests().size();
    Run(page, kCompWrite);
    EXPECT_TRUE(plat::test::MessageBoxes().empty());
    EXPECT_TRUE(SentSince(before).empty());
    ChooseThreeByOne(page);
    for (int r = 0; r < 3; ++r) Type(page, kSensorTemperature[r], r == 2 ? "0" : plat::SafeFormat("%d", r));
    Run(page, kCompWrite, {plat::IDOK});
    EXPECT_EQ(Box(), Dict("err_temp_snsr_value_sort"));
    EXPECT_TRUE(SentSince(before).empty());
}

// A compensation write stops at whichever of its twelve requests fails,
// with the failure message; the trim state is written only at the end.
TEST_P(FluvoGpCompensation, AWriteStopsAtTheRequestThatFails) {
    const plat::HWND page = OpenPage();
    ASSERT_TRUE(page);
    ChooseThreeByOne(page);
    for (int r = 0; r < 3; ++r) Type(page, kSensorTemperature[r], plat::SafeFormat("%d", r));
    for (int failing = 0; failing < 12; ++failing) {
        SCOPED_TRACE(failing);
        sim::Fault f(sim::FaultKind::Refuse, 1);
        f.skip = failing;
        sim.InjectFault(f);
        const size_t before = sim.Requests().size();
        Run(page, kCompWrite, {plat::IDYES, plat::IDOK});
        const std::vector<Sent> sent = SentSince(before);
        EXPECT_EQ(sent.size(), static_cast<size_t>(failing + 1));
        if (failing < 9) { EXPECT_EQ(std::count(sent.begin(), sent.end(), k40w), 0); }
        ASSERT_FALSE(plat::test::MessageBoxes().empty());
        EXPECT_EQ(plat::test::MessageBoxes().back().caption, Dict("error"));
    }
}

// A damaged database file: the page says so when it opens, a collected
// cell stays on the page with the database's error, and the file is left
// as it was; a file that cannot be written likewise.
TEST_P(FluvoGpCompensation, ADamagedOrReadOnlyDatabaseShowsItsErrorAndKeepsTheGrid) {
    host::UnloadDevicePlugin();
    std::filesystem::create_directories(folder.Dir() + "DataBase");
    folder.Write("DataBase/FluvoT3GP.db", std::string(4096, 'x'));
    plat::test::ClearRecords();
    plat::test::AnswerMessageBox(plat::IDOK);
    ASSERT_EQ(host::RunConnectSequence(), 1);
    host::OnConnectResult(1);
    plat::HWND page = OpenPage();
    ASSERT_TRUE(page);
    ASSERT_EQ(plat::test::MessageBoxes().size(), 1u);
    EXPECT_EQ(plat::test::MessageBoxes()[0].text.rfind(plat::SafeFormat(Dict("format_cannot_find_db"), DbPath()), 0), 0u);
    ChooseThreeByOne(page);
    plat::test::ClearRecords();
    plat::test::AnswerMessageBox(plat::IDOK);
    CollectRow(page, 0);
    ASSERT_EQ(plat::test::MessageBoxes().size(), 1u);
    EXPECT_EQ(plat::test::MessageBoxes()[0].caption, Dict("error"));
    EXPECT_DOUBLE_EQ(Number(page, kCell0[0]), 100.0);
    EXPECT_EQ(ReadBytes(DbPath()), std::string(4096, 'x'));
}

// Another program holding the database: a save waits for it and then
// goes in; a save the database refuses changes nothing in the row and
// leaves the collected cell on the page.
TEST_P(FluvoGpCompensation, ALockedDatabaseIsWaitedForAndARefusedSaveLosesNothing) {
    const plat::HWND page = OpenPage();
    ASSERT_TRUE(page);
    ChooseThreeByOne(page);
    CollectRow(page, 0);
    {
        plat::SqliteDb other;
        other.Open(DbPath());
        other.Exec("BEGIN EXCLUSIVE");
        std::thread releaser([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1000));
            other.Exec("COMMIT");
        });
        plat::test::ClearRecords();
        CollectRow(page, 1);
        releaser.join();
    }
    EXPECT_TRUE(plat::test::MessageBoxes().empty());
    EXPECT_EQ(Column("PresCJZ1_0"), "100.25");

    {
        plat::SqliteDb db;
        db.Open(DbPath());
        db.Exec("create trigger refuse before update on GPTempTrim begin select raise(abort, 'refused here'); end");
    }
    const std::string saved = ReadBytes(DbPath());
    plat::test::ClearRecords();
    plat::test::AnswerMessageBox(plat::IDOK);
    CollectRow(page, 2);
    ASSERT_EQ(plat::test::MessageBoxes().size(), 1u);
    EXPECT_NE(plat::test::MessageBoxes()[0].text.find("refused here"), std::string::npos)
        << plat::test::MessageBoxes()[0].text;
    EXPECT_EQ(plat::test::MessageBoxes()[0].caption, Dict("error"));
    EXPECT_DOUBLE_EQ(Number(page, kCell0[2]), 100.5);
    EXPECT_EQ(ReadBytes(DbPath()), saved);
    EXPECT_EQ(Column("PresCJZ2_0"), "NULL");
}

// Another program holds the database: on the window's own thread a wait
// for it gives up after a moment, not the program's minute, with the box
// it ends in. A collected cell stays on the page, continuing leaves the
// grid, and the page's check as the program connects reports the lock;
// nothing is written.
TEST_P(FluvoGpCompensation, ALockedDatabaseHoldsTheWindowOnlyAMoment) {
    constexpr uint32_t kLongestHoldMs = 5000;
    plat::HWND page = OpenPage();
    ASSERT_TRUE(page);
    ChooseThreeByOne(page);
    CollectRow(page, 0);
    const std::string bytes = ReadBytes(DbPath());
    plat::SqliteDb holder;
    holder.Open(DbPath());
    holder.Exec("BEGIN EXCLUSIVE");
    const auto locked = [&](const std::string& lead) {
        const auto boxes = plat::test::MessageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text.rfind(lead, 0), 0u) << boxes[0].text;
        EXPECT_NE(boxes[0].text.find("database is locked"), std::string::npos) << boxes[0].text;
    };
    // The same words on every path: the database is in use by another program.
    const std::string failed = plat::SafeFormat(Dict("format_db_in_use"), DbPath());
    {
        SCOPED_TRACE("a collected cell saved");
        plat::test::ClearRecords();
        plat::test::AnswerMessageBox(plat::IDOK);
        e2e::UiStallProbe probe;
        CollectRow(page, 1);
        EXPECT_LT(probe.Longest(), kLongestHoldMs);
        locked(failed);
        EXPECT_DOUBLE_EQ(Number(page, kCell0[1]), 100.25);
    }
    {
        SCOPED_TRACE("continuing");
        const std::vector<std::string> grid = Grid(page);
        e2e::UiStallProbe probe;
        Run(page, kContinue, {plat::IDOK});
        EXPECT_LT(probe.Longest(), kLongestHoldMs);
        locked(failed);
        EXPECT_EQ(Grid(page), grid);
    }
    {
        SCOPED_TRACE("the check as the program connects");
        host::UnloadDevicePlugin();
        ASSERT_EQ(host::RunConnectSequence(), 1);
        plat::test::ClearRecords();
        plat::test::AnswerMessageBox(plat::IDOK);
        e2e::UiStallProbe probe;
        host::OnConnectResult(1);
        EXPECT_LT(probe.Longest(), kLongestHoldMs);
        page = OpenPage();
        ASSERT_TRUE(page);
        locked(plat::SafeFormat(Dict("format_db_in_use"), DbPath()));
    }
    holder.Exec("ROLLBACK");
    EXPECT_EQ(ReadBytes(DbPath()), bytes);
    EXPECT_EQ(Column("PresCJZ1_0"), "NULL");
}

// A grid the database cannot keep (a folder in the file's place, a file
// only to be read, a file another program holds locked) is reported and
// not written: the device would hold a compensation the program has no
// record of. With a row taken out of the table the grid goes into a row of
// its own and then into the device; a row with text where a number belongs
// is refused when continuing, the grid and the file as they were.
TEST_P(FluvoGpCompensation, AGridTheDatabaseCannotKeepIsNotWritten) {
    const plat::HWND page = OpenPage();
    ASSERT_TRUE(page);
    ASSERT_TRUE(std::filesystem::exists(DbPath()));
    const std::string fresh = ReadBytes(DbPath());
    ChooseThreeByOne(page);
    for (int r = 0; r < 3; ++r) Type(page, kSensorTemperature[r], plat::SafeFormat("%d", r));
    const std::string state = Text(page, kCompState);
    std::optional<plat::SqliteDb> holder;
    const struct {
        const char* what;
        std::function<void()> make;
        const char* reason;
    } cases[] = {
        {"a folder", [&] { std::filesystem::remove(DbPath()); std::filesystem::create_directories(DbPath() + "/x"); },
         "unable to open database file"},
        {"a read-only file",
         [&] {
             std::filesystem::remove_all(DbPath());
             std::string bytes = fresh;
             bytes[18] = 3;  // a file format this SQLite may only read
             folder.Write("DataBase/FluvoT3GP.db", bytes);
         },
         "readonly"},
        {"a locked file",
         [&] {
             folder.Write("DataBase/FluvoT3GP.db", fresh);
             holder.emplace();
             holder->Open(DbPath());
             holder->Exec("BEGIN EXCLUSIVE");
         },
         "locked"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        const size_t before = sim.Requests().size();
        const uint32_t start = plat::GetTickCount();
        Run(page, kCompWrite, {plat::IDOK, plat::IDYES, plat::IDOK});
        // The worker gives up on the lock as soon as the window thread
        // would, not after a minute.
        if (holder) {
            EXPECT_LT(plat::GetTickCount() - start, kLockGivenUpWithinMs);
        }
        EXPECT_TRUE(SentSince(before).empty());
        const auto boxes = plat::test::MessageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].text.find(c.reason), std::string::npos) << boxes[0].text;
        if (holder) {
            EXPECT_EQ(boxes[0].text.rfind(plat::SafeFormat(Dict("format_db_in_use"), DbPath()), 0), 0u);
        }
        EXPECT_EQ(Text(page, kCompState), state);
        holder.reset();
        plat::test::LimitBusyTimeout(-1);
    }

    folder.Write("DataBase/FluvoT3GP.db", fresh);
    {
        plat::SqliteDb db;
        db.Open(DbPath());
        for (int n : {1, 3})
            db.Exec("insert into GPTempTrim (TTNumber, Time, ManufactureID, LongAddress, TempPoints) "
                    "values (?, 't', 1, ?, 9)",
                    {int64_t(n), int64_t(n)});
    }
    const size_t before = sim.Requests().size();
    Run(page, kCompWrite, {plat::IDYES});
    EXPECT_EQ(SentSince(before).size(), 12u);
    EXPECT_EQ(plat::test::MessageBoxes().size(), 1u) << Box();  // the question only
    [&] {
        plat::SqliteDb db;
        db.Open(DbPath());
        const auto rows = db.Query("select TTNumber, TempPoints from GPTempTrim order by TTNumber");
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_EQ(rows[1].Int("TempPoints"), 9);
        EXPECT_EQ(rows[2].Int("TTNumber"), 4);
        EXPECT_EQ(rows[2].Int("TempPoints"), 3);
    }();

    // The device's row of a fresh table, saved by a write, damaged.
    folder.Write("DataBase/FluvoT3GP.db", fresh);
    Run(page, kCompWrite, {plat::IDYES});
    ASSERT_EQ(plat::test::MessageBoxes().size(), 1u) << Box();
    const std::vector<std::string> grid = Grid(page);
    {
        plat::SqliteDb db;
        db.Open(DbPath());
        db.Exec("update GPTempTrim set TempPoints='many' where TTNumber=1");
    }
    const std::string damaged = ReadBytes(DbPath());
    Run(page, kContinue, {plat::IDOK});
    EXPECT_NE(Box().find("not a number"), std::string::npos) << Box();
    EXPECT_EQ(Grid(page), grid);
    EXPECT_EQ(ReadBytes(DbPath()), damaged);
}

INSTANTIATE_TEST_SUITE_P(Languages, FluvoGpTrim, ::testing::Values("CN", "EN"));
INSTANTIATE_TEST_SUITE_P(Languages, FluvoGpCompensation, ::testing::Values("CN", "EN"));

}  // namespace
}  // namespace pagee2e
