// The Yvrel_UNICODE magnetic characteristic page and its automatic
// configuration end to end: the program connected over a pseudo-terminal to
// the simulated float on its rod, the plug-in loaded by the dynamic loader.
// The page's entry, Read and writes with their refusals; the dialog's
// monitoring and its operations with the operator's answers, the score and
// rod-length popups and the procedure log.
#include "magnet_fixture.h"

namespace pagee2e {
namespace {

class YvrelMagnet : public MagnetPageTest {};

TEST_P(YvrelMagnet, PageReadsWritesAndRefusesWhatItMustNotSend) {
    size_t before = sim.Requests().size();
    const plat::HWND page = Open(0, 1);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return !Text(page, 15004).empty() && Settled(); }));
    // The block brings the number of floats: 144 for it only from Read.
    EXPECT_EQ(CommandsSince(before), (std::vector<int>{169, 144, 144, 144, 146, 202, 202}));
    EXPECT_EQ(Text(page, 15004), "500");
    EXPECT_EQ(Text(page, 15005), "50");
    EXPECT_EQ(Text(page, 15010), "N");
    Screenshot(page, "yvrel_magnet_page");
    // Read asks for everything again; 15 only while stale.
    before = sim.Requests().size();
    EXPECT_EQ(ClickAndSettle(page, 12059), (std::vector<int>{169, 144, 144, 144, 146, 144, 202, 202}));

    // Range checks before anything goes out; 65736 is not taken for 200.
    struct Refusal {
        int id;
        const char* text;
        std::string key;
    };
    for (const Refusal& r : {Refusal{15004, "199", "DIALOG1_MSG_S0"}, {15004, "801", "DIALOG1_MSG_S0"},
                             {15004, "65736", "DIALOG1_MSG_S0"}, {15005, "49", "DIALOG1_MSG_S1"},
                             {15005, "601", "DIALOG1_MSG_S1"},
                             {15007, "65536", "err_input_data"}}) {
        SCOPED_TRACE(r.text);
        ClickAndSettle(page, 12059);
        Type(page, r.id, r.text);
        plat::test::AnswerMessageBox(plat::IDOK);
        EXPECT_TRUE(ClickAndSettle(page, 12060).empty());
        ASSERT_FALSE(plat::test::MessageBoxes().empty());
        EXPECT_EQ(plat::test::MessageBoxes().back().text, Dict(r.key));
    }
    ClickAndSettle(page, 12059);
    // Nothing changed: only 169.
    EXPECT_EQ(ClickAndSettle(page, 12060), (std::vector<int>{169}));
    // The threshold and rod length go in the block, read back after.
    Type(page, 15004, "800");
    Type(page, 15007, "2450");
    before = sim.Requests().size();
    EXPECT_EQ(ClickAndSettle(page, 12060), (std::vector<int>{169, 147, 146}));
    EXPECT_EQ(Word(6), 800);
    EXPECT_EQ(Word(18), 2450);
    EXPECT_EQ(Word(8), 50);
    const sim::Bytes block = LastData(before, 147);
    ASSERT_EQ(block.size(), 22u);
    EXPECT_EQ(block[5], 0xA0);
    EXPECT_EQ(block[13], 192);
    // The bottom offset alone: 145 parameter 1 in mm, no block.
    Type(page, 2013, "12.5");
    before = sim.Requests().size();
    EXPECT_EQ(ClickAndSettle(page, 12060), (std::vector<int>{169, 145}));
    EXPECT_EQ(LastData(before, 145), Cat(sim::Bytes{0x5A, 0xC3, 1, 49}, FloatBytes(12.5f)));
    // Two floats: the interval and additional offset open at once; the
    // write sends parameter 32 and reads the block back.
    Select(page, 19092, 1);
    EXPECT_TRUE(Enabled(page, 15006));
    before = sim.Requests().size();
    EXPECT_EQ(ClickAndSettle(page, 12060), (std::vector<int>{169, 145, 146}));
    EXPECT_EQ(LastData(before, 145), (sim::Bytes{0x5A, 0xC3, 32, 2}));
    // The additional offset: its range only when it was typed.
    Type(page, 2015, "100.5");
    plat::test::AnswerMessageBox(plat::IDOK);
    EXPECT_TRUE(ClickAndSettle(page, 12060).empty());
    EXPECT_EQ(plat::test::MessageBoxes().back().text, Dict("DIALOG1_MSG_S2"));
    Type(page, 2015, "-100");
    before = sim.Requests().size();
    EXPECT_EQ(ClickAndSettle(page, 12060), (std::vector<int>{169, 145}));
    EXPECT_EQ(LastData(before, 145), Cat(sim::Bytes{0x5A, 0xC3, 11, 0}, FloatBytes(-100.0f)));
    // Protected since the page showed: "pin_invalid", nothing written.
    Type(page, 15004, "700");
    Level([](sim::LevelHartDevice& d) { d.state.writeProtect = 1; return 0; });
    plat::test::AnswerMessageBox(plat::IDOK);
    EXPECT_EQ(ClickAndSettle(page, 12060), (std::vector<int>{169}));
    EXPECT_EQ(plat::test::MessageBoxes().back().text, Dict("pin_invalid"));
    EXPECT_EQ(Word(6), 800);
}

TEST_P(YvrelMagnet, AutoConfigMonitorsAndSetsThePolarityInsideTheModeRequest) {
    Level([](sim::LevelHartDevice& d) { d.level.floatPolarity = 0xA1; d.level.signalStatus = 0; return 0; });
    const plat::HWND page = Open(0, 1);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return !Text(page, 15004).empty() && Settled(); }));
    const size_t before = sim.Requests().size();
    const size_t boxes = plat::test::MessageBoxes().size();
    WithAutoConfig(page, [&](plat::HWND dlg) {
        EXPECT_TRUE(plat::IsDlgButtonChecked(dlg, 19073));
        EXPECT_TRUE(plat::IsDlgButtonChecked(dlg, 13002));
        EXPECT_TRUE(plat::IsDlgButtonChecked(dlg, 13003));
        // Assembly Check holds the Rod Length box.
        plat::test::Click(plat::GetDlgItem(dlg, 13003));
        EXPECT_TRUE(plat::IsDlgButtonChecked(dlg, 13003));
        ASSERT_TRUE(plat::test::WaitFor([&] { return plat::GetDlgItemText(dlg, 30017) != "0%"; }, 20000));
        EXPECT_EQ(plat::GetDlgItemText(dlg, 30017), "87%+5");
        plat::test::Settle(300);
        plat::test::SaveScreenshot(dlg, plat::test::OutputDir() + "yvrel_autoconfig_monitoring_" + GetParam() + ".png");
        plat::test::AnswerMessageBox(plat::IDYES);
        plat::test::AnswerMessageBox(plat::IDOK);
        RunOperation(dlg, true, false, false, "yvrel_autoconfig_running_" + GetParam() + ".png");
    });
    EXPECT_TRUE(Idle());
    const std::vector<int> commands = CommandsSince(before);
    ASSERT_GE(commands.size(), 2u);
    // The mode request opens and closes the dialog's traffic.
    EXPECT_EQ(commands.front(), 145);
    EXPECT_EQ(commands.back(), 145);
    EXPECT_EQ(sim.Requests()[before].data, (sim::Bytes{0x5A, 0xC3, 0x40, 0x01}));
    EXPECT_EQ(sim.Requests().back().data, (sim::Bytes{0x5A, 0xC3, 0x40, 0x00}));
    EXPECT_EQ(BoxTexts(boxes), (std::vector<std::string>{Dict("MSG_S0"), Dict("MSG_S7") + " S."}));
    EXPECT_EQ(Level([](sim::LevelHartDevice& d) { return d.level.magnetBlock[5]; }), 0xA1);
    const auto log = LogLines();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "Read Pole Type.");
    EXPECT_EQ(log.back(), "Set NSPolarity: A1, SignalThreshold=500 mV; DeadZone=50 mm; Mode=01;");
    // The page shows what the set-up left.
    EXPECT_EQ(Text(page, 15010), "S");
}

TEST_P(YvrelMagnet, AutoConfigCheckAndRodLengthShowTheirPopups) {
    Level([](sim::LevelHartDevice& d) { d.level.rodMm = 2000; d.level.levelWobbleMm = 0; return 0; });
    const plat::HWND page = Open(0, 1);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return !Text(page, 15004).empty() && Settled(); }));
    std::vector<plat::test::ShownDialog> popups;
    WithAutoConfig(page, [&](plat::HWND dlg) {
        plat::test::AnswerMessageBox(plat::IDYES);  // MSG_S9
        plat::test::HandleNextModal([&](plat::HWND score) {
            plat::test::SaveScreenshot(score, plat::test::OutputDir() + "yvrel_score_" + GetParam() + ".png");
            EXPECT_EQ(plat::GetDlgItemText(score, 30019), "90");
            EXPECT_EQ(plat::GetDlgItemText(score, 30018), Dict("excellent"));
            EXPECT_EQ(plat::GetDlgItemText(score, 17084), "2000 " + Dict("unit_mm"));
            plat::EndDialog(score, plat::IDOK);
        });
        RunOperation(dlg, false, true, true);
        plat::test::AnswerMessageBox(plat::IDYES);  // MSG_S9
        plat::test::HandleNextModal([&](plat::HWND rod) {
            plat::test::SaveScreenshot(rod, plat::test::OutputDir() + "yvrel_rod_length_" + GetParam() + ".png");
            EXPECT_EQ(plat::GetDlgItemText(rod, 17084), "2000 " + Dict("unit_mm"));
            EXPECT_EQ(plat::GetDlgItemText(rod, 17082), "1250 " + Dict("unit_mm"));
            EXPECT_EQ(plat::GetDlgItemText(rod, 17083), "750 " + Dict("unit_mm"));
            plat::EndDialog(rod, plat::IDOK);
        });
        RunOperation(dlg, false, false, true);
    });
    popups = plat::test::ModalDialogs();
    std::vector<int> ids;
    for (const auto& p : popups) ids.push_back(p.templateId);
    EXPECT_NE(std::find(ids.begin(), ids.end(), 12085), ids.end());
    EXPECT_NE(std::find(ids.begin(), ids.end(), 12151), ids.end());
    EXPECT_EQ(Word(18), 2000);
    Level([](sim::LevelHartDevice& d) { EXPECT_FALSE(d.state.fixedCurrentMa.has_value()); return 0; });
    EXPECT_EQ(LogLines().back(), "Write: Rob Length = 2000");
}

// An operator's No sends nothing more: each procedure's first question
// answered No, nothing but reads and the mode requests go out and the
// device keeps the operator's settings.
TEST_P(YvrelMagnet, AutoConfigNoAtAQuestionWritesNothing) {
    const plat::HWND page = Open(0, 1);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return !Text(page, 15004).empty() && Settled(); }));
    const std::vector<uint8_t> block = Level([](sim::LevelHartDevice& d) {
        return std::vector<uint8_t>(d.level.magnetBlock.begin(), d.level.magnetBlock.end());
    });
    struct Case {
        const char* name;
        bool polarity, check, rodLength;
        const char* question;
    };
    const Case cases[] = {
        {"polarity", true, false, false, "MSG_S0"},        {"polarity and check", true, true, false, "MSG_S0"},
        {"polarity and rod length", true, false, true, "MSG_S0"}, {"check", false, true, false, "MSG_S9"},
        {"check and rod length", false, true, true, "MSG_S9"},     {"rod length", false, false, true, "MSG_S9"},
    };
    WithAutoConfig(page, [&](plat::HWND dlg) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const size_t before = sim.Requests().size();
            const size_t boxes = plat::test::MessageBoxes().size();
            plat::test::AnswerMessageBox(plat::IDNO);
            plat::CheckDlgButton(dlg, 19073, c.polarity ? plat::BST_CHECKED : plat::BST_UNCHECKED);
            plat::CheckDlgButton(dlg, 13002, c.check ? plat::BST_CHECKED : plat::BST_UNCHECKED);
            plat::CheckDlgButton(dlg, 13003, c.rodLength ? plat::BST_CHECKED : plat::BST_UNCHECKED);
            plat::test::Click(plat::GetDlgItem(dlg, 2016));
            // The operation has ended once its question was answered and the host is idle again.
            EXPECT_TRUE(plat::test::WaitFor(
                [&] { return plat::test::MessageBoxes().size() > boxes && host::GetCommState() == host::kCommIdle; },
                60000));
            EXPECT_EQ(BoxTexts(boxes), std::vector<std::string>{Dict(c.question)});
            const auto requests = sim.Requests();
            for (size_t i = before; i < requests.size(); ++i) {
                const sim::ReceivedRequest& q = requests[i];
                // 145 with parameter 0x40 is the mode request.
                const bool writes = q.command == 147 || q.command == 40 || q.command == 201 ||
                                    (q.command == 145 && (q.data.size() < 3 || q.data[2] != 0x40));
                EXPECT_FALSE(writes) << "request " << int(q.command);
            }
        }
    });
    EXPECT_EQ(Level([](sim::LevelHartDevice& d) {
                  return std::vector<uint8_t>(d.level.magnetBlock.begin(), d.level.magnetBlock.end());
              }),
              block);
}

// Exit or Escape while a check holds the loop at 12 mA: the dialog stays
// until the procedure has ended (here on the float lost at F2), then closes;
// the loop is free, the operator's settings are back and the mode request
// is left.
TEST_P(YvrelMagnet, ExitOrEscapeDuringAProcedureWaitsForItsEndAndLeavesTheDeviceAsItWas) {
    Level([](sim::LevelHartDevice& d) { d.level.rodMm = 2000; d.level.levelWobbleMm = 0; return 0; });
    const plat::HWND page = Open(0, 1);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return !Text(page, 15004).empty() && Settled(); }));
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "Exit");
        const HangGuard guard(std::chrono::seconds(240), "closing the automatic configuration mid-procedure");
        Level([](sim::LevelHartDevice& d) { d.level.signalStatus = 0; return 0; });
        // The 12 mA request is answered late: the procedure is there when
        // the operator leaves.
        sim::Fault late = sim::Fault::OnData(sim::FaultKind::LateReply, 1, 40, FloatBytes(12.0f));
        late.delayMs = 1000;
        sim.InjectFault(late);
        plat::test::ClearRecords();
        const size_t before = sim.Requests().size();
        WithModal(page, 19044, 0, [&](plat::HWND dlg) {
            plat::test::AnswerMessageBox(plat::IDYES);  // MSG_S9
            plat::test::AnswerMessageBox(plat::IDOK);   // the float lost
            plat::CheckDlgButton(dlg, 19073, plat::BST_UNCHECKED);
            plat::CheckDlgButton(dlg, 13002, plat::BST_CHECKED);
            plat::CheckDlgButton(dlg, 13003, plat::BST_CHECKED);
            plat::test::Click(plat::GetDlgItem(dlg, 2016));
            const auto fixed = [&] {
                const auto r = sim.Requests();
                for (size_t i = before; i < r.size(); ++i)
                    if (r[i].command == 40 && r[i].data == FloatBytes(12.0f)) return true;
                return false;
            };
            ASSERT_TRUE(plat::test::WaitFor(fixed, 60000));
            // F2 will find the float lost.
            Level([](sim::LevelHartDevice& d) { d.level.signalStatus = 0x30; return 0; });
            if (escape) ASSERT_TRUE(plat::test::PressKey(dlg, plat::VK_ESCAPE));
            else ASSERT_TRUE(plat::test::Click(plat::GetDlgItem(dlg, 2017)));
            EXPECT_TRUE(plat::IsWindow(dlg)) << "the dialog waits for the procedure";
            EXPECT_TRUE(plat::test::WaitFor([&] { return !plat::IsWindow(dlg); }, 120000));
        });
        EXPECT_TRUE(WaitFor(Settled));
        sim.ClearFaults();
        EXPECT_EQ(BoxTexts(0), (std::vector<std::string>{Dict("MSG_S9"), Dict("MSG_S11")}));
        Level([](sim::LevelHartDevice& d) { EXPECT_FALSE(d.state.fixedCurrentMa.has_value()); return 0; });
        EXPECT_EQ(Word(6), 500) << "the operator's threshold";
        EXPECT_EQ(Word(8), 50) << "the operator's dead zone";
        ASSERT_GT(sim.Requests().size(), before);
        EXPECT_EQ(sim.Requests().back().data, (sim::Bytes{0x5A, 0xC3, 0x40, 0x00})) << "the mode request left";
        const auto log = LogLines();
        EXPECT_NE(std::find(log.begin(), log.end(), "Signal Check."), log.end());
        EXPECT_EQ(std::find(log.begin(), log.end(), "Signal Check OK!"), log.end());
    }
}

TEST_P(YvrelMagnet, SignalCheckPollsTheFloatAndDrawsItsHistoryAndSignal) {
    Level([](sim::LevelHartDevice& d) { d.level.float1Mm = 1000; d.level.levelWobbleMm = 0; return 0; });
    const plat::HWND page = Open(0, 1);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return !Text(page, 15004).empty() && Settled(); }));
    const size_t before = sim.Requests().size();
    WithTopSignal(page, [&](plat::HWND dlg) {
        EXPECT_EQ(plat::GetWindowText(dlg), Dict("TTD_TITLE"));
        ASSERT_TRUE(plat::test::WaitFor([&] { return !plat::GetDlgItemText(dlg, 17081).empty(); }, 20000));
        AwaitPolls();
        EXPECT_EQ(plat::GetDlgItemText(dlg, 3012), "N");
        EXPECT_EQ(plat::GetDlgItemText(dlg, 3014), "50 " + Dict("unit_mm"));
        EXPECT_EQ(plat::GetDlgItemText(dlg, 17079), "500 " + Dict("unit_mv"));
        EXPECT_EQ(plat::GetDlgItemText(dlg, 17077), Dict("normal"));
        EXPECT_EQ(plat::GetDlgItemText(dlg, 18239), "88 %");
        EXPECT_EQ(plat::GetDlgItemText(dlg, 17081).substr(0, 7), "1000.00");
        EXPECT_EQ(plat::GetDlgItemText(dlg, 15010), Dict("High"));
        // High: 25 mm either side of the value; Low re-centres at once.
        EXPECT_EQ(Limits(dlg, 12111, false), std::make_pair(975.0, 1025.0));
        EXPECT_EQ(Limits(dlg, 12110, true), std::make_pair(0.0, 2000.0));
        plat::test::SelectIndex(plat::GetDlgItem(dlg, 15010), 1);
        AwaitPolls();
        EXPECT_EQ(Limits(dlg, 12111, false), std::make_pair(750.0, 1250.0));
        // The float near the rod's end widens the signal axis; the states.
        struct Step {
            uint8_t status;
            const char* state;
        };
        Level([](sim::LevelHartDevice& d) { d.level.float1Mm = 2000; return 0; });
        for (const Step& st : {Step{0x30, "E30"}, Step{0xB0, "E30"}, Step{0x80, "E80"}, Step{0x01, nullptr}}) {
            Level([&](sim::LevelHartDevice& d) { d.level.signalStatus = st.status; return 0; });
            AwaitPolls();
            EXPECT_EQ(plat::GetDlgItemText(dlg, 17077), st.state ? std::string(st.state) : Dict("normal"));
        }
        EXPECT_EQ(Limits(dlg, 12110, true), std::make_pair(0.0, 3000.0));
        EXPECT_EQ(Limits(dlg, 12111, false), std::make_pair(1750.0, 2250.0));
        size_t points = 0;
        plat::RunOnUiThread([&] { points = ChartOf(dlg, 12110).Series(0)->Points().size(); });
        EXPECT_GE(points, 4u);
        Level([](sim::LevelHartDevice& d) { d.level.signalStatus = 0x30; return 0; });
        AwaitPolls();
        plat::test::SaveScreenshot(dlg, plat::test::OutputDir() + "yvrel_top_signal_" + GetParam() + ".png");
        // Escape stops the polling; the dialog ends after its last cycle.
        plat::PostMessage(dlg, plat::WM_COMMAND, plat::IDCANCEL, 0);
    });
    EXPECT_TRUE(WaitFor(Settled));
    // Nothing but its polls went out, each for the four variables.
    const auto polls = AllData(before, 33);
    EXPECT_EQ(polls.size(), sim.Requests().size() - before);
    for (const sim::Bytes& b : polls) EXPECT_EQ(b, (sim::Bytes{4, 64, 65, 65}));
}

TEST_P(YvrelMagnet, SignalCheckEndsOnADeadLineAndBothToolsWaitForAPageOperation) {
    const plat::HWND page = Open(0, 1);
    ASSERT_TRUE(page);
    ASSERT_TRUE(WaitFor([&] { return !Text(page, 15004).empty() && Settled(); }));
    WithTopSignal(page, [&](plat::HWND dlg) {
        AwaitPolls();
        sim.InjectFault(sim::Fault(sim::FaultKind::NoReply, 1000, 33));
        const size_t n = sim.Requests().size();
        ASSERT_TRUE(sim.WaitForRequests(n + 1, std::chrono::milliseconds(30000)));
        plat::PostMessage(dlg, plat::WM_CLOSE, 0, 0);
    });
    sim.ClearFaults();
    // A Read held up by a late reply: neither tool opens beside it.
    AwaitSettled();
    sim.InjectFault(sim::Fault(sim::FaultKind::LateReply, 1, 146, 0, 1500));
    const size_t modals = plat::test::ModalDialogs().size();
    const size_t before = sim.Requests().size();
    Click(page, 12059);
    ASSERT_TRUE(WaitFor([&] { return Count(CommandsSince(before), 146) > 0; }));
    // The buttons' commands themselves (a disabled button would hide a
    // missing refusal).
    for (int id : {19045, 19044})
        plat::SendMessage(page, plat::WM_COMMAND, plat::MAKEWPARAM(id, plat::BN_CLICKED),
                          reinterpret_cast<plat::LPARAM>(plat::GetDlgItem(page, id)));
    EXPECT_TRUE(WaitFor(Settled));
    EXPECT_EQ(plat::test::ModalDialogs().size(), modals);
    const auto c = CommandsSince(before);
    EXPECT_EQ(Count(c, 33), 0u);
    EXPECT_EQ(Count(c, 145), 0u);
}

INSTANTIATE_TEST_SUITE_P(Languages, YvrelMagnet, ::testing::Values("CN", "EN"));

}  // namespace
}  // namespace pagee2e
