// The PraxoS3VB0 plug-in end to end: the host connects over a
// pseudo-terminal to the simulated PraxoS3VB0, finds its own section in the
// link file, loads PraxoS3VB0.so with the dynamic loader and shows PraxoT4's
// pages without the sensor configuration.
#include <algorithm>

#include "praxos3vb0_device.h"
#include "praxot4_family_fixture.h"

namespace pagee2e {
namespace {

class PraxoS3VB0Pages : public T4FamilyPageTest {
protected:
    PraxoS3VB0Pages() : T4FamilyPageTest("PraxoS3VB0") {}
};

TEST_P(PraxoS3VB0Pages, TheLinkFileSectionLoadsATreeWithTheRangePageAloneInGroupZero) {
    EXPECT_EQ(host::Global().modelName, "PraxoS3VB0");
    e2e::ExpectPressureTree(
        host::Global().menu, [this](const std::string& key) { return Dict(key); }, {1, 3, 2, 2, 1, 1, 1, 3});
    for (const std::string key : {"LINE_DLG_BTN_S23", "LINE_DLG_MSG_S0", "LINE_DLG_MSG_S4", "BASIC_DLG_STATIC_S32"})
        EXPECT_FALSE(Dict(key).empty()) << key;
}

TEST_P(PraxoS3VB0Pages, PraxoT4sPagesEnterAndReadWithoutAMessage) {
    EnterQuietly({{0, 0, "range"}, {3, 1, "information"}, {7, 1, "review"}, {2, 1, "current_trim"},
                  {3, 0, "basic"}, {7, 0, "additional"}},
                 "praxos3vb0_");
    // The self test's entry needs no transaction.
    const size_t before = sim.Requests().size();
    const plat::HWND selfTest = Open(6, 0);
    ASSERT_TRUE(selfTest);
    ASSERT_TRUE(WaitFor(Settled));
    EXPECT_TRUE(CommandsSince(before).empty());
    EXPECT_FALSE(plat::IsWindowVisible(plat::GetDlgItem(selfTest, 3016)));
    // The status read, then the key test's HART 244 loop until it is stopped.
    DeviceAs<sim::PraxoS3VB0Device>([](sim::PraxoS3VB0Device& d) {
        d.maker.keys = {0x10, 0, 0};  // M released, S and Z held down
        return 0;
    });
    Click(selfTest, 3030);
    ASSERT_TRUE(WaitFor([&] { return Text(selfTest, 15004) == Dict("normal") && Settled(); }));
    Click(selfTest, 3001);
    ASSERT_TRUE(WaitFor([&] { return Text(selfTest, 30011) == Dict("SELFTST_DLG_STATIC_S0"); }));
    EXPECT_EQ(Text(selfTest, 30012), Dict("SELFTST_DLG_STATIC_S1"));
    Screenshot(selfTest, "praxos3vb0_self_test_page");
    ClickWhileRunning(selfTest, 19044);
    ASSERT_TRUE(WaitFor([&] { return plat::IsWindowEnabled(plat::GetDlgItem(selfTest, 3001)) && Settled(); }));
    const size_t stopped = sim.Requests().size();
    plat::PumpMessages(500);
    EXPECT_EQ(sim.Requests().size(), stopped);
    EXPECT_TRUE(plat::test::MessageBoxes().empty());
}

// PraxoT4's range and information pages, written and read back.
TEST_P(PraxoS3VB0Pages, RangePageWritesTheSensorLimitsInKpaWithTheMakerGuard) { CheckRangeWrite("praxos3vb0_written"); }

TEST_P(PraxoS3VB0Pages, InformationPageWritesAndReadsBackThroughThisModelsDecoder) {
    CheckInformationPage("praxos3vb0_written", "PT-301");
}

// PraxoT4's page; only the cut-off state's label has a key of its own.
TEST_P(PraxoS3VB0Pages, BasicSettingsWriteEachSettingAndReadItBack) {
    CheckBasicSettings("praxos3vb0", "BASIC_DLG_STATIC_S32");
}

TEST_P(PraxoS3VB0Pages, MonitorReadsCommand33AndTheSensorTemperature) {
    // HART 15 unanswered: the entry says so and never sends HART 33.
    sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 3, 15));
    plat::test::AnswerMessageBox(plat::IDOK);
    ASSERT_TRUE(Open(4, 0));
    ASSERT_TRUE(WaitFor([&] { return !plat::test::MessageBoxes().empty() && Settled(); }));
    EXPECT_EQ(plat::test::MessageBoxes()[0].text, Dict("send_failed"));
    EXPECT_EQ(Count(CommandsSince(0), 15), 3u);
    EXPECT_EQ(Count(CommandsSince(0), 33), 0u);
    plat::test::ClearRecords();
    ASSERT_TRUE(Open(3, 1));

    const plat::HWND page = Open(4, 0);
    ASSERT_TRUE(page);
    // The temperature row shows device variable 3 without a work mode.
    ASSERT_TRUE(WaitFor([&] { return !Text(page, 12085).empty() && !Text(page, 12070).empty(); }));
    EXPECT_NEAR(std::stod(Text(page, 12070)), 23.5, 0.3);
    EXPECT_EQ(Text(page, 12083), Dict("MONITOR_DLG_STATIC_S7") + ":");
    for (const auto& req : sim.Requests())
        if (req.command == 202) {
            EXPECT_NE(req.data.size() > 2 ? req.data[2] : 0, 0x42);
        }
    EXPECT_EQ(Text(page, 12058), "degC");
    const std::vector<int> cmds = CommandsSince(0);
    EXPECT_GE(Count(cmds, 33), 1u);
    EXPECT_EQ(Count(cmds, 233), 0u);
    Screenshot(page, "praxos3vb0_monitor_page");
    ASSERT_TRUE(OpenLeavingALoop(3, 1));
    ASSERT_TRUE(WaitFor(Settled));

    // The range records are known now: the entry reads HART 33 alone and
    // advances the progress once of its two steps.
    size_t before = sim.Requests().size();
    const size_t progress = ui.Of(host::kMsgProgressStep).size();
    ASSERT_TRUE(Open(4, 0));
    ASSERT_TRUE(WaitFor([&] { return !CommandsSince(before).empty(); }));
    EXPECT_EQ(CommandsSince(before).front(), 33);
    EXPECT_EQ(ui.Of(host::kMsgProgressStart).back().wParam, 2u);
    EXPECT_EQ(ui.Of(host::kMsgProgressStep).size(), progress + 1);
    ASSERT_TRUE(OpenLeavingALoop(3, 1));
    ASSERT_TRUE(WaitFor(Settled));

}

TEST_P(PraxoS3VB0Pages, ReviewReportHasTheSensorTitleAloneAndThisModelsTables) {
    sim.SetTimeRunning(false);
    DeviceAs<sim::PraxoS3VB0Device>([](sim::PraxoS3VB0Device& d) {
        sim::MakerState& m = d.maker;
        m.trimFlags = 0x07;  // linearisation, compensation, user trim
        m.linePointCount = 21;
        for (int i = 0; i < 21; ++i)
            m.line[i] = {static_cast<float>(sim::PraxoS3VB0Device::SignalMvAt(5.0 * i)), 5.0f * i};
        m.tempPointCount = 2;
        m.pressurePointCount = 11;
        m.temperature[0] = {-10.0f, 1.5f};
        m.temperature[1] = {50.0f, 3.25f};
        for (int p = 0; p < 11; ++p) {
            m.pressureReference[p] = 10.0f * p;
            m.cells[0][p] = 10.0f * p + 0.5f;
            m.cells[1][p] = 10.0f * p - 0.75f;
        }
        m.userPointCount = 2;
        m.user[0] = {0.0f, 0.02f};
        m.user[1] = {100.0f, 99.95f};
        d.state.message = "PRAXOS3VB0 REVIEW";
        return 0;
    });
    const plat::HWND page = Open(7, 1);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor(Settled));
    const std::string path = folder.Dir() + "s3_report";
    plat::test::AnswerFileDialog(path);
    const size_t before = sim.Requests().size();
    Click(page, 3001);
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(path + ".inf") && Settled(); }));
    // The sensor front end is still read, though nothing of it is written.
    std::vector<int> subs;
    const auto log = sim.Requests();
    for (size_t i = before; i < log.size(); ++i) {
        const auto& r = log[i];
        if (r.command == 202 && r.data.size() > 2 && r.data[2] >= 0x40 && r.data[2] <= 0x44) subs.push_back(r.data[2]);
    }
    EXPECT_EQ(subs, (std::vector<int>{0x40, 0x41, 0x42, 0x44}));
    // 22 + linearisation 21 + 2, compensation 2 + 3 * 4 + 3, user trim 2 + 2.
    EXPECT_EQ(ui.Of(host::kMsgProgressStart).back().wParam, 66u);
    ASSERT_EQ(plat::test::FileDialogs().size(), 1u);
    EXPECT_EQ(plat::test::FileDialogs()[0].title, Dict("save"));
    ExpectGoldenReport(ReadBytes(path + ".inf"), "praxos3vb0_review_report");
    EXPECT_TRUE(plat::test::MessageBoxes().empty());
}

INSTANTIATE_TEST_SUITE_P(Languages, PraxoS3VB0Pages, ::testing::Values("CN", "EN"));

}  // namespace
}  // namespace pagee2e
