#include "plugincore/packed_ascii.h"

namespace pcore {

int UnpackPackedAscii(const uint8_t* packed, char* out, int n) {
    if (n <= 0) return 0;
    int w = 0;
    for (int i = 0; i < n; i += 3) {
        const uint8_t b0 = packed[i];
        const uint8_t b1 = i + 1 < n ? packed[i + 1] : 0;
        const uint8_t b2 = i + 2 < n ? packed[i + 2] : 0;
        const uint8_t codes[4] = {static_cast<uint8_t>(b0 >> 2),
                                  static_cast<uint8_t>((b0 & 0x03) << 4 | b1 >> 4),
                                  static_cast<uint8_t>((b1 & 0x0F) << 2 | b2 >> 6),
                                  static_cast<uint8_t>(b2 & 0x3F)};
        for (uint8_t c : codes) out[w++] = static_cast<char>(c < 0x20 ? c + 0x40 : c);
    }
    return w;
}

void PackAscii(const uint8_t* chars, size_t count, uint8_t* out) {
    for (size_t i = 0; i + 3 < count; i += 4) {
        uint8_t v[4];
        for (int k = 0; k < 4; ++k) {
            uint8_t c = chars[i + k];
            if (c >= 'a' && c <= 'z') c = static_cast<uint8_t>(c - 'a' + 'A');
            if (c >= 0x40 && c <= 0x5F) c = static_cast<uint8_t>(c - 0x40);
            v[k] = c & 0x3F;
        }
        *out++ = static_cast<uint8_t>(v[0] << 2 | v[1] >> 4);
        *out++ = static_cast<uint8_t>((v[1] & 0x0F) << 4 | v[2] >> 2);
        *out++ = static_cast<uint8_t>((v[2] & 0x03) << 6 | v[3]);
    }
}

}  // namespace pcore
