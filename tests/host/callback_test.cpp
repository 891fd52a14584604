// The host callback services as a plug-in calls them.
#include <gtest/gtest.h>

#include <cstring>

#include <marbolt/packed_ascii.h>

#include "host_callback.h"
#include "host_fixture.h"
#include "pty_line.h"

using namespace hosttest;
using host::DispatchHostCallback;
using host::Global;

namespace {

// Calls the dispatcher directly, so a test sees just what a service returns, what it writes to out
// and what it writes to outLen. Side effects are read back from Global().hart or from the messages
// that ui recorded.
class HostCallback : public HostTest {
protected:
    int32_t Call(int32_t code, void* in = nullptr, int32_t inLen = 0, void* out = nullptr, int32_t outMax = 0,
                 int32_t* outLen = nullptr) {
        return DispatchHostCallback(0, code, in, inLen, out, outMax, outLen);
    }
    // Returns a copy, so a later request cannot change the bytes already taken for comparison.
    std::vector<uint8_t> Request() {
        auto& h = Global().hart;
        return std::vector<uint8_t>(h.RequestData(), h.RequestData() + h.RequestLength());
    }
};

TEST_F(HostCallback, TableHoldsTheServicesAndUnknownCodesReturnZero) {
    EXPECT_EQ(std::size(host::g_HostCallbackTable), 27u);
    // The 5 is a marker: an unknown code must return 0 and also leave outLen as the caller set it.
    int32_t outLen = 5;
    EXPECT_EQ(Call(999, nullptr, 0, nullptr, 0, &outLen), 0);
    EXPECT_EQ(outLen, 5);
    EXPECT_EQ(Call(167), 1);
    EXPECT_TRUE(ui.events.empty());
}

TEST_F(HostCallback, StagesRequestBytesAndBigEndianValues) {
    uint8_t len = 9;
    // Nine bytes are reserved but only five are staged below, so the last four must read back as
    // zero.
    ASSERT_EQ(Call(marbolt::HostBeginRequest, &len, 1), 1);
    // The input is an offset followed by the value: 0x7E goes to offset 0.
    uint8_t b[2] = {0, 0x7E};
    ASSERT_EQ(Call(marbolt::HostSetRequestByte, b, 2), 1);
    float f = 1.5f;  // 0x3FC00000
    // Offset 1, then the four bytes of the float as they lie in memory. On a little-endian machine
    // these are 00 00 C0 3F, and the service stages them reversed as 3F C0 00 00.
    uint8_t in[5] = {1};
    std::memcpy(in + 1, &f, 4);
    ASSERT_EQ(Call(marbolt::HostSetRequestUInt32, in, 5), 1);
    EXPECT_EQ(Request(), (std::vector<uint8_t>{0x7E, 0x3F, 0xC0, 0x00, 0x00, 0, 0, 0, 0}));

    // 161 copies no more than the caller's buffer holds.
    uint8_t copy[3] = {0xAA, 0xAA, 0xAA};
    // The buffer to fill is passed as the input block, with inLen as its capacity. With a capacity
    // of 2 the third byte keeps its 0xAA.
    EXPECT_EQ(Call(marbolt::HostCopyRequestData, copy, 2), 1);
    EXPECT_EQ(std::vector<uint8_t>(copy, copy + 3), (std::vector<uint8_t>{0x7E, 0x3F, 0xAA}));

    // A new request clears what was staged.
    len = 2;
    Call(marbolt::HostBeginRequest, &len, 1);
    EXPECT_EQ(Request(), (std::vector<uint8_t>{0, 0}));
}

TEST_F(HostCallback, PacksLowerCaseTextPaddedWithSpaces) {
    uint8_t len = 4;
    Call(marbolt::HostBeginRequest, &len, 1);
    // The service writes the upper-cased, padded text back into this buffer, so it must be
    // writable and hold at least the four characters asked for. The zeros after "ab" in the array
    // still end the string afterwards.
    char text[8] = "ab";
    // Offset 1, four characters: they pack into three bytes at offsets 1 to 3, and byte 0 of the
    // request stays zero.
    marbolt::PackedAsciiRequest rq{1, text, 4};
    ASSERT_EQ(Call(marbolt::HostSetRequestPackedAscii, &rq, sizeof rq), 1);
    EXPECT_STREQ(text, "AB  ");
    // A=01 B=02 ' '=20 ' '=20 -> 000001 000010 100000 100000
    EXPECT_EQ(Request(), (std::vector<uint8_t>{0x00, 0x04, 0x28, 0x20}));
}

// A character Packed ASCII cannot carry keeps only its low six bits: '{'
// (0x7B) becomes ';' (0x3B) and leaves the B codes beside it intact.
TEST_F(HostCallback, CharacterOutsidePackedAsciiDoesNotSpillIntoItsNeighbours) {
    uint8_t len = 3;
    Call(marbolt::HostBeginRequest, &len, 1);
    char text[5] = "B{B{";
    marbolt::PackedAsciiRequest rq{0, text, 4};
    ASSERT_EQ(Call(marbolt::HostSetRequestPackedAscii, &rq, sizeof rq), 1);
    // B=02 ;=3B B=02 ;=3B -> 000010 111011 000010 111011
    EXPECT_EQ(Request(), (std::vector<uint8_t>{0x0B, 0xB0, 0xBB}));
    // Unpacking the staged bytes shows that the neighbours survive and that the original '{'
    // cannot be recovered.
    const auto request = Request();
    EXPECT_EQ(marbolt::UnpackPackedAscii(request.data(), request.size()), "B;B;");
}

TEST_F(HostCallback, ProgressBusyAndTreeMessagesReachTheFrame) {
    int32_t steps = 4;
    Call(marbolt::HostStartProgress, &steps, 4);
    Call(marbolt::HostStepProgress);
    int32_t total = 0, step = 0;
    Call(marbolt::HostGetProgressTotal, nullptr, 0, &total, 4);
    Call(marbolt::HostGetProgressStep, nullptr, 0, &step, 4);
    EXPECT_EQ(total, 4);
    EXPECT_EQ(step, 1);
    int32_t seven = 7;
    // The message carries the 7 unchanged, and ui.step becomes min(7, 4) = 4. The wParam checks
    // below show that the cap is applied by the frame and not by the host.
    Call(marbolt::HostSetProgressStep, &seven, 4);
    EXPECT_EQ(ui.step, 4);  // the frame caps it at the total
    // Without an input block the step is set to 0 rather than the call being refused.
    Call(marbolt::HostSetProgressStep, nullptr, 0);
    EXPECT_EQ(ui.step, 0);
    auto sets = ui.Of(host::kMsgProgressSetStep);
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(sets[0].wParam, 7u);
    EXPECT_EQ(sets[1].wParam, 0u);

    // The state comes back through outLen; no out buffer is passed.
    int32_t state = 0;
    Call(marbolt::HostSetBusy);
    Call(marbolt::HostGetCommState, nullptr, 0, nullptr, 0, &state);
    EXPECT_EQ(state, host::kCommBusy);
    Call(marbolt::HostSetIdle);
    Call(marbolt::HostGetCommState, nullptr, 0, nullptr, 0, &state);
    EXPECT_EQ(state, host::kCommIdle);
    // Each change is announced to the view, then to the frame.
    auto changes = ui.Of(host::kMsgCommStateChanged);
    // Two changes, busy and idle, with two targets each make four messages.
    ASSERT_EQ(changes.size(), 4u);
    EXPECT_EQ(changes[0].target, host::UiTarget::View);
    EXPECT_EQ(changes[1].target, host::UiTarget::Frame);

    // The service reports 1 both as its return value and through outLen, so the variable starts at
    // 0 to show that it was written.
    int32_t one = 0;
    EXPECT_EQ(Call(marbolt::HostRefreshTreeRoot, nullptr, 0, nullptr, 0, &one), 1);
    EXPECT_EQ(one, 1);
    EXPECT_EQ(ui.Of(host::kMsgRefreshTreeRoot).size(), 1u);
    Call(marbolt::HostRequestViewCommand1015);
    EXPECT_EQ(ui.ViewCommands(), std::vector<int>{host::kViewIgnored1015});
    Call(marbolt::HostShowReadError);
    Call(marbolt::HostShowReadError176);
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(ui.boxes[0].text, "Read error");
}

TEST_F(HostCallback, UniqueIdAttemptsAndPollAddress) {
    // Five zero bytes are not kept as an address: the host stores five 0xFF bytes instead. The id
    // set next is stored unchanged.
    uint8_t zeros[5] = {};
    Call(marbolt::HostSetUniqueId, zeros, 5);
    EXPECT_EQ(Global().hart.LongAddress(), (std::array<uint8_t, 5>{0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    uint8_t id[5] = {0x26, 0x05, 1, 2, 3};
    Call(marbolt::HostSetUniqueId, id, 5);
    EXPECT_EQ(Global().hart.LongAddress(), (std::array<uint8_t, 5>{0x26, 0x05, 1, 2, 3}));
    uint8_t one = 1;
    Call(marbolt::HostSetAttempts, &one, 1);
    EXPECT_EQ(Global().hart.attempts, 1);
    Global().hart.SetPollAddress(17);
    // Like the communication state, the poll address is delivered through outLen.
    int32_t addr = 0;
    Call(marbolt::HostGetPollAddress, nullptr, 0, nullptr, 0, &addr);
    EXPECT_EQ(addr, 17);
}

TEST_F(HostCallback, SendOnAClosedPortFailsWithError11AndAClearedReply) {
    // Port numbers 0 and 256 are both refused, which leaves the port closed for the send below.
    EXPECT_EQ(Global().hart.OpenHartPort(0), 0);
    EXPECT_EQ(Global().hart.OpenHartPort(256), 0);
    uint8_t cmd = 1;
    uint8_t reply[256];
    // The 0xAA fill shows that a failed send still clears the reply, checked at its first and last
    // byte, and sets outLen to 0.
    std::memset(reply, 0xAA, sizeof reply);
    int32_t outLen = -1;
    EXPECT_EQ(Call(marbolt::HostSendCommand, &cmd, 1, reply, sizeof reply, &outLen), 0);
    EXPECT_EQ(outLen, 0);
    EXPECT_EQ(reply[0], 0);
    EXPECT_EQ(reply[255], 0);
    // The error code is reported twice, in the info block and through outLen, and the two must
    // agree.
    marbolt::LastReplyInfo info;
    int32_t err = 0;
    Call(marbolt::HostGetLastReply, nullptr, 0, &info, sizeof info, &err);
    EXPECT_EQ(err, host::HartPortClosed);
    EXPECT_EQ(info.errorCode, host::HartPortClosed);
}

TEST_F(HostCallback, LastReplyAfterATimeOutHasOnlyTheHeader) {
    PtyLine line;  // nobody answers
    // The host looks up the device behind COM3 in comports.ini, so the file must be written before
    // the port is opened.
    folder.Write("comports.ini", "[PORTS]\nCOM3=" + line.SlavePath() + "\n");
    ASSERT_EQ(Global().serialPort.Open(3, 1200, 8, 0, 1), 1) << Global().serialPort.LastError();
    // One attempt limits the test to a single time-out.
    uint8_t one = 1;
    Call(marbolt::HostSetAttempts, &one, 1);
    uint8_t zero = 0;
    Call(marbolt::HostBeginRequest, &zero, 1);
    uint8_t cmd = 1;
    uint8_t reply[256];
    EXPECT_EQ(Call(marbolt::HostSendCommand, &cmd, 1, reply, sizeof reply), 0);
    // The fill tells written bytes from untouched ones: the header takes four bytes (error code,
    // 0xFF, 0xFF, 0), and byte 4 must still be 0xAA.
    std::vector<uint8_t> out(256, 0xAA);
    int32_t err = 0;
    EXPECT_EQ(Call(marbolt::HostGetLastReply, nullptr, 0, out.data(), 256, &err), 1);
    EXPECT_EQ(err, host::HartTimeout);
    EXPECT_EQ(out[0], host::HartTimeout);
    EXPECT_EQ(out[1], 0xFF);
    EXPECT_EQ(out[2], 0xFF);
    EXPECT_EQ(out[3], 0);
    EXPECT_EQ(out[4], 0xAA);  // no frame bytes
}

// Lengths a plug-in passes never let the host read or write past a buffer.
TEST_F(HostCallback, OversizedLengthsAreRefusedOrBounded) {
    PtyLine line;
    folder.Write("comports.ini", "[PORTS]\nCOM3=" + line.SlavePath() + "\n");
    ASSERT_EQ(Global().serialPort.Open(3, 9600, 8, 0, 0), 1);

    // A raw frame whose byte count runs past the block handed over.
    uint8_t frame[8] = {0x82, 0x26, 0x05, 1, 2, 3, 1, 200};
    uint8_t reply[16];
    std::memset(reply, 0xAA, sizeof reply);
    int32_t outLen = -1;
    EXPECT_EQ(Call(marbolt::HostSendRawFrame, frame, sizeof frame, reply, sizeof reply, &outLen), 0);
    EXPECT_EQ(outLen, 0);
    EXPECT_EQ(reply[0], 0);
    // A Modbus write whose byte count runs past the block.
    uint8_t write[9] = {1, 16, 0, 0x10, 0, 1, 2, 0x12, 0x34};
    // Byte 6 is the byte count. Only two data bytes follow it, so a count of 100 must be refused.
    write[6] = 100;
    EXPECT_EQ(Call(marbolt::HostModbusWrite, write, sizeof write, reply, sizeof reply, &outLen), 0);
    // An input declared shorter than the service needs.
    uint8_t two[2] = {3, 4};
    EXPECT_EQ(Call(marbolt::HostSetRequestUInt32, two, 2), 0);
    EXPECT_EQ(Call(marbolt::HostSetRequestByte, nullptr, 2), 0);
    // A capacity larger than the reply block: at most the block is written.
    std::vector<uint8_t> big(1024, 0xAA);
    // Nobody answers the identification, so it ends in a time-out. The reply block is 256 bytes
    // long: byte 255 is cleared and byte 256 is untouched, although the stated capacity is 100000.
    uint8_t cmd = 0;
    Global().hart.attempts = 1;
    Call(marbolt::HostIdentifyAtAddress, &cmd, 1, big.data(), 100000);
    EXPECT_EQ(big[255], 0);
    EXPECT_EQ(big[256], 0xAA);
    marbolt::LastReplyInfo info;
    std::memset(&info, 0xAA, sizeof info);
    // With room for two bytes the service still delivers the start of the header, whose first byte
    // is the error code of the identification above.
    std::vector<uint8_t> small(2, 0xAA);
    Call(marbolt::HostGetLastReply, nullptr, 0, small.data(), 2);
    EXPECT_EQ(small[0], host::HartTimeout);
}

}  // namespace
