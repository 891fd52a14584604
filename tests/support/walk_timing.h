// The times a walk over the real program's pages gives the simulated line.
#pragma once

#include <cstdint>

namespace marbolt_test {
// The master's start wait a test shortens a silent request's tries to: it
// still takes in every reply of the simulator, which answers at once.
constexpr uint32_t kQuickStartWaitMs = 250;
// The longest a fixed pause of the program (the pause after a transaction,
// a store's wait) lasts in a walk. The simulated device answers at once, so
// without any pause a loop that follows each pass at once would spin the
// processor; a real line takes a fraction of a second per transaction.
// MARBOLT_TEST_PAUSE_LIMIT_MS sets another.
int WalkPauseLimitMs();
// How long a walk lets a click's queued events run before it waits for
// the operation they start. MARBOLT_TEST_STEP_MS sets another.
uint32_t StepSettleMs();
}  // namespace marbolt_test
