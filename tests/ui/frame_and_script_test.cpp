// The frame pieces, trees, tabs, lists, the keyboard chain, file dialogs,
// owner drawing and the script driver.

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <QApplication>
#include <QMouseEvent>
#include <QScrollArea>
#include <QTreeWidget>
#include <QWheelEvent>

#include "ui_fixture.h"

using namespace plat;
using namespace uitest;

namespace {

// Frame whose answer to a close is switchable: OnClose returns the opposite of refuse, so one test
// can send WM_CLOSE twice and see both outcomes. OnCommand claims each command by returning true.
class TestFrame : public FrameWindow {
public:
    bool refuse = false;
    std::vector<int> commands;
    bool OnClose() override { return !refuse; }
    bool OnCommand(int id, UINT, HWND) override {
        commands.push_back(id);
        return true;
    }
};

}  // namespace

// Builds a whole frame in the order frame, toolbar, status bar, view, pane, then reads each piece
// back through the frame. The later steps depend on the earlier ones: the page goes into the view,
// the wheel scrolls it, and the last close must take all of them down.
TEST_F(UiTest, FramePiecesToolbarStatusViewAndPane) {
    TestFrame frame;
    ASSERT_TRUE(frame.CreateFrame("Frame 标题", 800, 500));
    ASSERT_TRUE(frame.CreateToolbar({{32771, "连接\n连接", nullptr, ""}, {32772, "设置\n设置", nullptr, ""}}));
    // Panes are addressed below by position, not by id: index 1 is the entry with id 32781, and
    // index 2 the one with id 32780, whose last field is true and which yields a progress bar.
    ASSERT_TRUE(frame.CreateStatusBar({{0, 0, "ready"}, {32781, 100, "COMM"}, {32780, 300, "", true}}));
    Window view;
    // The view's content, 1300 by 1100, is larger than the 800 by 500 frame. Without that surplus
    // there would be nothing to scroll and the wheel check further down could not pass.
    ASSERT_TRUE(frame.CreateView(view, 1300, 1100));
    Window pane;
    ASSERT_TRUE(frame.CreateDockPane(pane, "HART", 200, 3001));
    ShowWindow(frame, SW_SHOW);
    EXPECT_EQ(frame.GetWindowText(), "Frame 标题");
    EXPECT_EQ(frame.GetView(), view.GetSafeHwnd());
    EXPECT_EQ(frame.GetDockPane(), pane.GetSafeHwnd());
    EXPECT_TRUE(frame.SetPaneText(1, "COM3"));
    EXPECT_EQ(frame.GetPaneText(1), "COM3");
    HWND bar = frame.GetPaneProgress(2);
    ASSERT_NE(bar, nullptr);
    ProgressSetPos(bar, 25);
    EXPECT_EQ(ProgressGetPos(bar), 25);
    frame.EnableToolbarButton(32772, false);
    EXPECT_FALSE(frame.IsToolbarButtonEnabled(32772));
    EXPECT_TRUE(frame.IsToolbarButtonEnabled(32771));

    // A page re-parented into the view, placed and shown.
    RecordingDialog page(kPopupDialog);
    ASSERT_TRUE(page.Create());
    // The page was created as a popup of its own; from here its position counts from the view's
    // corner, which is why the rectangle in the parent starts at 30.
    SetParent(page, view);
    // SWP_NOSIZE makes the two zeros for width and height be ignored, so the page keeps the size
    // its template gave it.
    SetWindowPos(page, HWND_TOP, 30, 30, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    EXPECT_TRUE(IsWindowVisible(page));
    EXPECT_EQ(GetWindowRectInParent(page).left, 30);
    frame.ScrollViewToTop();

    // The view takes no focus of its own (Tab passes it by), and the wheel
    // scrolls it all the same.
    QScrollArea* area = nullptr;
    // The Qt widget behind the view is found by type, and the last visible match wins. The test
    // therefore relies on no other scroll area being visible at this point.
    for (QWidget* w : QApplication::allWidgets())
        if (auto* a = qobject_cast<QScrollArea*>(w); a && a->isVisible()) area = a;
    ASSERT_TRUE(area);
    const QPointF at(60, 60);
    // One wheel notch towards the user: an angle delta of -120 scrolls down, so the position must
    // rise above 0. The pixel delta is left empty, which leaves the angle as the only measure.
    QWheelEvent wheel(at, area->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // Sent straight to the viewport, so the event arrives before the next line and needs neither
    // the focus nor a real pointer.
    QApplication::sendEvent(area->viewport(), &wheel);
    EXPECT_GT(GetScrollPos(view, SB_VERT), 0);
    frame.ScrollViewToTop();
    EXPECT_EQ(GetScrollPos(view, SB_VERT), 0);

    // Closing can be refused; otherwise the frame goes.
    frame.refuse = true;
    // SendMessage returns only after the close has been handled, so the window's existence can be
    // checked at once, without pumping.
    SendMessage(frame, WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindow(frame));
    frame.refuse = false;
    // The handle is copied before the close, so the check afterwards asks about the window that
    // was there, whatever the object holds by then.
    HWND fh = frame;
    SendMessage(frame, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(fh));
    EXPECT_FALSE(IsWindow(view));
    // The page had become a child of the view, so it is destroyed along with it although its own
    // object is still in scope.
    EXPECT_FALSE(IsWindow(page.GetSafeHwnd()));
}

// A close of the main window that comes while a box is open over it ends
// the box first (a question with No), and the frame goes only once the
// box has returned to its caller.
TEST_F(UiTest, MainWindowCloseEndsAnOpenBoxFirstAndComesAgainAfterIt) {
    TestFrame frame;
    ASSERT_TRUE(frame.CreateFrame("Frame", 400, 300));
    ShowWindow(frame, SW_SHOW);
    const HWND fh = frame;
    // Posted, not sent: the message stays queued until the box below runs its message loop, and so
    // arrives while the box is open. A sent close would be handled before the box existed.
    PostMessage(fh, WM_CLOSE, 0, 0);
    EXPECT_EQ(MessageBox(fh, "Write the settings?", "note", MB_YESNO | MB_ICONQUESTION), IDNO);
    // The frame must still exist here, since the caller of the box may go on using it. The close
    // takes effect only in the wait that follows.
    EXPECT_TRUE(IsWindow(fh));
    EXPECT_TRUE(test::WaitFor([&] { return !IsWindow(fh); }, 5000));
}

// The boxes of a thread told to stop are not shown: each gives the answer
// that leaves things as they are, so no wait for its end can be held up.
TEST_F(UiTest, BoxesOfAThreadToldToStopAreNotShown) {
    Thread worker;
    std::vector<int> results;
    // The worker spins until it sees the stop request, so each box is asked for after the stop,
    // not before it.
    ASSERT_TRUE(worker.Start([&] {
        while (!StopRequested()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // The four types cover the different safe answers: No where there is no Cancel, Cancel
        // where there is one, OK where it is the only button. In the last type MB_DEFBUTTON2
        // points at No, yet Cancel is expected, so the default button does not decide.
        for (UINT type : {MB_YESNO, MB_OKCANCEL, MB_OK, MB_YESNOCANCEL | MB_DEFBUTTON2})
            results.push_back(MessageBox(nullptr, "Continue?", "note", type));
    }));
    EXPECT_FALSE(StopRequested());  // only the thread told to stop
    worker.RequestStop();
    // Waits for the thread to finish first, so Join(0) must succeed without waiting. The results
    // are read only after the join, when the worker can no longer write to them.
    ASSERT_TRUE(WaitNotified([&] { return !worker.Running(); }, 5000));
    ASSERT_TRUE(worker.Join(0));
    EXPECT_EQ(results, (std::vector<int>{IDNO, IDCANCEL, IDOK, IDCANCEL}));
    EXPECT_TRUE(test::UnansweredWindows().empty());
}

// Covers the tree calls in one pass: build, read back, click, hit test, delete. The page
// translates each click into the item data of the row that was hit, so the order of clicks can be
// compared as plain numbers.
TEST_F(UiTest, TreeItemsDataBoldExpandHitTestAndClicks) {
    struct Page : RecordingDialog {
        Page() : RecordingDialog(kPopupDialog) {}
        std::vector<int32_t> clicked;
        bool OnNotify(const NMHDR& hdr, LRESULT&) override {
            if (hdr.code != NM_CLICK) return false;
            // NM_CLICK names no item, so the handler takes the position of the message, converts
            // it to the tree's own coordinates and asks the tree what lies there.
            POINT p = ScreenToClient(hdr.hwndFrom, GetMessagePos());
            UINT flags = 0;
            HTREEITEM hit = TreeHitTest(hdr.hwndFrom, p, &flags);
            // The hit alone is not enough: a point beside the label also returns the row's item.
            // Only the flags tell whether the item itself was met.
            if (hit && (flags & TVHT_ONITEM)) clicked.push_back(TreeGetItemData(hdr.hwndFrom, hit));
            return true;
        }
        // A busy host swallows clicks on the tree before it sees them.
        bool busy = false;
        bool PreTranslateMessage(MSG& msg) override { return busy && msg.message == WM_LBUTTONDOWN; }
    };
    Page page;
    ASSERT_TRUE(page.Create());
    ShowWindow(page, SW_SHOW);
    HWND tree = GetDlgItem(page, IDC_TREE);
    HTREEITEM root = TreeInsertItem(tree, "HART");
    TreeSetItemData(tree, root, -1);
    TreeSetItemBold(tree, root, true);
    HTREEITEM g0 = TreeInsertItem(tree, "组 0", root);
    TreeSetItemData(tree, g0, -2);
    HTREEITEM i00 = TreeInsertItem(tree, "page 0,0", g0);
    TreeSetItemData(tree, i00, 0);
    HTREEITEM g1 = TreeInsertItem(tree, "组 1", root);
    HTREEITEM i12 = TreeInsertItem(tree, "page 1,2", g1);
    // The data matches the label: page 1,2 carries 1 * 65536 + 2 = 65538, and page 0,0 carries 0.
    // The root and the first group get negative values, which no such pair produces here.
    TreeSetItemData(tree, i12, 65536 + 2);
    TreeExpand(tree, g0);
    TreeExpand(tree, g1);
    // Every parent is expanded, otherwise the pages would have no visible row to click or measure.
    TreeExpand(tree, root);
    TreeSetItemHeight(tree, 24);
    TreeSetBkColor(tree, 0xC0C0C0);
    // The count covers all levels: the root, two groups and two pages.
    EXPECT_EQ(TreeGetCount(tree), 5);
    EXPECT_TRUE(TreeGetItemBold(tree, root));
    EXPECT_FALSE(TreeGetItemBold(tree, g0));
    EXPECT_EQ(TreeGetRootItem(tree), root);
    EXPECT_EQ(TreeGetChildItem(tree, root), g0);
    EXPECT_EQ(TreeGetNextSiblingItem(tree, g0), g1);
    EXPECT_EQ(TreeGetChildItem(tree, TreeGetChildItem(tree, root)), i00);
    EXPECT_EQ(TreeGetBkColor(tree), 0xC0C0C0u);
    EXPECT_EQ(TreeGetItemHeight(tree), 24);
    // Lets pending messages run before the first click, so that the clicks meet the tree as it
    // stands after all the changes above.
    PumpMessages(0);

    // The three clicks go from the deepest item up to the root, so the recorded data is 65538, -2,
    // -1 and the root is left selected.
    EXPECT_TRUE(TreeClickItem(tree, i12));
    EXPECT_TRUE(TreeClickItem(tree, g0));
    EXPECT_TRUE(TreeClickItem(tree, root));
    EXPECT_EQ(page.clicked, (std::vector<int32_t>{65538, -2, -1}));
    EXPECT_EQ(TreeGetSelectedItem(tree), root);
    // Right of the label and on empty space: no item is hit.
    RECT label{};
    // The last argument asks for the rectangle of the label only, not of the whole row. The next
    // point lies 4 pixels beyond its right edge.
    ASSERT_TRUE(TreeGetItemRect(tree, i00, &label, true));
    UINT flags = 0;
    // The row's item is still returned here; it is the flag TVHT_ONITEMRIGHT that says the label
    // was missed. A caller that looks only at the returned item would take this for a hit.
    EXPECT_EQ(TreeHitTest(tree, POINT{label.right + 4, (label.top + label.bottom) / 2}, &flags), i00);
    EXPECT_EQ(flags, TVHT_ONITEMRIGHT);
    // Five rows of 24 pixels take 120 pixels, so a point 3 pixels above the lower edge lies below
    // the last row as long as the tree is taller than that.
    EXPECT_EQ(TreeHitTest(tree, POINT{5, GetClientRect(tree).bottom - 3}, &flags), nullptr);
    EXPECT_EQ(flags, TVHT_NOWHERE);
    // With busy set, PreTranslateMessage consumes the button press, so no NM_CLICK follows and the
    // list stays at three entries.
    page.busy = true;
    TreeClickItem(tree, i00);
    EXPECT_EQ(page.clicked.size(), 3u);
    // Stale item handles are refused.
    TreeDeleteAllItems(tree);
    // The handle's old data was 65538, so 0 shows that the deleted item is no longer read. 0 is
    // also valid data, that of page 0,0 above, so a caller cannot tell a stale handle from the
    // value alone.
    EXPECT_EQ(TreeGetItemData(tree, i12), 0);
    EXPECT_FALSE(TreeSetItemText(tree, i12, "x"));
}

// The user's selection: a left click anywhere on a row (the expand button
// only expands), the keyboard; a right click or a drag selects nothing, and
// every change says how it came about.
TEST_F(UiTest, TreeSelectionFollowsTheUserAndSaysHow) {
    // Keeps one entry per selection change, with its cause and the new item, and counts clicks
    // separately. The two are apart because a click may change nothing and a change may come
    // without a click.
    struct Page : RecordingDialog {
        Page() : RecordingDialog(kPopupDialog) {}
        struct Change {
            UINT action;
            HTREEITEM item;
            // The defaulted comparison lets whole vectors of changes be compared in a single
            // check.
            bool operator==(const Change&) const = default;
        };
        std::vector<Change> changes;
        int clicks = 0;
        bool OnNotify(const NMHDR& hdr, LRESULT&) override {
            // A click is only counted; the handler still returns false for it, so it is not
            // claimed as handled.
            if (hdr.code == NM_CLICK) ++clicks;
            if (hdr.code != TVN_SELCHANGED) return false;
            // The header is the first member of NMTREEVIEW, so the cast holds, but only for codes
            // sent with that structure. The check of the code above must therefore come first.
            const auto& nm = reinterpret_cast<const NMTREEVIEW&>(hdr);
            changes.push_back({nm.action, nm.itemNew});
            return true;
        }
        bool busy = false;
        bool PreTranslateMessage(MSG& msg) override { return busy && msg.message == WM_LBUTTONDOWN; }
    };
    Page page;
    ASSERT_TRUE(page.Create());
    ShowWindow(page, SW_SHOW);
    HWND tree = GetDlgItem(page, IDC_TREE);
    HTREEITEM root = TreeInsertItem(tree, "HART");
    HTREEITEM group = TreeInsertItem(tree, "组", root);
    HTREEITEM first = TreeInsertItem(tree, "a", group);
    HTREEITEM second = TreeInsertItem(tree, "b", group);
    TreeExpand(tree, root);
    TreeExpand(tree, group);
    PumpMessages(0);
    const RECT client = GetClientRect(tree);
    // Measures the row anew on each call, because collapsing and expanding the group moves the
    // rows. A row without a rectangle, such as one in a collapsed group, is reported as a failure
    // here.
    auto rowMiddle = [&](HTREEITEM i) {
        RECT r{};
        EXPECT_TRUE(TreeGetItemRect(tree, i, &r, true));
        return (r.top + r.bottom) / 2;
    };
    using C = Page::Change;

    // The far right of a short row selects it, then the click is reported.
    ASSERT_TRUE(TreeClickAt(tree, POINT{client.right - 4, rowMiddle(first)}));
    EXPECT_EQ(TreeGetSelectedItem(tree), first);
    EXPECT_EQ(page.changes, (std::vector<C>{{TVC_BYMOUSE, first}}));
    EXPECT_EQ(page.clicks, 1);
    // Clicking the selected item again changes nothing.
    ASSERT_TRUE(TreeClickItem(tree, first));
    // Only the list of changes is checked: an entry is added when the selection moves, not
    // whenever a row is clicked.
    EXPECT_EQ(page.changes.size(), 1u);

    // The group's expand button collapses and expands it; the selection stays.
    RECT label{};
    ASSERT_TRUE(TreeGetItemRect(tree, group, &label, true));
    // Six pixels left of the label lies the expand button. The hit test below confirms this before
    // the click, so a change of layout stops the test there instead of giving misleading results
    // later.
    const POINT button{label.left - 6, rowMiddle(group)};
    UINT flags = 0;
    ASSERT_EQ(TreeHitTest(tree, button, &flags), group);
    ASSERT_EQ(flags, TVHT_ONITEMBUTTON);
    // The same point is clicked twice: the first click collapses the group, the second expands it.
    // The selected row is hidden in between and must still be selected afterwards.
    TreeClickAt(tree, button);
    EXPECT_FALSE(TreeIsExpanded(tree, group));
    TreeClickAt(tree, button);
    EXPECT_TRUE(TreeIsExpanded(tree, group));
    EXPECT_EQ(TreeGetSelectedItem(tree), first);

    // A right click and a drag to another row select nothing.
    QTreeWidget* widget = nullptr;
    // The raw mouse events below need the Qt widget itself. As the last visible tree widget wins,
    // no other tree may be visible here.
    for (QWidget* w : QApplication::allWidgets())
        if (auto* t = qobject_cast<QTreeWidget*>(w); t && t->isVisible()) widget = t;
    ASSERT_TRUE(widget);
    QWidget* vp = widget->viewport();
    // Qt tells apart the button that caused an event and the buttons held after it. A release
    // therefore names its button but holds none, and a move names none but holds the left one. The
    // row's y is in tree coordinates and is mapped to the viewport first.
    auto send = [&](QEvent::Type type, int y, Qt::MouseButton button, Qt::MouseButtons held) {
        const QPointF at = vp->mapFrom(widget, QPoint(client.right - 4, y));
        QMouseEvent e(type, at, vp->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(vp, &e);
    };
    send(QEvent::MouseButtonPress, rowMiddle(second), Qt::RightButton, Qt::RightButton);
    send(QEvent::MouseButtonRelease, rowMiddle(second), Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(TreeGetSelectedItem(tree), first);
    // Press on the root, move and release on another row. Neither may become selected: a press
    // alone is not enough, and the release counts only on the row where the press was made.
    send(QEvent::MouseButtonPress, rowMiddle(root), Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, rowMiddle(second), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, rowMiddle(second), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(TreeGetSelectedItem(tree), first);
    EXPECT_EQ(page.changes.size(), 1u);

    // The keyboard moves the selection and says so; code selects as code.
    ASSERT_TRUE(test::PressKey(tree, VK_DOWN));
    // Down moves from the first page to the next visible row, its sibling; Home then jumps to the
    // top row, the root.
    EXPECT_EQ(TreeGetSelectedItem(tree), second);
    ASSERT_TRUE(test::PressKey(tree, VK_HOME));
    EXPECT_EQ(TreeGetSelectedItem(tree), root);
    TreeSelectItem(tree, group);
    // A null item clears the selection, and this too is reported, as a change whose new item is
    // null.
    TreeSelectItem(tree, nullptr);
    EXPECT_EQ(TreeGetSelectedItem(tree), nullptr);
    // The complete log, in order. The repeated click, the two clicks on the expand button, the
    // right click and the drag have left no entry.
    EXPECT_EQ(page.changes, (std::vector<C>{{TVC_BYMOUSE, first},
                                            {TVC_BYKEYBOARD, second},
                                            {TVC_BYKEYBOARD, root},
                                            {TVC_UNKNOWN, group},
                                            {TVC_UNKNOWN, nullptr}}));
    // The Qt widget's own selection must be empty as well, so what is highlighted agrees with what
    // TreeGetSelectedItem returns.
    EXPECT_TRUE(widget->selectionModel()->selectedIndexes().isEmpty());

    // A press the pre-translation consumed makes neither a selection nor a click.
    const int clicks = page.clicks;
    // The selection was cleared above and the click count has just been saved, so any effect of
    // the consumed press would show in one of the two checks.
    page.busy = true;
    TreeClickItem(tree, second);
    EXPECT_EQ(TreeGetSelectedItem(tree), nullptr);
    EXPECT_EQ(page.clicks, clicks);
}

// Checks how tabs and list boxes differ between a change made by code and one made by the user,
// and how the Tab key treats a tab control with and without WS_TABSTOP.
TEST_F(UiTest, TabsAndListBoxes) {
    struct Page : RecordingDialog {
        Page() : RecordingDialog(kPopupDialog) {}
        std::vector<UINT> notes;
        bool OnNotify(const NMHDR& hdr, LRESULT&) override {
            notes.push_back(hdr.code);
            return true;
        }
    };
    Page page;
    ASSERT_TRUE(page.Create());
    ShowWindow(page, SW_SHOW);
    HWND tab = GetDlgItem(page, IDC_TAB);
    EXPECT_EQ(TabInsertItem(tab, 0, "Normal"), 0);
    EXPECT_EQ(TabInsertItem(tab, 1, "V1"), 1);
    EXPECT_EQ(TabGetItemCount(tab), 2);
    // The first tab inserted becomes the current one without any call to select it.
    EXPECT_EQ(TabGetCurSel(tab), 0);
    TabSetCurSel(tab, 1);
    EXPECT_EQ(TabGetCurSel(tab), 1);
    // Drops whatever was noted during the setup, so the next check sees only the codes of the
    // user's switch: first the announcement, then the change.
    page.notes.clear();
    EXPECT_TRUE(test::SelectTab(tab, 0));
    EXPECT_EQ(page.notes, (std::vector<UINT>{TCN_SELCHANGING, TCN_SELCHANGE}));
    RECT disp = TabGetDisplayRect(tab);
    // The display rectangle is the area left for a page. Its top lies below the row of tabs, hence
    // well above 0.
    EXPECT_GT(disp.top, 10);

    // Tab passes a tab control that is no tab stop; one that is takes the
    // focus on its tabs, as one stop (in the active window).
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) w->activateWindow();
    // Activation takes effect only once events have run, and the focus checks below need an active
    // window.
    test::Settle();
    const HWND before = GetDlgItem(page, IDC_LIST);
    // ModifyStyle takes the styles to remove first and those to add second. The list box becomes a
    // tab stop so there is a known place to start from and return to.
    ASSERT_TRUE(ModifyStyle(before, 0, WS_TABSTOP));
    ASSERT_TRUE(test::PressKey(before, VK_TAB));
    EXPECT_NE(GetFocus(), tab);
    ASSERT_TRUE(ModifyStyle(tab, 0, WS_TABSTOP));
    ASSERT_TRUE(test::PressKey(before, VK_TAB));
    EXPECT_EQ(GetFocus(), tab);
    // A single Tab leaves the tab control although it has two tabs, which shows that it counts as
    // one stop and not one per tab.
    ASSERT_TRUE(test::PressKey(tab, VK_TAB));
    EXPECT_EQ(GetFocus(), before);
    // The last argument reverses the direction, so the same pair of stops is walked backwards.
    ASSERT_TRUE(test::PressKey(before, VK_TAB, true));
    EXPECT_EQ(GetFocus(), tab);
    // Both styles are taken back, so the list box checks below start without the tab stops added
    // for the keyboard part.
    ASSERT_TRUE(ModifyStyle(before, WS_TABSTOP, 0));
    ASSERT_TRUE(ModifyStyle(tab, WS_TABSTOP, 0));

    HWND list = GetDlgItem(page, IDC_LIST);
    EXPECT_EQ(ListAddString(list, "a"), 0);
    EXPECT_EQ(ListAddString(list, "b"), 1);
    ListSetItemData(list, 1, 77);
    EXPECT_EQ(ListGetCurSel(list), LB_ERR);
    ListSetCurSel(list, 1);
    // Reads the data through the current selection: index 1 was selected by code, and 77 was
    // stored there.
    EXPECT_EQ(ListGetItemData(list, ListGetCurSel(list)), 77);
    // Selecting by code sends the parent no LBN_SELCHANGE; the user's choice further down sends
    // exactly one. Code that sets a selection must do any follow-up work itself.
    EXPECT_EQ(page.CountCommands(IDC_LIST, LBN_SELCHANGE), 0);
    EXPECT_TRUE(test::SelectText(list, "a"));
    EXPECT_EQ(page.CountCommands(IDC_LIST, LBN_SELCHANGE), 1);
    EXPECT_EQ(ListGetText(list, 0), "a");
}

// Compares a page that takes Enter and Escape before the dialog sees them with one that does not,
// then calls the walk directly to show that it is limited to one module.
TEST_F(UiTest, KeyboardChainLetsPagesTakeEnterAndEscape) {
    struct Page : RecordingDialog {
        std::vector<WPARAM> keys;
        bool PreTranslateMessage(MSG& msg) override {
            if (msg.message == WM_KEYDOWN && (msg.wParam == VK_RETURN || msg.wParam == VK_ESCAPE)) {
                keys.push_back(msg.wParam);
                // Posted so that the work runs after the key has been dealt with. It shows up in
                // userMessages only once messages have been pumped.
                if (msg.wParam == VK_RETURN) PostMessage(WM_USER + 8);
                // Returning true ends the handling of the key. Were it false, Enter would go on to
                // the default button and close the page.
                return true;
            }
            return false;
        }
    };
    Page page;
    ASSERT_TRUE(page.Create());
    ShowWindow(page, SW_SHOW);
    HWND edit = GetDlgItem(page, IDC_VALUE);
    test::PressKey(edit, VK_RETURN);
    test::PressKey(edit, VK_ESCAPE);
    PumpMessages(10);
    EXPECT_EQ(page.keys, (std::vector<WPARAM>{VK_RETURN, VK_ESCAPE}));
    EXPECT_EQ(page.userMessages, (std::vector<UINT>{WM_USER + 8}));
    EXPECT_TRUE(IsWindowVisible(page));  // neither key closed the page
    // No OK command may have been sent either: the key was consumed before the dialog could turn
    // it into a button click.
    EXPECT_EQ(page.CountCommands(IDOK, BN_CLICKED), 0);

    // Without the page's handling, Enter is the default button and Escape
    // is Cancel, as in any dialog.
    RecordingDialog plain;
    ASSERT_TRUE(plain.Create());
    ShowWindow(plain, SW_SHOW);
    test::PressKey(GetDlgItem(plain, IDC_VALUE), VK_RETURN);
    EXPECT_EQ(plain.CountCommands(IDOK, BN_CLICKED), 1);
    EXPECT_FALSE(IsWindowVisible(plain));  // EndDialog hides a modeless dialog
    // A module's own objects are walked; another module's are not.
    MSG msg;
    // The message is filled in by hand and aimed at a child control. The walk goes from that
    // control up to the page, whose PreTranslateMessage takes Enter. The same message under the
    // host's module passes the page by and comes back unhandled.
    msg.hwnd = GetDlgItem(page, IDC_NAME);
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_RETURN;
    EXPECT_TRUE(WalkPreTranslateTree(TestModule(), msg));
    EXPECT_FALSE(WalkPreTranslateTree(kHostModule, msg));
}

TEST_F(UiTest, FileDialogsTakeFiltersDefaultExtensionAndOverwritePrompt) {
    // A filter string is a row of description and pattern pairs separated by bars and closed by a
    // double bar, so this one yields two entries.
    auto filters = ParseFileFilter("Trim files (*.trm)|*.trm|All files (*.*)|*.*||");
    ASSERT_EQ(filters.size(), 2u);
    EXPECT_EQ(filters[0].description, "Trim files (*.trm)");
    EXPECT_EQ(filters[0].patterns, (std::vector<std::string>{"*.trm"}));
    // A semicolon separates several patterns under one description.
    EXPECT_EQ(ParseFileFilter("Data|*.dat;*.bin||")[0].patterns.size(), 2u);
    // Text without a complete pair gives an empty list, so a caller must check the size before
    // taking the first entry.
    EXPECT_TRUE(ParseFileFilter("broken").empty());
    // The extension is added only to a name that has none: name becomes name.trm, while name.x
    // keeps its own.
    EXPECT_EQ(ApplyDefaultExtension("/a/b/name", "trm"), "/a/b/name.trm");
    EXPECT_EQ(ApplyDefaultExtension("/a/b.d/name.x", "trm"), "/a/b.d/name.x");

    std::string dir = test::OutputDir() + "filedlg";
    std::filesystem::create_directories(dir);
    // The temporary stream is closed at the end of the statement, so the file is on disk before a
    // dialog looks for it.
    std::ofstream(dir + "/exists.trm") << "x";
    {
        FileDialog save(false, "trm", "clone", OFN_OVERWRITEPROMPT, "Trim files (*.trm)|*.trm||");
        save.SetInitialFolder(dir);
        // The answer is given before DoModal because that call blocks until the dialog ends. The
        // typed name replaces the proposed one, and new.trm must not exist in the folder, or the
        // overwrite question would come up without an answer.
        test::AnswerFileDialog("new");
        EXPECT_EQ(save.DoModal(), IDOK);
        EXPECT_EQ(save.GetPathName(), dir + "/new.trm");
        EXPECT_EQ(save.GetFileName(), "new.trm");
        EXPECT_EQ(save.GetFileExt(), "trm");
    }
    {
        // An existing file asks first; No cancels.
        FileDialog save(false, "trm", "", OFN_OVERWRITEPROMPT, "");
        save.SetInitialFolder(dir);
        // Two answers are prepared, one for the dialog and one for the question after it. The
        // typed name has no extension, so the question can only arise if .trm is added before the
        // check for an existing file.
        test::AnswerFileDialog("exists");
        test::AnswerMessageBox(IDNO);
        EXPECT_EQ(save.DoModal(), IDCANCEL);
        ASSERT_TRUE(test::LastMessageBox().has_value());
        // The mask strips the icon and default button bits, leaving only the set of buttons to
        // compare.
        EXPECT_EQ(test::LastMessageBox()->type & MB_TYPEMASK, MB_YESNO);
        // The same object is run again after a cancel; each run uses up its answers, so both must
        // be given anew.
        test::AnswerFileDialog("exists");
        test::AnswerMessageBox(IDYES);
        EXPECT_EQ(save.DoModal(), IDOK);
    }
    {
        FileDialog open(true, "", "", OFN_FILEMUSTEXIST, "All|*.*||");
        open.SetInitialFolder(dir);
        test::AnswerFileDialog("missing.trm");
        // With OFN_FILEMUSTEXIST a name that does not exist is not accepted, and here the dialog
        // ends as cancelled, the same result as a real cancel below.
        EXPECT_EQ(open.DoModal(), IDCANCEL);
        test::CancelFileDialog();
        EXPECT_EQ(open.DoModal(), IDCANCEL);
    }
    auto shown = test::FileDialogs();
    // Stops here if nothing was recorded, since the checks below index the first entry. That entry
    // is the first save dialog of this test, the one with the proposed name.
    ASSERT_GE(shown.size(), 1u);
    EXPECT_FALSE(shown[0].open);
    EXPECT_EQ(shown[0].defaultExt, "trm");
    EXPECT_EQ(shown[0].initialName, "clone");
    EXPECT_EQ(shown[0].filter, "Trim files (*.trm)|*.trm||");
}

// Covers two ways of drawing: a window class that paints itself, checked by the pixels of a
// grabbed image, and an owner-drawn combo whose measuring request comes back to its own object.
TEST_F(UiTest, CustomWindowsAndOwnerDrawnControlsPaintThroughMessages) {
    struct Graph : Window {
        int paints = 0;
        bool OnPaint(DC& dc) override {
            ++paints;
            // The picture is drawn into an off-screen bitmap the size of the window and copied in
            // one step, so a half-drawn state never reaches the screen.
            auto mem = DC::CreateMemory(40, 30, 0x311C1C);
            mem->SelectPen(Pen(0x00FF00));
            mem->MoveTo(0, 15);
            // LineTo leaves out its end point. Ending at 40, one past the last column, makes the
            // line cover the whole width from 0 to 39.
            mem->LineTo(40, 15);
            dc.BitBlt(0, 0, 40, 30, *mem, 0, 0);
            return true;
        }
        LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
            if (msg == WM_ERASEBKGND) return TRUE;  // painted whole in OnPaint
            return Window::WindowProc(msg, wp, lp);
        }
    };
    RecordingDialog dlg;
    ASSERT_TRUE(dlg.Create());
    RegisterWindowClass("C2DPushGraph");  // false when an earlier test registered it
    Graph graph;
    // The rectangle gives left, top, right and bottom, so the window is 40 by 30 pixels at 10,10,
    // the same size as the bitmap drawn in OnPaint.
    ASSERT_TRUE(graph.Create("C2DPushGraph", "", WS_CHILD | WS_VISIBLE, RECT{10, 10, 50, 40}, dlg, 24005));
    EXPECT_EQ(GetClassName(graph), "C2DPushGraph");
    EXPECT_FALSE(Window().Create("NoSuchClass", "", WS_CHILD, RECT{}, dlg, 1));
    ShowWindow(dlg, SW_SHOW);
    Bitmap shot;
    ASSERT_TRUE(GrabWindow(dlg, shot));
    EXPECT_GT(graph.paints, 0);
    // The points are in the dialog's coordinates, with the graph at 10,10. Point 12,12 is 2,2 in
    // the graph, plain background; point 20,25 is 10,15, right on the line.
    EXPECT_EQ(shot.GetPixel(12, 12), 0x311C1Cu);
    EXPECT_EQ(shot.GetPixel(20, 25), 0x00FF00u);

    // An owner-drawn combo asks its parent (after itself) to draw items.
    struct OwnerCombo : ComboBoxCtrl {
        int measured = 0;
        bool OnChildNotify(UINT msg, WPARAM, LPARAM lp, LRESULT* r) override {
            // Only the measuring request is answered here. Returning true marks it as handled with
            // the result in r; for other messages false lets the parent have them.
            if (msg == WM_MEASUREITEM) {
                reinterpret_cast<MEASUREITEMSTRUCT*>(lp)->itemHeight = 18;
                ++measured;
                *r = TRUE;
                return true;
            }
            return false;
        }
    };
    HWND oc = CreateWindowEx(0, "ComboBox", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE, 60,
                             10, 100, 200, dlg, 77);
    ASSERT_NE(oc, nullptr);
    OwnerCombo combo;
    // Subclassed before the strings are added, so that requests to measure the items can reach
    // this object.
    ASSERT_TRUE(combo.SubclassWindow(oc));
    combo.AddString("one");
    combo.AddString("two");
    // The height of 200 given at creation includes room for the dropped list; the window itself
    // measures only the closed box.
    EXPECT_EQ(GetWindowRectInParent(oc).Height(), 22);  // the closed box, not the list
    ComboShowDropDown(oc, true);
    EXPECT_TRUE(ComboGetDroppedState(oc));
    // Dropping the list by code notifies the parent just as a click would, and only once.
    EXPECT_EQ(dlg.CountCommands(77, CBN_DROPDOWN), 1);
    PumpMessages(10);
    ComboShowDropDown(oc, false);
    // Only a lower bound is checked, because how often an item is measured is up to the control.
    EXPECT_GT(combo.measured, 0);
}

// Three threads work together: a worker blocked in a message box, a script that answers it, and
// this thread, which owns the windows and must keep handling messages for the other two.
TEST_F(UiTest, ScriptRunnerAnswersAWorkersMessageBox) {
    RecordingDialog page;
    ASSERT_TRUE(page.Create());
    ShowWindow(page, SW_SHOW);
    std::atomic<bool> done{false};
    int result = 0;
    // The worker cannot go on until the box is answered, so the new text in the page proves that
    // the script's answer reached it. Setting done last means the result is already stored by
    // then.
    std::thread worker([&] {
        result = MessageBox(page, "send_failed", "error", MB_OK | MB_ICONERROR);
        SetDlgItemText(page, IDC_UNIT, "MPa");
        done = true;
    });
    std::string err;
    // The value 1 answers the box with IDOK. The text of the box is checked only after it has been
    // answered, so it is taken from a record and not from an open window.
    auto steps = test::ParseScript(
        "# the worker's failure message\n"
        "wait-box 20000\n"
        "answer-box 1\n"
        "wait-text 1003 \"MPa\" 20000\n"
        "expect-box \"send_failed\"\n"
        "type 1002 \"12.5\"\n"
        "expect-text 1002 \"12.5\"\n"
        "click 1005\n"
        "expect-checked 1005 1\n"
        "screenshot script_page\n",
        &err);
    ASSERT_EQ(err, "");
    // Ten lines give nine steps, since the comment line is dropped.
    ASSERT_EQ(steps.size(), 9u);
    test::ScriptResult r;
    std::thread script([&] {
        test::ScriptRunner runner;
        r = runner.Run(steps);
    });
    // This wait handles messages while it lasts. Joining the worker directly would block the
    // thread that has to show the box, and neither side would move on.
    EXPECT_TRUE(WaitUntil([&] { return done.load(); }, 30000));
    worker.join();
    // The UI thread keeps serving the script until it ends.
    std::atomic<bool> scriptDone{false};
    // The join is moved to a helper thread so this one stays free to serve the script's remaining
    // steps. The flag is set after the join, when the script's result has been fully written.
    std::thread joiner([&] {
        script.join();
        scriptDone = true;
    });
    EXPECT_TRUE(WaitUntil([&] { return scriptDone.load(); }, 30000));
    joiner.join();
    EXPECT_TRUE(r.ok) << r.message << " line " << r.failedLine;
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(std::filesystem::exists(test::OutputDir() + "script_page.png"));
}

// A step that acts on a control waits until it takes input, its own state
// or its window's, as an operator waits for a button to come on; one that
// never does fails the step with its reason. wait-enabled waits for either
// state.
TEST_F(UiTest, ScriptStepsWaitForTheControlToTakeInput) {
    // This is the only control the test creates itself. The last case asks for 4002, for which
    // none is added, and so expects the message about a missing control.
    constexpr int kBox = 4001;
    // One script with the change that happens while it runs. In the first case the box starts
    // disabled and is enabled after 200 ms, so the click goes through and the box ends up checked.
    struct Case {
        const char* steps;
        bool startEnabled;
        int flipAfterMs;  // the state changes after this long (-1: never)
        bool flipWindow;  // the page's state, not the control's
        // How long a step may wait for a control to take input. The wait-enabled cases that fail
        // bring their own limit of 300 in the script, so this value does not decide them.
        uint32_t inputWaitMs;
        const char* failure;  // null: the script passes
    } cases[] = {
        {"click 4001\nexpect-checked 4001 1\n", false, 200, false, 10000, nullptr},
        {"click 4001\nexpect-checked 4001 1\n", false, 200, true, 10000, nullptr},
        {"click 4001\n", false, -1, false, 300, "control 4001 cannot be clicked (hidden, disabled or not clickable)"},
        {"wait-enabled 4001 1\nexpect-enabled 4001 1\n", false, 200, false, 10000, nullptr},
        {"wait-enabled 4001 0\nexpect-enabled 4001 0\n", true, 200, false, 10000, nullptr},
        {"wait-enabled 4001 1 300\n", false, -1, false, 10000, "enabled of control 4001 is 0"},
        {"wait-enabled 4002 1 300\n", false, -1, false, 10000, "no control 4002"},
    };
    for (const Case& c : cases) {
        // Adds the script to any failure message, since all cases share the same checks.
        SCOPED_TRACE(c.steps);
        RecordingDialog page;
        ASSERT_TRUE(page.Create());
        ShowWindow(page, SW_SHOW);
        HWND box = CreateWindowEx(0, "Button", "on", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, 10, 10, 80, 20, page, kBox);
        ASSERT_NE(box, nullptr);
        // The change is made either to the box or to the page around it. A disabled page keeps
        // input from the box even though the box's own state is enabled.
        const HWND flipped = c.flipWindow ? HWND(page) : box;
        EnableWindow(flipped, c.startEnabled);
        test::ScriptResult r;
        std::atomic<bool> done{false};
        std::thread script([&] {
            test::ScriptRunner runner;
            runner.SetInputWait(c.inputWaitMs);
            r = runner.Run(test::ParseScript(c.steps));
            done = true;
        });
        // Measured here on the UI thread, so the delay counts from about the time the script
        // starts.
        const auto start = std::chrono::steady_clock::now();
        bool flippedYet = false;
        EXPECT_TRUE(WaitUntil(
            [&] {
                // The condition is evaluated again and again while messages are handled, so
                // flippedYet keeps the state from being switched more than once. A delay of -1
                // skips the switch altogether.
                if (!flippedYet && c.flipAfterMs >= 0 &&
                    std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(c.flipAfterMs)) {
                    // Switches to the opposite of the starting state, which is why a case needs
                    // only one flag for both directions.
                    EnableWindow(flipped, !c.startEnabled);
                    flippedYet = true;
                }
                return done.load();
            },
            30000));
        script.join();
        // A script passes exactly when no failure text is given; otherwise the message must match
        // that text in full, not just in part.
        EXPECT_EQ(r.ok, c.failure == nullptr) << r.message;
        if (c.failure) {
            EXPECT_EQ(r.message, c.failure);
        }
    }
}

// A bad line gives an empty list and an error that names the line, so nothing of a faulty script
// is run.
TEST_F(UiTest, ScriptParsingRejectsBadLines) {
    std::string err;
    EXPECT_TRUE(test::ParseScript("clack 1001\n", &err).empty());
    EXPECT_NE(err.find("line 1"), std::string::npos);
    EXPECT_TRUE(test::ParseScript("\n\ntype 1002 \"open\n", &err).empty());
    EXPECT_NE(err.find("line 3"), std::string::npos);
    // A known command without its argument is refused as well, at parsing and not only when it
    // runs.
    EXPECT_TRUE(test::ParseScript("click\n", &err).empty());
    // After C++ has removed its own escapes, the script reads \" inside the quotes. The parser
    // turns that into a plain quote, and the text stays one argument, the second after the
    // control's id.
    auto ok = test::ParseScript("type 1002 \"a \\\"b\\\" c\"\n", &err);
    ASSERT_EQ(ok.size(), 1u);
    EXPECT_EQ(ok[0].args[1], "a \"b\" c");
}

// Runs the real program as a separate process and judges it from outside, by its exit code, its
// log and the files it leaves behind.
TEST_F(UiTest, DemoProgramRunsAScriptHeadless) {
    std::string exe = std::string(MARBOLT_APP_DIR) + "/../bin/ui_demo";
    ASSERT_TRUE(std::filesystem::exists(exe)) << exe;
    std::string dir = test::OutputDir() + "demo";
    std::filesystem::create_directories(dir);
    std::string script = dir + "/read.script";
    std::string log = dir + "/read.log";
    // Runs the program with a script; returns its exit code and log.
    auto run = [&](const std::string& steps) {
        // Each run overwrites the script, and the stream is closed at the end of the statement, so
        // the program finds the complete text.
        std::ofstream(script) << steps;
        // The offscreen platform lets Qt run without a display, and the quotes keep paths with
        // spaces in one piece. Console output is dropped because the log file is what gets read.
        std::string cmd = "QT_QPA_PLATFORM=offscreen '" + exe + "' --script '" + script + "' --script-log '" + log +
                          "' --script-output '" + dir + "' >/dev/null 2>&1";
        int rc = std::system(cmd.c_str());
        std::ifstream in(log);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The value from system is a wait status, not the exit code, and has to be unpacked. A
        // program that did not exit normally, for example through a signal, is reported as -1.
        return std::make_pair(WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, text);
    };
    // A stamp left by an earlier run would be read as the first entry below and fall before the
    // time window, so the old file is removed first.
    std::filesystem::remove(dir + "/stamps.txt");
    const auto monotonicUs = [] {
        return std::chrono::duration_cast<std::chrono::microseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    };
    const long long before = monotonicUs();
    // The value 6 answers the question with Yes, after which the script waits for the reading to
    // show its unit. The last script of this test answers 7, No, instead.
    auto [rc, text] = run("expect-text 1004 \"离线 Offline\"\n"
                          "click 1001\n"
                          "wait-box\n"
                          "answer-box 6\n"
                          "wait-text 1003 \"kPa\"\n"
                          "stamp read-done\n"
                          "tree 3000 \"基本设置 Basic\"\n"
                          "key Enter 1002\n"
                          "screenshot demo_read\n");
    const long long after = monotonicUs();
    EXPECT_EQ(rc, 0) << text;
    EXPECT_NE(text.find("script passed"), std::string::npos) << text;
    EXPECT_TRUE(std::filesystem::exists(dir + "/demo_read.png"));
    // The stamp is on the clock this process reads too.
    std::ifstream stamps(dir + "/stamps.txt");
    std::string name;
    long long at = 0;
    ASSERT_TRUE(stamps >> name >> at);
    EXPECT_EQ(name, "read-done");
    // The stamp must lie between the two times taken around the run, which holds only if both
    // processes count microseconds from the same origin.
    EXPECT_GT(at, before);
    EXPECT_LT(at, after);

    // A failing step ends the program with code 3 and names the line.
    auto [rc2, text2] = run("expect-text 1003 \"MPa\"\n");
    EXPECT_EQ(rc2, 3);
    EXPECT_NE(text2.find("failed at line 1"), std::string::npos) << text2;

    // A script may close the program itself; its log is still written.
    auto [rc3, text3] = run("click 1001\nwait-box\nanswer-box 7\nclose\n");
    EXPECT_EQ(rc3, 0);
    EXPECT_NE(text3.find("script passed"), std::string::npos) << text3;
}

// Follows one Enter key through two modules: the host's view sees it first, passes it to the
// plug-in's windows, and the page there decides whether it is used up.
TEST_F(UiTest, HostWindowSeesKeysFirstAndForwardsThemToThePluginPage) {
    // The host's window (host module) forwards every key to the plug-in,
    // which walks its own windows, as the host frame and code 157 do.
    struct HostView : Window {
        std::vector<WPARAM> seen;
        bool forward = true;
        bool PreTranslateMessage(MSG& msg) override {
            if (msg.message != WM_KEYDOWN) return false;
            // Noted before it is forwarded, so the list shows what reached the host even when the
            // plug-in then consumes the key.
            seen.push_back(msg.wParam);
            // The walk's answer is passed on: true means a plug-in window took the key, and the
            // dialog must not act on it any more. With forward off the walk is not made at all.
            return forward && WalkPreTranslateTree(TestModule(), msg);
        }
    };
    struct PluginPage : RecordingDialog {
        PluginPage() : RecordingDialog(kPopupDialog) {}
        int enterKeys = 0;
        bool PreTranslateMessage(MSG& msg) override {
            if (msg.message == WM_KEYDOWN && msg.wParam == VK_RETURN) {
                ++enterKeys;
                return true;
            }
            return false;
        }
    };
    HostView view;
    // The module argument makes this window the host's, so a walk restricted to the test's module
    // does not come back to it.
    ASSERT_TRUE(view.Create("", "", WS_POPUP | WS_VISIBLE, RECT{0, 0, 400, 300}, nullptr, 0, kHostModule));
    PluginPage page;
    ASSERT_TRUE(page.Create());
    // Placing the page inside the view puts the view above the tree in the chain of parents, so a
    // key pressed in the tree comes past the host.
    SetParent(page, view);
    ShowWindow(page, SW_SHOW);
    HWND tree = GetDlgItem(page, IDC_TREE);
    test::PressKey(tree, VK_RETURN);
    // Exactly one entry: the host is asked once for the key, not a second time through the
    // forwarding.
    EXPECT_EQ(view.seen, (std::vector<WPARAM>{VK_RETURN}));
    EXPECT_EQ(page.enterKeys, 1);
    EXPECT_TRUE(IsWindowVisible(page));
    // Without the forwarding the page's own handling is not reached and
    // Enter becomes the dialog's OK, which hides a modeless page.
    view.forward = false;
    test::PressKey(tree, VK_RETURN);
    // The count stays at 1 from the first press, so the second Enter did not reach the page's
    // handler.
    EXPECT_EQ(page.enterKeys, 1);
    EXPECT_FALSE(IsWindowVisible(page));
}
