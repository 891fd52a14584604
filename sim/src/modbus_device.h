// Modbus RTU slave device: coils, discrete inputs, holding and input
// registers, and the identity registers 0x8000 to 0x8003 (input registers).
// Frames: slave address, function, data, CRC-16 (low byte first).
#pragma once

#include <marbolt/modbus_crc.h>

#include <array>
#include <cstdint>
#include <map>
#include <optional>

#include "bytes.h"
#include "device_model.h"

namespace sim {

using marbolt::ModbusCrc;
// Appends the CRC, low byte first.
void AppendModbusCrc(Bytes& frame);

namespace mb {
inline constexpr uint8_t kIllegalFunction = 1;
inline constexpr uint8_t kIllegalAddress = 2;
inline constexpr uint8_t kIllegalValue = 3;
inline constexpr uint16_t kIdentityRegister = 0x8000;
}  // namespace mb

struct ModbusReply {
    std::optional<uint8_t> exception;  // set: an exception reply with this code
    Bytes pdu;                         // function code and data, without address and CRC
};

class ModbusDevice : public SimDevice {
public:
    ModbusDevice(std::string model, uint8_t slaveAddress, const std::array<uint16_t, 4>& identity);
    Protocol protocol() const override { return Protocol::Modbus; }

    uint8_t slaveAddress;
    std::map<uint16_t, bool> coils;
    std::map<uint16_t, bool> discreteInputs;
    std::map<uint16_t, uint16_t> holding;
    std::map<uint16_t, uint16_t> input;

    // A request PDU (function code first) of a frame addressed to this slave.
    ModbusReply Handle(const Bytes& pdu);

    void SetHoldingFloat(uint16_t reg, float v);  // two registers, high word first
    void SetInputFloat(uint16_t reg, float v);

protected:
    // Called before every read; models refresh their measured values here.
    virtual void Refresh() {}
    // Called after a write of count holding registers from start; models
    // carry out their commands here.
    virtual void OnWrite(uint16_t /*start*/, uint16_t /*count*/) {}

private:
    ModbusReply ReadBits(const Bytes& pdu, const std::map<uint16_t, bool>& table);
    ModbusReply ReadRegisters(const Bytes& pdu, const std::map<uint16_t, uint16_t>& table);
};

}  // namespace sim
