// HART Packed ASCII: texts such as the tag, descriptor and message travel as
// 6-bit codes, four characters in three bytes. The host, the plug-ins and the
// simulated device all use this one implementation, so they agree to the bit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace marbolt {

constexpr char UpperPackedAsciiChar(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The 6-bit code of a character: a to z count as A to Z, 0x40 to 0x5F lose
// 0x40, and only the low six bits of anything else are kept, so a character
// Packed ASCII cannot carry never spills into its neighbours.
constexpr uint8_t PackedAsciiCode(char ch) {
    const auto c = static_cast<uint8_t>(UpperPackedAsciiChar(ch));
    return static_cast<uint8_t>((c >= 0x40 && c <= 0x5F ? c - 0x40 : c) & 0x3F);
}

// Packs n characters, four into three bytes; a last incomplete group is
// filled with zero codes. Writes and returns 3 * ceil(n / 4) bytes.
inline size_t PackPackedAscii(const char* chars, size_t n, uint8_t* out) {
    size_t w = 0;
    for (size_t i = 0; i < n; i += 4) {
        uint8_t v[4] = {0, 0, 0, 0};
        for (size_t k = 0; k < 4 && i + k < n; ++k) v[k] = PackedAsciiCode(chars[i + k]);
        out[w++] = static_cast<uint8_t>(v[0] << 2 | v[1] >> 4);
        out[w++] = static_cast<uint8_t>(v[1] << 4 | v[2] >> 2);
        out[w++] = static_cast<uint8_t>(v[2] << 6 | v[3]);
    }
    return w;
}

// Unpacks n bytes, every group of three into four characters; codes below
// 0x20 get 0x40 added. The missing bytes of a last incomplete group count as
// zero, so nothing past the n bytes is read. Only positions below capacity
// are written; returns the number of characters written.
inline size_t UnpackPackedAscii(const uint8_t* packed, size_t n, char* out, size_t capacity) {
    size_t w = 0;
    for (size_t i = 0; i < n; i += 3) {
        const uint32_t g = static_cast<uint32_t>(packed[i]) << 16 | (i + 1 < n ? packed[i + 1] : 0u) << 8 |
                           (i + 2 < n ? packed[i + 2] : 0u);
        for (int k = 0; k < 4 && w < capacity; ++k) {
            const auto v = static_cast<uint8_t>(g >> (18 - 6 * k) & 0x3F);
            out[w++] = static_cast<char>(v < 0x20 ? v + 0x40 : v);
        }
    }
    return w;
}

inline std::string UnpackPackedAscii(const uint8_t* packed, size_t n) {
    std::string s((n + 2) / 3 * 4, ' ');
    s.resize(UnpackPackedAscii(packed, n, s.data(), s.size()));
    return s;
}

}  // namespace marbolt
