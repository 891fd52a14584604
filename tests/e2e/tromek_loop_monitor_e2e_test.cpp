// The Tromek loop-current and monitor pages against the simulated
// displacer transmitter: the trims with each reference, the loop test and
// its refused values, the loop released when the page is left mid-trim,
// the monitor's three requests a cycle and a silent device.
#include "tromek_fixture.h"

namespace pagee2e {
namespace {

constexpr int kEnterTrim = 12063, kSendTrim = 12112, kExitTrim = 12113;
constexpr int kR250 = 25001, kOther = 25002, kResistance = 15004, kPoint = 15010, kReading = 12080;
constexpr int kEnterTest = 12114, kSendTest = 12115, kExitTest = 12116, kManualRadio = 25019, kManual = 12081;

class TromekLoop : public TromekPageTest {
protected:
    // The data of the last request of command (empty: none).
    sim::Bytes LastData(int command) {
        const auto log = sim.Requests();
        for (size_t i = log.size(); i-- > 0;)
            if (log[i].command == command) return log[i].data;
        return {};
    }
    float LastFloat(int command) {
        const sim::Bytes data = LastData(command);
        return data.size() >= 4 ? sim::GetFloat(data.data()) : -1.0f;
    }
    std::vector<int> Act(plat::HWND page, int id) {
        plat::test::ClearRecords();
        plat::test::AnswerMessageBox(plat::IDOK);
        return ClickAndSettle(page, id);
    }
    plat::HWND Enter() {
        const plat::HWND page = Open(2, 0);
        EXPECT_TRUE(page);
        EXPECT_TRUE(WaitFor([&] { return Enabled(page, kEnterTest) && Settled(); }));
        return page;
    }
};

TEST_P(TromekLoop, TrimsWithEachReference) {
    size_t from = sim.Requests().size();
    const plat::HWND page = Enter();
    ASSERT_TRUE(page);
    EXPECT_EQ(CommandsSince(from), std::vector<int>{15});
    for (int id : {kSendTrim, kExitTrim, kPoint, kReading, kSendTest}) EXPECT_FALSE(Enabled(page, id)) << id;
    EXPECT_TRUE(Enabled(page, kEnterTrim));
    Screenshot(page, "tromek_loop_current_page");

    // A refused entry says so and leaves the page as it was.
    sim.InjectFault(sim::Fault(sim::FaultKind::Refuse, 1, 40));
    EXPECT_EQ(Act(page, kEnterTrim), std::vector<int>{40});
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{Refused(7, "in_write_protect_mode")});
    EXPECT_TRUE(Enabled(page, kEnterTrim));
    EXPECT_EQ(Act(page, kEnterTrim), std::vector<int>{40});
    EXPECT_FLOAT_EQ(LastFloat(40), 4.0f);
    EXPECT_FALSE(Enabled(page, kEnterTest));
    // 250 ohm at 20 mA: 5.000 V expected, 4.990 V is 19.96 mA.
    Click(page, kR250);
    EXPECT_EQ(ActAndSettle(page, [&] { Select(page, kPoint, 1); }), std::vector<int>{40});
    EXPECT_FLOAT_EQ(LastFloat(40), 20.0f);
    EXPECT_EQ(Text(page, kReading), "5.000");
    Type(page, kReading, "4.990");
    EXPECT_EQ(Act(page, kSendTrim), (std::vector<int>{40, 46}));
    EXPECT_EQ(LastFloat(46), 19.96f);
    // 100 ohm at 4 mA: 0.400 V expected, 0.401 V is 4.01 mA, the float
    // nearest it (computed in double, rounded once).
    Click(page, kOther);
    Type(page, kResistance, "100");
    EXPECT_EQ(ActAndSettle(page, [&] { Select(page, kPoint, 0); }), std::vector<int>{40});
    EXPECT_EQ(Text(page, kReading), "0.400");
    Type(page, kReading, "0.401");
    EXPECT_EQ(Act(page, kSendTrim), (std::vector<int>{40, 45}));
    EXPECT_EQ(LastData(45), (sim::Bytes{0x40, 0x80, 0x51, 0xEC}));
    // No resistance, or one of 0 or below: refused before anything is sent.
    for (const char* r : {"", "0", "-100", "ohm"}) {
        Type(page, kResistance, r);
        EXPECT_TRUE(Act(page, kSendTrim).empty()) << r;
        EXPECT_EQ(LastBoxText(), Dict("err_input_resis")) << r;
    }
    Type(page, kResistance, "100");
    // The trim goes with one attempt; its failure and a refused point say so.
    sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 1, 45));
    EXPECT_EQ(Act(page, kSendTrim), (std::vector<int>{40, 45}));
    EXPECT_EQ(LastBoxText(), Dict("err_4ma_trim"));
    sim.InjectFault(sim::Fault(sim::FaultKind::Refuse, 1, 40));
    plat::test::ClearRecords();
    plat::test::AnswerMessageBox(plat::IDOK);
    EXPECT_EQ(ActAndSettle(page, [&] { Select(page, kPoint, 1); }), std::vector<int>{40});
    EXPECT_EQ(LastBoxText(), Dict("err_fix_20ma"));
    EXPECT_EQ(plat::ComboGetCurSel(plat::GetDlgItem(page, kPoint)), -1);
    EXPECT_TRUE(Text(page, kReading).empty());

    EXPECT_EQ(Act(page, kExitTrim), std::vector<int>{40});
    EXPECT_FLOAT_EQ(LastFloat(40), 0.0f);
    EXPECT_TRUE(Enabled(page, kEnterTest));
    EXPECT_FALSE(Tromek([](sim::TromekDevice& d) { return d.state.fixedCurrentMa.has_value(); }));
}

TEST_P(TromekLoop, LoopTestRangeAndTheMinimumPowerValue) {
    const plat::HWND page = Enter();
    ASSERT_TRUE(page);
    Click(page, kEnterTest);
    EXPECT_FALSE(Enabled(page, kEnterTrim));
    EXPECT_EQ(Act(page, kSendTest), std::vector<int>{40});
    EXPECT_FLOAT_EQ(LastFloat(40), 3.8f);
    Click(page, kManualRadio);
    for (const char* refused : {"22.81", "3.79", "twelve"}) {
        Type(page, kManual, refused);
        EXPECT_TRUE(Act(page, kSendTest).empty()) << refused;
        EXPECT_EQ(LastBoxText(), Dict(std::string(refused) == "twelve" ? "err_input_data" : "err_cur_unreasonable"));
    }
    Type(page, kManual, "3.8");
    EXPECT_EQ(Act(page, kSendTest), std::vector<int>{40});
    EXPECT_TRUE(plat::test::MessageBoxes().empty());
    // 0.5867 goes with one attempt and its note, answered or not.
    Type(page, kManual, "0.5867");
    sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 1, 40));
    EXPECT_EQ(Act(page, kSendTest), std::vector<int>{40});
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{Dict("min_power_ok")});
    EXPECT_EQ(Act(page, kExitTest), std::vector<int>{40});
    EXPECT_FLOAT_EQ(LastFloat(40), 0.0f);
    EXPECT_TRUE(Enabled(page, kEnterTrim));
}

// Leaving the page mid-trim puts the loop back on the process.
TEST_P(TromekLoop, LeavingMidTrimReleasesTheLoop) {
    const plat::HWND page = Enter();
    ASSERT_TRUE(page);
    EXPECT_EQ(Act(page, kEnterTrim), std::vector<int>{40});
    EXPECT_TRUE(Tromek([](sim::TromekDevice& d) { return d.state.fixedCurrentMa.has_value(); }));
    const size_t from = sim.Requests().size();
    ASSERT_TRUE(Open(3, 0));
    const std::vector<int> sent = CommandsSince(from);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front(), 40);
    EXPECT_EQ(AllData(from, 40).front(), FloatBytes(0.0f));
    EXPECT_FALSE(Tromek([](sim::TromekDevice& d) { return d.state.fixedCurrentMa.has_value(); }));
    // Back on the page: the start state.
    const plat::HWND again = Enter();
    ASSERT_EQ(again, page);
    EXPECT_TRUE(Enabled(page, kEnterTrim));
    EXPECT_FALSE(Enabled(page, kSendTrim));
}

// A device at a polling address other than 0 is neither trimmed nor tested.
TEST_P(TromekLoop, AnAddressOtherThanZeroLocksTheLoop) {
    const plat::HWND info = Open(3, 1);
    ASSERT_TRUE(info);
    Select(info, 15010, 1);
    EXPECT_EQ(Write(info), std::vector<int>{6});
    const plat::HWND page = Enter();
    ASSERT_TRUE(page);
    for (int button : {kEnterTrim, kEnterTest}) {
        EXPECT_TRUE(Act(page, button).empty());
        EXPECT_EQ(LastBoxText(), Dict("err_curr_trim"));
    }
}

class TromekMonitor : public TromekPageTest {};

TEST_P(TromekMonitor, ThreeRequestsACycleAndASilentDevice) {
    size_t from = sim.Requests().size();
    const plat::HWND page = Open(4, 0);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return !Text(page, 12085).empty(); }));
    const std::vector<sim::Bytes> polls = AllData(from, 33);
    ASSERT_GE(polls.size(), 3u);
    EXPECT_EQ(polls[0], (sim::Bytes{0, 1, 2, 3}));
    EXPECT_EQ(polls[1], (sim::Bytes{4, 5, 6, 7}));
    EXPECT_EQ(polls[2], (sim::Bytes{8, 0, 1, 2}));
    EXPECT_EQ(CommandsSince(from).front(), 15);
    EXPECT_EQ(Text(page, 12069), "0.000");
    EXPECT_EQ(Text(page, 12071), "800.000");
    EXPECT_EQ(Text(page, 12075), "mm");
    EXPECT_EQ(Text(page, 12066), "mA");
    EXPECT_EQ(Text(page, 12078), "S");
    EXPECT_EQ(Text(page, 12070), plat::FormatDouble("%.03f", Tromek([](sim::TromekDevice& d) {
                                                        return static_cast<float>(d.TemperatureC());
                                                    })));
    Screenshot(page, "tromek_monitor_page");

    // A silent device: every value emptied, the units kept; the loop keeps
    // trying, without spinning, until the page is left.
    sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 100000, 33));
    ASSERT_TRUE(WaitFor([&] { return Text(page, 12070).empty() && Text(page, 12063).empty(); }));
    EXPECT_EQ(Text(page, 12075), "mm");
    ASSERT_TRUE(OpenLeavingALoop(3, 0));
    ASSERT_TRUE(WaitFor(Settled));
    const size_t after = sim.Requests().size();
    plat::PumpMessages(300);
    EXPECT_EQ(sim.Requests().size(), after);
    sim.ClearFaults();
}

INSTANTIATE_TEST_SUITE_P(Languages, TromekLoop, ::testing::Values("CN", "EN"));
INSTANTIATE_TEST_SUITE_P(Languages, TromekMonitor, ::testing::Values("CN", "EN"));

}  // namespace
}  // namespace pagee2e
