// The masters' receivers fed golden byte frames written from the frame
// formats, chunk by chunk as the serial read thread hands them over.
#include <gtest/gtest.h>

#include "test_cases.h"

#include <vector>

#include "my_hart_comm.h"
#include "my_modbus_comm.h"

using host::CMyHartComm;
using host::CMyModbusComm;
using Bytes = std::vector<uint8_t>;

namespace {

// Command 0 reply of a HART 5 device at short address 0: delimiter 06,
// address 80, command 00, count 0E, status 00 00, data FE 26 05 05 05 01 03 08 00 12 34 56.
const Bytes kShortCmd0 = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x06, 0x80, 0x00, 0x0E, 0x00, 0x00, 0xFE, 0x26, 0x05,
                          0x05, 0x05, 0x01, 0x03, 0x08, 0x00, 0x12, 0x34, 0x56, 0x2F};

// Drops the last byte, so a case can put its own checksum in its place; the frame must not be
// empty.
Bytes WithoutChecksum(const Bytes& f) { return Bytes(f.begin(), f.end() - 1); }

// One receiver scenario: the object is armed for `command`, fed `bytes`, and must end with
// `result` and `error`. A `result` of 0 means that no frame was finished, either because the bytes
// were passed over or because a header field was refused.
struct HartCase {
    const char* name;
    Bytes bytes;
    uint8_t command;
    uint8_t result;  // receiver result after the bytes
    uint8_t error;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in messages instead
// of a raw dump of the struct.
void PrintTo(const HartCase& c, std::ostream* os) { *os << c.name; }

class HartReceiver : public ::testing::TestWithParam<HartCase> {};

// Guards the test data itself, since other cases build on this frame. The sum starts at index 5,
// past the preambles, and leaves out the last byte: 06 ^ 80 ^ 00 ^ 0E gives 88, and the remaining
// bytes bring it to 2F.
TEST(HartReceiverGolden, ChecksumOfGoldenFrameIsXorFromDelimiter) {
    uint8_t sum = 0;
    for (size_t i = 5; i + 1 < kShortCmd0.size(); ++i) sum ^= kShortCmd0[i];
    EXPECT_EQ(sum, kShortCmd0.back());
}

// A fresh receiver takes the same bytes in both ways, so the outcome may not depend on where the
// serial reads happen to split a frame.
TEST_P(HartReceiver, ByteByByteAndInOneChunk) {
    const HartCase& c = GetParam();
    for (bool oneByOne : {false, true}) {
        CMyHartComm h;
        h.SetPollAddress(0);
        // The device's address without the master bit; the long replies carry A6 as first address
        // byte, which is 26 with 80 set, and must still match.
        const uint8_t la[5] = {0x26, 0x05, 0x12, 0x34, 0x56};
        h.SetUniqueId(la);
        h.ArmReceiver(c.command);
        // The bytes the read thread is told to wait for never reach past
        // the end of a whole frame.
        if (oneByOne)
            for (size_t i = 0; i < c.bytes.size(); ++i) {
                h.ReceiveBytes(&c.bytes[i], 1);
                // After byte i, size - i - 1 bytes are left, so the bound falls to 0 at the last
                // one. Cases with result 0 are left out because they end without a finished frame
                // to measure against.
                if (c.result) { EXPECT_LE(h.BytesToCome(), c.bytes.size() - i - 1) << c.name << " after byte " << i; }
            }
        else
            h.ReceiveBytes(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(h.ReceiverResult(), c.result) << c.name << (oneByOne ? " (bytewise)" : "");
        EXPECT_EQ(h.ErrorCode(), c.error) << c.name;
        // A bad checksum also finishes a frame, with a result of its own, but must not raise the
        // frame event.
        EXPECT_EQ(h.FrameEventSet(), c.result == host::kRxFrameOk) << c.name;
    }
}

Bytes Cat(const Bytes& a, const Bytes& b) {
    Bytes r = a;
    r.insert(r.end(), b.begin(), b.end());
    return r;
}

// Long reply to command 1 from 26 05 12 34 56 (master bit set in byte 0).
Bytes LongReply(uint8_t addr1 = 0x05, uint8_t cmd = 0x01, uint8_t count = 0x02) {
    // Two preambles, then the delimiter of a long reply. With the default arguments the checksum
    // is 56 and the frame has 13 bytes; another argument changes one header field while the
    // checksum stays right, so only that field can cause a refusal.
    Bytes f = {0xFF, 0xFF, 0x86, 0xA6, addr1, 0x12, 0x34, 0x56, cmd, count};
    // The count includes the two status bytes, which are zero here and so report no error.
    for (int i = 0; i < count; ++i) f.push_back(0x00);
    uint8_t sum = 0;
    for (size_t i = 2; i < f.size(); ++i) sum ^= f[i];
    f.push_back(sum);
    return f;
}

// Our own request as a modem with local echo gives it back: a master's
// frame (delimiter 0x82 or 0x02), never the device's reply.
Bytes Request(Bytes frame) {
    // The sum is taken before the preambles are put in front, because they are not part of it.
    uint8_t sum = 0;
    for (uint8_t b : frame) sum ^= b;
    frame.push_back(sum);
    return Cat({0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, frame);
}
const Bytes kEchoLong = Request({0x82, 0x26, 0x05, 0x12, 0x34, 0x56, 0x01, 0x00});
// Four zero data bytes: read as a reply, they would be response code 0.
const Bytes kEchoWrite = Request({0x82, 0x26, 0x05, 0x12, 0x34, 0x56, 0x01, 0x04, 0x00, 0x00, 0x00, 0x00});
// With no data, the checksum is 02 ^ 80 = 82.
const Bytes kEchoShort = Request({0x02, 0x80, 0x00, 0x00});

// The refusals follow the order of the header: 3 for the delimiter, 4 for a long address, 5 for
// the command, 6 for the count, then 7 for the checksum. A short reply from another address is
// passed over with error 0 instead. One preamble is too few, while the two of the long replies
// suffice. Address byte 90 shares its low four bits with 80, so a comparison of those bits alone
// would wrongly take it. An echo must leave the receiver ready for the real reply behind it.
INSTANTIATE_TEST_SUITE_P(
    Frames, HartReceiver,
    ::testing::Values(
        HartCase{"short command 0", kShortCmd0, 0, host::kRxFrameOk, 0},
        HartCase{"noise before the preambles", Cat({0x13, 0x00, 0x7E}, kShortCmd0), 0, host::kRxFrameOk, 0},
        HartCase{"one preamble only", Bytes(kShortCmd0.begin() + 4, kShortCmd0.end()), 0, 0, 0},
        HartCase{"wrong checksum", Cat(WithoutChecksum(kShortCmd0), {0x00}), 0, host::kRxFrameBadChecksum, 7},
        HartCase{"reply of another poll address",
                 {0xFF, 0xFF, 0xFF, 0x06, 0x81, 0x00, 0x0E, 0x00, 0x00, 0xFE, 0x26}, 0, 0, 0},
        HartCase{"address 16 is not address 0",
                 {0xFF, 0xFF, 0xFF, 0x06, 0x90, 0x00, 0x0E, 0x00, 0x00, 0xFE, 0x26}, 0, 0, 0},
        HartCase{"bad delimiter", {0xFF, 0xFF, 0x07, 0x80}, 0, 0, 3},
        HartCase{"long frame", LongReply(), 1, host::kRxFrameOk, 0},
        HartCase{"long frame of another device", LongReply(0x06), 1, 0, 4},
        HartCase{"reply to another command", LongReply(0x05, 0x02), 1, 0, 5},
        HartCase{"byte count above 128", LongReply(0x05, 0x01, 129), 1, 0, 6},
        HartCase{"byte count 128 accepted", LongReply(0x05, 0x01, 128), 1, host::kRxFrameOk, 0},
        HartCase{"our long request echoed", kEchoLong, 1, 0, 0},
        HartCase{"our write echoed", kEchoWrite, 1, 0, 0},
        HartCase{"our long request echoed, then the reply", Cat(kEchoLong, LongReply()), 1, host::kRxFrameOk, 0},
        HartCase{"our short request echoed, then the reply", Cat(kEchoShort, kShortCmd0), 0, host::kRxFrameOk, 0}),
    hosttest::CaseName());

// Without ArmReceiver even a perfect frame leaves no trace.
TEST(HartReceiverGolden, NothingHappensWhileNotReceiving) {
    CMyHartComm h;
    h.ReceiveBytes(kShortCmd0.data(), kShortCmd0.size());
    EXPECT_EQ(h.ReplyLength(), 0);
    EXPECT_FALSE(h.StartEventSet());
}

TEST(HartReceiverGolden, ReplyFrameHeldFromTheDelimiterOn) {
    CMyHartComm h;
    h.ArmReceiver(0);
    h.ReceiveBytes(kShortCmd0.data(), kShortCmd0.size());
    // 24 bytes less 5 preambles leave 19.
    ASSERT_EQ(h.ReplyLength(), kShortCmd0.size() - 5);
    EXPECT_EQ(Bytes(h.ReplyFrame(), h.ReplyFrame() + h.ReplyLength()), Bytes(kShortCmd0.begin() + 5, kShortCmd0.end()));
    // Bytes after a complete frame are not taken.
    uint8_t extra[3] = {0xFF, 0xFF, 0x06};
    h.ReceiveBytes(extra, 3);
    EXPECT_EQ(h.ReplyLength(), kShortCmd0.size() - 5);
}

// Once the byte count is in, the rest of the frame is known to the byte;
// before, at least the shortest frame's rest; nothing once it is complete.
TEST(HartReceiverGolden, BytesToComeOfAFrameUnderWay) {
    CMyHartComm h;
    EXPECT_EQ(h.BytesToCome(), 0u);
    h.ArmReceiver(0);
    EXPECT_EQ(h.BytesToCome(), 0u);
    h.ReceiveBytes(kShortCmd0.data(), 1);
    // As many as a short frame without data needs: delimiter, address, command, count and
    // checksum.
    EXPECT_EQ(h.BytesToCome(), 5u);
    h.ReceiveBytes(kShortCmd0.data() + 1, 8);  // up to the byte count
    // The count 0E announces 14 bytes and the checksum adds one: 15, which is 24 - 9.
    EXPECT_EQ(h.BytesToCome(), kShortCmd0.size() - 9);
    h.ReceiveBytes(kShortCmd0.data() + 9, kShortCmd0.size() - 9);
    EXPECT_EQ(h.BytesToCome(), 0u);
}

// With the top bit set, several flags may be present and one decides: A2 gives 13 like A0, and FF
// gives 12 like C0. Without it the value is a single code; 1, 8, 17 and 127 share the general 35.
TEST(HartErrorCodes, ResponseCodeTable) {
    const std::pair<uint8_t, uint8_t> table[] = {
        {0x00, 0},  {0xC0, 12}, {0xFF, 12}, {0xA0, 13}, {0x90, 14}, {0x88, 15}, {0x84, 16}, {0x82, 17},
        {0x81, 16}, {0x80, 9},  {0xA2, 13}, {1, 35},    {2, 18},    {7, 23},    {8, 35},    {9, 24},
        {16, 31},   {17, 35},   {28, 32},   {32, 33},   {64, 34},   {127, 35},
    };
    // The cast makes a failure print the code as a number, not as a character.
    for (auto [rc, code] : table) EXPECT_EQ(host::HartErrorForResponse(rc), code) << int(rc);
}

// ---------------------------------------------------------------- Modbus

TEST(ModbusCrc, StandardVectors) {
    // Request frames as the Modbus documents print them, CRC low byte first.
    const Bytes a = {0x01, 0x03, 0x00, 0x00, 0x00, 0x0A};
    // On the line this value travels as C5 CD.
    EXPECT_EQ(host::ModbusCrc(a.data(), a.size()), 0xCDC5);
    const Bytes b = {0x01, 0x04, 0x00, 0x00, 0x00, 0x01};
    EXPECT_EQ(host::ModbusCrc(b.data(), b.size()), 0xCA31);
}

Bytes WithCrc(Bytes f) {
    uint16_t crc = host::ModbusCrc(f.data(), f.size());
    f.push_back(static_cast<uint8_t>(crc));
    f.push_back(static_cast<uint8_t>(crc >> 8));
    return f;
}

// `frameResult` is 1 for an accepted frame, 2 for a wrong CRC and 4 for a reply that does not fit
// the request.
struct ModbusCase {
    const char* name;
    Bytes request;  // without CRC
    Bytes reply;
    uint8_t frameResult;
    uint8_t error;
};

void PrintTo(const ModbusCase& c, std::ostream* os) { *os << c.name; }

class ModbusReceiver : public ::testing::TestWithParam<ModbusCase> {};

TEST_P(ModbusReceiver, Frames) {
    const ModbusCase& c = GetParam();
    CMyModbusComm m;
    // The receiver gets the whole request because replies are judged against it, such as the start
    // address a write must echo.
    m.ArmReceiver(WithCrc(c.request));
    for (size_t i = 0; i < c.reply.size(); ++i) {
        m.ReceiveBytes(&c.reply[i], 1);
        // A refused reply (4) has no agreed length, so the bound is not checked for it.
        if (c.frameResult != 4) { EXPECT_LE(m.BytesToCome(), c.reply.size() - i - 1) << c.name << " after byte " << i; }
    }
    EXPECT_EQ(m.FrameResult(), c.frameResult) << c.name;
    EXPECT_EQ(m.ErrorCode(), c.error) << c.name;
}

const Bytes kIdentityRead = {0x01, 0x04, 0x80, 0x00, 0x00, 0x04};
// Four registers make the byte count 08.
const Bytes kIdentityReply = WithCrc({0x01, 0x04, 0x08, 0x12, 0x34, 0x00, 0x07, 0x01, 0x02, 0x00, 0x03});

// An exception reply (84 is function 04 with the top bit set) counts as a good frame here, with
// error 0. Mismatches carry their own codes even though the CRC is right: 132 for the function,
// 131 for the start address, 130 for the register count.
INSTANTIATE_TEST_SUITE_P(
    Frames, ModbusReceiver,
    ::testing::Values(
        ModbusCase{"identity read", kIdentityRead, kIdentityReply, 1, 0},
        ModbusCase{"another slave's bytes first", kIdentityRead,
                   [] {
                       // None of these equals slave address 01, so the receiver has to skip them
                       // to find the reply.
                       Bytes r = {0x05, 0x07, 0x09};
                       r.insert(r.end(), kIdentityReply.begin(), kIdentityReply.end());
                       return r;
                   }(),
                   1, 0},
        ModbusCase{"wrong CRC", kIdentityRead, hosttest::SpoilLastByte(kIdentityReply), 2, 20},
        ModbusCase{"exception reply", kIdentityRead, WithCrc({0x01, 0x84, 0x02}), 1, 0},
        ModbusCase{"unexpected function", kIdentityRead, WithCrc({0x01, 0x03, 0x02, 0, 0}), 4, 132},
        ModbusCase{"byte count 0", {0x01, 0x03, 0x00, 0x10, 0x00, 0x00}, WithCrc({0x01, 0x03, 0x00}), 1, 0},
        ModbusCase{"function 6 echo", {0x01, 0x06, 0x00, 0x10, 0x12, 0x34}, WithCrc({0x01, 0x06, 0x00, 0x10, 0x12, 0x34}), 1, 0},
        ModbusCase{"function 6 wrong start", {0x01, 0x06, 0x00, 0x10, 0x12, 0x34}, WithCrc({0x01, 0x06, 0x00, 0x11, 0x12, 0x34}), 4, 131},
        ModbusCase{"function 16 echo", {0x01, 0x10, 0x00, 0x10, 0x00, 0x02, 0x04, 1, 2, 3, 4}, WithCrc({0x01, 0x10, 0x00, 0x10, 0x00, 0x02}), 1, 0},
        ModbusCase{"function 16 wrong count", {0x01, 0x10, 0x00, 0x10, 0x00, 0x02, 0x04, 1, 2, 3, 4}, WithCrc({0x01, 0x10, 0x00, 0x10, 0x00, 0x03}), 4, 130}),
    hosttest::CaseName());

TEST(ModbusWrite, ByteCountNotTwiceTheRegistersIsRefusedBeforeSending) {
    CMyModbusComm m;  // no port: anything sent would fail differently
    const uint8_t data[3] = {1, 2, 3};
    uint8_t buf[16];
    // Starts at a nonzero value so that the last check proves the refusal clears it.
    int32_t len = 99;
    // One register needs 2 bytes, but 3 are announced.
    EXPECT_EQ(m.WriteRegisters(1, 16, 0x10, 1, 3, data, buf, sizeof buf, &len), 0);
    EXPECT_EQ(m.ErrorCode(), host::ModbusBadByteCount);
    EXPECT_EQ(len, 0);
}

}  // namespace
