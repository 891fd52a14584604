// HART Packed ASCII on the plug-in side: four 6-bit characters in three
// bytes, as texts such as the tag, descriptor and message travel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace pcore {

// Unpacks n packed bytes into 4 * ceil(n / 3) characters (no terminator);
// codes below 0x20 get 0x40 added. The missing bytes of a last incomplete
// group count as zero, so nothing past the n bytes is read. Returns the
// number of characters written (0 for n <= 0).
int UnpackPackedAscii(const uint8_t* packed, char* out, int n);

// Packs 8-bit characters, four into three bytes: a to z become A to Z, 0x40
// to 0x5F lose 0x40, the low six bits of every other byte are kept. count is
// a multiple of 4; writes count / 4 * 3 bytes.
void PackAscii(const uint8_t* chars, size_t count, uint8_t* out);

}  // namespace pcore
