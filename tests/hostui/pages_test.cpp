// The start page and the home pages: mode switch, status lines and their
// colours, the Chinese layout of the HART page.
#include <platform/ini.h>

#include "window_fixture.h"

namespace {

using namespace host;
using hostui::WindowTest;

using hostui::ModeLang;

// Runs once for each mode and language pair of the suite below; the pair reaches the program
// folder's configuration through the ModeLangTest constructor.
class HomePage : public hostui::ModeLangTest {
protected:
    // The base SetUp has to come first, because it runs Global().Init on the test's folder, and
    // the frame opened next takes its mode and language from there.
    void SetUp() override {
        WindowTest::SetUp();
        OpenFrame();
    }
    CConnectionHomePage* Page() { return CMARBOLTView::CurrentHomePage(); }
};

// Not connected the lines are red, the labels follow the state line; once a
// device is known everything is green, in every language.
TEST_P(HomePage, StatusLinesAreRedUntilConnectedThenGreen) {
    CConnectionHomePage* page = Page();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetDlgItemText(1015), GetDictText("HD_STATIC_S7"));
    // The third label has another control id in RS485 mode, 1030 instead of 1010; the other five
    // ids are the same for all modes.
    const int third = std::string(GetParam().mode) == "RS485" ? 1030 : 1010;
    for (int id : {1015, 1013, 1014, 1028, 1027, third}) EXPECT_EQ(page->StatusColour(id), kStatusRed) << id;

    CMyHartComm& h = Global().hart;
    // These fields stand in for what a real connect would have read. The last three identity bytes
    // 00 12 34 are the device number, 0x001234 = 4660, which the checks below expect in decimal.
    h.manufacturer = 0x26;
    h.deviceType = 0x03;
    h.universalRevision = 5;
    h.identityBytes = {0xA6, 0x03, 0x00, 0x12, 0x34};
    h.SetPollAddress(5);  // the HART page names the short address it connected at
    // The fourth value, 7, is the one the ZELT page shows as "V7"; the HART page takes its number
    // from the identity bytes above.
    Global().identity = {0x26, 0x03, 0, 7, 0, 0};
    SendViewCommand(kViewShowConnected, 0);
    EXPECT_EQ(page->GetDlgItemText(1015), GetDictText("connected"));
    // Manufacturer 0x26 and device type 0x03 are each padded to four hex digits and joined: 0026
    // and 0003 give 00260003.
    EXPECT_EQ(page->GetDlgItemText(1013), "00260003");
    const std::string mode = GetParam().mode;
    // One control has three forms: ZELT shows the version, HART the poll address 5 with the device
    // number in brackets, RS485 the device number alone.
    EXPECT_EQ(page->GetDlgItemText(1014), mode == "ZELT" ? "V7" : mode == "HART" ? "5 (4660)" : "4660");
    // The address belongs to the global HART master, not to this test, so it is put back to 0 as
    // soon as the text that needs it is checked.
    h.SetPollAddress(0);
    if (mode == "HART") {
        EXPECT_EQ(page->GetDlgItemText(1016), "HART5");
    }
    for (int id : {1015, 1013, 1014, 1028, 1027, third}) EXPECT_EQ(page->StatusColour(id), kStatusGreen) << id;
    plat::test::SaveScreenshot(frame->GetSafeHwnd(), plat::test::OutputDir() + "hostui_home_" + mode + "_" +
                                                         GetParam().lang + "_connected.png");

    // A later device that answers but has no plug-in: back to not connected.
    SendViewCommand(kViewShowNotConnected, 0);
    // Not only the colour goes back: the value lines must lose the old device's texts too, so that
    // the page never shows 00260003 beside a red state line.
    EXPECT_EQ(page->StatusColour(1015), kStatusRed);
    EXPECT_EQ(page->GetDlgItemText(1013), GetDictText("HD_STATIC_S8"));
    EXPECT_EQ(page->GetDlgItemText(1014), GetDictText("HD_STATIC_S8"));
}

// Seven of the nine pairs of mode and language; ZELT with EN and RS485 with CN are not run here.
// The text fit test covers all nine.
INSTANTIATE_TEST_SUITE_P(Modes, HomePage,
                         ::testing::Values(ModeLang{"HART", "EN"}, ModeLang{"HART", "RU"}, ModeLang{"ZELT", "CN"},
                                           ModeLang{"ZELT", "RU"}, ModeLang{"HART", "CN"}, ModeLang{"RS485", "EN"},
                                           ModeLang{"RS485", "RU"}),
                         hostui::ModeLangName);

// The words are compared exactly: "offline" in lower case and the empty text do not count as
// offline. The Chinese words are recognised without a frame or a configured language, as this test
// has no fixture.
TEST(StatusWords, OnlyTheOfflineAndUnknownWordsAreRed) {
    EXPECT_TRUE(CConnectionHomePage::IsOfflineText("离线"));
    EXPECT_TRUE(CConnectionHomePage::IsOfflineText("Offline"));
    EXPECT_FALSE(CConnectionHomePage::IsOfflineText(""));
    EXPECT_FALSE(CConnectionHomePage::IsOfflineText("offline"));
    EXPECT_TRUE(CConnectionHomePage::IsUnknownText("未知"));
    EXPECT_FALSE(CConnectionHomePage::IsUnknownText("00260003"));
}

// Fixes the mode to HART and leaves the language to the two derived classes, since TEST_F needs a
// fixture that can be built without arguments.
class HartLayout : public WindowTest {
protected:
    explicit HartLayout(const char* lang) : WindowTest("HART", lang) {}
    // Rectangles of the labels and values in the page.
    std::vector<plat::RECT> Rects() {
        std::vector<plat::RECT> r;
        // The order matters to the tests, which go by index: 0 to 3 are the labels, 4 to 7 the
        // values.
        for (int id : {1027, 1028, 1010, 1011, 1015, 1013, 1014, 1016})
            r.push_back(plat::GetWindowRectInParent(HartPage()->GetDlgItem(id)));
        return r;
    }
};
class HartLayoutEn : public HartLayout {
protected:
    HartLayoutEn() : HartLayout("EN") {}
};
class HartLayoutCn : public HartLayout {
protected:
    HartLayoutCn() : HartLayout("CN") {}
};

TEST_F(HartLayoutEn, KeepsTheTemplateLayout) {
    OpenFrame();
    const auto r = Rects();
    EXPECT_EQ(r[0].Width(), plat::DuToPixelsX(150));
    EXPECT_EQ(r[4].left, plat::DuToPixelsX(196));
}

TEST_F(HartLayoutCn, NarrowsTheLabelsAndMovesTheValuesLeft) {
    OpenFrame();
    const auto r = Rects();
    const int labelWidth = plat::DuToPixelsX(150);
    // Shift and label width are truncated separately, as the expected values below are. With a
    // label of 225 pixels the shift is 67 (from 67.5) and the width 157 (from 157.5), so the two
    // need not add up to 225.
    const int shift = static_cast<int>(0.3 * labelWidth);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(r[i].left, plat::DuToPixelsX(40)) << i;
        EXPECT_EQ(r[i].Width(), static_cast<int>(0.7 * labelWidth)) << i;
    }
    for (int i = 4; i < 8; ++i) {
        EXPECT_EQ(r[i].left, plat::DuToPixelsX(196) - shift) << i;
        // The right edge has no shift in it, so a value that starts further left is also wider by
        // the shift.
        EXPECT_EQ(r[i].right, plat::DuToPixelsX(196) + plat::DuToPixelsX(300)) << i;
    }
    // The Chinese logo.
    EXPECT_EQ(plat::StaticGetBitmap(HartPage()->GetDlgItem(1004)), plat::LoadBitmap(plat::kHostModule, 324));
}

// Starts in mode MAIN, in which the start page stands in place of a home page.
class StartPageSwitch : public WindowTest {
protected:
    StartPageSwitch() : WindowTest("MAIN", "EN") {}
};

TEST_F(StartPageSwitch, ButtonStoresTheModeAndBuildsThatHomePage) {
    OpenFrame();
    CMyGlobal& g = Global();
    ASSERT_NE(g.startPage, nullptr);
    EXPECT_EQ(g_DevicePane, nullptr);
    EXPECT_FALSE(frame->IsCommandEnabled(res::kCmdConnect));
    // Enter and Escape do nothing on the start page.
    plat::test::PressKey(static_cast<CHomeMain*>(g.startPage)->GetDlgItem(1036), plat::VK_ESCAPE);
    plat::test::Settle();
    ASSERT_NE(g.startPage, nullptr);

    plat::test::Click(static_cast<CHomeMain*>(g.startPage)->GetDlgItem(1037));
    plat::test::Settle();
    // The choice must be both in the file, for the next start, and in Global().mode, for the
    // running program.
    EXPECT_EQ(plat::IniReadString(g.GetConfigIniPath(), "TRANSMITTER", "TYPE"), "RS485");
    EXPECT_EQ(g.mode, "RS485");
    // The start page pointer has to be cleared, as the page it named is replaced by the new home
    // page.
    EXPECT_EQ(g.startPage, nullptr);
    ASSERT_NE(g.rs485HomePage, nullptr);
    EXPECT_NE(g_DevicePane, nullptr);
    EXPECT_TRUE(frame->IsCommandEnabled(res::kCmdConnect));

    // Home goes back to the start page and drops the tree pane.
    frame->View().OnHomeCommand();
    // Nothing is settled between the command and these checks, so the way back must be complete
    // when OnHomeCommand returns.
    EXPECT_EQ(plat::IniReadString(g.GetConfigIniPath(), "TRANSMITTER", "TYPE"), "MAIN");
    EXPECT_NE(g.startPage, nullptr);
    EXPECT_EQ(g.rs485HomePage, nullptr);
    EXPECT_EQ(g_DevicePane, nullptr);
}

TEST_F(StartPageSwitch, StartPageStaysCentredWhenTheFrameIsResized) {
    OpenFrame();
    auto* page = static_cast<CHomeMain*>(Global().startPage);
    ASSERT_NE(page, nullptr);
    // Two sizes in turn show that the place is worked out again at each resize and not just once
    // when the page is made.
    for (const auto& [w, h] : {std::pair{1900, 1400}, std::pair{2400, 1600}}) {
        frame->MoveWindow(0, 0, w, h, true);
        plat::test::Settle();
        const plat::RECT view = plat::GetClientRect(frame->GetView());
        const plat::RECT r = plat::GetWindowRectInParent(page->GetSafeHwnd());
        // Centred across, but a third of the free height from the top: in a view of 1000 x 900 a
        // page of 600 x 600 stands at left 200, top 100.
        EXPECT_EQ(r.left, (view.Width() - r.Width()) / 2) << w;
        EXPECT_EQ(r.top, (view.Height() - r.Height()) / 3) << h;
    }
}

// The fixture has already run Init with MAIN, so the file is rewritten and Init run again before
// the frame exists. Global().mode reads "HART" and still no page is made, so the mode field alone
// does not tell that a page exists.
TEST_F(StartPageSwitch, LowerCaseModeGivesNoPage) {
    folder.Write("config.ini", "[TRANSMITTER]\nTYPE=hart\n[LANGUAGE]\nKEY=EN\n");
    ASSERT_TRUE(Global().Init(folder.Dir()));
    EXPECT_EQ(Global().mode, "HART");
    OpenFrame();
    EXPECT_EQ(Global().startPage, nullptr);
    EXPECT_EQ(Global().hartHomePage, nullptr);
}

}  // namespace

namespace {

class TreeChinese : public hostui::WindowTest {
protected:
    TreeChinese() : WindowTest("ZELT", "CN") {}
};

// Chinese items are 26 pixels high until the tree is reset, 24 afterwards;
// before a connect the root names the connection kind alone.
TEST_F(TreeChinese, ItemHeightAndRootText) {
    OpenFrame();
    ASSERT_NE(host::g_DevicePane, nullptr);
    host::CMyTreeCtrl& tree = host::g_DevicePane->Tree();
    EXPECT_EQ(plat::TreeGetItemHeight(tree), 26);
    EXPECT_EQ(tree.GetItemText(tree.GetRootItem()), host::GetDictText("zelt_dev"));
    // The reset goes the way other code reaches the pane, through the frame's relay, and the new
    // height must hold right after the call.
    host::SendFrameRelay(host::kPaneReset, "");
    EXPECT_EQ(plat::TreeGetItemHeight(tree), 24);
    // Host code 166: the root gets the identity of the HART master.
    host::CMyHartComm& h = host::Global().hart;
    // The numbers differ so that their places in the text can be told apart: 02 is
    // guardedRevision[2], 05 is identityDetails[3] and 03 is guardedRevision[0], which gives
    // 020503.
    h.manufacturer = 0x60A7;
    h.deviceType = 0x60A1;
    h.guardedRevision = {3, 0, 2, 0};
    h.identityDetails[3] = 5;
    // Sent and not posted, so the root text has changed by the time the next line reads it.
    plat::SendMessage(frame->GetSafeHwnd(), host::kMsgRefreshTreeRoot, 0, 0);
    EXPECT_EQ(tree.GetItemText(tree.GetRootItem()), " " + host::GetDictText("zelt_dev") + "(60A7-60A1-020503)");
}

}  // namespace
