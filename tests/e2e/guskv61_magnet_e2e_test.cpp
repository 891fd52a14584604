// The GuskV61 magnet parameters page, its automatic configuration and its
// top-signal check end to end, in this model's words: the program connected
// over a pseudo-terminal to the simulated transmitter (short and long
// sensor), the plug-in loaded by the dynamic loader. Nothing here reads the
// access state: this device's 169 switches its write protection.
#include "magnet_fixture.h"

namespace pagee2e {
namespace {

class GuskV61Magnet : public MagnetPageTest {
protected:
    GuskV61Magnet() : MagnetPageTest("GuskV61", "") {}
    // For derived fixtures that run the same page against another simulated device.
    explicit GuskV61Magnet(std::string device) : MagnetPageTest("GuskV61", std::move(device)) {}
    // Opens group 0, item 0 and returns once field 15004 is filled and the program has settled, so
    // requests counted afterwards do not include the entry read. The check inside is an EXPECT
    // because a fatal assertion cannot be used in a function that returns a value. Callers test
    // the handle themselves.
    plat::HWND Entered() {
        const plat::HWND page = Open(0, 0);
        if (page) { EXPECT_TRUE(WaitFor([&] { return !Text(page, 15004).empty() && Settled(); })); }
        return page;
    }
    int ComboCount(plat::HWND page, int id) { return plat::ComboGetCount(plat::GetDlgItem(page, id)); }
};

// The device is fixed in the constructor, so the long sensor needs a fixture of its own. Only the
// tests written for this fixture run on it.
class GuskV61L20Magnet : public GuskV61Magnet {
protected:
    GuskV61L20Magnet() : GuskV61Magnet("GuskV61L20") {}
};

TEST_P(GuskV61Magnet, PageReadsAndWritesWithoutTheAccessStateInThisModelsWords) {
    // Taken before the page opens, so that the requests of the entry itself are counted.
    size_t before = sim.Requests().size();
    const plat::HWND page = Entered();
    ASSERT_TRUE(page);
    std::vector<int> c = CommandsSince(before);
    EXPECT_EQ(Count(c, 169), 0u);
    EXPECT_EQ(Count(c, 146), 1u);
    EXPECT_EQ(Text(page, 15004), "500");
    EXPECT_EQ(Text(page, 15010), "N");
    // The response speed in the page's language (the review report keeps
    // "Fast" in every language).
    EXPECT_EQ(Text(page, 2017), std::string(GetParam()) == "CN" ? "快速" : "Fast");
    EXPECT_EQ(ComboCount(page, 19093), 3);
    EXPECT_TRUE(Enabled(page, 15007));
    Screenshot(page, "guskv61_magnet_page");

    // Each round starts with a fresh read through 12059, which puts back valid values, so only the
    // field typed here can cause the refusal. The answer is queued before 12060 is clicked because
    // the box opens during that click. The empty command list shows that nothing was sent.
    for (const auto& [id, text, key] : {std::tuple{15004, "801", "DIALOG1_MSG_S0"}, {15005, "49", "DIALOG1_MSG_S1"}}) {
        SCOPED_TRACE(text);
        ClickAndSettle(page, 12059);
        Type(page, id, text);
        plat::test::AnswerMessageBox(plat::IDOK);
        EXPECT_TRUE(ClickAndSettle(page, 12060).empty());
        ASSERT_FALSE(plat::test::MessageBoxes().empty());
        EXPECT_EQ(plat::test::MessageBoxes().back().text, Dict(key));
        EXPECT_EQ(plat::test::MessageBoxes().back().caption, Dict("error"));
    }
    // A refusal's box as the operator sees it.
    ClickAndSettle(page, 12059);
    Type(page, 15004, "801");
    // The loop above has already left boxes in the record. Without this the wait below would be
    // satisfied by an old one.
    plat::test::ClearRecords();
    // The thread has to be waiting before the click opens the box, and it is joined before boxShot
    // is read, so the picture is finished by then.
    std::thread shot = PhotographNextBox("guskv61_threshold_refused_box");
    Click(page, 12060);
    ASSERT_TRUE(WaitFor([&] { return !plat::test::MessageBoxes().empty() && Settled(); }));
    shot.join();
    EXPECT_TRUE(boxShot);
    EXPECT_EQ(plat::test::MessageBoxes().back().text, Dict("DIALOG1_MSG_S0"));

    ClickAndSettle(page, 12059);
    // 800 is accepted where 801 was refused, so the limit itself is allowed. The write goes out as
    // 147 and is followed by a read back with 146. Byte 7 of the block then holds the low byte of
    // the value.
    Type(page, 15004, "800");
    before = sim.Requests().size();
    EXPECT_EQ(ClickAndSettle(page, 12060), (std::vector<int>{147, 146}));
    EXPECT_EQ(LastData(before, 147).size(), 22u);
    EXPECT_EQ(Level([](sim::LevelHartDevice& d) { return d.level.magnetBlock[7]; }), 0x20);  // 800 = 0x0320
    EXPECT_EQ(Level([](sim::LevelHartDevice& d) { return d.state.writeProtect; }), 0);

    // Two floats open the additional offset; emptied, it is refused by name.
    Select(page, 19092, 1);
    EXPECT_EQ(ClickAndSettle(page, 12060), (std::vector<int>{145, 146}));
    Type(page, 2015, "");
    plat::test::AnswerMessageBox(plat::IDOK);
    EXPECT_TRUE(ClickAndSettle(page, 12060).empty());
    EXPECT_EQ(plat::test::MessageBoxes().back().text, Dict("DIALOG1_MSG_S3"));

    // The mode request refused both ways: this model's box each time, no
    // dialog.
    ClickAndSettle(page, 12059);
    // Both counts are taken just before the click, so only boxes and dialogs that follow are
    // judged. The fault refuses two 145 requests, and each refusal needs its own queued answer.
    const size_t boxes = plat::test::MessageBoxes().size(), modals = plat::test::ModalDialogs().size();
    sim.InjectFault(sim::Fault(sim::FaultKind::Refuse, 2, 145));
    plat::test::AnswerMessageBox(plat::IDOK);
    plat::test::AnswerMessageBox(plat::IDOK);
    plat::test::Click(plat::GetDlgItem(page, 19044));
    EXPECT_TRUE(WaitFor(Settled));
    EXPECT_EQ(BoxTexts(boxes), (std::vector<std::string>{Dict("AC_MSG_S24"), Dict("AC_MSG_S24")}));
    EXPECT_EQ(plat::test::ModalDialogs().size(), modals);
}

TEST_P(GuskV61L20Magnet, TheLongSensorOffersTwoModesAndLocksTheRodLength) {
    const plat::HWND page = Entered();
    ASSERT_TRUE(page);
    // One mode fewer than the three the short sensor offers.
    EXPECT_EQ(ComboCount(page, 19093), 2);
    EXPECT_FALSE(Enabled(page, 15007));
    EXPECT_EQ(Text(page, 17086), Dict("DIALOG1_STATIC_S21"));
}

TEST_P(GuskV61Magnet, AutoConfigSetsThePolarityInThisModelsWordsAndAsksNoPin) {
    // The float's real polarity is set to differ from the N the page shows, so the automatic
    // configuration has something to change. Afterwards the block holds 0xA1 and the page shows S.
    Level([](sim::LevelHartDevice& d) { d.level.floatPolarity = 0xA1; return 0; });
    const plat::HWND page = Entered();
    ASSERT_TRUE(page);
    const size_t before = sim.Requests().size();
    const size_t boxes = plat::test::MessageBoxes().size();
    WithAutoConfig(page, [&](plat::HWND dlg) {
        EXPECT_EQ(plat::GetWindowText(dlg), Dict("ACD_TITLE"));
        EXPECT_EQ(plat::GetDlgItemText(dlg, 2016), Dict("DIALOG12_BUTTON_S0"));
        // The picture is meant to show a running display, so it waits until 30017 has moved off 0%
        // and then lets the window settle.
        ASSERT_TRUE(plat::test::WaitFor([&] { return plat::GetDlgItemText(dlg, 30017) != "0%"; }, 20000));
        plat::test::Settle(300);
        plat::test::SaveScreenshot(dlg, plat::test::OutputDir() + "guskv61_autoconfig_monitoring_" + GetParam() + ".png");
        // The answer and the photographing thread are both set up before RunOperation, since the
        // boxes appear while it runs.
        plat::test::AnswerMessageBox(plat::IDYES);
        // The polarity found, in this model's box.
        std::thread shot = PhotographNextBox("guskv61_autoconfig_polarity_box");
        RunOperation(dlg, true, false, false, "guskv61_autoconfig_running_" + GetParam() + ".png");
        shot.join();
        EXPECT_TRUE(boxShot);
    });
    EXPECT_TRUE(Idle());
    const std::vector<int> c = CommandsSince(before);
    EXPECT_EQ(Count(c, 169), 0u);
    // The first request since the dialog opened ends in 0x01 and the last one in 0x00, so the same
    // request that opens the operation also has to close it, with nothing sent after it.
    EXPECT_EQ(sim.Requests()[before].data, (sim::Bytes{0x5A, 0xC3, 0x40, 0x01}));
    EXPECT_EQ(sim.Requests().back().data, (sim::Bytes{0x5A, 0xC3, 0x40, 0x00}));
    EXPECT_EQ(BoxTexts(boxes), (std::vector<std::string>{Dict("AC_MSG_S0"), Dict("AC_MSG_S8") + " S."}));
    EXPECT_EQ(Level([](sim::LevelHartDevice& d) { return d.level.magnetBlock[5]; }), 0xA1);
    const auto log = LogLines();
    EXPECT_NE(std::find(log.begin(), log.end(), "设置磁铁极性: A0, 信号阈值=555 mV; 死区=150 mm; 模式=01;"), log.end());
    EXPECT_EQ(Text(page, 15010), "S");
}

TEST_P(GuskV61Magnet, CheckAndRodLengthShowTheScoreAndThisModelsRodLengthPopup) {
    // The wobble is switched off so that the score and the measured length come out the same on
    // every run. The 2000 set here must return in the popup text and in word 18 of the block.
    Level([](sim::LevelHartDevice& d) { d.level.rodMm = 2000; d.level.levelWobbleMm = 0; return 0; });
    const plat::HWND page = Entered();
    ASSERT_TRUE(page);
    WithAutoConfig(page, [&](plat::HWND dlg) {
        plat::test::AnswerMessageBox(plat::IDYES);
        // The handler is registered before the run and must end the dialog itself, because a modal
        // dialog holds up its caller until it closes. The rod length popup below is handled the
        // same way.
        plat::test::HandleNextModal([&](plat::HWND score) {
            plat::test::SaveScreenshot(score, plat::test::OutputDir() + "guskv61_score_" + GetParam() + ".png");
            EXPECT_EQ(plat::GetDlgItemText(score, 30019), "90");
            EXPECT_EQ(plat::GetDlgItemText(score, 30018), Dict("excellent"));
            plat::EndDialog(score, plat::IDOK);
        });
        RunOperation(dlg, false, true, true);
        plat::test::AnswerMessageBox(plat::IDYES);
        plat::test::HandleNextModal([&](plat::HWND rod) {
            plat::test::SaveScreenshot(rod, plat::test::OutputDir() + "guskv61_rod_length_" + GetParam() + ".png");
            EXPECT_EQ(plat::GetWindowText(rod), Dict("RLD_TITLE"));
            EXPECT_EQ(plat::GetDlgItemText(rod, 17084), "2000 " + Dict("unit_mm"));
            plat::EndDialog(rod, plat::IDOK);
        });
        RunOperation(dlg, false, false, true);
    });
    // The record of modal dialogs tells by template number which ones appeared: 12085 and 12120
    // must be there, 12151 must not.
    std::vector<int> ids;
    for (const auto& p : plat::test::ModalDialogs()) ids.push_back(p.templateId);
    EXPECT_NE(std::find(ids.begin(), ids.end(), 12085), ids.end());
    EXPECT_NE(std::find(ids.begin(), ids.end(), 12120), ids.end());
    EXPECT_EQ(std::find(ids.begin(), ids.end(), 12151), ids.end());
    EXPECT_EQ(Word(18), 2000);
    // No fixed loop current may remain in the device once the operations are over.
    Level([](sim::LevelHartDevice& d) { EXPECT_FALSE(d.state.fixedCurrentMa.has_value()); return 0; });
}

TEST_P(GuskV61Magnet, SignalCheckShowsTheFloatInThisModelsWords) {
    // These values reappear in the dialog: status 0x80 as "E80", and the float at 1000 as the
    // middle of the plot limits, 1000 - 25 = 975 to 1000 + 25 = 1025. Without wobble the limits
    // stay put.
    Level([](sim::LevelHartDevice& d) { d.level.float1Mm = 1000; d.level.levelWobbleMm = 0; d.level.signalStatus = 0x80; return 0; });
    const plat::HWND page = Entered();
    ASSERT_TRUE(page);
    const size_t before = sim.Requests().size();
    WithTopSignal(page, [&](plat::HWND dlg) {
        EXPECT_EQ(plat::GetWindowText(dlg), Dict("TTD_TITLE"));
        EXPECT_EQ(plat::GetDlgItemText(dlg, 3011), Dict("DIALOG1_STATIC_S3"));
        EXPECT_EQ(plat::GetDlgItemText(dlg, 17076), Dict("TTD_STATIC_S3"));
        ASSERT_TRUE(plat::test::WaitFor([&] { return !plat::GetDlgItemText(dlg, 17081).empty(); }, 20000));
        AwaitPolls();
        EXPECT_EQ(plat::GetDlgItemText(dlg, 17077), "E80");
        EXPECT_EQ(Limits(dlg, 12111, false), std::make_pair(975.0, 1025.0));
        plat::test::SaveScreenshot(dlg, plat::test::OutputDir() + "guskv61_top_signal_" + GetParam() + ".png");
        // The message is posted, not sent, so this callback returns first and the dialog closes
        // from its own message loop.
        plat::PostMessage(dlg, plat::WM_CLOSE, 0, 0);
    });
    EXPECT_TRUE(WaitFor(Settled));
    for (const sim::Bytes& b : AllData(before, 33)) EXPECT_EQ(b, (sim::Bytes{4, 64, 65, 65}));
}

INSTANTIATE_TEST_SUITE_P(Languages, GuskV61Magnet, ::testing::Values("CN", "EN"));
// A derived fixture does not inherit its parent's instantiation, so the long sensor needs its own
// line.
INSTANTIATE_TEST_SUITE_P(Languages, GuskV61L20Magnet, ::testing::Values("CN", "EN"));

}  // namespace
}  // namespace pagee2e
