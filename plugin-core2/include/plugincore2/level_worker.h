// The level pages' use of the first framework's page worker
// (plugincore/page_worker.h): a page's RunOperation is its row of the
// dispatch; what it answers for a code it has no routine for; the stop
// sequence of looping operations with the model's pause; and the
// self-test key loop.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "platform/sync.h"
#include "plugincore/page_worker.h"

namespace pcore2 {

// What a level page's RunOperation returns for an operation code it has
// no routine for: (code, 0) posted, or nothing for the pages whose
// routines do their own reporting (monitor, self test).
inline pcore::OperationResult UnservedOperation(bool reports = true) {
    return reports ? pcore::Posted(0) : pcore::NotPosted();
}

// The stop sequence of a looping operation, UI thread: host busy and the
// wait cursor, busy cleared so that the loop ends after its pass, the
// wait for the worker's end (at once when no operation ever ran), the
// model's pause when pause is set (collect popups, the self-test Stop),
// host idle and the arrow cursor.
void StopWorkerOperation(bool pause);

// One pass of the key loop: command 244 (with one attempt when the form
// says so); on a reply the three key bytes are copied under lock. Returns
// the send's result.
int32_t KeyTestPass(plat::Mutex& lock, std::array<uint8_t, 3>& keys);

// The self-test key loop, worker thread: passes one after another while
// the worker is busy, each followed by post(result); a failed pass waits
// the form's time (ended at once by a stop) before the next.
void RunKeyTestLoop(plat::Mutex& lock, std::array<uint8_t, 3>& keys, const std::function<void(int32_t)>& post);

}  // namespace pcore2
