// The D-series device's data layer: one record per holding register the
// pages show or write, the table that finds a record by register, the I/O
// block a page stages a write in, and the reads and writes of register
// blocks through the host's Modbus master (host codes 300 and 301).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace darvex {

inline constexpr uint8_t kReadFunction = 3;    // read holding registers
inline constexpr uint8_t kWriteFunction = 16;  // write multiple registers
inline constexpr uint8_t kSlaveAddress = 1;

// The last value read or written of one register (2 bytes) or register
// pair (4 bytes, an IEEE single-precision float, most significant word
// first).
struct ModbusVariable {
    uint8_t readFunction = kReadFunction;
    uint8_t writeFunction = kWriteFunction;
    uint16_t reg = 0;
    uint8_t size = 2;
    uint32_t value = 0;  // host byte order; a 2-byte register fills the low 16 bits

    uint16_t Low16() const { return static_cast<uint16_t>(value & 0xFFFF); }
    float Float() const;
};

// The record references searched first to last; the first whose register
// matches wins.
class ModbusVariableTable {
public:
    static constexpr size_t kReferences = 55;
    ModbusVariableTable();
    ModbusVariable* Find(uint16_t reg);
    std::span<ModbusVariable* const> References() const { return refs_; }

private:
    std::array<ModbusVariable*, kReferences> refs_{};
};

ModbusVariableTable& VariableTable();
// The record of a register of the map (one the table does not know gives a
// record of its own that no read or write ever stores).
ModbusVariable& Var(uint16_t reg);
// Every record back to 0 (tests, a new device).
void ResetVariables();

// The staged data of the next write.
struct ModbusIoBlock {
    int32_t length = 0;  // only its low byte is sent
    uint8_t data[1024] = {};
    uint8_t slave = kSlaveAddress;
    int32_t FixedCurrentActive = 0;

    // Length n, every data byte cleared.
    void Stage(int32_t n);
    void PutU16(size_t at, uint16_t v);
    void PutFloat(size_t at, float v);
};
extern ModbusIoBlock g_IoBlock;

// The message shown when a store walk meets a register the table lacks
// (the register in decimal, then hexadecimal).
inline constexpr const char* kMissingRegisterText = "错误: 未找到地址%d[0x%04X]的变量定义";

// Host code 300 for (count + 1) / 2 registers from start; on success the
// reply's data go into the records. A reply whose byte count is not what
// was asked for stores nothing and fails (0). Returns the host's result.
int32_t ReadModbusRegisters(int32_t function, int32_t start, int32_t count);
// Host code 301 with the request bytes (slave, function, start, register
// count, byte count, data); on success the written bytes go into the
// records. Returns the host's result.
int32_t WriteModbusRegisters(int32_t function, int32_t start, const uint8_t* data, int32_t length);
// The I/O block's data with the low byte of its length.
int32_t WriteModbusIoBlock(int32_t function, int32_t start);
// Stores count data bytes of a function-3 reply (from frame byte 3) or a
// function-16 request (from byte 7) into the records from start on; any
// other function stores nothing. A register the table lacks shows
// kMissingRegisterText and ends the walk. Returns the number of records
// stored.
int StoreModbusValues(int32_t function, int32_t start, int32_t count, const uint8_t* frame);

// The float staged and written to 0x6000 (fixed output current); on
// success FixedCurrentActive tells whether it was other than 0.
int32_t WriteFixedCurrent(float mA);
int32_t WriteCurrentTrim4mA(float mA);
int32_t WriteCurrentTrim20mA(float mA);
// Stages one 16-bit value or one float and writes it to reg.
int32_t WriteU16(uint16_t reg, uint16_t v);
int32_t WriteFloat(uint16_t reg, float v);

}  // namespace darvex
