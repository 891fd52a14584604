// What the loaded plug-in's page worker tells of itself at one instant. A
// test that judges a page (which of its controls take input) reads it on
// the window thread together with the page's controls, with nothing handled
// in between, so that both belong to the same moment.
#pragma once

#include <optional>

#include "platform/ui_types.h"

namespace plat {

struct WorkerSnapshot {
    // An operation runs, or holds the worker (a loop until it is told to
    // stop).
    bool busy = false;
    // An operation would start now: none runs and no page waits for its
    // entry.
    bool canStart = true;
    // The operation that runs and the window it runs for (0 and null when
    // none runs).
    int operation = 0;
    HWND window = nullptr;
    // The page that waits for its entry turn (null: none).
    HWND awaitingEntry = nullptr;
};

// The plug-in framework names the function that tells its worker's state
// while its library is loaded, and clears it (null) when it goes; a
// source that is no longer the named one clears nothing.
void SetWorkerSnapshotSource(WorkerSnapshot (*source)());
void ClearWorkerSnapshotSource(WorkerSnapshot (*source)());

namespace test {
// The loaded plug-in's worker now; nothing when no plug-in named its source.
std::optional<WorkerSnapshot> WorkerNow();
}  // namespace test

}  // namespace plat
