#include "plugincore/paced_loop.h"

#include <chrono>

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
        do {
            plat::Sleep(1);
            if (!running()) return;
        } while (Clock::now() - start < period);
    }
}

}  // namespace pcore
