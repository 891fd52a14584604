// The loaded plug-in's worker state, as its framework tells it.
#include "platform/worker_probe.h"

#include <atomic>

namespace plat {

namespace {
std::atomic<WorkerSnapshot (*)()> g_workerSource{nullptr};
}  // namespace

void SetWorkerSnapshotSource(WorkerSnapshot (*source)()) { g_workerSource = source; }

void ClearWorkerSnapshotSource(WorkerSnapshot (*source)()) { g_workerSource.compare_exchange_strong(source, nullptr); }

std::optional<WorkerSnapshot> test::WorkerNow() {
    const auto source = g_workerSource.load();
    if (!source) return std::nullopt;
    return source();
}

}  // namespace plat
