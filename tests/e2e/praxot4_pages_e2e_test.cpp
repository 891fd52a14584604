// The PraxoT4 plug-in end to end: the host connects over a pseudo-terminal
// to the simulated PraxoT4, finds its section in the link file, loads
// PraxoT4.so with the dynamic loader and shows its tree and pages.
#include <cmath>

#include "page_e2e_fixture.h"
#include "praxot4_device.h"

namespace pagee2e {
namespace {

class PraxoT4Pages : public PluginPageTest {
protected:
    PraxoT4Pages() : PluginPageTest("PraxoT4") {}
    template <class F>
    auto T4(F&& f) {
        return DeviceAs<sim::PraxoT4Device>(std::forward<F>(f));
    }
};

TEST_P(PraxoT4Pages, TheLinkFileSectionLoadsThisModelsTree) {
    EXPECT_EQ(host::Global().modelName, "PraxoT4");
    e2e::ExpectPressureTree(host::Global().menu, [this](const std::string& key) { return Dict(key); });
    EXPECT_FALSE(Dict("TREE_MENU_3_0").empty());
}

size_t Count(const std::vector<int>& commands, int command) {
    return static_cast<size_t>(std::count(commands.begin(), commands.end(), command));
}

TEST_P(PraxoT4Pages, MonitorReadsCommand33AndEmptiesEveryValueAfterALostPoll) {
    T4([](sim::PraxoT4Device& d) {
        d.state.pressureWobbleKpa = 30.0;
        return 0;
    });
    const plat::HWND page = Open(4, 0);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return !Text(page, 12085).empty() && !Text(page, 12070).empty(); }));
    const std::string first = Text(page, 12063);
    ASSERT_TRUE(WaitFor([&] { return Text(page, 12063) != first; }));
    EXPECT_EQ(Text(page, 12061), "kPa");
    EXPECT_EQ(Text(page, 12074), "mV");
    EXPECT_EQ(Text(page, 12058), "degC");
    const double shown = std::stod(Text(page, 12070));
    EXPECT_NEAR(shown, 23.5, 0.3);
    const std::vector<int> cmds = CommandsSince(0);
    EXPECT_GE(Count(cmds, 33), 3u);
    EXPECT_EQ(Count(cmds, 233), 0u);
    Screenshot(page, "praxot4_monitor_page");

    // A lost poll empties the values, the percent too.
    sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 3, 33));
    ASSERT_TRUE(WaitFor([&] { return Text(page, 12063).empty(); }));
    EXPECT_TRUE(Text(page, 12117).empty());
    EXPECT_TRUE(Text(page, 12085).empty());
    ASSERT_TRUE(WaitFor([&] { return !Text(page, 12117).empty(); }));
    ASSERT_TRUE(OpenLeavingALoop(3, 1));
    ASSERT_TRUE(WaitFor(Idle));
    EXPECT_TRUE(plat::test::MessageBoxes().empty());
}

TEST_P(PraxoT4Pages, RangePageWritesTheSensorLimitsInKpaWithTheMakerGuard) {
    sim.SetTimeRunning(false);
    T4([](sim::PraxoT4Device& d) {
        d.state.rangeUnit = 5;  // mmHg
        return 0;
    });
    const plat::HWND page = Open(0, 0);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return Text(page, 15015) != "" && Idle(); }));
    EXPECT_EQ(Text(page, 15005), "mmHg");
    Screenshot(page, "praxot4_range_page");
    const size_t before = sim.Requests().size();
    plat::test::TypeText(plat::GetDlgItem(page, 2013), "1500");  // mmHg
    plat::test::TypeText(plat::GetDlgItem(page, 15006), "-750");
    Click(page, 12060);
    ASSERT_TRUE(WaitFor([&] { return CommandsSince(before).size() >= 2 && Idle(); }));
    EXPECT_EQ(CommandsSince(before), (std::vector<int>{132, 14}));
    const auto req = sim.Requests()[before].data;
    ASSERT_GE(req.size(), 13u);
    EXPECT_EQ((sim::Bytes{req[0], req[1], req[4]}), (sim::Bytes{0x5A, 0xC3, 12}));
    T4([](sim::PraxoT4Device& d) {
        EXPECT_NEAR(d.state.upperSensorLimitKpa, 1500 / 7.50062, 0.01);
        EXPECT_NEAR(d.state.lowerSensorLimitKpa, -750 / 7.50062, 0.01);
        return 0;
    });
    // Read back in mmHg (the simulator's mmHg factor differs in the sixth digit).
    ASSERT_TRUE(WaitFor([&] { return Idle() && std::fabs(plat::ParseDouble(Text(page, 2013)) - 1500.0) < 0.05; }, 5000))
        << Text(page, 2013);

    // A transaction failing half-way: the limits are written, the answers
    // to the range write are lost; the write ends there and says so.
    plat::test::AnswerMessageBox(plat::IDOK);
    const size_t second = sim.Requests().size();
    sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 3, 35));
    plat::test::TypeText(plat::GetDlgItem(page, 2013), "1600");
    plat::test::TypeText(plat::GetDlgItem(page, 15015), "600");
    Click(page, 12060);
    ASSERT_TRUE(WaitFor([&] { return !plat::test::MessageBoxes().empty() && Idle(); }, 15000))
        << ::testing::PrintToString(CommandsSince(before));
    EXPECT_EQ(plat::test::MessageBoxes()[0].text, Dict("send_failed"));
    const std::vector<int> sent = CommandsSince(second);
    ASSERT_GE(sent.size(), 3u);
    EXPECT_EQ((std::vector<int>(sent.begin(), sent.begin() + 3)), (std::vector<int>{132, 14, 35}));
    EXPECT_EQ(Count(sent, 15), 0u);  // no re-read after the lost answer
    T4([](sim::PraxoT4Device& d) {
        EXPECT_NEAR(d.state.upperSensorLimitKpa, 1600 / 7.50062, 0.01);
        return 0;
    });
}

TEST_P(PraxoT4Pages, InformationPageWritesAndReadsBackThroughThisModelsDecoder) {
    const plat::HWND page = Open(3, 1);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return plat::Trim(Text(page, 15004)) == "PT-401" && Idle(); })) << Text(page, 15004);
    EXPECT_FALSE(ui.Of(host::kMsgProgressStart).empty());
    plat::test::TypeText(plat::GetDlgItem(page, 15004), "PT-402");
    plat::test::TypeText(plat::GetDlgItem(page, 15015), "32");  // no such day
    plat::test::AnswerMessageBox(plat::IDOK);
    const size_t before = sim.Requests().size();
    Click(page, 12060);
    ASSERT_TRUE(WaitFor([&] { return !plat::test::MessageBoxes().empty() && Idle(); }));
    EXPECT_TRUE(CommandsSince(before).empty());
    plat::test::TypeText(plat::GetDlgItem(page, 15015), "14");
    Click(page, 12060);
    ASSERT_TRUE(WaitFor([&] { return Count(CommandsSince(before), 18) == 1 && Idle(); }));
    Click(page, 12059);
    ASSERT_TRUE(WaitFor([&] { return Count(CommandsSince(before), 16) == 1 && Idle(); }));
    plat::PumpMessages(100);
    EXPECT_EQ(plat::Trim(Text(page, 15004)), "PT-402");
    EXPECT_EQ(Text(page, 15015), "14");
    Screenshot(page, "praxot4_information_page");
}

INSTANTIATE_TEST_SUITE_P(Languages, PraxoT4Pages, ::testing::Values("CN", "EN"));

}  // namespace
}  // namespace pagee2e
