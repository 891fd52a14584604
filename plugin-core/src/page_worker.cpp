// The page worker thread and its state.
#include "plugincore/page_worker.h"

#include <pthread.h>

#include <exception>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "marbolt/plugin_abi.h"
#include "platform/ui_window.h"
#include "platform/worker_probe.h"
#include "plugincore/host_link.h"
#include "plugincore/page_base.h"
#include "plugincore/page_routines.h"

namespace pcore {

PageWorkerState g_PageWorker;

std::vector<WorkerClient::WriteOperation> WorkerClient::WriteOperations() const {
    return {{kOpWrite, kOpReadAll}, {kOpWritePvUnit, kOpReadAll}};
}

namespace {

// The page's write operation of that number (0 is none).
std::optional<WorkerClient::WriteOperation> FindWrite(const WorkerClient& page, int32_t operation) {
    if (operation == 0) return std::nullopt;
    for (const WorkerClient::WriteOperation& w : page.WriteOperations())
        if (w.operation == operation) return w;
    return std::nullopt;
}

}  // namespace

bool WorkerClient::WritesDevice(int32_t operation) const { return FindWrite(*this, operation).has_value(); }

int32_t WorkerClient::ReadBackOperation(int32_t operation) const {
    const std::optional<WriteOperation> w = FindWrite(*this, operation);
    return w ? w->readBack : 0;
}

namespace {

// Joined before the next start, at 135 and when the library goes.
std::unique_ptr<plat::Thread> g_WorkerThread;
// What the running (or last) operation runs for.
const WorkerClient* g_WorkerClient = nullptr;

// The page entered while an operation ran, which waits for its entry
// operation (under g_PageWorker.lock).
struct EntryTurn {
    const WorkerClient* page = nullptr;
    plat::HWND window = nullptr;
};
EntryTurn g_EntryTurn;
// The windows told of every change of what can start (under g_PageWorker.lock).
std::vector<plat::HWND> g_StateWatchers;

// Tells the watching windows that what can start has changed. at once: on
// the UI thread the windows see it before the caller goes on (a start, so
// that no button takes a click meanwhile); else it is posted.
void NotifyWorkerState(bool atOnce = false) {
    std::vector<plat::HWND> watchers;
    {
        plat::CsLock l(g_PageWorker.lock);
        watchers = g_StateWatchers;
    }
    const bool send = atOnce && plat::IsUiThread();
    for (plat::HWND w : watchers) {
        if (send) plat::SendMessage(w, WM_PAGE_WORKERSTATE, 0, 0);
        else plat::PostMessage(w, WM_PAGE_WORKERSTATE, 0, 0);
    }
}

void StopWorkerThread() {
    if (g_WorkerThread) g_WorkerThread->RequestStop();
}

// Every change of busy or idle wakes the waits on them (a loop's wait for
// its next pass, a wait for the worker to end).
void SetBusy(int32_t v) {
    {
        plat::CsLock l(g_PageWorker.lock);
        g_PageWorker.busy = v;
    }
    plat::NotifyWaiters();
}

void SetIdle(int32_t v) {
    {
        plat::CsLock l(g_PageWorker.lock);
        g_PageWorker.idle = v;
    }
    plat::NotifyWaiters();
}

// The worker is free: the page that waits for its entry gets its turn.
void PassEntryTurn() {
    plat::HWND window = nullptr;
    {
        plat::CsLock l(g_PageWorker.lock);
        window = g_EntryTurn.window;
    }
    if (window) plat::PostMessage(window, WM_PAGE_ENTRYTURN, 0, 0);
}

// The worker's state at one instant, for the tests that judge a page
// against it. The client's window is asked only while a worker procedure
// runs its operation (a page goes only once that has ended); an exclusive
// operation on the window thread runs for no client.
plat::WorkerSnapshot Snapshot() {
    plat::CsLock l(g_PageWorker.lock);
    plat::WorkerSnapshot s;
    s.busy = g_PageWorker.busy != 0;
    s.canStart = g_PageWorker.busy == 0 && !g_EntryTurn.page;
    if (s.busy && g_PageWorker.idle == 0 && g_WorkerClient) {
        s.operation = g_PageWorker.operation;
        s.window = g_WorkerClient->WorkerWindow();
    }
    s.awaitingEntry = g_EntryTurn.page ? g_EntryTurn.window : nullptr;
    return s;
}

struct SnapshotSource {
    SnapshotSource() { plat::SetWorkerSnapshotSource(&Snapshot); }
    ~SnapshotSource() { plat::ClearWorkerSnapshotSource(&Snapshot); }
} g_SnapshotSource;

// Code 135 has stopped and joined the worker before the library goes; a
// loop still running here (a host that never sent it) is told to end
// rather than waited for in vain.
struct WorkerThreadReaper {
    ~WorkerThreadReaper() {
        if (!g_WorkerThread) return;
        RequestWorkerStop();
        g_WorkerThread->Join(5000);
    }
} g_Reaper;

// A write whose steps met warnings was carried out: after it one note
// names them, and the page reads again what the device now holds; the
// read's completion follows the write's (readBack). A procedure the
// engineer steps through (enter, trim, leave) is one operation a step, and
// each step that met warnings has its note.
OperationResult RunWithWriteWarnings(WorkerClient& page, int32_t operation, plat::HWND hwnd,
                                     std::optional<OperationResult>& readBack, int32_t& readBackOperation) {
    if (!page.WritesDevice(operation)) return page.RunOperation(operation);
    std::vector<StepWarning> warnings;
    OperationResult r;
    {
        WriteWarningScope scope;
        r = page.RunOperation(operation);
        warnings = scope.Warnings();
    }
    if (!warnings.empty()) {
        ShowWriteWarnings(hwnd, warnings);
        if (const int32_t read = page.ReadBackOperation(operation)) {
            readBack = page.RunOperation(read);
            readBackOperation = read;
        }
    }
    return r;
}

// An operation an exception ends is over as a failed one: the host's
// progress and busy state end, a box names the cause, and its page gets
// its completion with the result 0; the worker is free again.
OperationResult EndOnError(plat::HWND hwnd, const std::string& cause) {
    EmptyProgressBar();
    CallHost(marbolt::HostSetIdle);
    ShowOperationError(hwnd, cause);
    return Posted(0);
}

OperationResult RunEndingOnError(plat::HWND hwnd, const std::function<OperationResult()>& run) {
    try {
        return run();
    } catch (const std::exception& e) {
        return EndOnError(hwnd, e.what());
    } catch (...) {
        return EndOnError(hwnd, std::string());
    }
}

}  // namespace

bool IsWorkerBusy() {
    plat::CsLock l(g_PageWorker.lock);
    return g_PageWorker.busy != 0;
}

bool IsWorkerIdle() {
    plat::CsLock l(g_PageWorker.lock);
    return g_PageWorker.idle == 1;
}

int32_t CurrentWorkerOperation() { return g_PageWorker.operation; }

void JoinWorkerThread() {
    if (!g_WorkerThread) return;
    StopWorkerThread();
    plat::WaitNotified([] { return !g_WorkerThread->Running(); }, plat::kInfinite);
    g_WorkerThread->Join();
    g_WorkerThread.reset();
}

bool CanStartWorkerOperation() {
    plat::CsLock l(g_PageWorker.lock);
    return g_PageWorker.busy == 0 && !g_EntryTurn.page;
}

bool RefuseWhileWorkerBusy() {
    if (!IsWorkerBusy()) return false;
    plat::MessageBeep();
    return true;
}

bool IsWorkerRunning(const WorkerClient* client, int32_t operation) {
    plat::CsLock l(g_PageWorker.lock);
    return client && g_PageWorker.busy != 0 && g_WorkerClient == client && g_PageWorker.operation == operation;
}

void WatchWorkerState(plat::HWND window, bool watch) {
    if (!window) return;
    plat::CsLock l(g_PageWorker.lock);
    std::erase(g_StateWatchers, window);
    if (watch) g_StateWatchers.push_back(window);
}

bool StartWorkerOperation(WorkerClient* page, int32_t operation) {
    bool refused = false;
    {
        plat::CsLock l(g_PageWorker.lock);
        refused = g_PageWorker.busy != 0 || g_EntryTurn.page;
        if (!refused) g_PageWorker.busy = 1;
    }
    if (refused) {
        plat::MessageBeep();
        return false;
    }
    // The previous worker has cleared busy and is about to return.
    JoinWorkerThread();
    // Marked running before the thread exists, so that a stop request right
    // after the start waits for the operation instead of passing it by.
    SetIdle(0);
    g_PageWorker.operation = operation;
    g_WorkerClient = page;
    auto thread = std::make_unique<plat::Thread>();
    // The start returns once the thread carries its name: whoever looks for
    // a running operation by the worker's name finds it from here on.
    auto named = std::make_shared<std::promise<void>>();
    std::future<void> nameSet = named->get_future();
    if (!thread->Start([page, named] {
            pthread_setname_np(pthread_self(), kWorkerThreadName);
            named->set_value();
            PageWorkerProc(page);
        })) {
        SetBusy(0);
        SetIdle(1);
        return false;
    }
    nameSet.wait();
    g_WorkerThread = std::move(thread);
    NotifyWorkerState(true);
    return true;
}

int32_t PageWorkerProc(WorkerClient* page) {
    if (!page) return 1;
    pthread_setname_np(pthread_self(), kWorkerThreadName);
    SetIdle(0);
    const int32_t operation = g_PageWorker.operation;
    const plat::HWND hwnd = page->WorkerWindow();
    std::optional<OperationResult> readBack;
    int32_t readBackOperation = 0;
    const OperationResult r = RunEndingOnError(hwnd, [&] {
        DeviceOperation running;
        return RunWithWriteWarnings(*page, operation, hwnd, readBack, readBackOperation);
    });
    const auto postReadBack = [&] {
        if (readBack && readBack->completion != Completion::NoPost)
            plat::PostMessage(hwnd, marbolt::WM_PAGE_OPDONE, static_cast<plat::WPARAM>(readBackOperation),
                              readBack->result);
    };
    switch (r.completion) {
    case Completion::Post:
        plat::PostMessage(hwnd, marbolt::WM_PAGE_OPDONE, static_cast<plat::WPARAM>(operation), r.result);
        postReadBack();
        break;
    case Completion::PostAfterIdle:
        SetBusy(0);
        SetIdle(1);
        // The page may start its next operation on this message: from here
        // on the state belongs to that operation and is not touched again.
        plat::PostMessage(hwnd, marbolt::WM_PAGE_OPDONE, static_cast<plat::WPARAM>(operation), r.result);
        postReadBack();
        PassEntryTurn();
        NotifyWorkerState();
        return 0;
    case Completion::NoPost:
        postReadBack();
        break;
    }
    SetBusy(0);
    SetIdle(1);
    PassEntryTurn();
    // After the completion: a page sees its operation's end after its result.
    NotifyWorkerState();
    return 0;
}

bool WaitForEntryTurn(WorkerClient* page, plat::HWND window, int32_t entryOperation) {
    bool waits = true;
    {
        plat::CsLock l(g_PageWorker.lock);
        if (g_PageWorker.busy == 0) {
            g_EntryTurn = {};
            waits = false;
        } else if (page == g_WorkerClient && g_PageWorker.operation == entryOperation && !g_EntryTurn.page) {
            // The page's own entry runs already (the page entered again).
            return true;
        } else {
            g_EntryTurn = {page, window};
        }
    }
    NotifyWorkerState();
    return waits;
}

bool AwaitsEntryTurn(const WorkerClient* page) {
    plat::CsLock l(g_PageWorker.lock);
    return page && g_EntryTurn.page == page;
}

void DropEntryTurn(const WorkerClient* page) {
    {
        plat::CsLock l(g_PageWorker.lock);
        if (!page || g_EntryTurn.page != page) return;
        g_EntryTurn = {};
    }
    NotifyWorkerState();
}

void RequestWorkerStop() {
    StopWorkerThread();
    SetBusy(0);
    NotifyWorkerState();
}

void WaitForWorkerIdle() { plat::WaitNotified([] { return IsWorkerIdle(); }, plat::kInfinite); }

int32_t RunAsExclusiveOperation(const std::function<int32_t()>& f) {
    plat::WaitNotified(
        [] {
            plat::CsLock l(g_PageWorker.lock);
            if (g_PageWorker.busy != 0 || g_PageWorker.idle != 1) return false;
            g_PageWorker.busy = 1;
            return true;
        },
        plat::kInfinite);
    NotifyWorkerState(true);
    const int32_t r = [&] {
        DeviceOperation running;
        return f();
    }();
    SetBusy(0);
    PassEntryTurn();
    NotifyWorkerState();
    return r;
}

namespace {

// f's steps in a WriteWarningScope; warnings gets what they met.
int32_t RunInWriteScope(const std::function<int32_t()>& f, std::vector<StepWarning>& warnings) {
    WriteWarningScope scope;
    const int32_t r = f();
    warnings = scope.Warnings();
    return r;
}

}  // namespace

int32_t RunAsWrite(plat::HWND owner, const std::function<int32_t()>& f) {
    std::vector<StepWarning> warnings;
    const int32_t r = RunInWriteScope(f, warnings);
    ShowWriteWarnings(owner, warnings);
    return r;
}

int32_t RunAsExclusiveWrite(plat::HWND owner, const std::function<int32_t()>& f) {
    std::vector<StepWarning> warnings;
    const int32_t r = RunAsExclusiveOperation([&] { return RunInWriteScope(f, warnings); });
    ShowWriteWarnings(owner, warnings);
    return r;
}

bool StopWorkerFor(const WorkerClient* client) {
    if (!client || client != g_WorkerClient || IsWorkerIdle()) return false;
    RequestWorkerStop();
    WaitForWorkerIdle();
    return true;
}

void CancelOutsideWaitsFor(const WorkerClient* client) {
    if (client && client == g_WorkerClient && g_WorkerThread && !IsWorkerIdle()) g_WorkerThread->CancelOutsideWaits();
}

bool StopWorkerLoop() {
    if (!IsWorkerBusy()) return false;
    CallHost(marbolt::HostSetBusy);
    plat::BeginWaitCursor();
    RequestWorkerStop();
    WaitForWorkerIdle();
    CallHost(marbolt::HostSetIdle);
    plat::EndWaitCursor();
    return true;
}

}  // namespace pcore
