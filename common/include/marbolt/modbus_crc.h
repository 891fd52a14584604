// CRC-16/MODBUS (reflected polynomial 0xA001, initial value 0xFFFF, no final
// XOR), sent low byte first. The host's master and the simulated slave share
// it; the sums are computed with the two standard 256-entry tables.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace marbolt {

namespace detail {
// The table of the CRC's high byte (high = true) or low byte.
constexpr std::array<uint8_t, 256> ModbusCrcTable(bool high) {
    std::array<uint8_t, 256> t{};
    for (int i = 0; i < 256; ++i) {
        uint16_t crc = static_cast<uint16_t>(i);
        for (int b = 0; b < 8; ++b) crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : crc >> 1;
        t[static_cast<size_t>(i)] = static_cast<uint8_t>(high ? crc >> 8 : crc & 0xFF);
    }
    return t;
}
inline constexpr auto kModbusCrcHi = ModbusCrcTable(true);
inline constexpr auto kModbusCrcLo = ModbusCrcTable(false);
}  // namespace detail

constexpr uint16_t ModbusCrc(const uint8_t* data, size_t count) {
    uint16_t crc = 0xFFFF;
    for (size_t i = 0; i < count; ++i) {
        const auto idx = static_cast<uint8_t>(crc ^ data[i]);
        crc = static_cast<uint16_t>((crc >> 8) ^ (detail::kModbusCrcHi[idx] << 8 | detail::kModbusCrcLo[idx]));
    }
    return crc;
}

}  // namespace marbolt
