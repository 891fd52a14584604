// Register records, their table and the Modbus reads and writes.
#include "darvex/registers.h"

#include <cmath>
#include <cstring>
#include <map>

#include "darvex/dictionary.h"
#include "marbolt/plugin_abi.h"
#include "platform/text.h"
#include "platform/ui_common_dialogs.h"
#include "platform/ui_window.h"
#include "plugincore/host_link.h"

namespace darvex {

// The one staging area for writes, together with the slave address and the fixed-current flag.
// Stage, the Put calls and the write belong together, since the next Stage clears the data.
ModbusIoBlock g_IoBlock;

namespace {

// Registers of one 16-bit register; every other record is a float pair.
constexpr uint16_t kTwoByteRegisters[] = {0x2003, 0x2026, 0x2028, 0x2029, 0x202A, 0x202C,
                                          0x202D, 0x2054, 0x2055, 0x2056, 0x2057};

// The table's references in search order (0x2052 and 0x2055 twice).
constexpr uint16_t kTableOrder[ModbusVariableTable::kReferences] = {
    0x2052, 0x2003, 0x2004, 0x2006, 0x2008, 0x2056, 0x202E, 0x2054, 0x2052, 0x2028, 0x2057,
    0x202C, 0x202D, 0x2029, 0x202A, 0x2055, 0x6000, 0x6002, 0x6004, 0x2055, 0x2048, 0x204A,
    0x204C, 0x204E, 0x2050, 0x6008, 0x600A, 0x600C, 0x4000, 0x4002, 0x4004, 0x4006, 0x4008,
    0x2026, 0x2012, 0x2014, 0x2016, 0x2018, 0x201A, 0x201C, 0x201E, 0x2020, 0x2022, 0x2024,
    0x200A, 0x200C, 0x200E, 0x2010, 0x2030, 0x2032, 0x2034, 0x2036, 0x4016, 0x4018, 0x400E,
};

// The records themselves, one per register.
std::map<uint16_t, ModbusVariable>& Records() {
    // Built once, at the first use. Emplace ignores a register that is already there, so the two
    // references to 0x2052, and those to 0x2055, share one record. Map nodes do not move, so the
    // pointers kept in ModbusVariableTable stay valid.
    static std::map<uint16_t, ModbusVariable> records = [] {
        std::map<uint16_t, ModbusVariable> m;
        for (uint16_t reg : kTableOrder) {
            ModbusVariable v;
            v.reg = reg;
            v.size = 4;
            for (uint16_t two : kTwoByteRegisters)
                if (two == reg) v.size = 2;
            m.emplace(reg, v);
        }
        return m;
    }();
    return records;
}

uint16_t BigEndian16(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }
uint32_t BigEndian32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 |
           p[3];
}

// Capacity the host may fill of a reply buffer.
constexpr int32_t kReplyCapacity = 128;
// Larger than the capacity told to the host, so the reply does not fill it.
constexpr size_t kReplyBufferSize = 1024;
constexpr size_t kReplyHeader = 3;   // slave, function, byte count
constexpr size_t kWriteHeader = 7;   // slave, function, start, register count, byte count

}  // namespace

// Takes the stored 32 bits as an IEEE float without converting the number: 0x3F800000 gives 1.0.
// It has a meaning only for a four-byte record.
float ModbusVariable::Float() const {
    float f;
    std::memcpy(&f, &value, 4);
    return f;
}

ModbusVariableTable::ModbusVariableTable() {
    auto& records = Records();
    // At cannot throw here, because Records was filled from the same kTableOrder.
    for (size_t i = 0; i < kReferences; ++i) refs_[i] = &records.at(kTableOrder[i]);
}

ModbusVariable* ModbusVariableTable::Find(uint16_t reg) {
    for (ModbusVariable* v : refs_)
        if (v->reg == reg) return v;
    return nullptr;
}

ModbusVariableTable& VariableTable() {
    static ModbusVariableTable table;
    return table;
}

// An unknown register yields a shared spare record that is cleared at each such call. Reading it
// gives zero, and what is written to it is lost at the next miss.
ModbusVariable& Var(uint16_t reg) {
    if (ModbusVariable* v = VariableTable().Find(reg)) return *v;
    static ModbusVariable none;
    none = ModbusVariable{};
    return none;
}

// Besides the values this resets the whole I/O block, so the slave address, staged data and
// fixed-current flag return to their defaults as well.
void ResetVariables() {
    for (auto& [reg, v] : Records()) v.value = 0;
    g_IoBlock = ModbusIoBlock{};
}

void ModbusIoBlock::Stage(int32_t n) {
    length = n;
    // Bytes that no Put call fills are sent as zero.
    std::memset(data, 0, sizeof data);
}

void ModbusIoBlock::PutU16(size_t at, uint16_t v) {
    // A value that would cross the end of the data is left out whole, not in part.
    if (at + 2 > sizeof data) return;
    data[at] = static_cast<uint8_t>(v >> 8);
    data[at + 1] = static_cast<uint8_t>(v);
}

void ModbusIoBlock::PutFloat(size_t at, float v) {
    if (at + 4 > sizeof data) return;
    uint32_t u;
    std::memcpy(&u, &v, 4);
    // Puts the highest byte first: 1.0 is 0x3F800000 and is staged as 3F 80 00 00.
    for (int k = 0; k < 4; ++k) data[at + k] = static_cast<uint8_t>(u >> (24 - 8 * k));
}

// Spreads the data bytes of a frame over the records and returns how many were stored. For a read
// the frame is the slave's reply, for a write it is the request that was sent, hence the two
// header sizes. Count is in bytes: start 0x202C with 8 bytes stores 0x202C from offset 0, 0x202D
// from offset 2 and the four-byte 0x202E from offset 4, and returns 3.
int StoreModbusValues(int32_t function, int32_t start, int32_t count, const uint8_t* frame) {
    if (!frame) return 0;
    const uint8_t fn = static_cast<uint8_t>(function);
    size_t offset;
    if (fn == kReadFunction) offset = kReplyHeader;
    else if (fn == kWriteFunction) offset = kWriteHeader;
    else return 0;
    const uint8_t* data = frame + offset;
    uint16_t reg = static_cast<uint16_t>(start);
    int stored = 0;
    for (int32_t at = 0; at < count;) {
        ModbusVariable* v = VariableTable().Find(reg);
        if (!v) {
            plat::MessageBox(nullptr, plat::SafeFormat(FixedText(kMissingRegisterText), static_cast<int>(reg),
                                                       static_cast<unsigned>(reg)),
                             g_CaptionError, plat::MB_ICONERROR);
            // Records stored before the unknown register keep their new values.
            break;
        }
        // A record that would reach past the data is not taken.
        if (at + v->size > count) break;
        if (v->size == 2) {
            v->value = BigEndian16(data + at);
            // A two-byte record takes up one register and a four-byte one two, so the next lookup
            // must move by the record's own size. Starting inside a float pair finds no record.
            reg = static_cast<uint16_t>(reg + 1);
        } else {
            v->value = BigEndian32(data + at);
            reg = static_cast<uint16_t>(reg + 2);
        }
        at += v->size;
        ++stored;
    }
    return stored;
}

// Reads count bytes, not registers, from start and stores them in the records. Returns 1 on
// success, 0 for a reply that does not match, and otherwise the host's own result; in the last two
// cases no record changes.
int32_t ReadModbusRegisters(int32_t function, int32_t start, int32_t count) {
    marbolt::ModbusReadRequest rq{g_IoBlock.slave, function & 0xFF, start & 0xFFFF, count & 0xFFFF};
    uint8_t reply[kReplyBufferSize] = {};
    int32_t length = 0;
    const int32_t r = pcore::CallHost(marbolt::HostModbusRead, &rq, sizeof rq, reply, kReplyCapacity, &length);
    if (r != 1) return r;
    // The slave's byte count must be the registers asked for, and the
    // reply must carry them: anything else would store what the device
    // never sent.
    const int32_t want = (rq.byteCount + 1) / 2 * 2;
    // For 7 bytes asked, want is 8 and the reply must have at least 11 bytes. With a capacity of
    // 128 and 3 header bytes, the largest even count that passes is 124.
    if (reply[2] != want || length < static_cast<int32_t>(kReplyHeader) + want ||
        static_cast<size_t>(want) + kReplyHeader > static_cast<size_t>(kReplyCapacity))
        return 0;
    StoreModbusValues(function, start, rq.byteCount, reply);
    return r;
}

int32_t WriteModbusRegisters(int32_t function, int32_t start, const uint8_t* data, int32_t length) {
    // Only the low 8 bits of the length count, so the data is at most 255 bytes and fits the
    // request buffer.
    const uint8_t n = static_cast<uint8_t>(length);
    uint8_t request[kWriteHeader + 256] = {};
    request[0] = g_IoBlock.slave;
    request[1] = static_cast<uint8_t>(function);
    request[2] = static_cast<uint8_t>(start >> 8);
    request[3] = static_cast<uint8_t>(start);
    request[4] = 0;
    // Start, like the register count, goes out high byte first. For 20 data bytes the count is 10
    // registers and the whole request is 27 bytes.
    request[5] = static_cast<uint8_t>((n / 2) & 0x7F);
    request[6] = n;
    if (data && n) std::memcpy(request + kWriteHeader, data, n);
    uint8_t reply[kReplyBufferSize] = {};
    int32_t replyLength = 0;
    const int32_t r = pcore::CallHost(marbolt::HostModbusWrite, request, static_cast<int32_t>(kWriteHeader + n), reply,
                                      kReplyCapacity, &replyLength);
    // Once the host reports success, the values sent are stored as if they had been read, so Var
    // returns them without another read. After a failed write the records keep the old values.
    if (r == 1) StoreModbusValues(function, start, n, request);
    return r;
}

// Sends what was staged last, with the length given to Stage; the callers stage and fill the block
// just before.
int32_t WriteModbusIoBlock(int32_t function, int32_t start) {
    return WriteModbusRegisters(function, start, g_IoBlock.data, g_IoBlock.length & 0xFF);
}

int32_t WriteU16(uint16_t reg, uint16_t v) {
    g_IoBlock.Stage(2);
    g_IoBlock.PutU16(0, v);
    return WriteModbusIoBlock(kWriteFunction, reg);
}

int32_t WriteFloat(uint16_t reg, float v) {
    g_IoBlock.Stage(4);
    g_IoBlock.PutFloat(0, v);
    return WriteModbusIoBlock(kWriteFunction, reg);
}

int32_t WriteFixedCurrent(float mA) {
    const int32_t r = WriteFloat(0x6000, mA);
    // The flag follows only a write that succeeded. A current within float epsilon of zero clears
    // it and any other sets it, while a failed write leaves it as it was.
    if (r == 1) g_IoBlock.FixedCurrentActive = std::fabs(mA) > 1.1920929e-7f ? 1 : 0;
    return r;
}

int32_t WriteCurrentTrim4mA(float mA) { return WriteFloat(0x6002, mA); }
int32_t WriteCurrentTrim20mA(float mA) { return WriteFloat(0x6004, mA); }

}  // namespace darvex
