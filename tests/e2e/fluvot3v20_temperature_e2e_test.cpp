// The FluvoT3V20 DP temperature compensation through the real program path:
// the host connects over a pseudo-terminal to the simulated FluvoT3V20 in a
// chamber, loads FluvoT3V20.so with the dynamic loader, and the page (tree
// item {1, 2}) and its collect dialog are driven as an engineer drives
// them. The pressures show in psi, whose factors this model keeps apart
// from the unit table's, so that a conversion by the wrong table shows.
#include <algorithm>
#include <filesystem>
#include <thread>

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
        EXPECT_TRUE(Reconnect());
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
    ExpectTableFlags(before, 0x08, 0x04);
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
    ExpectFactorsThroughTheEndRows(before);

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
// The plan saved as a ".ttf" is the golden file byte for byte (the
// reference pressure in the unit shown), and loaded into an emptied page it
// brings back the counts and the references.
TEST_P(FluvoCompensation, ThePlanFileRoundTrips) {
    constexpr int kLoadPlan = 30035, kSavePlan = 30036;
    plat::HWND page = OpenDpPage();
    ASSERT_TRUE(page);
    Plan(page);
    const std::string plan = folder.Dir() + "plan.ttf";
    plat::test::AnswerFileDialog(plan);
    Click(page, kSavePlan);
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(plan) && Settled(); }));
    EXPECT_EQ(pagee2e::ReadBytes(plan),
              pagee2e::ReadBytes(std::string(MARBOLT_TEST_DATA_DIR) + "/fluvot3v20_dp_temp_plan.ttf"));

    Select(page, kTempCount, 5);
    Type(page, kRefTemp[0], "");
    Type(page, kRefPres0, "");
    plat::test::AnswerFileDialog(plan);
    Click(page, kLoadPlan);
    ASSERT_TRUE(WaitFor(Settled));
    EXPECT_EQ(Selection(page, kTempCount), 0);
    EXPECT_EQ(Selection(page, kPresCount), 0);
    EXPECT_EQ(plat::ParseDouble(Text(page, kRefTemp[0])), -20.0);
    EXPECT_EQ(plat::ParseDouble(Text(page, kRefTemp[1])), 60.0);
    EXPECT_EQ(plat::ParseDouble(Text(page, kRefPres0)), 10.0);
    EXPECT_TRUE(plat::test::MessageBoxes().empty());
}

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

// The temperature sensor trim page (tree item {2, 1}): the resistance
// thermometer's two-point trim in block 48 and the temperature shift in
// block 50 under bit 3 of block 40, each write committed with block 55.
class FluvoTempSensor : public pagee2e::PluginPageTest {
protected:
    FluvoTempSensor() : PluginPageTest("FluvoT3V20") {}
    static constexpr int kLowCollected = 15004, kLowCalibrated = 15005, kHighCollected = 15006,
                         kHighCalibrated = 2013, kCollectLow = 19044, kCollectHigh = 19045, kReadTrim = 19046,
                         kWriteTrim = 19047, kState = 2016, kPresent = 2015, kShift = 15015, kCancelShift = 3030,
                         kWritePresent = 3001, kReadShift = 30020, kWriteShift = 30021;
    template <class F>
    auto Fluvo(F&& f) {
        return DeviceAs<sim::FluvoT3V20Device>(std::forward<F>(f));
    }
    void SetUp() override {
        PluginPageTest::SetUp();
        if (HasFatalFailure()) return;
        sim.SetTimeRunning(false);
        At(20.0);
    }
    void At(double celsius) {
        Fluvo([=](sim::FluvoT3V20Device& d) {
            d.SetChamberTemperature(celsius);
            return 0;
        });
    }
    double Reported(uint8_t code) {
        return Fluvo([=](sim::FluvoT3V20Device& d) { return code == 33 ? d.ResistanceOhm() : d.ProcessTemperatureC(); });
    }
    plat::HWND OpenSensorPage() {
        const plat::HWND page = Open(2, 1);
        if (!page || !WaitFor([&] { return !Text(page, kState).empty() && Settled(); })) return nullptr;
        return page;
    }
    // The maker block requests since from: "203:48/1", "204:40/0".
    std::vector<std::string> Blocks(size_t from) {
        std::vector<std::string> t;
        const auto log = sim.Requests();
        for (size_t i = from; i < log.size(); ++i)
            if (log[i].command == 203 || log[i].command == 204)
                t.push_back(plat::SafeFormat("%d:%d/%d", log[i].command, log[i].data.at(2), log[i].data.at(3)));
        return t;
    }
    // Clicks a button of a confirmed operation, answers the question with
    // answer and waits for the end; returns the requests sent.
    std::vector<std::string> Confirmed(plat::HWND page, int button, int answer = plat::IDYES) {
        plat::test::ClearRecords();
        plat::test::AnswerMessageBox(answer);
        const size_t before = sim.Requests().size();
        Click(page, button);
        EXPECT_TRUE(WaitFor([&] { return !plat::test::MessageBoxes().empty() && Settled(); }));
        return Blocks(before);
    }
    std::string LastBox() {
        const auto box = plat::test::LastMessageBox();
        return box ? box->text : "";
    }
};

// The two-point trim: each point collected through the reading dialog,
// written as block 48's two rows, and the resistance then reads true.
TEST_P(FluvoTempSensor, TheTwoPointTrimIsCollectedWrittenAndTakesTheSensorsErrorOut) {
    Fluvo([](sim::FluvoT3V20Device& d) {
        d.fluvo.resistanceErrorOhm = 0.5;
        d.Block(48, 0).values = {100.0f, 100.0f, 0.0f};
        d.Block(48, 1).values = {138.5f, 138.5f, 0.0f};
        return 0;
    });
    const size_t entry = sim.Requests().size();
    const plat::HWND page = OpenSensorPage();
    ASSERT_TRUE(page);
    EXPECT_EQ(Blocks(entry), (std::vector<std::string>{"204:48/0", "204:48/1", "204:40/0", "204:50/0"}));
    EXPECT_EQ(Text(page, kLowCollected), "100.000");
    EXPECT_EQ(Text(page, kHighCalibrated), "138.500");
    EXPECT_EQ(Text(page, kState), Dict("未校准"));
    Screenshot(page, "fluvot3v20_temp_sensor_trim_page");

    // No calibrated value: the dialog does not open.
    plat::test::ClearRecords();
    plat::test::AnswerMessageBox(plat::IDOK);
    Type(page, kHighCalibrated, "");
    Click(page, kCollectHigh);
    ASSERT_TRUE(WaitFor([&] { return !plat::test::MessageBoxes().empty(); }));
    EXPECT_EQ(LastBox(), Dict("错误: 请先输入校准值!"));
    EXPECT_EQ(plat::test::LastMessageBox()->caption, Dict("错误"));
    EXPECT_TRUE(plat::test::ModalDialogs().empty());
    EXPECT_EQ(Text(page, kHighCollected), "138.500");

    // Collected at 0 and 100 degC: what the transmitter measures.
    Type(page, kLowCalibrated, "100");
    Type(page, kHighCalibrated, "138.5");
    At(0.0);
    Collect(page, kCollectLow, "fluvot3v20_read_temp_popup");
    At(100.0);
    Collect(page, kCollectHigh, "", {}, [](plat::HWND popup) {
        EXPECT_EQ(plat::GetDlgItemText(popup, 15004), "139.000");
    });
    EXPECT_EQ(Text(page, kLowCollected), "100.5000");
    EXPECT_EQ(Text(page, kHighCollected), "139.0000");

    // Answered No: nothing sent.
    EXPECT_TRUE(Confirmed(page, kWriteTrim, plat::IDNO).empty());
    EXPECT_EQ(LastBox(), Dict("提示: 确定要进行温度校准吗?"));
    const size_t write = sim.Requests().size();
    EXPECT_EQ(Confirmed(page, kWriteTrim), (std::vector<std::string>{"203:48/0", "203:48/1"}));
    const auto low = sim.Requests()[write].data;
    EXPECT_FLOAT_EQ(compensatione2e::FloatAt(low, 6), 100.5f);
    EXPECT_FLOAT_EQ(compensatione2e::FloatAt(low, 11), 100.0f);
    EXPECT_EQ(compensatione2e::FloatAt(low, 16), 0.0f);
    At(50.0);
    EXPECT_NEAR(Reported(33), 100.0 * (1 + 0.00385 * 50.0), 1e-4);

    // A missing value is refused before anything is sent.
    Type(page, kLowCollected, "");
    plat::test::ClearRecords();
    plat::test::AnswerMessageBox(plat::IDOK);
    const size_t refused = sim.Requests().size();
    Click(page, kWriteTrim);
    ASSERT_TRUE(WaitFor([&] { return !plat::test::MessageBoxes().empty() && Settled(); }));
    EXPECT_EQ(LastBox(), Dict("err_input_data"));
    EXPECT_TRUE(Blocks(refused).empty());

    // Read back.
    Click(page, kReadTrim);
    ASSERT_TRUE(WaitFor([&] { return Text(page, kLowCollected) == "100.500" && Settled(); }));
    EXPECT_EQ(Text(page, kHighCollected), "139.000");
}

// The reading dialog offers OK only after a good reading, and a reading
// that rounds to a minus zero shows without its sign.
TEST_P(FluvoTempSensor, TheReadingDialogWaitsForAGoodReadingAndShowsNoMinusZero) {
    Fluvo([](sim::FluvoT3V20Device& d) {
        d.fluvo.resistanceErrorOhm = 0.0;
        d.Block(48, 0).values = {100.0f, -0.0002f, 0.0f};
        d.Block(48, 1).values = {138.5f, 38.4998f, 0.0f};
        return 0;
    });
    const plat::HWND page = OpenSensorPage();
    ASSERT_TRUE(page);
    Type(page, kLowCalibrated, "0");
    At(0.0);
    // The first polls fail: OK stays off.
    sim.InjectFault(sim::Fault(sim::FaultKind::Refuse, 3, 33));
    bool offBeforeGood = false;
    std::string shown;
    std::thread t([&] {
        plat::HWND popup = nullptr;
        plat::test::WaitFor([&] { return (popup = plat::test::OpenModal()) != nullptr; }, 20000);
        const plat::HWND ok = plat::GetDlgItem(popup, 3030);
        offBeforeGood = !plat::IsWindowEnabled(ok);
        plat::test::WaitFor([&] { return plat::IsWindowEnabled(ok); }, 20000);
        shown = plat::GetDlgItemText(popup, 15004);
        plat::test::Click(ok);
    });
    Click(page, kCollectLow);
    t.join();
    EXPECT_TRUE(offBeforeGood);
    EXPECT_EQ(shown, "0.000");
    EXPECT_NEAR(plat::ParseDouble(Text(page, kLowCollected)), -0.0002, 1e-6);
}

// The shift: from the present temperature (the device works it out), typed
// in, read alone and cancelled; each seen in the temperature the device
// reports.
TEST_P(FluvoTempSensor, TheShiftIsWrittenFromThePresentTemperatureOrItselfAndCancelled) {
    const plat::HWND page = OpenSensorPage();
    ASSERT_TRUE(page);

    // An empty present temperature is refused.
    plat::test::ClearRecords();
    plat::test::AnswerMessageBox(plat::IDOK);
    Click(page, kWritePresent);
    ASSERT_TRUE(WaitFor([&] { return !plat::test::MessageBoxes().empty() && Settled(); }));
    EXPECT_EQ(LastBox(), Dict("错误: 请输入当前温度值!"));

    Type(page, kPresent, "25");
    ui.Clear();
    EXPECT_EQ(Confirmed(page, kWritePresent),
              (std::vector<std::string>{"203:49/0", "204:40/0", "203:40/8", "203:55/0", "204:50/0"}));
    EXPECT_EQ(ui.Of(host::kMsgProgressStart).at(0).wParam, 5u);
    EXPECT_EQ(ui.Of(host::kMsgProgressStep).size(), 5u);
    EXPECT_EQ(Text(page, kState), Dict("已校准"));
    EXPECT_EQ(Text(page, kShift), "5.00000");
    EXPECT_NEAR(Reported(3), 25.0, 1e-4);
    Screenshot(page, "fluvot3v20_temp_sensor_shift");

    Type(page, kShift, "-1.5");
    EXPECT_EQ(Confirmed(page, kWriteShift), (std::vector<std::string>{"203:50/0", "204:40/0", "203:40/8", "203:55/0"}));
    EXPECT_NEAR(Reported(3), 18.5, 1e-4);

    // An empty shift is not written as a zero shift in force.
    Type(page, kShift, "");
    plat::test::ClearRecords();
    plat::test::AnswerMessageBox(plat::IDOK);
    const size_t empty = sim.Requests().size();
    Click(page, kWriteShift);
    ASSERT_TRUE(WaitFor([&] { return !plat::test::MessageBoxes().empty() && Settled(); }));
    EXPECT_EQ(LastBox(), Dict("err_input_data"));
    EXPECT_TRUE(Blocks(empty).empty());

    EXPECT_TRUE(Confirmed(page, kCancelShift, plat::IDNO).empty());
    EXPECT_EQ(Confirmed(page, kCancelShift), (std::vector<std::string>{"203:50/0", "204:40/0", "203:40/0", "203:55/0"}));
    EXPECT_EQ(Text(page, kState), Dict("未校准"));
    EXPECT_EQ(Text(page, kPresent), "");
    EXPECT_EQ(Text(page, kShift), "");
    EXPECT_NEAR(Reported(3), 20.0, 1e-4);

    // The shift read alone while none is in force stays empty.
    const size_t readShift = sim.Requests().size();
    Click(page, kReadShift);
    ASSERT_TRUE(WaitFor([&] { return Blocks(readShift) == std::vector<std::string>{"204:50/0"} && Settled(); }));
    EXPECT_EQ(Text(page, kShift), "");

    // A request failing half-way: "send_failed", the rest not sent.
    Type(page, kShift, "2");
    sim.InjectFault(sim::Fault::OnData(sim::FaultKind::NoReply, 100, 203, {0x5A, 0xC3, 40}));
    plat::test::ClearRecords();
    plat::test::AnswerMessageBox(plat::IDYES);
    plat::test::AnswerMessageBox(plat::IDOK);
    const size_t failing = sim.Requests().size();
    Click(page, kWriteShift);
    ASSERT_TRUE(WaitFor([&] { return plat::test::MessageBoxes().size() == 2 && Settled(); }));
    sim.ClearFaults();
    EXPECT_EQ(LastBox(), Dict("send_failed"));
    const auto sent = Blocks(failing);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "203:55/0"), 0);
    EXPECT_EQ(Text(page, kState), Dict("未校准"));
}

// An entry read that fails shows the failure view and sends nothing after
// the failed request.
TEST_P(FluvoTempSensor, AFailedEntryReadStopsAtTheFailureAndShowsTheFailureView) {
    sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 100, 204));
    plat::test::AnswerMessageBox(plat::IDOK);
    const size_t entry = sim.Requests().size();
    const plat::HWND page = Open(2, 1);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return plat::IsWindowVisible(plat::GetDlgItem(page, 3015)) && Settled(); }));
    sim.ClearFaults();
    const auto sent = Blocks(entry);
    ASSERT_FALSE(sent.empty());
    EXPECT_TRUE(std::all_of(sent.begin(), sent.end(), [](const std::string& q) { return q == "204:48/0"; }));
    EXPECT_EQ(LastBox(), Dict("send_failed"));
}

INSTANTIATE_TEST_SUITE_P(Languages, FluvoTempSensor, ::testing::Values("CN", "EN"));

}  // namespace
