#include "bytes.h"

#include <cctype>

namespace sim {

Bytes PackAscii(const std::string& text, size_t packedLen) {
    const size_t chars = packedLen / 3 * 4;
    Bytes out(packedLen, 0);
    for (size_t i = 0; i < chars; ++i) {
        unsigned char c = i < text.size() ? static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(text[i]))) : ' ';
        if (c < 0x20 || c > 0x5F) c = '?';
        const uint32_t v = c & 0x3F;
        const size_t bit = i * 6;  // position from the most significant bit of the field
        for (int k = 0; k < 6; ++k) {
            if (v & (0x20u >> k)) {
                const size_t pos = bit + k;
                out[pos / 8] |= static_cast<uint8_t>(0x80u >> (pos % 8));
            }
        }
    }
    return out;
}

std::string UnpackAscii(const uint8_t* packed, size_t packedLen) {
    const size_t chars = packedLen / 3 * 4;
    std::string out;
    for (size_t i = 0; i < chars; ++i) {
        uint32_t v = 0;
        for (int k = 0; k < 6; ++k) {
            const size_t pos = i * 6 + k;
            v = (v << 1) | ((packed[pos / 8] >> (7 - pos % 8)) & 1u);
        }
        out.push_back(static_cast<char>(v < 0x20 ? v + 0x40 : v));
    }
    return out;
}

}  // namespace sim
