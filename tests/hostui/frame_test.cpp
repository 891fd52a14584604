// The frame's progress, tree, closing and port messages with the real
// windows.
#include <platform/serial.h>
#include <platform/text.h>
#include <pty.h>
#include <unistd.h>

#include "window_fixture.h"
#include "windows/device_pane.h"

namespace {

using namespace host;
using plat::HTREEITEM;
using hostui::WindowTest;

// Opens the main window during SetUp, so settings that the window must find at its start cannot be
// written from a test body here. FrameRs485 below opens its window by hand for that reason.
class Frame : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        OpenFrame();
    }
    // Reads the bar in status pane 2, which can differ from the step the frame stores, as the
    // negative step below shows.
    int Percent() { return plat::ProgressGetPos(frame->GetPaneProgress(2)); }
};

TEST_F(Frame, ProgressStepsAndCaps) {
    FrameSend(kMsgProgressStep);  // before any start: nothing
    EXPECT_EQ(frame->ProgressStep(), 0);
    EXPECT_EQ(Percent(), 0);

    // With a total of 4 a step is worth 25 percent. The fifth step is sent on purpose: the stored
    // step stays at 4 and the bar at 100.
    FrameSend(kMsgProgressStart, 4);
    std::vector<int> shown;
    for (int i = 0; i < 5; ++i) {
        FrameSend(kMsgProgressStep);
        shown.push_back(Percent());
    }
    EXPECT_EQ(shown, (std::vector<int>{25, 50, 75, 100, 100}));
    EXPECT_EQ(frame->ProgressStep(), 4);

    // The answers come back through the pointers passed as LPARAM, so both variables must stay
    // alive until the send has returned.
    int32_t total = 0, step = 0;
    FrameSend(kMsgProgressGetTotal, 0, reinterpret_cast<plat::LPARAM>(&total));
    FrameSend(kMsgProgressGetStep, 0, reinterpret_cast<plat::LPARAM>(&step));
    EXPECT_EQ(total, 4);
    EXPECT_EQ(step, 4);

    // Setting a step is limited at the top alone: 100 becomes 4, the total. A value of -3 is
    // stored as it is, which also shows that the WPARAM is read back as a signed number, and the
    // bar keeps its last position of 100. Setting 0 moves the bar back to 0.
    FrameSend(kMsgProgressSetStep, 100);
    EXPECT_EQ(frame->ProgressStep(), 4);
    EXPECT_EQ(Percent(), 100);
    FrameSend(kMsgProgressSetStep, static_cast<plat::WPARAM>(-3));
    EXPECT_EQ(frame->ProgressStep(), -3);
    EXPECT_EQ(Percent(), 100);
    FrameSend(kMsgProgressSetStep, 0);
    EXPECT_EQ(Percent(), 0);
    // 1140 changes the total only.
    FrameSend(kMsgProgressSetTotal, 8);
    // The new total leaves the step at 0; a start message is not needed to change it.
    EXPECT_EQ(frame->ProgressTotal(), 8);
    EXPECT_EQ(frame->ProgressStep(), 0);
}

// The view's pages are larger than many screens: the window opens inside
// the work area, the status bar included, and the view scrolls.
TEST_F(Frame, FirstSizeIsInsideTheScreensWorkArea) {
    const plat::RECT work = plat::GetWorkArea(frame->GetSafeHwnd());
    const plat::RECT r = frame->GetWindowRect();
    ASSERT_GT(work.Width(), 0);
    EXPECT_GE(r.left, work.left);
    EXPECT_GE(r.top, work.top);
    EXPECT_LE(r.right, work.right);
    EXPECT_LE(r.bottom, work.bottom);
}

// The window is fitted again when its frame changes, never against the
// user: moved partly off the work area and made larger, it stays so.
TEST_F(Frame, AMoveOrResizeOfTheUsersIsKept) {
    const plat::RECT work = plat::GetWorkArea(frame->GetSafeHwnd());
    const plat::RECT r = frame->GetWindowRect();
    ASSERT_TRUE(plat::IsWindowVisible(frame->GetSafeHwnd()));
    // Half the window lies beyond the right edge of the work area. Its height becomes that of the
    // work area plus 40, since the top moves down by 40 and the bottom by 80, so a renewed fitting
    // would change both position and size.
    const plat::RECT moved{work.right - r.Width() / 2, work.top + 40, work.right + r.Width() / 2, work.bottom + 80};
    ASSERT_TRUE(plat::MoveWindow(frame->GetSafeHwnd(), moved.left, moved.top, moved.Width(), moved.Height(), true));
    // Gives a delayed fitting time to happen; without the wait the rectangle could be read before
    // the window is moved back.
    plat::test::Settle(50);
    const plat::RECT now = frame->GetWindowRect();
    EXPECT_EQ(now.left, moved.left);
    EXPECT_EQ(now.top, moved.top);
    EXPECT_EQ(now.Width(), moved.Width());
    EXPECT_EQ(now.Height(), moved.Height());
}

TEST_F(Frame, PortTextGoesToTheStatusPane) {
    const std::string text = "Port COM9";
    // The message carries a bare pointer to the characters, so the string has to live at least as
    // long as the send.
    FrameSend(kMsgSetPortText, reinterpret_cast<plat::WPARAM>(text.c_str()));
    EXPECT_EQ(frame->GetPaneText(1), text);
}

// A tree of 8 groups with 3, 3, 2, 2, 1, 1, 1 and 3 items.
void FillMenu() {
    // Starts from empty tables so nothing of an earlier plug-in or test remains. Call this before
    // kPaneFillTree, which builds the tree from these tables. Titles get a single digit added to
    // u'0', which works for group and item numbers up to 9.
    HostMenuTables& m = Global().menu;
    m = HostMenuTables{};
    const int counts[] = {3, 3, 2, 2, 1, 1, 1, 3};
    m.groupCount = 8;
    for (int g = 0; g < 8; ++g) {
        m.itemCount[g] = counts[g];
        m.groupTitle[g] = u"Group " + std::u16string(1, char16_t(u'0' + g));
        for (int i = 0; i < counts[g]; ++i)
            m.itemTitle[g][i] = u"Page " + std::u16string(1, char16_t(u'0' + g)) + u"." + std::u16string(1, char16_t(u'0' + i));
    }
}

TEST_F(Frame, TreeHoldsGroupsAndPagesWithTheirItemData) {
    ASSERT_NE(g_DevicePane, nullptr);
    CMyTreeCtrl& tree = g_DevicePane->Tree();
    // Before a plug-in: the mode's root alone.
    EXPECT_EQ(tree.GetItemText(tree.GetRootItem()), "HART Device");
    EXPECT_EQ(tree.GetChildItem(tree.GetRootItem()), nullptr);

    FillMenu();
    const std::string root = " HART Device(60A7-60A1-020503)";
    // The relay's WPARAM names the action for the device pane and its LPARAM carries the root's
    // text. The groups and pages come from the global menu tables instead.
    FrameSend(kMsgPaneRelay, kPaneFillTree, reinterpret_cast<plat::LPARAM>(root.c_str()));
    HTREEITEM r = tree.GetRootItem();
    EXPECT_EQ(tree.GetItemText(r), root);
    EXPECT_EQ(tree.GetItemData(r), -1);
    EXPECT_TRUE(plat::TreeGetItemBold(tree, r));
    std::vector<std::vector<int32_t>> data;
    // Item data tells the kinds of node apart: -1 for the root, -2 for a group, and for a page the
    // group number times 65536 plus the item number. Group 1, item 2 is therefore 65538, and group
    // 7, item 1 is 458753.
    for (HTREEITEM g = tree.GetChildItem(r); g; g = tree.GetNextSiblingItem(g)) {
        EXPECT_EQ(tree.GetItemData(g), -2);
        EXPECT_TRUE(plat::TreeGetItemBold(tree, g));
        EXPECT_TRUE(plat::TreeIsExpanded(tree, g));
        data.emplace_back();
        for (HTREEITEM i = tree.GetChildItem(g); i; i = tree.GetNextSiblingItem(i)) data.back().push_back(tree.GetItemData(i));
    }
    ASSERT_EQ(data.size(), 8u);
    EXPECT_EQ(data[0], (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(data[1], (std::vector<int32_t>{65536, 65537, 65538}));
    EXPECT_EQ(data[7], (std::vector<int32_t>{7 * 65536, 7 * 65536 + 1, 7 * 65536 + 2}));

    // A connect while loaded resets it to the root.
    FrameSend(kMsgPaneRelay, kPaneReset);
    // The menu tables are still filled at this point, so the reset must empty the tree itself and
    // bring back the plain root text.
    EXPECT_EQ(tree.GetChildItem(tree.GetRootItem()), nullptr);
    EXPECT_EQ(tree.GetItemText(tree.GetRootItem()), "HART Device");
}

TEST_F(Frame, TreeClicksChooseOnlyNewPagesAndTheRootShowsTheHomePage) {
    FillMenu();
    const std::string root = " HART Device";
    FrameSend(kMsgPaneRelay, kPaneFillTree, reinterpret_cast<plat::LPARAM>(root.c_str()));
    CMyTreeCtrl& tree = g_DevicePane->Tree();
    HTREEITEM r = tree.GetRootItem();
    HTREEITEM group = tree.GetChildItem(r);
    HTREEITEM page = tree.GetNextSiblingItem(tree.GetChildItem(group));  // Page 0.1
    CMyGlobal& g = Global();
    // A known start value for the group click: if the group's own data were forwarded, -2 would
    // appear here in place of -1.
    g.lastTreeItem = -1;

    ASSERT_TRUE(plat::TreeClickItem(tree, group));
    plat::test::Settle();
    EXPECT_EQ(g.lastTreeItem, -1);  // a group forwards nothing
    EXPECT_TRUE(HartPage()->IsWindowVisible());

    ASSERT_TRUE(plat::TreeClickItem(tree, page));
    plat::test::Settle();
    // Page 0.1 has the data 0 * 65536 + 1. Choosing it hides the home page, and the communication
    // state must be idle again afterwards, or the next click on the tree would be swallowed.
    EXPECT_EQ(g.lastTreeItem, 1);
    EXPECT_FALSE(HartPage()->IsWindowVisible());
    EXPECT_EQ(GetCommState(), kCommIdle);

    ASSERT_TRUE(plat::TreeClickItem(tree, r));
    plat::test::Settle();
    // The root's data is -1, so going home also forgets the last page, and that page would count
    // as new when clicked again.
    EXPECT_EQ(g.lastTreeItem, -1);
    EXPECT_TRUE(HartPage()->IsWindowVisible());
}

TEST_F(Frame, TreeIgnoresClicksAndSelectingKeysWhileBusy) {
    FillMenu();
    const std::string root = " HART Device";
    FrameSend(kMsgPaneRelay, kPaneFillTree, reinterpret_cast<plat::LPARAM>(root.c_str()));
    struct Case {
        plat::UINT message;
        plat::WPARAM key;
        bool consumedWhileBusy;
    };
    // A letter key is among the cases because a tree control can move its selection by typed
    // letters, just as by the arrow keys. Tab selects nothing in the tree and passes even while
    // busy.
    for (const Case c : {Case{plat::WM_LBUTTONDOWN, 0, true}, Case{plat::WM_KEYDOWN, plat::VK_DOWN, true},
                         Case{plat::WM_KEYDOWN, 'S', true}, Case{plat::WM_KEYDOWN, plat::VK_TAB, false}}) {
        plat::MSG msg;
        msg.hwnd = g_DevicePane->Tree().GetSafeHwnd();
        msg.message = c.message;
        msg.wParam = c.key;
        SetCommStateBusy();
        // True means the message was consumed before it reached the tree. The same message is sent
        // again when idle and must then pass, which ties the refusal to the busy state and not to
        // the key.
        EXPECT_EQ(plat::WalkPreTranslateTree(plat::kHostModule, msg), c.consumedWhileBusy) << c.message << " " << c.key;
        SetCommStateIdle();
        EXPECT_FALSE(plat::WalkPreTranslateTree(plat::kHostModule, msg)) << c.message << " " << c.key;
    }
}

TEST_F(Frame, ClosingWhileBusyIsRefusedAndIdleClosingDisconnects) {
    plat::test::AnswerMessageBox(plat::IDOK);
    // The state goes back to idle before the checks that can end the test early, so a failed
    // ASSERT does not leave it busy.
    SetCommStateBusy();
    EXPECT_FALSE(frame->OnClose());
    SetCommStateIdle();
    auto box = plat::test::LastMessageBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text, GetDictText("note_program_is_runing"));
    EXPECT_EQ(box->caption, GetDictText("note"));
    EXPECT_TRUE(plat::IsWindow(frame->GetSafeHwnd()));
    EXPECT_NE(Global().hartHomePage, nullptr);

    // The Home command is refused the same way while busy.
    plat::test::AnswerMessageBox(plat::IDOK);
    SetCommStateBusy();
    frame->View().OnHomeCommand();
    SetCommStateIdle();
    EXPECT_NE(Global().hartHomePage, nullptr);
    // One box from the refused closing and one from the refused Home command.
    EXPECT_EQ(plat::test::MessageBoxes().size(), 2u);
}

TEST_F(Frame, ClosingWhileIdleDropsPagesAndPortBeforeTheWindowGoes) {
    int master = -1, slave = -1;
    char name[128] = {};
    // A pseudo terminal stands in for the adapter: comports.ini maps COM3 to the slave's path. The
    // master stays open until the end, because closing it would hang up the line under the open
    // port.
    ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
    folder.Write("comports.ini", std::string("[PORTS]\nCOM3=") + name + "\n");
    ASSERT_TRUE(Global().serialPort.Open(3, 1200, 8, 0, 1));
    EXPECT_TRUE(plat::Window::FromHandle(frame->GetSafeHwnd()) != nullptr);
    // The closing goes through the message queue like a user's, so nothing has happened until
    // Settle() runs it. The frame object is still asked for its handle after its window has gone.
    frame->PostMessage(plat::WM_CLOSE, 0, 0);
    plat::test::Settle();
    EXPECT_FALSE(Global().serialPort.IsOpen());
    EXPECT_EQ(Global().hartHomePage, nullptr);
    EXPECT_EQ(g_DevicePane, nullptr);
    EXPECT_FALSE(plat::IsWindow(frame->GetSafeHwnd()));
    EXPECT_TRUE(plat::test::MessageBoxes().empty());
    close(master);
    close(slave);
}

TEST_F(Frame, RemovedPortClosesItAndArrivalReopensIt) {
    int master = -1, slave = -1;
    char name[128] = {};
    ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
    folder.Write("comports.ini", std::string("[PORTS]\nCOM3=") + name + "\n");
    ASSERT_TRUE(Global().serialPort.Open(3, 1200, 8, 0, 1));

    // Another port going away changes nothing.
    frame->OnPortRemoved("COM4");
    EXPECT_TRUE(Global().serialPort.IsOpen());

    plat::test::AnswerMessageBox(plat::IDOK);
    // The name is matched without regard to case, since COM3 was opened, while the message repeats
    // it as it was passed in. The status pane and the home page both fall back to their texts for
    // no port.
    frame->OnPortRemoved("com3");
    EXPECT_FALSE(Global().serialPort.IsOpen());
    EXPECT_EQ(frame->GetPaneText(1), GetDictText("com_port"));
    EXPECT_EQ(HartPage()->GetDlgItemText(1007), GetDictText("note_com_setting"));
    auto box = plat::test::LastMessageBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text, "The serial port com3 was removed.");

    // The configured adapter comes back: reopened with the HART settings.
    plat::test::AnswerMessageBox(plat::IDOK);
    frame->OnPortArrival("COM3");
    EXPECT_TRUE(Global().serialPort.IsOpen());
    EXPECT_EQ(Global().serialPort.Baud(), 1200);
    EXPECT_EQ(Global().serialPort.ParityCode(), 1);
    EXPECT_EQ(frame->GetPaneText(1), "COM3");
    EXPECT_EQ(HartPage()->GetDlgItemText(1007), "The Current Port COM3");
    // A port that is not the configured one, or arrives while one is open,
    // changes nothing.
    const size_t boxes = plat::test::MessageBoxes().size();
    // Boxes are recorded throughout the test, so the count is taken first and compared after both
    // arrivals.
    frame->OnPortArrival("COM3");
    frame->OnPortArrival("COM4");
    EXPECT_EQ(plat::test::MessageBoxes().size(), boxes);
    // Needed for the last part as well: with a port still open the next arrival would be ignored
    // and the failure to open never reached.
    Global().serialPort.Close();
    close(master);
    close(slave);

    // An adapter that announces itself but cannot be opened says so.
    folder.Write("comports.ini", "[PORTS]\nCOM3=" + folder.Dir() + "no-such-device\n");
    plat::test::AnswerMessageBox(plat::IDOK);
    frame->OnPortArrival("COM3");
    EXPECT_FALSE(Global().serialPort.IsOpen());
    EXPECT_EQ(frame->GetPaneText(1), GetDictText("com_port"));
    EXPECT_EQ(HartPage()->GetDlgItemText(1007), GetDictText("note_com_setting"));
    box = plat::test::LastMessageBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text, plat::SafeFormat(GetDictText("err_com_reconnect"), GetDictText("note_com_setting")));
    EXPECT_EQ(box->caption, GetDictText("error"));
}

}  // namespace

namespace {

// Leaves the window closed after SetUp, so that the test can write com.ini before OpenFrame().
class FrameRs485 : public hostui::WindowTest {
protected:
    FrameRs485() : WindowTest("RS485", "EN") {}
};

// Outside the HART connection kinds the adapter comes back with the line
// settings of "com.ini", silently.
TEST_F(FrameRs485, ArrivedPortReopensWithTheStoredSettings) {
    int master = -1, slave = -1;
    char name[128] = {};
    ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
    folder.Write("comports.ini", std::string("[PORTS]\nCOM3=") + name + "\n");
    folder.Write("com.ini", "[COM]\nPORT=3\nBAND=9600\nDATA=7\nPARITY=2\nSTOPBIT=2\n");
    OpenFrame();
    // Makes sure no port is open, whatever the start of the window did, because an arrival is
    // ignored otherwise. The stored 9600 and parity code 2 differ from the 1200 and 1 used for
    // HART, so the checks tell the two sources of settings apart.
    host::Global().serialPort.Close();
    frame->OnPortArrival("COM3");
    host::CMySerialPort& port = host::Global().serialPort;
    ASSERT_TRUE(port.IsOpen());
    EXPECT_EQ(port.Baud(), 9600);
    EXPECT_EQ(port.ParityCode(), 2);
    EXPECT_EQ(port.StopCode(), 2);
    EXPECT_TRUE(plat::test::MessageBoxes().empty());
    port.Close();
    close(master);
    close(slave);
}

}  // namespace
