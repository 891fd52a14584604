// The pace of the pages' repeating device loops (the monitor's polls, the
// key test, the popups' sampling).
#pragma once

#include <cstdint>
#include <functional>

namespace pcore {

// Runs pass() again and again until running() reads false after a pass.
// Each pass starts no sooner than periodMs after the one before it started,
// whatever its result: a failed transaction normally costs its attempts'
// time-outs, but with the port gone it fails at once, and repeating it at
// once would spin the worker. A pass whose last command step failed on a
// reply short of its command's data (LastReplyShort) is repeated at once:
// the device is there, as a silent one's attempts follow one another at
// once. A pass slower than the period is followed after a millisecond. The wait between passes sleeps until its time or a
// stop: whoever makes running() read false calls plat::NotifyWaiters, which
// ends the wait at once (the page worker's stop does).
void RunPacedLoop(uint32_t periodMs, const std::function<bool()>& running, const std::function<void()>& pass);
// The same with a pause of gapMs after each pass, however long it took and
// whatever its result (the Modbus loop).
void RunSpacedLoop(uint32_t gapMs, const std::function<bool()>& running, const std::function<void()>& pass);

}  // namespace pcore
