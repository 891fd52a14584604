// The FluvoT3V20 flow pages end to end (the program, the plug-in loaded
// with the dynamic loader, the simulator over a pseudo-terminal): the flow
// computer page read, written block by block and read back, its totaliser
// reset, write protection on and lifted, and a request failing half-way.
#include <algorithm>
#include <functional>

#include "bytes.h"
#include "field_simulator.h"
#include "fluvot3v20_device.h"
#include "page_e2e_fixture.h"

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

class FluvoFlow : public PluginPageTest {
protected:
    FluvoFlow() : PluginPageTest("FluvoT3V20") {}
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

INSTANTIATE_TEST_SUITE_P(Languages, FluvoFlow, ::testing::Values("CN", "EN"));

}  // namespace
}  // namespace pagee2e
