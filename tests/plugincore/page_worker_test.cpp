// The page worker and the page protocol: one operation at a time, the stop
// protocol of loops, closing while an operation runs, the error view and
// the shared key handling.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "marbolt/hart_errors.h"
#include "platform/ini.h"
#include "platform/ui_test.h"
#include "plugin_fixture.h"
#include "plugincore/language.h"
#include "plugincore/page_routines.h"

using namespace pcore;
using namespace pcore_test;
using namespace marbolt;

namespace {

using PageWorker = PluginTest;

// A page entered while another page's operation runs is read once that
// operation has ended, and nothing else starts before its entry read: not
// the other page's Read, not its own Write over the fields it has not read.
// While an operation runs no other can start: every push button of the
// pages is disabled until the worker is free again, and a start that comes
// all the same is refused with the system's beep, not dropped unseen.
TEST_F(PageWorker, ButtonsWaitForTheWorkerAndARefusedStartBeeps) {
    ASSERT_EQ(Init(), 1);
    TestPage* a = Page(0, 0);
    TestPage* b = Page(0, 1);
    const plat::HWND read = a->GetDlgItem(12059), write = b->GetDlgItem(12060);
    ASSERT_TRUE(WaitFor([&] { return plat::IsWindowEnabled(read) && plat::IsWindowEnabled(write); }));
    ASSERT_TRUE(StartWorkerOperation(a, kOpHeld));
    ASSERT_TRUE(WaitFor([&] { return !plat::IsWindowEnabled(read) && !plat::IsWindowEnabled(write); }));
    // The page's own enabling waits for the worker too.
    plat::EnableWindow(write, true);
    EXPECT_FALSE(plat::IsWindowEnabled(write));
    const int beeps = plat::test::BeepCount();
    EXPECT_FALSE(StartWorkerOperation(b, kOpReadAll));
    EXPECT_EQ(plat::test::BeepCount(), beeps + 1);
    ASSERT_TRUE(WaitFor([&] { return a->inOperation.load(); }));
    a->Release();
    ASSERT_TRUE(WaitFor([] { return IsWorkerIdle() && !IsWorkerBusy(); }));
    EXPECT_TRUE(WaitFor([&] { return plat::IsWindowEnabled(read) && plat::IsWindowEnabled(write); }));
    // What the page disabled meanwhile stays so.
    ASSERT_TRUE(StartWorkerOperation(b, kOpHeld));
    ASSERT_TRUE(WaitFor([&] { return !plat::IsWindowEnabled(read); }));
    plat::EnableWindow(read, false);
    ASSERT_TRUE(WaitFor([&] { return b->inOperation.load(); }));
    b->Release();
    ASSERT_TRUE(WaitFor([&] { return IsWorkerIdle() && !IsWorkerBusy() && plat::IsWindowEnabled(write); }));
    EXPECT_FALSE(plat::IsWindowEnabled(read));
}

TEST_F(PageWorker, PageEnteredWhileAnOperationRunsIsReadOnceItHasEnded) {
    ASSERT_EQ(Init(), 1);
    TestPage* a = Page(0, 0);
    TestPage* b = Page(0, 1);
    ASSERT_TRUE(StartWorkerOperation(a, kOpHeld));
    EXPECT_TRUE(IsWorkerBusy());
    EXPECT_FALSE(StartWorkerOperation(a, kOpReadAll));
    plat::SendCommandNotify(a->GetDlgItem(12059), plat::BN_CLICKED);
    RequestAt(PluginEnterPage, 0, 1);
    plat::SendCommandNotify(b->GetDlgItem(12060), plat::BN_CLICKED);
    ASSERT_TRUE(WaitFor([&] { return a->inOperation.load(); }));
    a->Release();
    ASSERT_TRUE(WaitFor([&] { return !b->Done().empty(); }));
    ASSERT_TRUE(WaitFor([] { return IsWorkerIdle() && !IsWorkerBusy(); }));
    EXPECT_EQ(a->Ran(), (std::vector<int32_t>{kOpHeld}));
    EXPECT_EQ(a->Done(), (std::vector<std::pair<int32_t, int32_t>>{{kOpHeld, 1}}));
    EXPECT_EQ(b->Ran(), (std::vector<int32_t>{kOpEnterRead}));
    EXPECT_EQ(b->Done(), (std::vector<std::pair<int32_t, int32_t>>{{kOpEnterRead, 1}}));

    // Read, the Write reaches its page's operation again.
    plat::SendCommandNotify(b->GetDlgItem(12060), plat::BN_CLICKED);
    ASSERT_TRUE(WaitFor([&] { return b->Done().size() == 2; }));
    EXPECT_EQ(b->Ran(), (std::vector<int32_t>{kOpEnterRead, kOpWrite}));
}

// Of the pages entered while an operation runs only the last one is read:
// the one before it was left unread. Entering the page whose own entry read
// runs reads it once.
TEST_F(PageWorker, OnlyThePageEnteredLastIsReadAfterTheRunningOperation) {
    ASSERT_EQ(Init(), 1);
    TestPage* a = Page(0, 0);
    TestPage* b = Page(0, 1);
    ASSERT_TRUE(StartWorkerOperation(a, kOpHeld));
    ASSERT_TRUE(WaitFor([&] { return a->inOperation.load(); }));
    RequestAt(PluginEnterPage, 0, 1);
    RequestAt(PluginEnterPage, 0, 0);
    a->Release();
    ASSERT_TRUE(WaitFor([&] { return a->Done().size() == 2; }));
    ASSERT_TRUE(WaitFor([] { return IsWorkerIdle() && !IsWorkerBusy(); }));
    plat::PumpMessages(100);
    EXPECT_EQ(a->Ran(), (std::vector<int32_t>{kOpHeld, kOpEnterRead}));
    EXPECT_TRUE(b->Ran().empty());
}

// An exception out of a page's operation ends that operation as failed: a
// box in the program's language names its cause, the host's progress and
// busy state end, the page gets its completion with 0, and the worker takes
// the next operation.
TEST_F(PageWorker, AnExceptionEndsItsOperationWithABoxAndFreesTheWorker) {
    ASSERT_EQ(Init(), 1);
    const std::filesystem::path dict = dir_ / "Dict" / marbolt::hart::kErrorDictionary;
    std::filesystem::copy_file(std::filesystem::path(MARBOLT_APP_DIR) / "Dict" / marbolt::hart::kErrorDictionary, dict);
    TestPage* page = Page(0, 0);
    size_t ended = 0;
    for (const char* language : {"CN", "EN", "RU"}) {
        SCOPED_TRACE(language);
        std::ofstream(dir_ / "config.ini") << "[LANGUAGE]\nKEY=" << language << "\n";
        LoadLanguageCode();
        plat::test::ClearRecords();
        plat::test::AnswerMessageBox(plat::IDOK);
        ASSERT_TRUE(StartWorkerOperation(page, kOpThrows));
        ASSERT_TRUE(WaitFor([&] { return page->Done().size() == ended + 1; }));
        ASSERT_TRUE(WaitFor([] { return IsWorkerIdle() && !IsWorkerBusy(); }));
        ++ended;
        EXPECT_EQ(page->Done().back(), (std::pair<int32_t, int32_t>{kOpThrows, 0}));
        const auto boxes = plat::test::MessageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        const std::string format = plat::IniReadString(dict.string(), "operation_ended_by_error", language);
        ASSERT_FALSE(format.empty());
        EXPECT_EQ(boxes[0].text, plat::SafeFormat(plat::WithLineBreaks(format), kThrownCause));
        EXPECT_EQ(boxes[0].type & plat::MB_ICONMASK, plat::MB_ICONERROR);
        const std::vector<int32_t> codes = host.Codes();
        EXPECT_EQ(std::count(codes.begin(), codes.end(), HostSetBusy),
                  std::count(codes.begin(), codes.end(), HostSetIdle));
        EXPECT_EQ(host.ProgressSet().back(), 0);
    }
    ASSERT_TRUE(StartWorkerOperation(page, kOpReadAll));
    ASSERT_TRUE(WaitFor([&] { return page->Done().size() == ended + 1; }));
    EXPECT_EQ(page->Done().back(), (std::pair<int32_t, int32_t>{kOpReadAll, 1}));
}

// A page that shows its failed entry has read nothing: neither its Write
// nor Enter sends what its fields hold.
TEST_F(PageWorker, FailedEntryTakesNoWriteAndNoEnter) {
    ASSERT_EQ(Init(), 1);
    TestPage* page = Page(0, 0);
    page->entryResult = 0;
    RequestAt(PluginEnterPage, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return !page->Done().empty(); }));
    ASSERT_TRUE(WaitFor([] { return IsWorkerIdle() && !IsWorkerBusy(); }));
    plat::SendCommandNotify(page->GetDlgItem(12060), plat::BN_CLICKED);
    page->SendMessage(WM_PAGE_ENTERKEY);
    plat::PumpMessages(100);
    EXPECT_EQ(page->Ran(), (std::vector<int32_t>{kOpEnterRead}));
    EXPECT_EQ(page->enterKeys, 0);

    page->entryResult = 1;
    RequestAt(PluginEnterPage, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return page->Done().size() == 2; }));
    ASSERT_TRUE(WaitFor([] { return IsWorkerIdle() && !IsWorkerBusy(); }));
    page->SendMessage(WM_PAGE_ENTERKEY);
    EXPECT_EQ(page->enterKeys, 1);
}

// A page whose operation ends idle before its completion is posted may
// start its next operation from that completion: the worker that posted it
// must not touch the state again, or it would clear the busy flag of the
// operation just started.
TEST_F(PageWorker, OperationStartedFromAnIdleCompletionRunsBusy) {
    ASSERT_EQ(Init(), 1);
    TestPage* page = Page(0, 0);
    constexpr int kRuns = 400;
    page->chainLeft = kRuns - 1;
    ASSERT_TRUE(StartWorkerOperation(page, kOpChained));
    ASSERT_TRUE(WaitFor([&] { return page->Done().size() == static_cast<size_t>(kRuns); }, 60000));
    ASSERT_TRUE(WaitFor([] { return IsWorkerIdle() && !IsWorkerBusy(); }));
    EXPECT_EQ(page->chainedRuns, kRuns);
    EXPECT_EQ(page->chainedRunsWithoutBusy, 0);
    EXPECT_EQ(page->chainedStartsRefused, 0);
    // Nothing of the chain keeps the worker: a further start passes.
    EXPECT_TRUE(StartWorkerOperation(page, kOpChained));
    ASSERT_TRUE(WaitFor([&] { return page->Done().size() == static_cast<size_t>(kRuns + 1); }));
}

// A transaction of the UI thread outside the worker (a report tab's
// collect) waits for the running operation, and none starts beside it.
TEST_F(PageWorker, ExclusiveTransactionWaitsForTheOperationAndBlocksOthers) {
    ASSERT_EQ(Init(), 1);
    TestPage* page = Page(0, 0);
    ASSERT_TRUE(StartWorkerOperation(page, kOpHeld));
    ASSERT_TRUE(WaitFor([&] { return page->inOperation.load(); }));
    plat::Thread releaser;
    ASSERT_TRUE(releaser.Start([&] {
        plat::Sleep(200);
        page->Release();
    }));
    bool operationStillRan = true, startRefused = false;
    const int32_t r = RunAsExclusiveOperation([&] {
        operationStillRan = page->inOperation.load();
        startRefused = !StartWorkerOperation(page, kOpReadAll);
        return 7;
    });
    EXPECT_EQ(r, 7);
    EXPECT_FALSE(operationStillRan);
    EXPECT_TRUE(startRefused);
    EXPECT_FALSE(IsWorkerBusy());
    EXPECT_EQ(page->Ran(), (std::vector<int32_t>{kOpHeld}));
    // Afterwards the pages start their operations again.
    EXPECT_TRUE(StartWorkerOperation(page, kOpReadAll));
    ASSERT_TRUE(WaitFor([] { return IsWorkerIdle() && !IsWorkerBusy(); }));
}

TEST_F(PageWorker, StopEndsALoopAndWaitsForTheWorker) {
    ASSERT_EQ(Init(), 1);
    TestPage* page = Page(0, 1);
    RequestAt(PluginEnterPage, 0, 1);
    ASSERT_TRUE(WaitFor([] { return IsWorkerIdle(); }));
    host.Clear();
    // A stop without a running loop changes nothing.
    page->SendMessage(WM_PAGE_STOP);
    EXPECT_TRUE(host.Codes().empty());

    ASSERT_TRUE(StartWorkerOperation(page, kOpLoop));
    ASSERT_TRUE(WaitFor([&] { return page->inOperation.load(); }));
    EXPECT_EQ(Request(PluginStopVisiblePages), 0);
    EXPECT_TRUE(IsWorkerIdle());
    EXPECT_FALSE(page->inOperation);
    EXPECT_EQ(host.Codes(), (std::vector<int32_t>{HostSetBusy, HostSetIdle}));
    plat::PumpMessages(50);
    EXPECT_EQ(page->Done().size(), 1u);  // only the entry read posted a completion
}

// Between its passes a paced loop sleeps: it does not look at its run
// state until the page's stop wakes it, and then it ends at once, however
// long its period.
TEST_F(PageWorker, StopWakesAPacedLoopThatSleepsBetweenPasses) {
    ASSERT_EQ(Init(), 1);
    TestPage* page = Page(0, 1);
    RequestAt(PluginEnterPage, 0, 1);
    ASSERT_TRUE(WaitFor([] { return IsWorkerIdle(); }));
    ASSERT_TRUE(StartWorkerOperation(page, kOpPacedLoop));
    ASSERT_TRUE(WaitFor([&] { return page->pacedLooks.load() >= 1; }));
    plat::PumpMessages(300);
    EXPECT_EQ(page->pacedPasses.load(), 1);
    EXPECT_LE(page->pacedLooks.load(), 2);  // a wait in steps looks hundreds of times
    EXPECT_TRUE(StopWorkerLoop());          // returns once the loop has ended
    EXPECT_TRUE(IsWorkerIdle());
    EXPECT_EQ(page->pacedPasses.load(), 1);
}

TEST_F(PageWorker, ClosingWaitsForARunningOperationBeforeThePagesGo) {
    ASSERT_EQ(Init(), 1);
    TestPage* page = Page(0, 0);
    ASSERT_TRUE(StartWorkerOperation(page, kOpHeld));
    ASSERT_TRUE(WaitFor([&] { return page->inOperation.load(); }));
    g_PageDeletedDuringOperation = false;
    plat::Thread releaser;
    releaser.Start([page] {
        plat::Sleep(200);
        page->Release();
    });
    EXPECT_EQ(Request(PluginCloseAllPages), 0);
    EXPECT_FALSE(g_PageDeletedDuringOperation);
    EXPECT_EQ(g_TestPagesAlive, 0);
    EXPECT_TRUE(IsWorkerIdle());
    releaser.Join();
}

TEST_F(PageWorker, FailedEntryShowsTheErrorViewAndASuccessfulOneTheBody) {
    ASSERT_EQ(Init(), 1);
    TestPage* page = Page(0, 0);
    const plat::HWND h = page->GetSafeHwnd();
    const plat::RECT sep = plat::GetWindowRectInParent(plat::GetDlgItem(h, kIdSeparator));
    EXPECT_EQ(plat::GetWindowRectInParent(plat::GetDlgItem(h, kIdEntryFailedText)).top, sep.bottom + 30);
    EXPECT_EQ(plat::GetWindowRectInParent(plat::GetDlgItem(h, kIdReenterButton)).top, sep.bottom + 70);
    EXPECT_EQ(plat::GetWindowRectInParent(plat::GetDlgItem(h, kIdReenterButton)).left, sep.left);

    const auto visible = [h](int id) { return plat::IsWindowVisible(plat::GetDlgItem(h, id)); };
    page->entryResult = 0;
    RequestAt(PluginEnterPage, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return !page->Done().empty(); }));
    EXPECT_TRUE(visible(kIdPageTitle));
    EXPECT_TRUE(visible(kIdSeparator));
    EXPECT_TRUE(visible(kIdEntryFailedText));
    EXPECT_TRUE(visible(kIdReenterButton));
    EXPECT_FALSE(visible(kTestEditId));
    EXPECT_FALSE(visible(12059));

    page->entryResult = 1;
    ASSERT_TRUE(WaitFor([] { return IsWorkerIdle(); }));
    ASSERT_TRUE(plat::test::Click(plat::GetDlgItem(h, kIdReenterButton)));
    ASSERT_TRUE(WaitFor([&] { return page->Done().size() == 2; }));
    EXPECT_TRUE(visible(kTestEditId));
    EXPECT_TRUE(visible(12059));
    EXPECT_FALSE(visible(kIdEntryFailedText));
    EXPECT_FALSE(visible(kIdReenterButton));
}

TEST_F(PageWorker, SharedKeysAndSettingCombos) {
    ASSERT_EQ(Init(), 1);
    TestPage* page = Page(0, 0);
    RequestAt(PluginEnterPage, 0, 0);
    ASSERT_TRUE(WaitFor([] { return IsWorkerIdle(); }));
    const plat::HWND edit = page->GetDlgItem(kTestEditId);
    plat::MSG enter{edit, plat::WM_KEYDOWN, plat::VK_RETURN, 0, {}};
    EXPECT_EQ(Request(PluginPreTranslate, &enter), 1);
    plat::MSG escape{edit, plat::WM_KEYDOWN, plat::VK_ESCAPE, 0, {}};
    EXPECT_EQ(Request(PluginPreTranslate, &escape), 1);
    plat::MSG letter{edit, plat::WM_KEYDOWN, 'A', 0, {}};
    EXPECT_EQ(Request(PluginPreTranslate, &letter), 0);
    ASSERT_TRUE(WaitFor([&] { return page->enterKeys == 1; }));
    EXPECT_TRUE(page->IsWindowVisible());

    // A new choice in a settings combo box makes Write the next step.
    const plat::HWND combo = page->GetDlgItem(kTestComboId);
    plat::ComboAddString(combo, "one");
    plat::ComboAddString(combo, "two");
    plat::SetFocus(combo);
    ASSERT_TRUE(plat::test::SelectIndex(combo, 1));
    EXPECT_EQ(plat::GetFocus(), page->GetDlgItem(12060));
}

TEST_F(PageWorker, WriteProtectionDisablesTheEditingControlsButNotRead) {
    ASSERT_EQ(Init(), 1);
    const plat::HWND h = Page(0, 0)->GetSafeHwnd();
    host.Device().state.writeProtect = 1;
    EnableControlsByWriteProtect(h);
    for (int id : {kTestEditId, kTestComboId, 12060, kIdReenterButton})
        EXPECT_FALSE(plat::IsWindowEnabled(plat::GetDlgItem(h, id))) << id;
    EXPECT_TRUE(plat::IsWindowEnabled(plat::GetDlgItem(h, 12059)));
    EXPECT_TRUE(plat::IsWindowEnabled(plat::GetDlgItem(h, kIdPageTitle)));

    MarkAllVariablesStale();
    host.Device().state.writeProtect = 0;
    EnableControlsByWriteProtect(h);
    for (int id : {kTestEditId, kTestComboId, 12060}) EXPECT_TRUE(plat::IsWindowEnabled(plat::GetDlgItem(h, id))) << id;
}

TEST_F(PageWorker, BusyHostShowsTheWaitCursorOverPagesWithTheSharedCursor) {
    ASSERT_EQ(Init(), 1);
    TestPage* page = Page(0, 0);
    const auto cursorOver = [&](int id) {
        plat::SetCursor(nullptr);
        page->SendMessage(plat::WM_SETCURSOR, reinterpret_cast<plat::WPARAM>(page->GetDlgItem(id)));
        return plat::SetCursor(nullptr);
    };
    const plat::HCURSOR wait = plat::LoadSystemCursor(plat::IDC_WAIT);
    const plat::HCURSOR ibeam = plat::LoadSystemCursor(plat::IDC_IBEAM);

    page->sharedCursor = true;
    host.commState = 2;
    EXPECT_EQ(cursorOver(kTestEditId), wait);
    EXPECT_EQ(cursorOver(12059), wait);
    host.commState = 1;
    EXPECT_EQ(cursorOver(kTestEditId), ibeam);  // the module has no cursor of its own
    EXPECT_NE(cursorOver(12059), wait);

    // A page without the shared handler never asks the host.
    page->sharedCursor = false;
    host.commState = 2;
    host.Clear();
    EXPECT_NE(cursorOver(kTestEditId), wait);
    EXPECT_TRUE(host.Codes().empty());
    host.commState = 1;
}

}  // namespace
