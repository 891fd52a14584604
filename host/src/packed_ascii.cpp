/*
 * Packs characters four at a time into three bytes and back, the first character in the top six
 * bits. Packing alters its input text; the string overload of unpacking sizes a buffer and trims
 * it to the count the other overload returns.
 */
#include "packed_ascii.h"

namespace host {

size_t PackPackedAscii(char* text, size_t n, uint8_t* out) {
    size_t w = 0;
    for (size_t i = 0; i < n; i += 4) {
        uint8_t v[4] = {0, 0, 0, 0};
        for (size_t k = 0; k < 4 && i + k < n; ++k) {
            char& c = text[i + k];
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
            const uint8_t u = static_cast<uint8_t>(c);
            v[k] = (u >= 0x40 && u <= 0x5F) ? static_cast<uint8_t>(u - 0x40) : u;
        }
        // "ABCD" gives the values 1, 2, 3, 4 and so the bytes 04 20 C4.
        out[w++] = static_cast<uint8_t>(v[0] << 2 | v[1] >> 4);
        out[w++] = static_cast<uint8_t>(v[1] << 4 | v[2] >> 2);
        out[w++] = static_cast<uint8_t>(v[2] << 6 | v[3]);
    }
    return w;
}

size_t UnpackPackedAscii(const uint8_t* packed, char* out, size_t packedLen, size_t capacity) {
    size_t w = 0;
    // One or two bytes left over after the last full group are ignored: 7 bytes give 8 characters.
    for (size_t i = 0; i + 2 < packedLen; i += 3) {
        const uint32_t g = static_cast<uint32_t>(packed[i] << 16 | packed[i + 1] << 8 | packed[i + 2]);
        for (int k = 0; k < 4; ++k) {
            uint8_t v = static_cast<uint8_t>((g >> (18 - 6 * k)) & 0x3F);
            if (w < capacity) out[w++] = static_cast<char>(v < 0x20 ? v + 0x40 : v);
        }
    }
    return w;
}

std::string UnpackPackedAscii(const uint8_t* packed, size_t packedLen) {
    std::string s(packedLen / 3 * 4, ' ');
    s.resize(UnpackPackedAscii(packed, s.data(), packedLen, s.size()));
    return s;
}

}  // namespace host
