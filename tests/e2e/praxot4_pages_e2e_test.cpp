// The PraxoT4 plug-in end to end: the host connects over a pseudo-terminal
// to the simulated PraxoT4, finds its section in the link file, loads
// PraxoT4.so with the dynamic loader and shows its tree and pages.
#include <algorithm>
#include <cmath>

#include "../plugincore/review_trims.h"
#include "praxot4_family_fixture.h"

namespace pagee2e {
namespace {

class PraxoT4Pages : public T4FamilyPageTest {
protected:
    PraxoT4Pages() : T4FamilyPageTest("PraxoT4") {}
};

TEST_P(PraxoT4Pages, TheLinkFileSectionLoadsThisModelsTree) {
    EXPECT_EQ(host::Global().modelName, "PraxoT4");
    e2e::ExpectPressureTree(host::Global().menu, [this](const std::string& key) { return Dict(key); });
    EXPECT_FALSE(Dict("TREE_MENU_3_0").empty());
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
    {
        const MonitorSamples samples(page, {12063, 12085, 12117});
        sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 3, 33));
        ASSERT_TRUE(WaitFor([&] { return samples.GoodAfterFirstFailed() != nullptr; }));
        const MonitorSamples::Sample& lost = *samples.FirstFailed();
        for (int id : {12063, 12117, 12085}) EXPECT_TRUE(lost.texts.at(id).empty()) << id;
        EXPECT_FALSE(samples.GoodAfterFirstFailed()->texts.at(12117).empty());
    }
    ASSERT_TRUE(OpenLeavingALoop(3, 1));
    ASSERT_TRUE(WaitFor(Idle));
    EXPECT_TRUE(plat::test::MessageBoxes().empty());
}

TEST_P(PraxoT4Pages, RangePageWritesTheSensorLimitsInKpaWithTheMakerGuard) { CheckRangeWrite("praxot4"); }

TEST_P(PraxoT4Pages, InformationPageWritesAndReadsBackThroughThisModelsDecoder) {
    CheckInformationPage("praxot4", "PT-401");
    const plat::HWND page = Open(3, 1);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor(Settled));
    // This family has three module isolator materials.
    EXPECT_EQ(plat::ComboGetCount(plat::GetDlgItem(page, 19095)), 3);

    // A write failing half-way: the tag goes in, the long tag's answers are
    // lost; the message after it is not sent and the engineer is told.
    plat::test::ClearRecords();
    plat::test::AnswerMessageBox(plat::IDOK);
    sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 3, 22));
    const size_t half = sim.Requests().size();
    Type(page, 15004, "PT-403");
    Type(page, 12087, "PT-403 LONG TAG");
    Type(page, 2014, "HALF WAY");
    Click(page, 12060);
    ASSERT_TRUE(WaitFor([&] { return !plat::test::MessageBoxes().empty() && Settled(); }, 15000));
    EXPECT_EQ(plat::test::MessageBoxes()[0].text, Dict("send_failed"));
    const std::vector<int> sent = CommandsSince(half);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front(), 18);
    EXPECT_EQ(Count(sent, 17), 0u);
    T4([](sim::PraxoT4Device& d) {
        EXPECT_EQ(plat::Trim(d.state.tag), "PT-403");
        EXPECT_NE(d.state.message, "HALF WAY");
        return 0;
    });
}

TEST_P(PraxoT4Pages, RangeAndInformationPagesOfAProtectedDeviceLockTheirSettings) {
    T4([](sim::PraxoT4Device& d) {
        d.state.writeProtect = 1;
        return 0;
    });
    sim.SetTimeRunning(false);
    const plat::HWND range = Open(0, 0);
    ASSERT_TRUE(range);
    ASSERT_TRUE(WaitFor([&] { return !Text(range, 15015).empty() && Settled(); }));
    for (int id : {15004, 15006, 2013, 15010, 2015, 15015, 12060})
        EXPECT_FALSE(plat::IsWindowEnabled(plat::GetDlgItem(range, id))) << id;
    EXPECT_TRUE(plat::IsWindowEnabled(plat::GetDlgItem(range, 12059)));
    const plat::HWND infor = Open(3, 1);
    ASSERT_TRUE(infor);
    ASSERT_TRUE(WaitFor([&] { return !Text(infor, 15004).empty() && Settled(); }));
    for (int id : {15004, 12087, 15005, 2013, 15006, 2014, 19095})
        EXPECT_FALSE(plat::IsWindowEnabled(plat::GetDlgItem(infor, id))) << id;
    // The polling address can be written on a protected device too.
    for (int id : {15010, 12059, 12060}) EXPECT_TRUE(plat::IsWindowEnabled(plat::GetDlgItem(infor, id))) << id;
}

TEST_P(PraxoT4Pages, BasicSettingsReadOptionFlagsAndCutoffAndWriteThemBack) {
    CheckBasicSettings("praxot4", "state");
}

TEST_P(PraxoT4Pages, BasicSettingsProtectionGoesFirstOrLastAndAFailedWriteStopsThere) {
    sim.SetTimeRunning(false);
    T4([](sim::PraxoT4Device& d) {
        d.state.writeProtect = 1;
        return 0;
    });
    const plat::HWND page = Open(3, 0);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return Text(page, 2017) == Dict("LIST1_0") && Settled(); })) << Text(page, 2017);

    // Switching the protection off is a write of its own: 169 with 0.
    size_t before = sim.Requests().size();
    Select(page, 2017, 1);
    Click(page, 12060);
    ASSERT_TRUE(WaitFor([&] { return !CommandsSince(before).empty() && Settled(); }));
    EXPECT_EQ(CommandsSince(before), (std::vector<int>{169}));
    EXPECT_EQ(sim.Requests()[before].data, (sim::Bytes{0}));
    ASSERT_TRUE(WaitFor([&] { return plat::IsWindowEnabled(plat::GetDlgItem(page, 15006)) && Settled(); }));

    // A write failing half-way: the range goes in, the damping's answers
    // are lost; nothing after it is sent and the engineer is told.
    plat::test::AnswerMessageBox(plat::IDOK);
    sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 3, 34));
    const uint8_t fault = T4([](sim::PraxoT4Device& d) { return d.maker.faultDirection; });
    before = sim.Requests().size();
    Type(page, 15005, "200");
    Type(page, 15006, "3.5");
    Select(page, 19100, fault == 0 ? 1 : 0);
    Click(page, 12060);
    ASSERT_TRUE(WaitFor([&] { return !plat::test::MessageBoxes().empty() && Settled(); }, 15000));
    EXPECT_EQ(plat::test::MessageBoxes()[0].text, Dict("send_failed"));
    EXPECT_EQ(plat::test::MessageBoxes()[0].caption, Dict("error"));
    const std::vector<int> failed = CommandsSince(before);
    ASSERT_FALSE(failed.empty());
    EXPECT_EQ(failed.front(), 35);
    EXPECT_EQ(Count(failed, 163), 0u);
    T4([&](sim::PraxoT4Device& d) {
        EXPECT_DOUBLE_EQ(d.state.upperRange, 200.0);
        EXPECT_EQ(d.maker.faultDirection, fault);
        return 0;
    });

    // Switching it on with other changes sends 169 with 1 after them all
    // (the page still shows the range from before the failed write, so the
    // typed range goes again).
    sim.ClearFaults();
    plat::test::ClearRecords();
    before = sim.Requests().size();
    Select(page, 2017, 0);
    Click(page, 12060);
    ASSERT_TRUE(WaitFor([&] { return Count(CommandsSince(before), 169) == 1 && Settled(); }));
    EXPECT_EQ(CommandsSince(before), (std::vector<int>{35, 34, 163, 169}));
    EXPECT_EQ(sim.Requests().back().data, (sim::Bytes{1}));
    T4([&](sim::PraxoT4Device& d) {
        EXPECT_EQ(d.state.writeProtect, 1);
        EXPECT_NEAR(d.state.dampingSeconds, 3.5, 1e-6);
        EXPECT_NE(d.maker.faultDirection, fault);
        return 0;
    });
    EXPECT_TRUE(plat::test::MessageBoxes().empty());
}

TEST_P(PraxoT4Pages, AdditionalFunctionsWriteThisFamilysLayoutsAndCorrectTheTemperature) {
    sim.SetTimeRunning(false);
    T4([](sim::PraxoT4Device& d) {
        d.maker.customUnitText = {'m', 'b', 'a', 'r', ' ', ' '};
        d.maker.customUnitFactor = 0.1f;
        d.t4.mediumDensity = 0.9f;
        d.maker.trimDirections = 0x80;  // the LCD shows the temperature
        return 0;
    });
    const size_t entry = sim.Requests().size();
    const plat::HWND page = Open(7, 0);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return Text(page, 15006) == "mbar" && Idle(); })) << Text(page, 15006);
    EXPECT_EQ(CommandsSince(entry), (std::vector<int>{0, 253, 15, 202, 239, 202}));
    EXPECT_EQ(Text(page, 2013), "0.100");
    EXPECT_EQ(Text(page, 2015), "0.900");
    EXPECT_EQ(Text(page, 2017), Dict("LIST1_0"));
    EXPECT_EQ(Text(page, 15010), Dict("LIST7_0"));  // the list in the page's language
    EXPECT_FALSE(plat::IsWindowVisible(plat::GetDlgItem(page, 12058)));
    Screenshot(page, "praxot4_additional_functions_page");

    // A three-character unit alone: one 238 in the first layout with the
    // factor as it was, padded with spaces.
    size_t before = sim.Requests().size();
    Type(page, 15006, "psi");
    Click(page, 12060);
    ASSERT_TRUE(WaitFor([&] { return Count(CommandsSince(before), 238) == 1 && Idle(); }));
    EXPECT_EQ(CommandsSince(before), (std::vector<int>{238}));
    const sim::Bytes unit = sim.Requests()[before].data;
    ASSERT_EQ(unit.size(), 17u);
    EXPECT_EQ((sim::Bytes(unit.begin(), unit.begin() + 8)), (sim::Bytes{0x5A, 0x01, 'p', 's', 'i', ' ', ' ', ' '}));
    EXPECT_FLOAT_EQ(T4([](sim::PraxoT4Device& d) { return d.maker.customUnitFactor; }), 0.1f);

    // The temperature correction: seven steps, and the device then shows
    // the entered temperature.
    before = sim.Requests().size();
    const size_t progress = ui.Of(host::kMsgProgressStart).size();
    Type(page, 2014, "30");
    Click(page, 12060);
    ASSERT_TRUE(WaitFor([&] { return Count(CommandsSince(before), 201) >= 4 && Idle(); }));
    EXPECT_EQ(CommandsSince(before), (std::vector<int>{202, 202, 200, 201, 201, 201, 201}));
    ASSERT_GT(ui.Of(host::kMsgProgressStart).size(), progress);
    EXPECT_EQ(ui.Of(host::kMsgProgressStart).back().wParam, 7u);
    EXPECT_NEAR(T4([](sim::PraxoT4Device& d) { return d.ReportedTemperatureC(); }), 30.0f, 0.01);
    // Written once: a second write without a new entry sends nothing of it.
    before = sim.Requests().size();
    Select(page, 15010, 1);
    Click(page, 12060);
    ASSERT_TRUE(WaitFor([&] { return !CommandsSince(before).empty() && Idle(); }));
    EXPECT_EQ(CommandsSince(before), (std::vector<int>{201}));
    EXPECT_EQ(T4([](sim::PraxoT4Device& d) { return d.t4.pressureDirection; }), 1);

    // A correction failing half-way (the factor read unanswered) writes
    // nothing and says so.
    plat::test::AnswerMessageBox(plat::IDOK);
    sim.InjectFault(sim::Fault::OnData(sim::FaultKind::NoReply, 3, 202, {0x5A, 0xC3, 0x08}));
    const float factorB = T4([](sim::PraxoT4Device& d) { return d.t4.factorB; });
    before = sim.Requests().size();
    Type(page, 2014, "20");
    Click(page, 12060);
    ASSERT_TRUE(WaitFor([&] { return !plat::test::MessageBoxes().empty() && Idle(); }));
    EXPECT_EQ(plat::test::MessageBoxes()[0].text, Dict("send_failed"));
    EXPECT_EQ(Count(CommandsSince(before), 201), 0u);
    EXPECT_FLOAT_EQ(T4([](sim::PraxoT4Device& d) { return d.t4.factorB; }), factorB);

    // Write protection greys every setting and the write button.
    T4([](sim::PraxoT4Device& d) {
        d.state.writeProtect = 1;
        return 0;
    });
    // This page reads the protection only when it is not known: the basic
    // settings' Read learns it.
    const plat::HWND basic = Open(3, 0);
    ASSERT_TRUE(basic);
    Click(basic, 12059);
    ASSERT_TRUE(WaitFor([&] { return !plat::IsWindowEnabled(plat::GetDlgItem(basic, 15006)) && Idle(); }));
    const plat::HWND again = Open(7, 0);
    ASSERT_TRUE(WaitFor([&] { return !plat::IsWindowEnabled(plat::GetDlgItem(again, 12060)) && Settled(); }));
    for (int id : {2017, 2014, 15006, 2013, 2015, 15010}) EXPECT_FALSE(plat::IsWindowEnabled(plat::GetDlgItem(again, id))) << id;
}

// Every trim applied, small tables, a compensation with the device's own
// factor A: the review report's golden device.
void TrimForReport(sim::PraxoT4Device& d) {
    pagetest::ApplyReviewTrims(d.maker);
    d.maker.trimFlags |= 0x40;
    d.t4.factorA = -0.0245f;
    d.t4.factorB = 583.25f;
    d.t4.cutoffMode = 6;
    d.t4.cutoffPercent = 1.5f;
    d.state.message = "PRAXOT4 REVIEW";
}

TEST_P(PraxoT4Pages, ReviewReportReadsThisModelsCommandsAndMatchesTheGoldenFile) {
    sim.SetTimeRunning(false);
    T4([](sim::PraxoT4Device& d) {
        TrimForReport(d);
        return 0;
    });
    const plat::HWND page = Open(7, 1);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor(Settled));
    const std::string path = folder.Dir() + "t4_report";
    plat::test::AnswerFileDialog(path);
    const size_t before = sim.Requests().size();
    Click(page, 3001);
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(path + ".inf") && Settled(); }));
    const std::vector<int> sent = CommandsSince(before);
    for (int absent : {166, 189, 233}) EXPECT_EQ(Count(sent, absent), 0u) << absent;
    for (const auto& r : sim.Requests()) EXPECT_FALSE(r.command == 202 && r.data.size() > 2 && r.data[2] == 0x0F);
    EXPECT_EQ(Count(sent, 184), 1u);
    EXPECT_EQ(sent.back(), 128);
    // 22 + linearisation 3 + 2, compensation 2 + 3 * 2 + 3, user trim 2 + 2,
    // three single trims.
    EXPECT_EQ(ui.Of(host::kMsgProgressStart).back().wParam, 45u);
    const auto dialogs = plat::test::FileDialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].title, Dict("save"));
    ExpectGoldenReport(ReadBytes(path + ".inf"), "praxot4_review_report");
    EXPECT_TRUE(plat::test::MessageBoxes().empty());
    Screenshot(page, "praxot4_review_page");

    // Cancelling the file dialog sends nothing and writes nothing.
    plat::test::CancelFileDialog();
    const size_t cancelled = sim.Requests().size();
    Click(page, 3001);
    ASSERT_TRUE(WaitFor([&] { return plat::test::FileDialogs().size() == 2 && Settled(); }));
    EXPECT_EQ(sim.Requests().size(), cancelled);

    // A read failing half-way (the display settings unanswered) ends the
    // report there: no file, no 128, and no message.
    const std::string failed = folder.Dir() + "t4_report_failed";
    plat::test::AnswerFileDialog(failed);
    sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 3, 164));
    const size_t half = sim.Requests().size();
    Click(page, 3001);
    ASSERT_TRUE(WaitFor([&] { return Count(CommandsSince(half), 164) >= 1 && Settled(); }, 15000));
    plat::PumpMessages(200);
    EXPECT_FALSE(std::filesystem::exists(failed + ".inf"));
    EXPECT_EQ(Count(CommandsSince(half), 128), 0u);
    EXPECT_TRUE(plat::test::MessageBoxes().empty());

    // A file that cannot be created: every read is made, then the engineer
    // is told which path failed.
    sim.ClearFaults();
    const std::string nowhere = folder.Dir() + "no_such_folder/t4_report";
    plat::test::AnswerFileDialog(nowhere);
    plat::test::AnswerMessageBox(plat::IDOK);
    const size_t unwritable = sim.Requests().size();
    Click(page, 3001);
    ASSERT_TRUE(WaitFor([&] { return !plat::test::MessageBoxes().empty() && Settled(); }, 15000));
    EXPECT_EQ(CommandsSince(unwritable).back(), 128);
    const auto box = plat::test::MessageBoxes()[0];
    EXPECT_EQ(box.caption, Dict("error"));
    EXPECT_NE(box.text.find("no_such_folder"), std::string::npos) << box.text;
    EXPECT_FALSE(std::filesystem::exists(folder.Dir() + "no_such_folder"));
}

INSTANTIATE_TEST_SUITE_P(Languages, PraxoT4Pages, ::testing::Values("CN", "EN"));

}  // namespace
}  // namespace pagee2e
