// The FluvoT3V20 DP temperature compensation through the real program path:
// the host connects over a pseudo-terminal to the simulated FluvoT3V20 in a
// chamber, loads FluvoT3V20.so with the dynamic loader, and the page (tree
// item {1, 2}) and its collect dialog are driven as an engineer drives
// them. The pressures show in psi, whose factors this model keeps apart
// from the unit table's, so that a conversion by the wrong table shows.
#include <algorithm>

#include "compensation_e2e_fixture.h"
#include "fluvot3v20_device.h"

namespace {

using namespace compensatione2e;

constexpr int kContinue = 17046;
constexpr int kRefTemp[2] = {19012, 19013};
constexpr int kCollTemp[2] = {19023, 19024};
constexpr int kRefPres0 = 15004;
constexpr int kCell00 = 2019, kCell10 = 18392;
constexpr int kCollectCell00 = 18258, kCollectCell10 = 18264;
constexpr int kUnitHeader = 18253;
constexpr uint8_t kPsi = 6;
// This model's psi factors (kPa to psi, psi to kPa).
constexpr double kKpaToPsi = 0.145038, kPsiToKpa = 6.8947448254940085;

bool Enabled(plat::HWND page, int id) { return plat::IsWindowEnabled(plat::GetDlgItem(page, id)); }
int Selection(plat::HWND page, int id) { return plat::ComboGetCurSel(plat::GetDlgItem(page, id)); }

class FluvoCompensation : public CompensationPage {
protected:
    FluvoCompensation() : CompensationPage("FluvoT3V20") {}
    void SetUp() override {
        CompensationPage::SetUp();
        if (HasFatalFailure()) return;
        T4([](sim::PraxoT4Device& d) {
            d.state.rangeUnit = kPsi;
            return 0;
        });
    }
    plat::HWND OpenDpPage() {
        const plat::HWND page = Open(1, 2);
        if (!page || !WaitFor([&] { return !Text(page, kState).empty() && Settled(); })) return nullptr;
        return page;
    }
    // A plan of two temperatures (-20 and 60 degC) by one pressure (10 psi).
    void Plan(plat::HWND page) {
        Select(page, kTempCount, 0);  // 2
        Select(page, kPresCount, 0);  // 1
        Type(page, kRefTemp[0], -20.0);
        Type(page, kRefTemp[1], 60.0);
        Type(page, kRefPres0, "10");
    }
    // The two cells collected at their temperatures, 10 psi applied.
    void CollectBoth(plat::HWND page, const std::string& shot = "") {
        Apply(-20.0, 10 * kPsiToKpa);
        Collect(page, kCollectCell00, shot);
        Apply(60.0, 10 * kPsiToKpa);
        Collect(page, kCollectCell10);
    }
    // What the popup hands over at a chamber temperature, in psi.
    static double SensedPsi(double celsius) { return (10 * kPsiToKpa + kDriftKpaPerC * (celsius - 20.0)) * kKpaToPsi; }
    plat::HWND Restart() {
        host::UnloadDevicePlugin();
        EXPECT_EQ(host::RunConnectSequence(), 1);
        host::OnConnectResult(1);
        return OpenDpPage();
    }
    static std::vector<std::string> WriteTrace() {
        return {"1",      "15",     "202:00", "201:00", "201:01", "201:0B", "201:0B", "201:0C",
                "201:0D", "201:0D", "202:00", "201:08", "201:00", "201:F9", "201:FE", "201:FF"};
    }
};

// A 2 x 1 compensation: collected through the popup, continued after the
// program started anew, written in 15 steps with the factors and the
// direction bits, seen in the PV, read back in 27 steps and cancelled.
TEST_P(FluvoCompensation, TwoByOneIsCollectedContinuedWrittenInFifteenStepsAndReadBack) {
    ui.Clear();
    plat::HWND page = OpenDpPage();
    ASSERT_TRUE(page);
    EXPECT_EQ(ui.Of(host::kMsgProgressStart).at(0).wParam, 8u);
    // Without a compensation: 7 empty, disabled rows, no count chosen.
    EXPECT_EQ(Text(page, kState), Dict("TEMPTRIM_DLG_MSG_S1"));
    EXPECT_EQ(Selection(page, kTempCount), -1);
    EXPECT_EQ(Selection(page, kPresCount), -1);
    EXPECT_EQ(plat::ComboGetCount(plat::GetDlgItem(page, kTempCount)), 6);
    EXPECT_EQ(plat::ComboGetCount(plat::GetDlgItem(page, kPresCount)), 5);
    EXPECT_NE(plat::GetDlgItem(page, 18484), nullptr);  // cell (7, 5)
    EXPECT_EQ(plat::GetDlgItem(page, 17020), nullptr);  // no eighth row
    EXPECT_FALSE(Enabled(page, 17019));
    EXPECT_EQ(Text(page, 17019), "");
    EXPECT_EQ(Text(page, kUnitHeader), "degC / psi");

    Plan(page);
    CollectBoth(page, "fluvot3v20_dp_temp_collect_popup");
    EXPECT_EQ(Text(page, kCollTemp[0]), plat::FormatDouble("%.2f", RawAt(-20.0)));
    EXPECT_NEAR(plat::ParseDouble(Text(page, kCell10)), SensedPsi(60.0), 1e-4);
    EXPECT_NEAR(Row().Double("PresCJZ0_0"), SensedPsi(-20.0), 1e-4);

    page = Restart();
    ASSERT_TRUE(page);
    EXPECT_EQ(Text(page, kCell00), "");
    ui.Clear();
    Click(page, kContinue);
    ASSERT_TRUE(WaitFor([&] { return Text(page, kState) == Dict("not_calibrated") && Settled(); }));
    EXPECT_EQ(ui.Of(host::kMsgProgressStart).at(0).wParam, 7u);
    EXPECT_EQ(Selection(page, kTempCount), 0);
    EXPECT_EQ(Selection(page, kPresCount), 0);
    EXPECT_EQ(Text(page, kRefTemp[1]), "60.00");
    EXPECT_NEAR(plat::ParseDouble(Text(page, kCell10)), SensedPsi(60.0), 1e-4);

    // The trim bits off while the table goes in, the device's own bits
    // kept; the raw temperatures fall (bit 2), the one-column rows count as
    // rising (bit 3 off).
    T4([](sim::PraxoT4Device& d) {
        d.maker.trimFlags = 0xFE;
        d.maker.trimDirections = 0x08;
        return 0;
    });
    const size_t before = sim.Requests().size();
    EXPECT_EQ(Write(page, 2, 1), 15);
    EXPECT_EQ(Trace(before), WriteTrace());
    const auto flags = Requests(before, 201, 0x00);
    ASSERT_EQ(flags.size(), 2u);
    EXPECT_EQ(flags[0][3], 0xC0);
    EXPECT_EQ(flags[0][4], 0x08);
    EXPECT_EQ(flags[1][3], 0xC2);
    EXPECT_EQ(flags[1][4], 0x04);
    // The pressures go out in kPa by this model's psi factor.
    const auto reference = Requests(before, 201, 0x0C).at(0);
    EXPECT_EQ(reference[5], 12);
    EXPECT_FLOAT_EQ(FloatAt(reference, 6), static_cast<float>(10 * kPsiToKpa));
    EXPECT_EQ(FloatAt(reference, 11), 0.0f);
    const auto cell = Requests(before, 201, 0x0D).at(1);
    EXPECT_EQ(cell[3], 1);
    EXPECT_FLOAT_EQ(FloatAt(cell, 6),
                    static_cast<float>(plat::ParseDouble(Text(page, kCell10)) * kPsiToKpa));
    // Reference = A x reading + B through the first and last rows.
    const float raw0 = RawAt(-20.0), raw1 = RawAt(60.0);
    const auto factors = Requests(before, 201, 0x08).at(0);
    const float a = (60.0f - -20.0f) / (raw1 - raw0);
    EXPECT_FLOAT_EQ(FloatAt(factors, 6), a);
    EXPECT_FLOAT_EQ(FloatAt(factors, 11), -20.0f - a * raw0);

    // The device now takes the drift out and reports the chamber's temperature.
    Apply(40.0, 30.0);
    EXPECT_NEAR(Pv(), 30.0, 2e-3);
    EXPECT_NEAR(T4([](sim::PraxoT4Device& d) { return d.ReportedTemperatureC(); }), 40.0, 1e-2);

    Type(page, kCell10, 0.0);
    EXPECT_EQ(ReadBack(page), 27);
    EXPECT_NEAR(plat::ParseDouble(Text(page, kCell10)), SensedPsi(60.0), 1e-3);
    EXPECT_NEAR(plat::ParseDouble(Text(page, kRefPres0)), 10.0, 1e-4);
    EXPECT_EQ(Text(page, kState), plat::SafeFormat(Dict("TEMPTRIM_DLG_MSG_S0"), 2, 1));
    Screenshot(page, "fluvot3v20_dp_temp_trim_page");

    CancelAndCheck(page, 40.0, 30.0);
}

// A write that fails at any of its requests stops there: nothing after it,
// the failure told under "error", the host idle. A failed HART 1 stops it
// before the table.
TEST_P(FluvoCompensation, AWriteFailingAtEachRequestSendsNothingAfterIt) {
    const plat::HWND page = OpenDpPage();
    ASSERT_TRUE(page);
    Plan(page);
    CollectBoth(page);
    const std::vector<std::string> full = WriteTrace();
    for (size_t k = 0; k < full.size(); ++k) {
        SCOPED_TRACE(full[k]);
        plat::test::ClearRecords();
        plat::test::AnswerMessageBox(plat::IDYES);
        plat::test::AnswerMessageBox(plat::IDOK);
        sim::Fault f(sim::FaultKind::Refuse, 1);
        f.skip = static_cast<int>(k);
        const size_t before = sim.Requests().size();
        sim.InjectFault(f);
        Click(page, kWrite);
        ASSERT_TRUE(WaitFor([&] { return plat::test::MessageBoxes().size() == 2 && Settled(); }));
        sim.ClearFaults();
        EXPECT_EQ(plat::test::MessageBoxes()[1].caption, Dict("error"));
        EXPECT_TRUE(Idle());
        EXPECT_EQ(Trace(before), std::vector<std::string>(full.begin(), full.begin() + k + 1));
    }
}

// The collect dialog offers OK only while the device answers: a lost poll
// empties it and turns OK off, the next good one turns it on again.
TEST_P(FluvoCompensation, TheCollectDialogFollowsTheDeviceAnswering) {
    const plat::HWND page = OpenDpPage();
    ASSERT_TRUE(page);
    Plan(page);
    Apply(-20.0, 10 * kPsiToKpa);
    bool lost = false, back = false;
    Collect(page, kCollectCell00, "", {}, [&](plat::HWND popup) {
        const plat::HWND ok = plat::GetDlgItem(popup, 3030);
        EXPECT_EQ(plat::GetDlgItemText(popup, 3013), "psi");
        sim.InjectFault(sim::Fault(sim::FaultKind::Refuse, 2, 200));
        lost = plat::test::WaitFor([&] { return !plat::IsWindowEnabled(ok); }, 20000) &&
               plat::GetDlgItemText(popup, 15004).empty() && plat::GetDlgItemText(popup, 15005).empty();
        back = plat::test::WaitFor([&] { return plat::IsWindowEnabled(ok); }, 20000);
    });
    EXPECT_TRUE(lost);
    EXPECT_TRUE(back);
    EXPECT_NEAR(plat::ParseDouble(Text(page, kCell00)), SensedPsi(-20.0), 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Languages, FluvoCompensation, ::testing::Values("CN", "EN"));

}  // namespace
