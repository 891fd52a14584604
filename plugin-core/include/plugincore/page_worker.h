// The page worker: every device operation of a page runs on one worker
// thread, at most one at a time in the whole plug-in, so the host's UI
// thread stays responsive. A page starts an operation by number; the worker
// runs the page's RunOperation and posts the completion to the page.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/sync.h"
#include "platform/ui_types.h"

namespace pcore {

// What the worker does once an operation has returned.
enum class Completion {
    Post,           // post WM_PAGE_OPDONE(operation, result), then end
    NoPost,         // the page posts its own messages (loops, trim pages)
    PostAfterIdle,  // end first (busy 0, idle 1), then post
};

struct OperationResult {
    int32_t result = 0;
    Completion completion = Completion::NoPost;
};

inline OperationResult Posted(int32_t result) { return {result, Completion::Post}; }
inline OperationResult NotPosted() { return {0, Completion::NoPost}; }

// What the worker runs an operation for: a page, or a popup whose poll
// holds the worker while it is open.
class WorkerClient {
public:
    virtual ~WorkerClient() = default;
    // Worker thread: the routine of operation.
    virtual OperationResult RunOperation(int32_t operation) = 0;
    // The window the completion is posted to.
    virtual plat::HWND WorkerWindow() const = 0;
    // A write (a Write, a trim, a table transfer, a fixed loop current) and
    // the operation that reads back what it left on the device (0: none).
    struct WriteOperation {
        int32_t operation;
        int32_t readBack;
    };
    // The operations of this page that write to the device: their command
    // steps run in a WriteWarningScope, so that a step the device answered
    // with a warning is done and the operation goes on; one note after it
    // names each warning, then its read-back runs. Operations 3 and 4,
    // read back by 2; a page names its own (a number 0 is none).
    virtual std::vector<WriteOperation> WriteOperations() const;
    // A page's list: its base's writes w and one more of its own.
    static std::vector<WriteOperation> Adding(std::vector<WriteOperation> w, WriteOperation more) {
        w.push_back(more);
        return w;
    }
    bool WritesDevice(int32_t operation) const;
    // The read-back of the write operation (0: none or no write).
    int32_t ReadBackOperation(int32_t operation) const;
};

// Operation numbers the shared handlers start; the pages own the others.
enum WorkerOperation : int32_t {
    kOpReadAll = 2,
    kOpWrite = 3,
    kOpWritePvUnit = 4,
    kOpAutoConfig = 5,
    kOpEnterRead = 7,
    kOpSelfTestLoop = 16,
    kOpMonitorLoop = 25,
    kOpSaveReport = 26,
};

// Posted by the worker to a page entered while an operation ran: the
// worker is free for the page's entry operation (WaitForEntryTurn).
inline constexpr plat::UINT WM_PAGE_ENTRYTURN = plat::WM_USER + 265;
// Posted by the worker to every window that watches it (WatchWorkerState)
// whenever what can start changes: an operation starts or ends, a stop
// request frees the worker, a page begins or ends its wait for its entry.
inline constexpr plat::UINT WM_PAGE_WORKERSTATE = plat::WM_USER + 266;

// The worker state of the plug-in. busy is 1 from the start of an operation
// until the worker has finished or a stop request clears it (loops run
// while it is 1); idle is 0 while a worker procedure runs.
struct PageWorkerState {
    int32_t operation = 0;
    int32_t busy = 0;
    int32_t idle = 1;
    plat::CriticalSection lock;
};

extern PageWorkerState g_PageWorker;

// The worker thread's name, as the system lists it.
inline constexpr const char* kWorkerThreadName = "page-worker";

bool IsWorkerBusy();
bool IsWorkerIdle();
int32_t CurrentWorkerOperation();
// Whether StartWorkerOperation would start now: no operation runs, and no
// entered page waits for its entry operation.
bool CanStartWorkerOperation();
// What a click whose work cannot run beside a page operation asks first:
// true while one runs, with the beep that says the click was not taken.
bool RefuseWhileWorkerBusy();
// Whether the worker runs operation for client now (busy, not told to stop).
bool IsWorkerRunning(const WorkerClient* client, int32_t operation);
// The window gets WM_PAGE_WORKERSTATE from now on (watch), or no more.
void WatchWorkerState(plat::HWND window, bool watch);

// Starts operation on a worker thread for page unless an operation runs or
// an entered page waits for its entry operation: then nothing starts, and
// the system's beep tells the engineer that the click was not taken (the
// pages disable such buttons meanwhile, so that it seldom comes to that).
// UI thread. Returns whether it started.
bool StartWorkerOperation(WorkerClient* page, int32_t operation);
// A page entered while an operation runs (the page left has been asked to
// stop it) waits for its entry operation: true when it has to wait, and
// the page then gets WM_PAGE_ENTRYTURN once the worker is free, when it
// enters again; meanwhile no other operation starts. A later entry takes
// the place of one still waiting. False when the worker is free: the page
// starts its entry operation now. The entry of the operation that runs
// (the same page entered again) does not wait: that operation shows the
// page. UI thread.
bool WaitForEntryTurn(WorkerClient* page, plat::HWND window, int32_t entryOperation);
// Whether page waits for its entry operation.
bool AwaitsEntryTurn(const WorkerClient* page);
// A page that is left or goes waits no more.
void DropEntryTurn(const WorkerClient* page);
// The thread procedure: runs the page's operation and its completion.
int32_t PageWorkerProc(WorkerClient* page);
// Clears busy, so that a running loop ends after its present cycle; the
// boxes the worker asks for from then on are not shown (each returns as
// closed unanswered), so that a wait for its end cannot be held up by one.
void RequestWorkerStop();
// Waits until no worker procedure runs; on the UI thread the wait keeps
// serving the worker's calls to the UI.
void WaitForWorkerIdle();
// The stop protocol of looping operations: when an operation runs, marks
// the host busy, clears busy so that the loop ends, waits for the worker and
// marks the host idle again. Returns whether a loop had to be stopped.
bool StopWorkerLoop();
// Runs f on the calling thread in place of a page operation: waits until
// no operation runs (on the UI thread the wait serves the worker's calls),
// then holds the worker busy while f runs, so that no page operation talks
// on the line beside it. Returns f's result.
int32_t RunAsExclusiveOperation(const std::function<int32_t()>& f);
// RunAsExclusiveOperation for a write (a page's own procedure on the UI
// thread): its steps run in a WriteWarningScope, and after it one note on
// owner names the warnings they met.
int32_t RunAsExclusiveWrite(plat::HWND owner, const std::function<int32_t()>& f);
// A write on the calling thread where no page operation can run beside it
// (a page that is left releases what it left on the device): its steps run
// in a WriteWarningScope, and after it one note on owner names the
// warnings they met.
int32_t RunAsWrite(plat::HWND owner, const std::function<int32_t()>& f);
// Waits for a running worker to end and joins its thread (before pages go
// or the library is unloaded). The boxes the worker asks for meanwhile are
// not shown (they return as closed unanswered), so that no box can hold up
// the wait.
void JoinWorkerThread();
// What leaves (a page or popup whose window goes) first ends the
// operation the worker runs for it: a loop is told to stop, and the boxes
// it asks for are no longer shown. UI thread. Returns whether one ran.
bool StopWorkerFor(const WorkerClient* client);
// What a page's stop does first (the page is left, or every page closes):
// a wait of the operation running for client on something outside the
// program (a database another program holds locked) gives up at once, so
// that the operation ends as failed instead of holding the stop or the
// close up. Unlike a stop request the operation's boxes are still shown:
// its page is still there. UI thread.
void CancelOutsideWaitsFor(const WorkerClient* client);

}  // namespace pcore
