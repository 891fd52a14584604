/*
 * Packs text into HART Packed ASCII and back in whole groups of three bytes, four characters each.
 */
#include "bytes.h"

#include <marbolt/packed_ascii.h>

namespace sim {

// Text beyond the field is cut: 6 bytes hold 8 characters.
Bytes PackAscii(const std::string& text, size_t packedLen) {
    // A character Packed ASCII cannot carry is sent as '?'.
    std::string chars(packedLen / 3 * 4, ' ');
    for (size_t i = 0; i < chars.size() && i < text.size(); ++i) {
        const char c = marbolt::UpperPackedAsciiChar(text[i]);
        chars[i] = c >= 0x20 && c <= 0x5F ? c : '?';
    }
    Bytes out(packedLen, 0);
    marbolt::PackPackedAscii(chars.data(), chars.size(), out.data());
    return out;
}

std::string UnpackAscii(const uint8_t* packed, size_t packedLen) {
    return marbolt::UnpackPackedAscii(packed, packedLen / 3 * 3);
}

}  // namespace sim
