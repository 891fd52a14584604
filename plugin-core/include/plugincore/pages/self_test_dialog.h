// The self-test page: the device's self-test state (command 48) and a key
// test that shows, for each of the three local keys, whether it is pressed.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "platform/sync.h"
#include "platform/ui_types.h"

namespace pcore {

// The keys in page order and their bits in key-state byte 0; a set bit is a
// released key.
enum SelfTestKey { kKeyS = 0, kKeyM = 1, kKeyZ = 2 };
inline constexpr std::array<uint8_t, 3> kKeyReleasedBits = {0x04, 0x10, 0x02};

// Pressed state of S, M and Z from key-state byte 0.
std::array<bool, 3> KeysPressed(uint8_t keyState);

// The read button: command 48 once (UI thread, inside the host's busy
// bracket). "send_failed" when it fails. Returns the host's result.
int32_t SelfTestRead(plat::HWND owner);

// One pass of the key test: command 244 with a single attempt; on success
// the three key-state bytes are copied into keyState under lock.
int32_t KeyTestPass(plat::Mutex& lock, std::array<uint8_t, 3>& keyState);
// Passes until running() reads false, each result handed to post.
void KeyTestLoop(plat::Mutex& lock, std::array<uint8_t, 3>& keyState, const std::function<bool()>& running,
                 const std::function<void(int32_t)>& post);

}  // namespace pcore
