// Helpers of the plug-in framework tests: hex byte strings and long-frame
// replies built the way the host copies them out (from the delimiter on).
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "plugincore/hart_variables.h"

namespace pcore_test {

// "41 20 00 00" -> bytes.
inline std::vector<uint8_t> Hex(const std::string& text) {
    std::vector<uint8_t> out;
    std::istringstream in(text);
    std::string tok;
    while (in >> tok) out.push_back(static_cast<uint8_t>(std::stoul(tok, nullptr, 16)));
    return out;
}

// A float as it stands in a frame (most significant byte first).
inline std::vector<uint8_t> WireFloat(float f) {
    uint32_t b;
    std::memcpy(&b, &f, 4);
    return {static_cast<uint8_t>(b >> 24), static_cast<uint8_t>(b >> 16), static_cast<uint8_t>(b >> 8),
            static_cast<uint8_t>(b)};
}

// Byte strings one after the other.
inline std::vector<uint8_t> Cat(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> r;
    for (const auto& p : parts) r.insert(r.end(), p.begin(), p.end());
    return r;
}

using Frame = std::array<uint8_t, 256>;

// A long-frame reply: delimiter 0x86, five address bytes, command, byte
// count (data + 2), response code, device status, data, checksum.
inline void WriteLongReply(Frame& f, uint8_t command, const std::vector<uint8_t>& data, uint8_t rc = 0,
                           uint8_t status = 0, int byteCountOverride = -1) {
    const uint8_t head[] = {0x86, 0xA6, 0x07, 0x12, 0x34, 0x56, command};
    std::memcpy(f.data(), head, sizeof head);
    f[7] = static_cast<uint8_t>(byteCountOverride >= 0 ? byteCountOverride : data.size() + 2);
    f[8] = rc;
    f[9] = status;
    std::copy(data.begin(), data.end(), f.begin() + 10);  // an empty vector's data() may be null
    uint8_t x = 0;
    for (size_t i = 0; i < 10 + data.size(); ++i) x ^= f[i];
    f[10 + data.size()] = x;
}

inline Frame LongReply(uint8_t command, const std::vector<uint8_t>& data, uint8_t rc = 0, uint8_t status = 0) {
    Frame f{};
    WriteLongReply(f, command, data, rc, status);
    return f;
}

// Stores a float into a variable as it would arrive from the wire.
inline void SetFloatValue(pcore::HartVariable& v, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    const uint8_t b[4] = {uint8_t(bits >> 24), uint8_t(bits >> 16), uint8_t(bits >> 8), uint8_t(bits)};
    v.SetFloat(b);
}

inline void SetByteValue(pcore::HartVariable& v, uint8_t value) {
    const uint8_t b[4] = {value, 0, 0, 0};
    v.SetFromBytes(b);
}

inline int CountValid(const pcore::HartDeviceData& d) {
    int n = 0;
    for (const pcore::HartVariable* v : d.AllVariables()) n += v->IsValid() ? 1 : 0;
    return n;
}

}  // namespace pcore_test
