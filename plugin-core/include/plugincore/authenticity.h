// Before a page reads its parameters it makes sure the device's identity is
// known and that the device is one of the maker's own (the command-253
// handshake). Both run on the page worker.
#pragma once

#include <array>
#include <cstdint>

#include "marbolt/maker_values.h"

namespace pcore {

// 1 when the device is identified and genuine, with the elapsed time in
// milliseconds written to elapsedMs (when not null); 0 otherwise.
int32_t VerifyDeviceAuthenticity(uint32_t* elapsedMs);

// 0 when the device proved genuine; a non-zero step number otherwise:
// 1 the challenge was not answered, 2 wrong marker, 3 wrong text, 4 to 10
// the first check word that does not match.
int32_t CheckDeviceAuthenticity();

// The challenge of the last exchange (the check words are compared with
// it while the handshake variables stay valid).
const std::array<uint8_t, marbolt::maker::kChallengeLength>& LastChallenge();

// The clock the challenge carries; tests may pin it.
using ChallengeClock = marbolt::maker::ChallengeTime (*)();
void SetChallengeClockForTesting(ChallengeClock clock);

}  // namespace pcore
