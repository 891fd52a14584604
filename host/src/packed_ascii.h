// HART Packed ASCII: four 6-bit characters in three bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace host {

// Upper-cases 'a'..'z' in text (in place) and packs its n characters into
// out (3 * ceil(n / 4) bytes, the last group filled with zero values).
// Returns the number of bytes written.
size_t PackPackedAscii(char* text, size_t n, uint8_t* out);
// Unpacks packedLen bytes: each 6-bit value v becomes v + 0x40 below 0x20,
// else v. Writes only positions below capacity; returns characters written.
size_t UnpackPackedAscii(const uint8_t* packed, char* out, size_t packedLen, size_t capacity);
std::string UnpackPackedAscii(const uint8_t* packed, size_t packedLen);

}  // namespace host
