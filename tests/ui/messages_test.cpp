// Windows, messages, threads, timers, dialogs and modules.

#include "ui_fixture.h"

using namespace plat;
using namespace uitest;

namespace {

// Runs body on a worker while the UI thread waits the way a page does
// (plat::WaitUntil), so cross-thread calls are served meanwhile.
void RunWorker(const std::function<void()>& body, uint32_t timeoutMs = 20000) {
    // The flag is atomic because the worker writes it while the UI thread keeps reading it in the
    // wait below.
    std::atomic<bool> done{false};
    std::thread t([&] {
        body();
        done = true;
    });
    // The result is only stored here and asserted after the join. ASSERT_TRUE returns from the
    // function at once, and leaving with t still joinable would end the process through
    // std::terminate. The join also keeps body and done alive for as long as the thread uses them.
    bool finished = WaitUntil([&] { return done.load(); }, timeoutMs);
    t.join();
    ASSERT_TRUE(finished);
}

}  // namespace

TEST_F(UiTest, WorkerSendsAndReadsControlsOnTheUiThread) {
    RecordingDialog dlg;
    ASSERT_TRUE(dlg.Create());
    HWND h = dlg;
    LRESULT answer = 0;
    std::string readBack;
    std::string cls;
    RunWorker([&] {
        EXPECT_FALSE(IsUiThreadNow());
        EXPECT_TRUE(SetDlgItemText(h, IDC_VALUE, "12.5"));
        readBack = GetDlgItemText(h, IDC_VALUE);
        // RecordingDialog answers messages from WM_USER to WM_USER + 99 with wParam + 1, so 41
        // sent gives 42 back. SendMessage waits for that answer, which is why answer can be read
        // after the worker has ended.
        answer = SendMessage(h, WM_USER + 7, 41, 0);
        cls = GetClassName(GetDlgItem(h, IDC_COMBO));
    });
    EXPECT_EQ(readBack, "12.5");
    EXPECT_EQ(answer, 42);
    EXPECT_EQ(cls, "ComboBox");
    // The two counters rise only for messages in the dialog's WM_USER range, so of the worker's
    // calls just the one SendMessage counts.
    EXPECT_EQ(dlg.sendsOnUiThread.load(), 1);
    EXPECT_EQ(dlg.sendsOffUiThread.load(), 0);
    // The worker's text change reached the dialog as EN_CHANGE, on the UI thread.
    EXPECT_EQ(dlg.CountCommands(IDC_VALUE, EN_CHANGE), 1);
}

TEST_F(UiTest, UiThreadWaitServesAWorkerThatCallsIntoTheUi) {
    RecordingDialog dlg;
    ASSERT_TRUE(dlg.Create());
    HWND h = dlg;
    Event finished(true, false);
    std::thread worker([&] {
        // The last round has i = 199, which is the text expected below. The progress position runs
        // from 0 to 99 twice.
        for (int i = 0; i < 200; ++i) {
            SetDlgItemText(h, IDC_NAME, std::to_string(i));
            ProgressSetPos(GetDlgItem(h, IDC_PROGRESS), i % 100);
        }
        // Being synchronous, this send returns only after the dialog has recorded it, so the entry
        // is in userMessages before the event is set.
        SendMessage(h, WM_USER + 1, 0, 0);
        finished.Set();
    });
    // The UI thread blocks in a plat wait, as a page's stop handler does.
    EXPECT_EQ(WaitOne(finished, 20000), kWaitObject0);
    worker.join();
    EXPECT_EQ(GetDlgItemText(h, IDC_NAME), "199");
    EXPECT_EQ(dlg.userMessages.size(), 1u);
    // Sleep on the UI thread serves calls as well.
    std::atomic<bool> done{false};
    std::thread w2([&] {
        SetDlgItemText(h, IDC_NAME, "slept");
        done = true;
    });
    // At most 2000 naps of 5 ms, about 10 seconds, and the loop ends early once the worker is
    // through. The worker's text call needs this thread, so it can only finish from within one of
    // these sleeps.
    for (int i = 0; i < 2000 && !done; ++i) Sleep(5);
    w2.join();
    EXPECT_EQ(GetDlgItemText(h, IDC_NAME), "slept");
}

TEST_F(UiTest, PostedMessagesRunInOrderAndAreDroppedForDestroyedWindows) {
    RecordingDialog a, b;
    ASSERT_TRUE(a.Create());
    ASSERT_TRUE(b.Create());
    std::thread t([&] {
        EXPECT_TRUE(PostMessage(a, WM_USER + 1, 0, 0));
        EXPECT_TRUE(PostMessage(a, WM_USER + 2, 0, 0));
        EXPECT_TRUE(PostMessage(b, WM_USER + 3, 0, 0));
    });
    // A plain join is enough here, since posting does not wait for the UI thread. Nothing is
    // pumped before b is destroyed, so its message is still queued at that point.
    t.join();
    // Copied while the window exists, so that the calls below can still name the dead window.
    HWND bh = b;
    ASSERT_TRUE(b.DestroyWindow());
    EXPECT_FALSE(IsWindow(bh));
    EXPECT_FALSE(PostMessage(bh, WM_USER + 4, 0, 0));
    test::Settle();
    PumpMessages(20);
    // Comparing the whole vector checks the order and also that neither message came twice.
    EXPECT_EQ(a.userMessages, (std::vector<UINT>{WM_USER + 1, WM_USER + 2}));
    EXPECT_TRUE(b.userMessages.empty());
    // Operations on the dead handle fail harmlessly.
    EXPECT_EQ(SendMessage(bh, WM_USER + 5, 0, 0), 0);
    EXPECT_FALSE(SetDlgItemText(bh, IDC_NAME, "x"));
    EXPECT_EQ(GetDlgItem(bh, IDC_NAME), nullptr);
}

TEST_F(UiTest, EditChangeIsNotifiedForCodeSetsAndUserTyping) {
    RecordingDialog dlg;
    ASSERT_TRUE(dlg.Create());
    ShowWindow(dlg, SW_SHOW);
    SetDlgItemText(dlg, IDC_VALUE, "1.500");
    SetDlgItemText(dlg, IDC_VALUE, "1.500");  // the same text notifies again, as on Windows
    EXPECT_EQ(dlg.CountCommands(IDC_VALUE, EN_CHANGE), 2);
    // Typing replaces the text instead of adding to it: "1.500" becomes "2", and the one character
    // raises the count from 2 to 3.
    EXPECT_TRUE(test::TypeText(GetDlgItem(dlg, IDC_VALUE), "2"));
    EXPECT_EQ(dlg.CountCommands(IDC_VALUE, EN_CHANGE), 3);
    EXPECT_EQ(GetDlgItemText(dlg, IDC_VALUE), "2");
    // A read-only edit cannot be typed into, but code may set it.
    EXPECT_FALSE(test::TypeText(GetDlgItem(dlg, IDC_RO), "x"));
    EXPECT_TRUE(SetDlgItemText(dlg, IDC_RO, "ro"));
    EXPECT_EQ(GetDlgItemText(dlg, IDC_RO), "ro");
}

// A control subclass sees its notifications before the parent and may
// consume them.
class ReflectingEdit : public Edit {
public:
    // Counts the edit's EN_CHANGE notifications, whether or not they are then consumed.
    int seen = 0;
    bool consume = false;
    // Returning true ends the handling here and the parent never hears of the change; false passes
    // it on to the parent's OnCommand.
    bool OnChildNotify(UINT msg, WPARAM wp, LPARAM, LRESULT* result) override {
        // In WM_COMMAND the high word of wParam carries the notification code and the low word the
        // control's number.
        if (msg == WM_COMMAND && HIWORD(wp) == EN_CHANGE) {
            ++seen;
            *result = 0;
            return consume;
        }
        return false;
    }
};

TEST_F(UiTest, ReflectedNotificationsReachTheControlFirst) {
    RecordingDialog dlg;
    ASSERT_TRUE(dlg.Create());
    ReflectingEdit edit;
    // The object attaches to the edit that the template already made, so the dialog must have been
    // created first.
    ASSERT_TRUE(edit.SubclassDlgItem(IDC_VALUE, dlg));
    SetDlgItemText(dlg, IDC_VALUE, "a");
    EXPECT_EQ(edit.seen, 1);
    EXPECT_EQ(dlg.CountCommands(IDC_VALUE, EN_CHANGE), 1);
    edit.consume = true;
    SetDlgItemText(dlg, IDC_VALUE, "b");
    EXPECT_EQ(edit.seen, 2);
    // The second change reached the edit, which now consumes it, so the dialog's count stays at 1
    // while seen goes to 2.
    EXPECT_EQ(dlg.CountCommands(IDC_VALUE, EN_CHANGE), 1);
}

TEST_F(UiTest, ModalDialogReturnsTheEndDialogCode) {
    RecordingDialog owner;
    ASSERT_TRUE(owner.Create());
    // Clicking a button whose handler ends the dialog with 42.
    test::HandleNextModal([](HWND dlg) { test::Click(GetDlgItem(dlg, IDC_END42)); });
    RecordingDialog modal(kModalDialog);
    // The hook has to be in place before this call, because DoModal returns only when the dialog
    // has ended. The click reaches RecordingDialog::OnCommand, which calls EndDialog(42).
    EXPECT_EQ(modal.DoModal(owner), 42);
    EXPECT_TRUE(modal.initCalled);
    EXPECT_EQ(modal.GetSafeHwnd(), nullptr);  // destroyed after the run

    // Escape cancels; Enter runs the default button (IDOK).
    test::HandleNextModal([](HWND dlg) { test::PressKey(GetDlgItem(dlg, IDC_VALUE), VK_ESCAPE); });
    RecordingDialog m2(kModalDialog);
    // RecordingDialog::OnCommand returns false for IDCANCEL and IDOK, so the base class ends the
    // dialog with the button's number.
    EXPECT_EQ(m2.DoModal(owner), IDCANCEL);
    test::HandleNextModal([](HWND dlg) { test::PressKey(GetDlgItem(dlg, IDC_VALUE), VK_RETURN); });
    RecordingDialog m3(kModalDialog);
    EXPECT_EQ(m3.DoModal(owner), IDOK);

    // From a worker thread, answered by the hook.
    int code = 0;
    RunWorker([&] {
        // Set before DoModal blocks the worker. The dialog then ends with 7, a code that none of
        // its buttons gives.
        test::AnswerNextModal(7);
        RecordingDialog m4(kModalDialog);
        code = m4.DoModal(nullptr);
    });
    EXPECT_EQ(code, 7);
    auto shown = test::ModalDialogs();
    // One record for each run above, in order: the End 42 click, Escape, Enter and the worker's
    // dialog. SetUp cleared the records, so those of earlier tests do not count.
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].templateId, kModalDialog);
    EXPECT_EQ(shown[0].result, 42);
    EXPECT_EQ(shown[0].caption, "Modal");

    // A missing template gives -1.
    Dialog missing(TestModule(), 9999);
    EXPECT_EQ(missing.DoModal(), -1);
    EXPECT_FALSE(missing.Create());
}

TEST_F(UiTest, ModalDialogRunsUntilAnotherThreadEndsIt) {
    RecordingDialog owner;
    ASSERT_TRUE(owner.Create());
    std::thread answerer([] {
        // The thread starts before DoModal is called, so it first waits for the dialog to appear.
        ASSERT_TRUE(test::WaitFor([] { return test::OpenModal() != nullptr; }, 20000));
        HWND dlg = test::OpenModal();
        EXPECT_TRUE(test::TypeText(test::FindControl(nullptr, IDC_VALUE), "typed"));
        // Lets the typed text be handled before it is read back.
        test::Settle();
        EXPECT_EQ(GetDlgItemText(dlg, IDC_VALUE), "typed");
        EXPECT_TRUE(test::Click(test::FindControl(nullptr, IDOK)));
    });
    RecordingDialog modal(kModalDialog);
    EXPECT_EQ(modal.DoModal(owner), IDOK);
    answerer.join();
    // The five letters of "typed" arrive as one change, not one for each letter.
    EXPECT_EQ(modal.CountCommands(IDC_VALUE, EN_CHANGE), 1);
}

TEST_F(UiTest, TimersDeliverWmTimerUntilKilledOrDestroyed) {
    RecordingDialog dlg;
    ASSERT_TRUE(dlg.Create());
    EXPECT_EQ(dlg.SetTimer(5, 10), 5u);
    // Asks for at least three ticks and no exact number, since a slow machine may deliver them
    // late.
    EXPECT_TRUE(test::WaitFor([&] { return dlg.timers.size() >= 3; }, 20000));
    EXPECT_TRUE(dlg.KillTimer(5));
    // Handles whatever is still queued, so that n is the final count. The 60 ms pump after it
    // spans about six periods of the 10 ms timer, enough for a surviving timer to show.
    PumpMessages(0);
    size_t n = dlg.timers.size();
    PumpMessages(60);
    EXPECT_EQ(dlg.timers.size(), n);
    for (auto id : dlg.timers) EXPECT_EQ(id, 5u);
    EXPECT_FALSE(dlg.KillTimer(5));
    // A timer of a destroyed window stops with it.
    auto* other = new RecordingDialog;
    ASSERT_TRUE(other->Create());
    other->SetTimer(1, 5);
    // Taken before the delete, after which other must not be used.
    HWND oh = *other;
    delete other;  // destroys the window it created
    EXPECT_FALSE(IsWindow(oh));
    // About eight periods of the 5 ms timer: a tick still delivered now would run on the deleted
    // object.
    PumpMessages(40);
}

TEST_F(UiTest, ChildrenByNumberClassNamesAndZOrderWalk) {
    RecordingDialog dlg;
    ASSERT_TRUE(dlg.Create());
    EXPECT_EQ(GetClassName(dlg), "#32770");
    // Check boxes, radio buttons and push buttons all share the class Button and differ only in
    // their style bits.
    EXPECT_EQ(GetClassName(GetDlgItem(dlg, IDC_CHECK)), "Button");
    EXPECT_EQ(GetClassName(GetDlgItem(dlg, IDC_RADIO1)), "Button");
    EXPECT_EQ(GetClassName(GetDlgItem(dlg, IDC_NAME)), "Edit");
    EXPECT_EQ(GetClassName(GetDlgItem(dlg, IDC_UNIT)), "Static");
    EXPECT_EQ(GetClassName(GetDlgItem(dlg, IDC_PROGRESS)), "msctls_progress32");
    // The walk follows the template order.
    std::vector<int> ids;
    for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) ids.push_back(GetDlgCtrlID(c));
    // The number of controls in the sample template of ui_fixture.cpp; adding one there changes
    // this count and may shift the places checked below.
    ASSERT_EQ(ids.size(), 18u);
    EXPECT_EQ(ids[0], IDC_STATIC);
    EXPECT_EQ(ids[2], IDC_NAME);
    EXPECT_EQ(ids.back(), IDCANCEL);
    EXPECT_EQ(GetParent(GetDlgItem(dlg, IDC_NAME)), dlg.GetSafeHwnd());

    // Enable, show, move.
    ShowWindow(dlg, SW_SHOW);
    HWND name = GetDlgItem(dlg, IDC_NAME);
    EXPECT_TRUE(IsWindowEnabled(name));
    EnableWindow(name, false);
    EXPECT_FALSE(IsWindowEnabled(name));
    EXPECT_TRUE(GetWindowStyle(name) & WS_DISABLED);
    EXPECT_FALSE(test::TypeText(name, "x"));
    ShowWindow(name, SW_HIDE);
    EXPECT_FALSE(GetWindowStyle(name) & WS_VISIBLE);
    MoveWindow(name, 10, 20, 100, 22);
    RECT r = GetWindowRectInParent(name);
    // The rectangle holds edges, not sizes: 10 + 100 = 110 and 20 + 22 = 42.
    EXPECT_EQ(r, (RECT{10, 20, 110, 42}));
    // Template positions follow the fixed dialog-unit rule.
    RECT v = GetWindowRectInParent(GetDlgItem(dlg, IDC_VALUE));
    EXPECT_EQ(v.left, DuToPixelsX(90));
    EXPECT_EQ(v.top, DuToPixelsY(38));
    // The width is the distance between the two converted edges, 90 and 90 + 80 = 170 units, so
    // any rounding happens at the edges and not on the width.
    EXPECT_EQ(v.Width(), DuToPixelsX(170) - DuToPixelsX(90));
    EXPECT_EQ(DuToPixelsX(100), 150);
    EXPECT_EQ(DuToPixelsY(80), 130);
    RECT client = dlg.GetClientRect();
    // The template is 300 units wide, and at 150 pixels for 100 units that makes 450.
    EXPECT_EQ(client.Width(), 450);
    EXPECT_EQ(client.Height(), DuToPixelsY(170));
}

TEST_F(UiTest, ChecksRadiosCombosAndProgress) {
    RecordingDialog dlg;
    ASSERT_TRUE(dlg.Create());
    ShowWindow(dlg, SW_SHOW);
    EXPECT_EQ(IsDlgButtonChecked(dlg, IDC_CHECK), BST_UNCHECKED);
    CheckDlgButton(dlg, IDC_CHECK, BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dlg, IDC_CHECK), BST_CHECKED);
    EXPECT_EQ(dlg.CountCommands(IDC_CHECK, BN_CLICKED), 0);  // code sets do not notify
    EXPECT_TRUE(test::Click(GetDlgItem(dlg, IDC_CHECK)));
    // The click toggles the box, so the mark set by code above is taken away again.
    EXPECT_EQ(IsDlgButtonChecked(dlg, IDC_CHECK), BST_UNCHECKED);
    EXPECT_EQ(dlg.CountCommands(IDC_CHECK, BN_CLICKED), 1);

    test::Click(GetDlgItem(dlg, IDC_RADIO1));
    EXPECT_EQ(IsDlgButtonChecked(dlg, IDC_RADIO1), BST_CHECKED);
    test::Click(GetDlgItem(dlg, IDC_RADIO2));
    // The template gives only the first radio button WS_GROUP, so both belong to one group and
    // choosing one clears the other.
    EXPECT_EQ(IsDlgButtonChecked(dlg, IDC_RADIO1), BST_UNCHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dlg, IDC_RADIO2), BST_CHECKED);
    CheckRadioButton(dlg, IDC_RADIO1, IDC_RADIO2, IDC_RADIO1);
    EXPECT_EQ(IsDlgButtonChecked(dlg, IDC_RADIO1), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dlg, IDC_RADIO2), BST_UNCHECKED);

    HWND combo = GetDlgItem(dlg, IDC_COMBO);
    EXPECT_EQ(ComboAddString(combo, "kPa"), 0);
    EXPECT_EQ(ComboAddString(combo, "MPa"), 1);
    ComboSetItemData(combo, 0, 12);
    ComboSetItemData(combo, 1, -237);
    EXPECT_EQ(ComboGetCurSel(combo), -1);  // adding selects nothing
    EXPECT_EQ(GetWindowText(combo), "");
    ComboSetCurSel(combo, 1);
    EXPECT_EQ(ComboGetItemData(combo, ComboGetCurSel(combo)), -237);
    EXPECT_EQ(GetWindowText(combo), "MPa");
    EXPECT_EQ(dlg.CountCommands(IDC_COMBO, CBN_SELCHANGE), 0);
    // The list holds items 0 and 1. An index outside them gives CB_ERR and also clears the
    // selection, as the next check shows.
    EXPECT_EQ(ComboSetCurSel(combo, 5), CB_ERR);
    EXPECT_EQ(ComboGetCurSel(combo), -1);
    EXPECT_EQ(ComboGetItemData(combo, 9), CB_ERR);
    EXPECT_TRUE(test::SelectText(combo, "kPa"));
    EXPECT_EQ(ComboGetCurSel(combo), 0);
    // SelectText acts as the user would and notifies the dialog, unlike the ComboSetCurSel calls
    // before it.
    EXPECT_EQ(dlg.CountCommands(IDC_COMBO, CBN_SELCHANGE), 1);
    // Exact means the whole string; upper and lower case are not told apart.
    EXPECT_EQ(ComboFindStringExact(combo, "mpa"), 1);

    HWND bar = GetDlgItem(dlg, IDC_PROGRESS);
    ProgressSetRange(bar, 0, 100);
    // The call returns the position before the change, which is 0, and 150 is held to the upper
    // end, 100.
    EXPECT_EQ(ProgressSetPos(bar, 150), 0);
    EXPECT_EQ(ProgressGetPos(bar), 100);
    ProgressSetPos(bar, 95);
    ProgressSetStep(bar, 10);
    ProgressStepIt(bar);
    // 95 + 10 = 105 lies 5 beyond the end at 100, so the bar starts over and stands at 5.
    EXPECT_EQ(ProgressGetPos(bar), 5);  // wraps past the upper end
}

TEST_F(UiTest, ModuleUnregisterDestroysItsWindowsAndDropsTheirMessages) {
    ModuleResources res;
    DialogTemplate t;
    t.id = 1;
    t.cx = 50;
    t.cy = 20;
    t.controls = {LText("x", 10, 1, 1, 20, 8)};
    res.dialogs.push_back(t);
    ModuleId m = RegisterModule("temp", "/nonexistent", std::move(res));
    struct Page : Dialog {
        // Derives from Dialog directly, because RecordingDialog is tied to the templates of
        // TestModule.
        explicit Page(ModuleId m) : Dialog(m, 1) {}
        int messages = 0;
        int timers = 0;
        LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
            if (msg == WM_USER + 1) ++messages;
            if (msg == WM_TIMER) ++timers;
            return Dialog::WindowProc(msg, wp, lp);
        }
        void PostNcDestroy() override { destroyed = true; }
        bool destroyed = false;
    };
    RecordingDialog host;
    ASSERT_TRUE(host.Create());
    Page page(m);
    ASSERT_TRUE(page.Create());
    // The page now sits inside a window of another module. It still counts as m's window, so
    // unregistering m must destroy it although its parent stays.
    SetParent(page, host);
    EXPECT_EQ(GetParent(page), host.GetSafeHwnd());
    EXPECT_EQ(GetWindowModule(page), m);
    HWND ph = page;
    page.SetTimer(1, 1);
    // Posted but not pumped, so the message is still waiting when the module goes.
    page.PostMessage(WM_USER + 1);
    UnregisterModule(m);
    EXPECT_TRUE(page.destroyed);
    EXPECT_FALSE(IsWindow(ph));
    EXPECT_FALSE(IsModuleRegistered(m));
    PumpMessages(30);
    // The Page object is on the stack and outlives its window, so its counters can still be read.
    EXPECT_EQ(page.messages, 0);
    EXPECT_EQ(page.timers, 0);
    EXPECT_TRUE(IsWindow(host));  // the host's window stays
    EXPECT_EQ(FindDialogTemplate(m, 1), nullptr);
}

TEST_F(UiTest, PagesThatDeleteThemselvesAfterDestruction) {
    struct SelfDeleting : RecordingDialog {
        explicit SelfDeleting(bool* gone) : gone_(gone) {}
        // The flag belongs to the test, since a member could not be read once the object is gone.
        ~SelfDeleting() override { *gone_ = true; }
        // Allowed only for a page made with new, and nothing may touch its members after this.
        void PostNcDestroy() override { delete this; }
        bool* gone_;
    };
    bool gone = false;
    auto* page = new SelfDeleting(&gone);
    ASSERT_TRUE(page->Create());
    // The worker gets the handle alone, as page dangles once the window is destroyed.
    HWND h = *page;
    // Closing from a worker, as the plug-in's close code does.
    RunWorker([&] { DestroyWindow(h); });
    EXPECT_TRUE(gone);
    EXPECT_FALSE(IsWindow(h));
}

TEST_F(UiTest, HiddenTemplateControlsAndEditInputRules) {
    RecordingDialog dlg(kModalDialog);
    ASSERT_TRUE(dlg.Create());
    ShowWindow(dlg, SW_SHOW);
    HWND failed = GetDlgItem(dlg, IDC_STATE);
    EXPECT_FALSE(IsWindowVisible(failed));
    EXPECT_FALSE(GetWindowStyle(failed) & WS_VISIBLE);
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(dlg, IDOK)));
    // Showing the error view and hiding the body, child by child.
    for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        ShowWindow(c, GetDlgCtrlID(c) == IDC_STATE ? SW_SHOW : SW_HIDE);
    EXPECT_TRUE(IsWindowVisible(failed));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dlg, IDOK)));
    for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) ShowWindow(c, SW_SHOW);

    HWND digits = GetDlgItem(dlg, IDC_NAME);
    EXPECT_FALSE(test::TypeText(digits, "12a"));  // digits only
    EXPECT_TRUE(test::TypeText(digits, "123"));
    EditLimitText(digits, 4);
    // Typing past the limit still counts as accepted, but only the first four digits are kept.
    EXPECT_TRUE(test::TypeText(digits, "123456"));
    EXPECT_EQ(GetWindowText(digits), "1234");
    HWND edit = GetDlgItem(dlg, IDC_VALUE);
    ModifyStyle(edit, 0, ES_PASSWORD);
    SetWindowText(edit, "secret");
    EXPECT_EQ(GetWindowText(edit), "secret");
    // Starting from -1 shows that EditGetSel really wrote the zeros expected below.
    int a = -1, b = -1;
    // A text set by code shows from its start: the caret stands before it.
    EditGetSel(edit, &a, &b);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
    EditSetSel(edit, 1, 3);
    EditGetSel(edit, &a, &b);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 3);
    // Characters 1 and 2 of "secret", the "ec", are replaced, which leaves "s" + "XY" + "ret".
    EditReplaceSel(edit, "XY");
    EXPECT_EQ(GetWindowText(edit), "sXYret");
    EditSetReadOnly(edit, true);
    EXPECT_TRUE(EditIsReadOnly(edit));
    EXPECT_FALSE(test::TypeText(edit, "x"));
}
