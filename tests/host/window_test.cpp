// The host's windows side on the window layer: fonts and the address search
// dialog driven like a user against the simulated line.
#include <gtest/gtest.h>

#include <platform/ui.h>
#include <platform/ui_test.h>

#include "field_simulator.h"
#include "host_dict.h"
#include "host_fixture.h"
#include "host_fonts.h"
#include "poll_dlg.h"

using namespace hosttest;
using host::Global;

namespace {

// FontSizeFor takes the asked size and a language number, and the table runs with language 1. A
// size between two fonts goes down, so 13 gives 12 and 19 gives 18, while 0 is raised to 8 and 99
// lowered to 20. An asked -1 means the language's default: 12 for language 0, 11 for 1 and 10 for
// 2.
TEST(HostFonts, SizesMapToTheNineFontsOfTheLanguage) {
    const std::pair<int, int> english[] = {{-1, 11}, {0, 8}, {8, 8}, {13, 12}, {15, 14}, {17, 16},
                                           {19, 18}, {20, 20}, {99, 20}};
    for (auto [asked, got] : english) EXPECT_EQ(host::FontSizeFor(asked, 1), got) << asked;
    EXPECT_EQ(host::FontSizeFor(-1, 0), 12);
    EXPECT_EQ(host::FontSizeFor(-1, 2), 10);
}

class HostWindows : public HostTest {
protected:
    // The UI application must exist before the host's own set-up runs. The records are cleared
    // last, so that what the set-up left there does not count in a test that expects an exact
    // number of message boxes.
    void SetUp() override {
        plat::EnsureUiApp();
        HostTest::SetUp();
        plat::test::ClearRecords();
    }
};

TEST_F(HostWindows, FontFaceIsConfirmedOrFallsBack) {
    // A face that no system uses as asked gives the fallback.
    EXPECT_EQ(host::ConfirmFace({"No Such Face 123"}, "Times New Roman"), "Times New Roman");
    // Size 13 must come out as high as 12, in line with the size table. The address comparison
    // below asks for more than equal fonts: -1 and 11 have to give one shared object.
    const plat::Font& f = host::GetLanguageFont(13);
    EXPECT_EQ(f.PixelHeight(), host::GetLanguageFont(12).PixelHeight());
    EXPECT_EQ(&host::GetLanguageFont(-1), &host::GetLanguageFont(11));
}

// The set is the current language's, whichever language asked first in
// this process (a later language used to get the first one's faces).
TEST_F(HostWindows, EachLanguageHasItsOwnFontSet) {
    // This reference is held while the language changes twice. The address check at the end needs
    // the same object after the return to EN, so a language's fonts must outlive a change to
    // another one.
    const plat::Font& english = host::GetLanguageFont(-1);
    folder.Write("config.ini", "[TRANSMITTER]\nTYPE=HART\n[LANGUAGE]\nKEY=RU\n");
    ASSERT_TRUE(Global().Init(folder.Dir()));
    const plat::Font& russian = host::GetLanguageFont(-1);
    EXPECT_NE(russian.RequestedFace(), english.RequestedFace());
    EXPECT_LT(russian.PixelHeight(), english.PixelHeight());  // 10 points, English 11
    folder.Write("config.ini", "[TRANSMITTER]\nTYPE=HART\n[LANGUAGE]\nKEY=EN\n");
    ASSERT_TRUE(Global().Init(folder.Dir()));
    EXPECT_EQ(&host::GetLanguageFont(-1), &english);
}

class PollDialog : public HostWindows {
protected:
    // The order matters: the port path is read once the simulator has started, comports.ini then
    // maps COM3 to it, and OpenHartPort(3) comes last because it needs that mapping.
    void OpenSim(std::initializer_list<int> addresses) {
        for (int a : addresses) sim.AddModel("Hart5Generic", static_cast<uint8_t>(a));
        std::string err;
        ASSERT_TRUE(sim.Start(&err)) << err;
        folder.Write("comports.ini", "[PORTS]\nCOM3=" + sim.PortPath() + "\n");
        ASSERT_EQ(Global().hart.OpenHartPort(3), 1);
    }
    // The host side is torn down while the simulator still runs, so the far end of its line is
    // there until the host has finished.
    void TearDown() override {
        HostWindows::TearDown();
        sim.Stop();
    }
    plat::HWND Item(int id) { return plat::GetDlgItem(dlg.GetSafeHwnd(), id); }
    sim::FieldSimulator sim;
    host::CPollDlg dlg;
};

TEST_F(PollDialog, SearchesTheChosenRangeListsDevicesAndReturnsTheChoice) {
    OpenSim({2, 3});
    ASSERT_TRUE(dlg.Create(nullptr));
    plat::ShowWindow(dlg.GetSafeHwnd(), plat::SW_SHOW);
    EXPECT_EQ(plat::GetWindowText(dlg.GetSafeHwnd()), "Polling Address 0-63");
    EXPECT_EQ(plat::GetWindowText(Item(1005)), "From:");
    EXPECT_EQ(plat::ComboGetCount(Item(1024)), 64);
    EXPECT_EQ(plat::ComboGetCurSel(Item(1025)), 63);
    EXPECT_FALSE(plat::IsWindowEnabled(Item(1003)));

    // A combo index equals its address, so this searches 1 to 4, where the models at 2 and 3
    // answer. A row's item data holds the address, not the row number: row 1 gives 3.
    plat::test::SelectIndex(Item(1024), 1);
    plat::test::SelectIndex(Item(1025), 4);
    plat::test::Click(Item(1026));
    EXPECT_EQ(plat::GetWindowText(Item(1026)), "Stop");
    EXPECT_FALSE(plat::IsWindowEnabled(Item(1002)));
    // The search's end sets the button text first and enables Cancel last.
    ASSERT_TRUE(plat::test::WaitFor(
        [&] { return plat::GetWindowText(Item(1026)) == "Polling" && plat::IsWindowEnabled(Item(1002)); }, 60000));
    ASSERT_EQ(plat::ListGetCount(Item(1008)), 2);
    EXPECT_EQ(plat::ListGetText(Item(1008), 0), "Address 2: PT-205  ");
    EXPECT_EQ(plat::ListGetItemData(Item(1008), 1), 3);
    EXPECT_TRUE(plat::IsWindowEnabled(Item(1003)));
    EXPECT_TRUE(plat::IsWindowEnabled(Item(1002)));
    EXPECT_EQ(Global().hart.attempts, 3);
    plat::test::SaveScreenshot(dlg.GetSafeHwnd(), plat::test::OutputDir() + "host_poll_dialog.png");

    // Without a device chosen, Connect explains itself.
    plat::test::AnswerMessageBox(plat::IDOK);
    // The first click finds no row selected and brings up the message, the second takes address 3
    // from row 1. One box in total shows that the second click raised none.
    plat::test::Click(Item(1003));
    plat::ListSetCurSel(Item(1008), 1);
    plat::test::Click(Item(1003));
    plat::test::Settle();
    EXPECT_EQ(dlg.chosenAddress, 3);
    auto boxes = plat::test::MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Please select a device first.");
}

TEST_F(PollDialog, ReversedRangeIsRefusedAndStoppingKeepsWhatWasFound) {
    OpenSim({0});
    ASSERT_TRUE(dlg.Create(nullptr));
    plat::ShowWindow(dlg.GetSafeHwnd(), plat::SW_SHOW);
    plat::test::SelectIndex(Item(1024), 10);
    plat::test::SelectIndex(Item(1025), 3);
    plat::test::AnswerMessageBox(plat::IDOK);
    plat::test::Click(Item(1026));
    plat::test::Settle();
    auto boxes = plat::test::MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, host::GetDictText("POLL_MSG_S1"));
    EXPECT_EQ(boxes[0].caption, "Error");

    plat::test::SelectIndex(Item(1024), 0);
    plat::test::SelectIndex(Item(1025), 63);
    plat::test::Click(Item(1026));
    // The search runs on after the click returns, so the test waits for the row of address 0
    // before it presses the same button again to stop.
    ASSERT_TRUE(plat::test::WaitFor([&] { return plat::ListGetCount(Item(1008)) == 1; }, 30000));
    plat::test::Click(Item(1026));  // stop
    plat::test::Settle();
    EXPECT_EQ(plat::GetWindowText(Item(1026)), "Polling");
    EXPECT_EQ(plat::ListGetCount(Item(1008)), 1);
    EXPECT_EQ(Global().hart.attempts, 3);
    // A low request count shows that the search really ended early and did not go on through the
    // 64 addresses in the background.
    EXPECT_LT(sim.Requests().size(), 10u);
}

}  // namespace
