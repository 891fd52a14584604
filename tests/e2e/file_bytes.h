#pragma once
// Reading the bytes of a file the program wrote (clone files, images):
// little-endian numbers at an offset, and the 32-bit byte sum that closes
// the fixed-length clone files.
#include <cstdint>
#include <cstring>
#include <string>

namespace filebytes {

inline uint8_t Byte(const std::string& f, size_t at) { return static_cast<uint8_t>(f.at(at)); }

inline uint32_t Le32(const std::string& f, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(f.at(at + static_cast<size_t>(i)));
    return v;
}

inline float LeFloat(const std::string& f, size_t at) {
    const uint32_t bits = Le32(f, at);
    float v;
    std::memcpy(&v, &bits, 4);
    return v;
}

// The sum of n bytes from offset from, as the clone files carry it.
inline uint32_t ByteSum(const std::string& f, size_t from, size_t n) {
    uint32_t s = 0;
    for (size_t i = 0; i < n; ++i) s += static_cast<uint8_t>(f.at(from + i));
    return s;
}

// The file with the sum of its first record bytes written after them.
inline std::string WithByteSum(std::string f, size_t record) {
    const uint32_t s = ByteSum(f, 0, record);
    for (size_t i = 0; i < 4; ++i) f.at(record + i) = static_cast<char>(s >> (8 * i));
    return f;
}

}  // namespace filebytes
