// HART Packed ASCII on the plug-in side: four 6-bit characters in three
// bytes, as texts such as the tag, descriptor and message travel.
#pragma once

#include <cstddef>
#include <cstdint>

#include "marbolt/packed_ascii.h"

namespace pcore {

// Unpacks n packed bytes into 4 * ceil(n / 3) characters (no terminator);
// codes below 0x20 get 0x40 added. The missing bytes of a last incomplete
// group count as zero, so nothing past the n bytes is read. Returns the
// number of characters written (0 for n <= 0).
inline int UnpackPackedAscii(const uint8_t* packed, char* out, int n) {
    if (n <= 0) return 0;
    const auto bytes = static_cast<size_t>(n);
    return static_cast<int>(marbolt::UnpackPackedAscii(packed, bytes, out, (bytes + 2) / 3 * 4));
}

// Packs 8-bit characters, four into three bytes: a to z become A to Z, 0x40
// to 0x5F lose 0x40, the low six bits of every other byte are kept. count is
// a multiple of 4; writes count / 4 * 3 bytes.
inline void PackAscii(const uint8_t* chars, size_t count, uint8_t* out) {
    marbolt::PackPackedAscii(reinterpret_cast<const char*>(chars), count / 4 * 4, out);
}

}  // namespace pcore
