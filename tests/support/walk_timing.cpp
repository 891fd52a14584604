/*
 * Reads two wait times in milliseconds from the environment, once per process, with a default for
 * each.
 */
#include "walk_timing.h"

#include <cstdlib>

namespace marbolt_test {
namespace {
long FromEnvironment(const char* name, long fallback) {
    const char* v = std::getenv(name);
    if (!v || !*v) return fallback;
    char* end = nullptr;
    const long n = std::strtol(v, &end, 10);
    // Trailing characters, a negative or more than 60000 give the fallback: "5ms" leaves the pause
    // limit at 2.
    return end && *end == '\0' && n >= 0 && n <= 60000 ? n : fallback;
}
}  // namespace

int WalkPauseLimitMs() {
    static const int ms = static_cast<int>(FromEnvironment("MARBOLT_TEST_PAUSE_LIMIT_MS", 2));
    return ms;
}

uint32_t StepSettleMs() {
    static const uint32_t ms = static_cast<uint32_t>(FromEnvironment("MARBOLT_TEST_STEP_MS", 20));
    return ms;
}
}  // namespace marbolt_test
