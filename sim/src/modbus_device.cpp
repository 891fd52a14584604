/*
 * Answers Modbus requests from four in-memory tables that map an address to its value; an address
 * without an entry does not exist for the master. Handle checks the function code and the length,
 * calls Refresh before a read or OnWrite after a write, and returns an exception code or a reply
 * PDU. Slave address and CRC stay outside Handle; AppendModbusCrc closes a finished frame.
 */
#include "modbus_device.h"

#include <cstring>

namespace sim {

// The CRC covers the frame as it stands, so call this once, after the last data byte.
void AppendModbusCrc(Bytes& frame) {
    const uint16_t crc = ModbusCrc(frame.data(), frame.size());
    frame.push_back(static_cast<uint8_t>(crc));
    frame.push_back(static_cast<uint8_t>(crc >> 8));
}

namespace {
ModbusReply Exception(uint8_t code) { return ModbusReply{code, {}}; }

// Splits the float's bit pattern: 1.0f is 0x3F800000, so reg gets 0x3F80 and reg + 1 gets 0x0000.
void PutFloatRegisters(std::map<uint16_t, uint16_t>& t, uint16_t reg, float v) {
    uint32_t u;
    std::memcpy(&u, &v, 4);
    t[reg] = static_cast<uint16_t>(u >> 16);
    t[static_cast<uint16_t>(reg + 1)] = static_cast<uint16_t>(u);
}
}  // namespace

ModbusDevice::ModbusDevice(std::string model, uint8_t slave, const std::array<uint16_t, 4>& identity)
    : SimDevice(std::move(model)), slaveAddress(slave) {
    for (uint16_t i = 0; i < 4; ++i) input[static_cast<uint16_t>(mb::kIdentityRegister + i)] = identity[i];
}

void ModbusDevice::SetHoldingFloat(uint16_t reg, float v) { PutFloatRegisters(holding, reg, v); }
void ModbusDevice::SetInputFloat(uint16_t reg, float v) { PutFloatRegisters(input, reg, v); }

ModbusReply ModbusDevice::ReadBits(const Bytes& pdu, const std::map<uint16_t, bool>& table) {
    // These reads are not bounds-checked; Handle has already made sure of five bytes.
    const uint16_t start = GetU16(&pdu[1]), count = GetU16(&pdu[3]);
    if (count < 1 || count > 2000) return Exception(mb::kIllegalValue);
    // Rounds up to whole bytes: 10 bits need (10 + 7) / 8 = 2. The limit of 2000 gives 250, which
    // still fits the count byte.
    Bytes out{pdu[0], static_cast<uint8_t>((count + 7) / 8)};
    out.resize(2 + out[1], 0);
    for (uint16_t i = 0; i < count; ++i) {
        auto it = table.find(static_cast<uint16_t>(start + i));
        // One missing address fails the whole request, with no partial reply.
        if (it == table.end()) return Exception(mb::kIllegalAddress);
        // The first bit goes lowest: i = 9 sets bit 1 of the second data byte.
        if (it->second) out[2 + i / 8] |= static_cast<uint8_t>(1u << (i % 8));
    }
    return ModbusReply{std::nullopt, out};
}

ModbusReply ModbusDevice::ReadRegisters(const Bytes& pdu, const std::map<uint16_t, uint16_t>& table) {
    const uint16_t start = GetU16(&pdu[1]), count = GetU16(&pdu[3]);
    // 125 registers make 250 data bytes, within the one-byte count.
    if (count < 1 || count > 125) return Exception(mb::kIllegalValue);
    Bytes out{pdu[0], static_cast<uint8_t>(count * 2)};
    for (uint16_t i = 0; i < count; ++i) {
        auto it = table.find(static_cast<uint16_t>(start + i));
        if (it == table.end()) return Exception(mb::kIllegalAddress);
        PutU16(out, it->second);
    }
    return ModbusReply{std::nullopt, out};
}

ModbusReply ModbusDevice::Handle(const Bytes& pdu) {
    if (pdu.empty()) return Exception(mb::kIllegalFunction);
    const uint8_t fn = pdu[0];
    switch (fn) {
    case 1: case 2: case 3: case 4:
        if (pdu.size() < 5) return Exception(mb::kIllegalValue);
        Refresh();
        if (fn == 1) return ReadBits(pdu, coils);
        if (fn == 2) return ReadBits(pdu, discreteInputs);
        return ReadRegisters(pdu, fn == 3 ? holding : input);
    case 6: {
        if (pdu.size() < 5) return Exception(mb::kIllegalValue);
        const uint16_t reg = GetU16(&pdu[1]);
        if (!holding.count(reg)) return Exception(mb::kIllegalAddress);
        holding[reg] = GetU16(&pdu[3]);
        OnWrite(reg, 1);
        return ModbusReply{std::nullopt, Bytes(pdu.begin(), pdu.begin() + 5)};
    }
    case 16: {
        if (pdu.size() < 6) return Exception(mb::kIllegalValue);
        const uint16_t start = GetU16(&pdu[1]), count = GetU16(&pdu[3]);
        const uint8_t bytes = pdu[5];
        if (count < 1 || count > 123 || bytes != count * 2 || pdu.size() < 6u + bytes)
            return Exception(mb::kIllegalValue);
        // Checks the whole range before storing, so a rejected write changes nothing.
        for (uint16_t i = 0; i < count; ++i)
            if (!holding.count(static_cast<uint16_t>(start + i))) return Exception(mb::kIllegalAddress);
        for (uint16_t i = 0; i < count; ++i) holding[static_cast<uint16_t>(start + i)] = GetU16(&pdu[6 + 2 * i]);
        OnWrite(start, count);
        return ModbusReply{std::nullopt, Bytes(pdu.begin(), pdu.begin() + 5)};
    }
    default: return Exception(mb::kIllegalFunction);
    }
}

}  // namespace sim
