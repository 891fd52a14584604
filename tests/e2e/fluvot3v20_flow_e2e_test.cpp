// The FluvoT3V20 flow pages end to end (the program, the plug-in loaded
// with the dynamic loader, the simulator over a pseudo-terminal): the flow
// computer page read, written block by block and read back, its totaliser
// reset, write protection on and lifted, and a request failing half-way;
// the flow correction spread, written, seen in the flow, read, cancelled,
// its order rules and its ".ftf" files; the DP sensor page's settings and
// its constant-voltage automatic configuration.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>

#include "bytes.h"
#include "clone_e2e_fixture.h"
#include "field_simulator.h"
#include "fluvot3v20_device.h"

namespace pagee2e {
namespace {

struct CFlowComputer {
    static constexpr int kRead = 3030, kWrite = 3001, kReset = 19044;
    static constexpr int kFlow = 25009, kDp = 25000, kSteamP = 25013, kLiquid = 25010, kGas = 25011;
    static constexpr int kCompressibility = 13002, kSteamLimits = 13007;
    static constexpr int kCriticalPressure = 15008, kScaleDp = 15004;
    static constexpr int kDischargePoints = 2017, kDensityPoints = 15011;
    static constexpr int kDischargeRows[5] = {18385, 18386, 19022, 19023, 19024};
    static constexpr int kDensityRows[5] = {19012, 19013, 19014, 19083, 17017};
};

class FluvoFlow : public CloneFixture {
protected:
    FluvoFlow() : CloneFixture("FluvoT3V20") {}
    template <class F>
    auto Fluvo(F&& f) {
        return DeviceAs<sim::FluvoT3V20Device>(std::forward<F>(f));
    }
    bool Checked(plat::HWND page, int id) { return plat::IsDlgButtonChecked(page, id) == plat::BST_CHECKED; }
    bool Enabled(plat::HWND page, int id) { return plat::IsWindowEnabled(plat::GetDlgItem(page, id)); }
    // Clicks Write and waits until n requests went out and all is settled.
    std::vector<int> Write(plat::HWND page, size_t n) {
        const size_t before = sim.Requests().size();
        Click(page, CFlowComputer::kWrite);
        EXPECT_TRUE(WaitFor([&] { return CommandsSince(before).size() >= n && Settled(); }));
        plat::PumpMessages(100);
        requestsFrom = before;
        return CommandsSince(before);
    }
    sim::Bytes Request(size_t k) { return sim.Requests()[requestsFrom + k].data; }
    size_t requestsFrom = 0;
};

TEST_P(FluvoFlow, FlowComputerIsReadWrittenAndReadBack) {
    const size_t entry = sim.Requests().size();
    const plat::HWND page = Open(5, 0);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return !Text(page, CFlowComputer::kScaleDp).empty() && Settled(); }));
    // The probe read the work mode; the entry reads the other 22 blocks.
    const std::vector<int> read = CommandsSince(entry);
    EXPECT_EQ(std::count(read.begin(), read.end(), 204), 22) << read.size();
    EXPECT_EQ(Text(page, CFlowComputer::kScaleDp), "100.0000");
    EXPECT_TRUE(Checked(page, CFlowComputer::kDp));
    EXPECT_FALSE(Enabled(page, CFlowComputer::kReset));
    Screenshot(page, "fluvot3v20_flow_computer_page");

    // Nothing changed: nothing sent.
    EXPECT_TRUE(Write(page, 0).empty());

    // The work mode alone: block 31, then 1, 14 and 15; the reset opens.
    Click(page, CFlowComputer::kFlow);
    EXPECT_EQ(Write(page, 4), (std::vector<int>{203, 1, 14, 15}));
    EXPECT_EQ(Request(0)[2], 31);
    EXPECT_EQ(Request(0)[3], 0);
    EXPECT_EQ(Fluvo([](sim::FluvoT3V20Device& d) { return int(d.WorkMode()); }), 0);
    EXPECT_TRUE(Enabled(page, CFlowComputer::kReset));

    // Saturated steam (P) goes out as medium 4 with the steam limits on,
    // in one block-34 request; the critical pressure as block 3 with 1.0.
    Click(page, CFlowComputer::kSteamP);
    Click(page, CFlowComputer::kSteamLimits);
    Type(page, CFlowComputer::kCriticalPressure, "22000");
    EXPECT_EQ(Write(page, 2), (std::vector<int>{203, 203}));
    EXPECT_EQ(Request(0).size(), 20u);
    EXPECT_EQ(Request(0)[2], 34);
    EXPECT_EQ(Request(0)[4], 4);
    EXPECT_EQ(Request(0)[10], 1);
    EXPECT_EQ(Request(1)[2], 3);
    EXPECT_FLOAT_EQ(sim::GetFloat(Request(1).data() + 6), 1.0f);
    EXPECT_FLOAT_EQ(sim::GetFloat(Request(1).data() + 11), 22000.0f);
    EXPECT_EQ(Fluvo([](sim::FluvoT3V20Device& d) { return int(d.Block(34).arg2); }), 4);
    EXPECT_TRUE(Checked(page, CFlowComputer::kSteamP));
    EXPECT_EQ(Text(page, CFlowComputer::kCriticalPressure), "22000.00");
    // Not a liquid: the density table is off.
    EXPECT_FALSE(Enabled(page, CFlowComputer::kDensityPoints));

    // A discharge table of five rows: the rows, then the count.
    Select(page, CFlowComputer::kDischargePoints, 1);
    for (int i = 0; i < 5; ++i) Type(page, CFlowComputer::kDischargeRows[i], std::to_string(10 * (i + 1)));
    EXPECT_EQ(Write(page, 6), std::vector<int>(6, 203));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Request(i)[2], 7);
    EXPECT_EQ(Request(5)[2], 33);
    EXPECT_EQ(Fluvo([](sim::FluvoT3V20Device& d) { return int(d.Block(33).arg1); }), 5);
    EXPECT_FLOAT_EQ(Fluvo([](sim::FluvoT3V20Device& d) { return d.Block(7, 4).values[0]; }), 50.0f);

    // Read back all 23 blocks.
    size_t before = sim.Requests().size();
    Click(page, CFlowComputer::kRead);
    ASSERT_TRUE(WaitFor([&] { return CommandsSince(before).size() >= 23 && Settled(); }));
    EXPECT_EQ(CommandsSince(before), std::vector<int>(23, 204));
    EXPECT_EQ(Text(page, CFlowComputer::kDischargeRows[4]), "50.00000");
    Screenshot(page, "fluvot3v20_flow_computer_written");

    // The totaliser reset: asked, sent, reported.
    plat::test::ClearRecords();
    plat::test::AnswerMessageBox(plat::IDYES);
    plat::test::AnswerMessageBox(plat::IDOK);
    before = sim.Requests().size();
    Click(page, CFlowComputer::kReset);
    ASSERT_TRUE(WaitFor([&] { return plat::test::MessageBoxes().size() >= 2 && Settled(); }));
    EXPECT_EQ(CommandsSince(before), (std::vector<int>{143}));
    EXPECT_EQ(Fluvo([](sim::FluvoT3V20Device& d) { return d.fluvo.totaliserResets; }), 1u);
    EXPECT_EQ(plat::test::MessageBoxes()[1].text, Dict("FLOWCOMP_MSG_RESET_OK"));

    // Back to DP: the reset is refused without a request.
    Click(page, CFlowComputer::kDp);
    EXPECT_EQ(Write(page, 4), (std::vector<int>{203, 1, 14, 15}));
    EXPECT_FALSE(Enabled(page, CFlowComputer::kReset));
    plat::test::ClearRecords();
    plat::test::AnswerMessageBox(plat::IDOK);
    before = sim.Requests().size();
    plat::SendMessage(page, plat::WM_COMMAND, CFlowComputer::kReset, 0);
    ASSERT_TRUE(WaitFor([&] { return !plat::test::MessageBoxes().empty() && Settled(); }));
    EXPECT_TRUE(CommandsSince(before).empty());
    EXPECT_EQ(plat::test::MessageBoxes()[0].text, Dict("FLOWCOMP_MSG_RESET_MODE"));
}

// Liquid: compressibility off and cleared at once, and sent as 0.
TEST_P(FluvoFlow, LiquidClearsTheGasSwitches) {
    Fluvo([](sim::FluvoT3V20Device& d) {
        d.Block(34).arg2 = 1;  // compressed gas
        d.Block(34).switches[1] = 1;
        return 0;
    });
    const plat::HWND page = Open(5, 0);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return !Text(page, CFlowComputer::kScaleDp).empty() && Settled(); }));
    EXPECT_TRUE(Checked(page, CFlowComputer::kGas));
    EXPECT_TRUE(Checked(page, CFlowComputer::kCompressibility));
    EXPECT_TRUE(Enabled(page, CFlowComputer::kCompressibility));
    Click(page, CFlowComputer::kLiquid);
    EXPECT_FALSE(Checked(page, CFlowComputer::kCompressibility));
    EXPECT_FALSE(Enabled(page, CFlowComputer::kCompressibility));
    EXPECT_TRUE(Enabled(page, CFlowComputer::kDensityPoints));
    EXPECT_EQ(Write(page, 1), (std::vector<int>{203}));
    EXPECT_EQ(Request(0)[4], 0);
    EXPECT_EQ(Request(0)[7], 0);
}

// A write-protected device: everything off, Read included; once the
// protection is lifted and seen, the page opens again under its own rules.
TEST_P(FluvoFlow, WriteProtectionOffAndOnAgain) {
    Fluvo([](sim::FluvoT3V20Device& d) {
        d.state.writeProtect = 1;
        return 0;
    });
    plat::HWND page = Open(5, 0);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return !Text(page, CFlowComputer::kScaleDp).empty() && Settled(); }));
    for (int id : {CFlowComputer::kRead, CFlowComputer::kWrite, CFlowComputer::kFlow, CFlowComputer::kScaleDp,
                   CFlowComputer::kDischargePoints, CFlowComputer::kSteamLimits})
        EXPECT_FALSE(Enabled(page, id)) << id;
    Screenshot(page, "fluvot3v20_flow_computer_protected");

    Fluvo([](sim::FluvoT3V20Device& d) {
        d.state.writeProtect = 0;
        return 0;
    });
    // The range page's read sees the protection lifted.
    const plat::HWND range = Open(0, 0);
    ASSERT_TRUE(range);
    const size_t before = sim.Requests().size();
    Click(range, 12059);
    ASSERT_TRUE(WaitFor([&] {
        const std::vector<int> c = CommandsSince(before);
        return std::count(c.begin(), c.end(), 15) == 1 && Settled();
    }));
    page = Open(5, 0);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return Enabled(page, CFlowComputer::kWrite) && Settled(); }));
    for (int id : {CFlowComputer::kRead, CFlowComputer::kFlow, CFlowComputer::kScaleDp, CFlowComputer::kDischargePoints,
                   CFlowComputer::kDensityPoints})
        EXPECT_TRUE(Enabled(page, id)) << id;
    // Liquid in DP mode: no gas switches, no table rows at count 0, no reset.
    for (int id : {CFlowComputer::kCompressibility, CFlowComputer::kDischargeRows[0], CFlowComputer::kDensityRows[0],
                   CFlowComputer::kReset})
        EXPECT_FALSE(Enabled(page, id)) << id;
}

// A request failing half-way ends the write with "send_failed"; what was
// written stays.
TEST_P(FluvoFlow, AFailedRequestEndsTheWrite) {
    const plat::HWND page = Open(5, 0);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return !Text(page, CFlowComputer::kScaleDp).empty() && Settled(); }));
    Type(page, CFlowComputer::kScaleDp, "120");
    Type(page, CFlowComputer::kCriticalPressure, "21000");
    Type(page, 19035, "90");
    sim.InjectFault(sim::Fault::OnData(sim::FaultKind::NoReply, 3, 203, {0x5A, 0xC3, 3}));
    plat::test::ClearRecords();
    plat::test::AnswerMessageBox(plat::IDOK);
    const size_t before = sim.Requests().size();
    Click(page, CFlowComputer::kWrite);
    ASSERT_TRUE(WaitFor([&] { return !plat::test::MessageBoxes().empty() && Settled(); }));
    EXPECT_EQ(plat::test::MessageBoxes()[0].text, Dict("send_failed"));
    for (int c : CommandsSince(before)) EXPECT_EQ(c, 203);
    EXPECT_FLOAT_EQ(Fluvo([](sim::FluvoT3V20Device& d) { return d.Block(0).values[0]; }), 120.0f);
    EXPECT_FLOAT_EQ(Fluvo([](sim::FluvoT3V20Device& d) { return d.Block(35).values[0]; }), 100.0f);
}


// ---------------------------------------------------------------------------
// DP sensor configuration

struct CDpSensor {
    static constexpr int kType = 12089, kGain = 12090, kChoice = 12091, kExcitation = 12092, kAuto = 12093;
    static constexpr int kRead = 12059, kWrite = 12060;
};

TEST_P(FluvoFlow, DpSensorSettingsAndTheAutomaticConfiguration) {
    const plat::HWND page = Open(1, 0);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return !Text(page, CDpSensor::kExcitation).empty() && Settled(); }));
    EXPECT_EQ(Text(page, CDpSensor::kType), Dict("DPSENSOR_TYPE_CURRENT"));
    EXPECT_EQ(Text(page, CDpSensor::kExcitation), "2.120");  // code 77
    EXPECT_FALSE(Enabled(page, CDpSensor::kAuto));
    EXPECT_TRUE(Enabled(page, CDpSensor::kChoice));
    Screenshot(page, "fluvot3v20_dp_sensor_page");

    // "0.6 mA" chosen goes out as code 21 and reads back as 0.600.
    Select(page, CDpSensor::kChoice, 3);
    EXPECT_EQ(Text(page, CDpSensor::kExcitation), "0.6 ");
    ClickAnswering(page, CDpSensor::kWrite, {});
    ASSERT_EQ(Sent(), (std::vector<int>{201}));
    EXPECT_EQ(Fluvo([](sim::FluvoT3V20Device& d) { return int(d.maker.excitationCode); }), 21);
    ClickAnswering(page, CDpSensor::kRead, {});
    EXPECT_EQ(Text(page, CDpSensor::kExcitation), "0.600");

    // Constant voltage: the excitation off, the automatic configuration on.
    Select(page, CDpSensor::kType, 1);
    EXPECT_FALSE(Enabled(page, CDpSensor::kExcitation));
    EXPECT_TRUE(Enabled(page, CDpSensor::kAuto));
    ClickAnswering(page, CDpSensor::kWrite, {});
    EXPECT_EQ(Fluvo([](sim::FluvoT3V20Device& d) { return int(d.maker.excitationKind); }), 0);

    // A mid-scale code: the highest gain; the work mode is DP.
    Fluvo([](sim::FluvoT3V20Device& d) {
        d.SetWorkMode(0);
        d.maker.excitationCode = 1;
        d.nextRawCodes = {0x800000, 0x800000};
        return 0;
    });
    ClickAnswering(page, CDpSensor::kAuto, {plat::IDYES, plat::IDOK, plat::IDOK});
    ASSERT_EQ(Boxes().size(), 3u);
    EXPECT_EQ(Boxes()[2], Dict("DPSENSOR_MSG_SUCCEEDED"));
    Fluvo([](sim::FluvoT3V20Device& d) {
        EXPECT_EQ(d.maker.gainCode, 7);
        EXPECT_EQ(d.WorkMode(), 1);
        EXPECT_EQ(d.maker.excitationCode, 2);
        return 0;
    });
    EXPECT_EQ(Text(page, CDpSensor::kGain), "128 (±25mV)");
    Screenshot(page, "fluvot3v20_dp_sensor_configured");

    // A code beyond the converter's range: error 0293 and no other box.
    Fluvo([](sim::FluvoT3V20Device& d) {
        d.nextRawCodes = {0xF00001};
        return 0;
    });
    ClickAnswering(page, CDpSensor::kAuto, {plat::IDYES, plat::IDOK, plat::IDOK});
    ASSERT_EQ(Boxes().size(), 3u);
    EXPECT_EQ(Boxes()[2], Dict("DPSENSOR_MSG_0293"));
    EXPECT_EQ(Fluvo([](sim::FluvoT3V20Device& d) { return int(d.maker.gainCode); }), 1);

    // A request failing half-way (the gain's reply lost): the type went
    // out before it, the excitation not after it.
    Select(page, CDpSensor::kType, 0);
    Select(page, CDpSensor::kGain, 4);
    Type(page, CDpSensor::kExcitation, "0.4");
    sim.InjectFault(sim::Fault::OnData(sim::FaultKind::NoReply, 3, 201, {0x5A, 0xC3, 0x40}));
    ClickAnswering(page, CDpSensor::kWrite, {plat::IDOK});
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0], Dict("send_failed"));
    Fluvo([](sim::FluvoT3V20Device& d) {
        EXPECT_EQ(d.maker.excitationKind, 2);
        EXPECT_EQ(d.maker.excitationCode, 2);
        return 0;
    });
}

INSTANTIATE_TEST_SUITE_P(Languages, FluvoFlow, ::testing::Values("CN", "EN"));

// ---------------------------------------------------------------------------
// Flow correction

struct CFlowTrim {
    static constexpr int kCount = 15010, kUnit = 19034, kLower = 19035, kUpper = 17058, kDistribute = 17055;
    static constexpr int kLoad = 17053, kSave = 17054, kState = 19032, kStored = 19033, kCancel = 12094;
    static constexpr int kRead = 12059, kWrite = 12060;
    static constexpr int kCollected[11] = {15004, 15005, 15006, 2013, 2014, 2015, 15015, 15007, 19008, 19009, 15008};
    static constexpr int kCalibrated[11] = {19083, 17017, 17018, 17019, 17020, 17021, 19021, 19022, 19023, 19024, 19025};
};

class FluvoFlowTrim : public FluvoFlow {
protected:
    void SetUp() override {
        FluvoFlow::SetUp();
        if (HasFatalFailure()) return;
        sim.SetTimeRunning(false);  // a steady DP, so the flow moves only with the table
        Fluvo([](sim::FluvoT3V20Device& d) {
            d.SetWorkMode(0);
            return 0;
        });
    }
    plat::HWND OpenTrimPage() {
        const plat::HWND page = Open(3, 0);
        EXPECT_TRUE(page && WaitFor([&] { return !Text(page, CFlowTrim::kState).empty() && Settled(); }));
        return page;
    }
    // The count chosen and the rows typed (empty texts left as they are).
    void TypeRows(plat::HWND page, const std::vector<std::pair<std::string, std::string>>& rows) {
        Select(page, CFlowTrim::kCount, static_cast<int>(rows.size()) - 2);
        for (size_t i = 0; i < rows.size(); ++i) {
            if (!rows[i].first.empty()) Type(page, CFlowTrim::kCollected[i], rows[i].first);
            if (!rows[i].second.empty()) Type(page, CFlowTrim::kCalibrated[i], rows[i].second);
        }
    }
    std::vector<sim::Bytes> Maker201() {
        std::vector<sim::Bytes> r;
        const auto log = sim.Requests();
        for (size_t i = before_; i < log.size(); ++i)
            if (log[i].command == 201) r.push_back(log[i].data);
        return r;
    }
    double FlowNow() {
        return Fluvo([](sim::FluvoT3V20Device& d) { return d.FlowValue(); });
    }
};

TEST_P(FluvoFlowTrim, ACorrectionIsSpreadWrittenSeenInTheFlowReadAndCancelled) {
    const plat::HWND page = OpenTrimPage();
    ASSERT_TRUE(page);
    EXPECT_EQ(Text(page, CFlowTrim::kState), Dict("not_calibrated"));
    EXPECT_EQ(Text(page, CFlowTrim::kUnit), "m3/h");
    EXPECT_EQ(plat::ComboGetCurSel(plat::GetDlgItem(page, CFlowTrim::kCount)), -1);
    const double uncorrected = FlowNow();
    ASSERT_GT(uncorrected, 0.0);

    // Eleven points: collected 0, 10, ... 100, spread 0 to 110.
    Select(page, CFlowTrim::kCount, 9);
    for (int i = 0; i < 11; ++i) {
        EXPECT_TRUE(Enabled(page, CFlowTrim::kCollected[i])) << i;
        Type(page, CFlowTrim::kCollected[i], std::to_string(10 * i));
    }
    Type(page, CFlowTrim::kLower, "0");
    Type(page, CFlowTrim::kUpper, "110");
    ClickAnswering(page, CFlowTrim::kDistribute, {});
    EXPECT_EQ(plat::ParseDouble(Text(page, CFlowTrim::kCalibrated[3])), 33.0);
    EXPECT_EQ(plat::ParseDouble(Text(page, CFlowTrim::kCalibrated[10])), 110.0);

    ClickAnswering(page, CFlowTrim::kWrite, {plat::IDYES});
    ASSERT_EQ(Boxes().size(), 1u);  // the question only
    EXPECT_EQ(Boxes()[0], Dict("FLOWTRIM_MSG_OVERWRITE"));
    const std::vector<sim::Bytes> sent = Maker201();
    ASSERT_EQ(sent.size(), 12u);
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(sent[i][2], 0x51) << i;
        EXPECT_EQ(sent[i][3], i);
        EXPECT_EQ(sent[i][5], 12);
        EXPECT_EQ(sent[i][10], 12);
        EXPECT_FLOAT_EQ(sim::GetFloat(sent[i].data() + 6), 10.0f * i);
        EXPECT_FLOAT_EQ(sim::GetFloat(sent[i].data() + 11), 11.0f * i);
    }
    EXPECT_EQ(sim::Bytes(sent[11].begin(), sent[11].begin() + 5), (sim::Bytes{0x5A, 0xC3, 0x50, 0x0B, 0xF4}));
    EXPECT_EQ(Text(page, CFlowTrim::kState), Dict("calibrated"));
    EXPECT_EQ(Text(page, CFlowTrim::kStored), "11");
    // The device's flow goes through the table.
    ASSERT_LT(uncorrected, 100.0);  // inside the table
    EXPECT_NEAR(FlowNow(), 1.1 * uncorrected, 1e-3);

    // Read back: the eleven points in enabled rows.
    ClickAnswering(page, CFlowTrim::kRead, {});
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(Text(page, CFlowTrim::kCount), "11");
    EXPECT_EQ(plat::ParseDouble(Text(page, CFlowTrim::kCollected[10])), 100.0);
    EXPECT_TRUE(Enabled(page, CFlowTrim::kCalibrated[10]));
    Screenshot(page, "fluvot3v20_flow_trim_page");

    // Cancelled: 0x50 with 0 and 0xFF; the flow is the computed one again.
    ClickAnswering(page, CFlowTrim::kCancel, {plat::IDYES});
    const std::vector<sim::Bytes> cancel = Maker201();
    ASSERT_EQ(cancel.size(), 1u);
    EXPECT_EQ(sim::Bytes(cancel[0].begin(), cancel[0].begin() + 5), (sim::Bytes{0x5A, 0xC3, 0x50, 0x00, 0xFF}));
    EXPECT_EQ(Text(page, CFlowTrim::kState), Dict("not_calibrated"));
    EXPECT_EQ(Text(page, CFlowTrim::kStored), "");
    for (int i = 0; i < 11; ++i) EXPECT_FALSE(Enabled(page, CFlowTrim::kCalibrated[i])) << i;
    EXPECT_NEAR(FlowNow(), uncorrected, 1e-9);

    // A device without correction reads "2" and its 11 stored points, disabled.
    ClickAnswering(page, CFlowTrim::kRead, {});
    EXPECT_EQ(Text(page, CFlowTrim::kCount), "2");
    EXPECT_EQ(plat::ParseDouble(Text(page, CFlowTrim::kCalibrated[10])), 110.0);
    EXPECT_FALSE(Enabled(page, CFlowTrim::kCalibrated[0]));
}

// Every check of the write stops before anything is sent.
TEST_P(FluvoFlowTrim, TheWriteChecksStopBeforeAnyRequest) {
    const plat::HWND page = OpenTrimPage();
    ASSERT_TRUE(page);
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> rows;
        std::string box;  // empty: the question comes (answered No)
    };
    const std::string collectedEmpty = plat::SafeFormat(Dict("FLOWTRIM_MSG_COLLECTED_EMPTY"), 2);
    const std::string calibratedEmpty = plat::SafeFormat(Dict("FLOWTRIM_MSG_CALIBRATED_EMPTY"), 3);
    const Case cases[] = {
        {"equal", {{"1", "5"}, {"2", "5"}}, Dict("FLOWTRIM_MSG_CALIBRATED_ORDER")},
        {"1 2 2", {{"1", "1"}, {"2", "2"}, {"3", "2"}}, Dict("FLOWTRIM_MSG_CALIBRATED_ORDER")},
        {"1 3 2", {{"1", "1"}, {"2", "3"}, {"3", "2"}}, Dict("FLOWTRIM_MSG_CALIBRATED_ORDER")},
        {"nan", {{"1", "1"}, {"2", "nan"}, {"3", "3"}}, Dict("FLOWTRIM_MSG_CALIBRATED_ORDER")},
        {"collected", {{"1", "1"}, {"3", "2"}, {"2", "3"}}, Dict("FLOWTRIM_MSG_COLLECTED_ORDER")},
        {"3 2 1", {{"1", "3"}, {"2", "2"}, {"3", "1"}}, ""},
        {"empty collected", {{"1", "1"}, {"", "2"}}, collectedEmpty},
        {"empty calibrated", {{"1", "1"}, {"2", "2"}, {"3", ""}}, calibratedEmpty},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Select(page, CFlowTrim::kCount, 9);
        for (int i = 0; i < 11; ++i) {
            Type(page, CFlowTrim::kCollected[i], "");
            Type(page, CFlowTrim::kCalibrated[i], "");
        }
        TypeRows(page, c.rows);
        ClickAnswering(page, CFlowTrim::kWrite, {plat::IDNO});
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0], c.box.empty() ? Dict("FLOWTRIM_MSG_OVERWRITE") : c.box);
        EXPECT_TRUE(Sent().empty());
    }
}

// The calibrated column saved as typed, byte for byte; a file of 3 points
// fills three calibrated rows and empties the collected ones; counts of 1
// and 12 are refused.
TEST_P(FluvoFlowTrim, FlowTrimFiles) {
    const plat::HWND page = OpenTrimPage();
    ASSERT_TRUE(page);
    TypeRows(page, {{"1", "0"}, {"2", "12.5"}, {"3", "25.000"}});
    const std::string saved = folder.Dir() + "flows.ftf";
    ClickAnswering(page, CFlowTrim::kSave, {}, saved.c_str());
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(ReadBytes(saved), ReadBytes(std::string(MARBOLT_TEST_DATA_DIR) + "/fluvot3v20_flows.ftf"));

    for (int bad : {1, 12}) {
        const std::string path = folder.Dir() + "bad.ftf";
        std::ofstream(path) << "[FLOWTRIM_DATA]\nPOINTS=" << bad << "\nPRESVAL0=5\n";
        ClickAnswering(page, CFlowTrim::kLoad, {plat::IDOK}, path.c_str());
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0], Dict("FLOWTRIM_MSG_BAD_FILE"));
        EXPECT_EQ(Text(page, CFlowTrim::kCalibrated[1]), "12.5");
    }
    const std::string three = folder.Dir() + "three.ftf";
    std::ofstream(three) << "[FLOWTRIM_DATA]\nPOINTS=3\nPRESVAL0=7\nPRESVAL1=8\nPRESVAL2=9.5\n";
    ClickAnswering(page, CFlowTrim::kLoad, {}, three.c_str());
    EXPECT_EQ(Text(page, CFlowTrim::kCount), "3");
    EXPECT_EQ(Text(page, CFlowTrim::kCalibrated[2]), "9.5");
    EXPECT_EQ(Text(page, CFlowTrim::kCollected[0]), "");
    EXPECT_TRUE(Enabled(page, CFlowTrim::kCollected[2]));
    EXPECT_FALSE(Enabled(page, CFlowTrim::kCalibrated[3]));
    // The collected values are measured anew: the write asks for them.
    ClickAnswering(page, CFlowTrim::kWrite, {plat::IDOK});
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0], plat::SafeFormat(Dict("FLOWTRIM_MSG_COLLECTED_EMPTY"), 1));
    EXPECT_TRUE(Sent().empty());
    // The saved file loads back as it was typed.
    ClickAnswering(page, CFlowTrim::kLoad, {}, saved.c_str());
    EXPECT_EQ(Text(page, CFlowTrim::kCount), "3");
    EXPECT_EQ(Text(page, CFlowTrim::kCalibrated[0]), "0");
    EXPECT_EQ(Text(page, CFlowTrim::kCalibrated[1]), "12.5");
    EXPECT_EQ(Text(page, CFlowTrim::kCalibrated[2]), "25.000");
}

// A point failing half-way: the count is not written, the state emptied.
TEST_P(FluvoFlowTrim, AFailedPointLeavesTheCountUnwritten) {
    const plat::HWND page = OpenTrimPage();
    ASSERT_TRUE(page);
    TypeRows(page, {{"1", "1"}, {"2", "2"}, {"3", "3"}, {"4", "4"}});
    sim.InjectFault(sim::Fault::OnData(sim::FaultKind::NoReply, 3, 201, {0x5A, 0xC3, 0x51, 2}));
    ClickAnswering(page, CFlowTrim::kWrite, {plat::IDYES, plat::IDOK});
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(Boxes()[1], Dict("send_failed"));
    for (const sim::Bytes& q : Maker201()) EXPECT_EQ(q[2], 0x51);
    EXPECT_EQ(Fluvo([](sim::FluvoT3V20Device& d) { return int(d.fluvo.flowTrimCount); }), 0);
    EXPECT_EQ(Text(page, CFlowTrim::kState), "");
    EXPECT_EQ(Text(page, CFlowTrim::kStored), "");
}

INSTANTIATE_TEST_SUITE_P(Languages, FluvoFlowTrim, ::testing::Values("CN", "EN"));

}  // namespace
}  // namespace pagee2e
