// A mark on the threads that wait between two passes of a repeating device
// loop.
#pragma once

namespace plat {
// Marks, for its lifetime, a thread that waits between two passes of a
// repeating device loop (a monitor's polls, a key test). A test walking the
// pages tells by it a loop that goes on from an operation still running.
class LoopPauseMark {
public:
    LoopPauseMark();
    ~LoopPauseMark();
    LoopPauseMark(const LoopPauseMark&) = delete;
    LoopPauseMark& operator=(const LoopPauseMark&) = delete;
};
namespace test {
// How many threads wait between two loop passes now.
int LoopsPausing();
}  // namespace test

}  // namespace plat
