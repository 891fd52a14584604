// Byte helpers of the simulated device: big-endian numbers and floats as
// they travel in HART and Modbus frames, and HART Packed ASCII.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace sim {

using Bytes = std::vector<uint8_t>;

inline void PutU8(Bytes& b, uint8_t v) { b.push_back(v); }
inline void PutU16(Bytes& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v >> 8));
    b.push_back(static_cast<uint8_t>(v));
}
inline void PutU24(Bytes& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v >> 16));
    b.push_back(static_cast<uint8_t>(v >> 8));
    b.push_back(static_cast<uint8_t>(v));
}
inline void PutFloat(Bytes& b, float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    PutU16(b, static_cast<uint16_t>(u >> 16));
    PutU16(b, static_cast<uint16_t>(u));
}
inline uint16_t GetU16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }
inline uint32_t GetU24(const uint8_t* p) { return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2]; }
inline float GetFloat(const uint8_t* p) {
    uint32_t u = (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
    float f;
    std::memcpy(&f, &u, 4);
    return f;
}

// HART Packed ASCII: four 6-bit characters in three bytes. The text is
// upper-cased, padded with spaces to 4/3 of packedLen characters.
Bytes PackAscii(const std::string& text, size_t packedLen);
std::string UnpackAscii(const uint8_t* packed, size_t packedLen);

}  // namespace sim
