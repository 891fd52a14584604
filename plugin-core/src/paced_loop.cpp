#include "plugincore/paced_loop.h"

#include <chrono>

#include "platform/loop_pause.h"
#include "platform/sync.h"
#include "plugincore/host_link.h"

namespace pcore {

namespace {

// Each pass waits for its time: periodMs from the start of the one before,
// or, with fromEnd, from its end. With shortAgain a pass whose last command
// step failed on a reply short of its data is repeated at once, as one whose
// attempts went unanswered is after their time-outs: the device answered.
void RunLoop(uint32_t ms, bool fromEnd, bool shortAgain, const std::function<bool()>& running,
             const std::function<void()>& pass) {
    using Clock = std::chrono::steady_clock;
    for (;;) {
        const Clock::time_point start = Clock::now();
        pass();
        if (!running()) return;
        const auto period = std::chrono::milliseconds(shortAgain && LastReplyShort() ? 0 : ms);
        // At least a moment even after a pass slower than the period: the
        // page takes its sample under the lock the next pass holds.
        const Clock::time_point now = Clock::now();
        const Clock::time_point next = std::max((fromEnd ? now : start) + period, now + std::chrono::milliseconds(1));
        // Rounded up, so that no pass starts before its time.
        const auto waitMs = std::chrono::ceil<std::chrono::milliseconds>(next - now).count();
        const plat::LoopPauseMark pausing;
        if (plat::WaitNotified([&] { return !running(); }, static_cast<uint32_t>(waitMs))) return;
    }
}

}  // namespace

void RunPacedLoop(uint32_t periodMs, const std::function<bool()>& running, const std::function<void()>& pass) {
    RunLoop(periodMs, false, true, running, pass);
}

void RunSpacedLoop(uint32_t gapMs, const std::function<bool()>& running, const std::function<void()>& pass) {
    RunLoop(gapMs, true, false, running, pass);
}

}  // namespace pcore
