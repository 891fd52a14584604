// The compensation pages of the PraxoT4 family through the real program
// path: the plug-in loaded by the host, the simulated transmitter (PraxoT4's
// device or one derived from it) in a chamber over a pseudo-terminal, its
// sensor drifting with the temperature.
#pragma once

#include <cstring>
#include <filesystem>

#include "page_e2e_fixture.h"
#include "platform/sqlite.h"
#include "praxot4_device.h"

namespace compensatione2e {

using pagee2e::PluginPageTest;

constexpr int kRead = 12059, kWrite = 12060, kCancelComp = 30037, kCollectNext = 19044;
constexpr int kTempCount = 15012, kPresCount = 18026, kState = 30034;
constexpr double kDriftKpaPerC = 0.05;

inline float FloatAt(const sim::Bytes& d, size_t at) {
    const uint32_t bits = uint32_t(d.at(at)) << 24 | uint32_t(d.at(at + 1)) << 16 | uint32_t(d.at(at + 2)) << 8 |
                          d.at(at + 3);
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

inline bool Enabled(plat::HWND page, int id) { return plat::IsWindowEnabled(plat::GetDlgItem(page, id)); }
inline int Selection(plat::HWND page, int id) { return plat::ComboGetCurSel(plat::GetDlgItem(page, id)); }
// The collected-value field of temperature row t and pressure column p of
// the compensation grid (up to 15 columns).
inline int Cell(int t, int p) {
    constexpr int kRow0[] = {2019, 2020, 15009, 15022, 15021, 2016, 15020, 18383,
                             18384, 18385, 18386, 18387, 18388, 18389, 18390};
    return t == 0 ? kRow0[p] : t == 1 ? 18392 + p : 18557 + 15 * (t - 2) + p;
}

// The one row of a compensation database, by column name.
inline plat::SqliteRow OnlyRow(const std::string& dbPath) {
    plat::SqliteDb db;
    db.Open(dbPath);
    auto rows = db.Query("select * from TempTrim001");
    EXPECT_EQ(rows.size(), 1u);
    return rows.empty() ? plat::SqliteRow{} : rows[0];
}

// What the compensation page tests share whatever the device: numbers
// typed, the requests as a trace, a write that loses a cell request.
class CompensationRequests : public PluginPageTest {
protected:
    explicit CompensationRequests(std::string model) : PluginPageTest(std::move(model)) {}
    using PluginPageTest::Type;
    void Type(plat::HWND page, int id, double v) {
        Type(page, id, plat::FormatDouble("%.4f", v));
    }
    // The requests since from: maker commands as "201:0B", others by number.
    std::vector<std::string> Trace(size_t from) {
        std::vector<std::string> t;
        const auto log = sim.Requests();
        for (size_t i = from; i < log.size(); ++i) {
            const auto& q = log[i];
            if (q.command == 0 || q.command == 253) continue;
            t.push_back(q.command >= 201 && q.command <= 202 && q.data.size() > 2
                            ? plat::SafeFormat("%d:%02X", q.command, q.data[2])
                            : plat::SafeFormat("%d", q.command));
        }
        return t;
    }
    // Writes the grid (Yes to the overwrite question) with the cell request
    // nth (201 0x0D, counted from 0) unanswered: the write ends with
    // "send_failed".
    void WriteLosingCell(plat::HWND page, int nth) {
        sim.InjectFault(sim::Fault::OnData(sim::FaultKind::NoReply, 3, 201, {0x5A, 0xC3, 0x0D}, nth));
        plat::test::ClearRecords();
        plat::test::AnswerMessageBox(plat::IDYES);
        plat::test::AnswerMessageBox(plat::IDOK);
        Click(page, kWrite);
        ASSERT_TRUE(WaitFor([&] { return plat::test::MessageBoxes().size() >= 2 && Settled(); }, 30000));
        EXPECT_EQ(plat::test::MessageBoxes().back().text, Dict("send_failed"));
    }
};

class CompensationPage : public CompensationRequests {
protected:
    explicit CompensationPage(std::string model) : CompensationRequests(std::move(model)) {}
    template <class F>
    auto T4(F&& f) {
        return DeviceAs<sim::PraxoT4Device>(std::forward<F>(f));
    }
    void SetUp() override {
        PluginPageTest::SetUp();
        if (HasFatalFailure()) return;
        sim.SetTimeRunning(false);
        Apply(20.0, 0.0);
        T4([](sim::PraxoT4Device& d) {
            d.state.pressureWobbleKpa = 0;
            d.maker.pressureDriftKpaPerC = kDriftKpaPerC;
            return 0;
        });
    }
    void Apply(double celsius, double kpa) {
        T4([=](sim::PraxoT4Device& d) {
            d.SetChamberTemperature(celsius);
            d.state.pressureKpa = kpa;
            return 0;
        });
    }
    // The raw temperature signal the device reports at a chamber temperature.
    float RawAt(double celsius) {
        Apply(celsius, 0.0);
        return T4([](sim::PraxoT4Device& d) { return d.RawTemperature(); });
    }
    double Pv() {
        return T4([](sim::PraxoT4Device& d) { return d.PvKpa(); });
    }
    plat::HWND OpenPage() {
        const plat::HWND page = Open(1, 1);
        if (!page || !WaitFor([&] { return !Text(page, kState).empty() && Settled(); })) return nullptr;
        return page;
    }
    // The program started anew and the page opened again.
    plat::HWND Restart() {
        EXPECT_TRUE(Reconnect());
        return OpenPage();
    }
    std::vector<sim::Bytes> Requests(size_t from, int command, uint8_t sub) {
        std::vector<sim::Bytes> r;
        const auto log = sim.Requests();
        for (size_t i = from; i < log.size(); ++i)
            if (log[i].command == command && log[i].data.size() > 2 && log[i].data[2] == sub) r.push_back(log[i].data);
        return r;
    }
    // Writes the grid (Yes to the overwrite question) and waits for the
    // state text; returns the announced progress.
    int Write(plat::HWND page, int temperatures, int pressures) {
        ui.Clear();
        plat::test::AnswerMessageBox(plat::IDYES);
        Click(page, kWrite);
        const std::string done = plat::SafeFormat(Dict("TEMPTRIM_DLG_MSG_S0"), temperatures, pressures);
        EXPECT_TRUE(WaitFor([&] { return Text(page, kState) == done && Settled(); })) << Text(page, kState);
        const auto starts = ui.Of(host::kMsgProgressStart);
        EXPECT_EQ(ui.Of(host::kMsgProgressStep).size(), starts.empty() ? 0u : starts[0].wParam);
        return starts.size() == 1 ? static_cast<int>(starts[0].wParam) : -1;
    }
    int ReadBack(plat::HWND page) {
        ui.Clear();
        Click(page, kRead);
        EXPECT_TRUE(WaitFor([&] { return !ui.Of(host::kMsgProgressStart).empty() && Settled(); }));
        const auto starts = ui.Of(host::kMsgProgressStart);
        return starts.size() == 1 ? static_cast<int>(starts[0].wParam) : -1;
    }
    void CancelAndCheck(plat::HWND page, double celsius, double kpa) {
        Click(page, kCancelComp);
        ASSERT_TRUE(WaitFor([&] { return Text(page, kState) == Dict("TEMPTRIM_DLG_MSG_S1") && Settled(); }));
        EXPECT_EQ(T4([](sim::PraxoT4Device& d) { return d.maker.trimFlags & 0x02; }), 0);
        Apply(celsius, kpa);
        EXPECT_NEAR(Pv(), kpa + kDriftKpaPerC * (celsius - 20.0), 1e-3);
    }
    // The two flag writes (201 0x00) of a table write since from: the later
    // trims off while the table goes in (0xC0), then the compensation on
    // (0xC2), each with its direction byte.
    void ExpectTableFlags(size_t from, uint8_t directionsOff, uint8_t directionsOn) {
        const auto flags = Requests(from, 201, 0x00);
        ASSERT_EQ(flags.size(), 2u);
        EXPECT_EQ(flags[0][3], 0xC0);
        EXPECT_EQ(flags[0][4], directionsOff);
        EXPECT_EQ(flags[1][3], 0xC2);
        EXPECT_EQ(flags[1][4], directionsOn);
    }
    // The temperature factors written since from (201 0x08): reference =
    // A x reading + B through the rows at -20 and 60 degC.
    void ExpectFactorsThroughTheEndRows(size_t from) {
        const float raw0 = RawAt(-20.0), raw1 = RawAt(60.0);
        const auto factors = Requests(from, 201, 0x08).at(0);
        const float a = (60.0f - -20.0f) / (raw1 - raw0);
        EXPECT_FLOAT_EQ(FloatAt(factors, 6), a);
        EXPECT_FLOAT_EQ(FloatAt(factors, 11), -20.0f - a * raw0);
    }
    // The plan file of a page of rows x columns: three temperatures and two
    // pressures typed (the second pressure's text given, a temperature that
    // is no number), saved byte for byte as the golden file; counts beyond
    // the grid refused without a change; the plan loaded back into an
    // emptied page.
    void CheckPlanFile(plat::HWND page, int rows, int columns, const std::string& pressure, const std::string& golden) {
        constexpr int kRefTemp[3] = {19012, 19013, 19014};
        constexpr int kRefPres[3] = {15004, 15005, 15006};
        const auto selection = [&](int id) { return plat::ComboGetCurSel(plat::GetDlgItem(page, id)); };
        Select(page, kTempCount, 1);  // 3
        Select(page, kPresCount, 1);  // 2
        Type(page, kRefTemp[0], "-20");
        Type(page, kRefTemp[1], "25.5");
        Type(page, kRefTemp[2], "chamber");
        Type(page, kRefPres[0], "0");
        Type(page, kRefPres[1], pressure);
        const std::string plan = folder.Dir() + "plan.ttf";
        plat::test::AnswerFileDialog(plan);
        Click(page, 30036);
        ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(plan); }));
        EXPECT_EQ(pagee2e::ReadBytes(plan), pagee2e::ReadBytes(std::string(MARBOLT_TEST_DATA_DIR) + "/" + golden));

        struct Refused {
            int temperatures, pressures;
            const char* key;
        };
        for (const Refused& r : {Refused{rows + 1, columns, "TEMPTRIM_DLG_MSG_S19"},
                                 Refused{1, columns, "TEMPTRIM_DLG_MSG_S19"}, Refused{rows, 0, "TEMPTRIM_DLG_MSG_S20"},
                                 Refused{rows, columns + 1, "TEMPTRIM_DLG_MSG_S20"}}) {
            const std::string body =
                plat::SafeFormat("[TTRIM_DATA]\r\nTPOINTS=%d\r\nPPOINTS=%d\r\nTEMPVAL0=99\r\n", r.temperatures,
                                 r.pressures);
            SCOPED_TRACE(body);
            folder.Write("bad.ttf", body);
            plat::test::ClearRecords();
            plat::test::AnswerFileDialog(folder.Dir() + "bad.ttf");
            plat::test::AnswerMessageBox(plat::IDOK);
            Click(page, 30035);
            plat::test::Settle();
            ASSERT_EQ(plat::test::MessageBoxes().size(), 1u);
            EXPECT_EQ(plat::test::MessageBoxes()[0].text, Dict(r.key));
            EXPECT_EQ(selection(kTempCount), 1);
            EXPECT_EQ(Text(page, kRefTemp[0]), "-20");
        }
        // The plan back into an emptied page: the counts and the texts.
        Select(page, kTempCount, rows - 2);
        Type(page, kRefTemp[2], "");
        plat::test::AnswerFileDialog(plan);
        Click(page, 30035);
        plat::test::Settle();
        EXPECT_EQ(selection(kTempCount), 1);
        EXPECT_EQ(selection(kPresCount), 1);
        EXPECT_EQ(Text(page, kRefTemp[2]), "chamber");
        EXPECT_EQ(Text(page, kRefPres[1]), pressure);
        EXPECT_FALSE(plat::IsWindowEnabled(plat::GetDlgItem(page, kRefPres[2])));
    }
    std::string DbPath() const { return folder.Dir() + "DataBase/TempTrimV1.db"; }
    plat::SqliteRow Row() { return OnlyRow(DbPath()); }
};

}  // namespace compensatione2e
