#include "plugincore/paced_loop.h"

#include <chrono>

#include "platform/loop_pause.h"
#include "platform/sync.h"

namespace pcore {

void RunPacedLoop(uint32_t periodMs, const std::function<bool()>& running, const std::function<void()>& pass) {
    using Clock = std::chrono::steady_clock;
    const auto period = std::chrono::milliseconds(periodMs);
    for (;;) {
        const Clock::time_point start = Clock::now();
        pass();
        if (!running()) return;
        // At least a moment even after a pass slower than the period: the
        // page takes its sample under the lock the next pass holds.
        const Clock::time_point now = Clock::now();
        const Clock::time_point next = std::max(start + period, now + std::chrono::milliseconds(1));
        // Rounded up, so that no pass starts before its time.
        const auto waitMs = std::chrono::ceil<std::chrono::milliseconds>(next - now).count();
        const plat::LoopPauseMark pausing;
        if (plat::WaitNotified([&] { return !running(); }, static_cast<uint32_t>(waitMs))) return;
    }
}

}  // namespace pcore
