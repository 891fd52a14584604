// The host's HART master over the serial HART modem: stages a request,
// frames it, writes it, receives the reply on the serial read thread, waits,
// retries, maps the status bytes to an error code and keeps the last reply.
#pragma once

#include <platform/sync.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "marbolt/hart_errors.h"
#include "my_serial_port.h"

namespace host {

// Error codes of the last HART request and their mapping from response
// codes: shared with the plug-ins.
using namespace marbolt::hart;

// Receiver states.
enum : uint8_t {
    kRxPreamble = 1,
    kRxDelimiter = 2,
    kRxAddress = 4,
    kRxCommand = 8,
    kRxByteCount = 16,
    kRxData = 32,
    kRxChecksum = 64,
    // The frame is addressed to another device: its remaining bytes are dropped.
    kRxForeign = 128,
};
inline constexpr uint8_t kRxFrameOk = 0x81;
inline constexpr uint8_t kRxFrameBadChecksum = 0x82;

inline constexpr uint8_t kFrameLong = 1;
inline constexpr uint8_t kFrameShort = 2;

class CMyHartComm : public ByteReceiver {
public:
    CMyHartComm();
    virtual ~CMyHartComm();

    void SetPort(CMySerialPort* port) { port_ = port; }
    // Opens the port with the HART line settings; 0 for a number outside 1 to 255.
    int OpenHartPort(int portNumber);

    void BeginRequest(uint8_t length);
    void SetRequestByte(uint8_t index, uint8_t value);
    void SetRequestUInt32(uint8_t index, uint32_t value);
    int SendLong(uint8_t command);
    int IdentifyAtAddress(uint8_t address);
    // frame: a request without preambles and checksum; frameLen bytes valid.
    int SendRawFrame(const uint8_t* frame, size_t frameLen, uint8_t* reply, size_t replySize);
    void CopyReply(uint8_t* buffer, size_t size) const;
    void SetUniqueId(const uint8_t id[5]);
    void ReceiveBytes(const uint8_t* data, size_t count) override;
    size_t BytesToCome() override;

    // Clears the reply and arms the receiver for a reply to command; every
    // transaction starts so (tests that feed ReceiveBytes directly too).
    void ArmReceiver(uint8_t command);
    uint8_t ReceiverResult() {
        std::lock_guard<std::mutex> l(rxMutex_);
        return result_;
    }
    bool FrameEventSet() const { return frameEvent_.IsSet(); }
    bool StartEventSet() const { return startEvent_.IsSet(); }

    // State readable by the host parts.
    uint8_t ErrorCode() const { return errorCode_; }
    uint8_t ResponseCode() const { return responseCode_; }
    uint8_t DeviceStatus() const { return deviceStatus_; }
    uint8_t ReplyLength() const { return replyLength_; }
    // The data bytes of the last reply (after its two status bytes).
    size_t ReplyDataLength() const { return byteCount_ >= 2 ? byteCount_ - 2u : 0u; }
    const uint8_t* ReplyFrame() const { return reply_.data(); }
    uint8_t RequestLength() const { return requestLength_; }
    const uint8_t* RequestData() const { return request_.data(); }
    uint8_t PollAddress() const { return pollAddress_; }
    void SetPollAddress(uint8_t a) { pollAddress_ = a; }
    const std::array<uint8_t, 5>& LongAddress() const { return longAddress_; }

    uint8_t attempts = 3;
    int32_t pause = 100;
    // A reply's first preamble must come within the start wait, its last
    // byte within the frame wait after that. A silent address costs the
    // whole start wait; a test of a search may shorten it.
    uint32_t startWaitMs = 800;
    uint8_t preambles = 5;

    // Identity from command 0.
    std::array<uint8_t, 5> identityBytes{};
    uint16_t manufacturer = 0;
    uint16_t deviceType = 0;
    uint8_t universalRevision = 0;
    std::array<uint8_t, 13> identityDetails{};
    std::array<uint8_t, 4> guardedRevision{};
    // The guarded revision bytes lie in the first nine data bytes of the
    // version query's reply.
    static constexpr size_t kGuardedReplyBytes = 9;
    // The last reply answers the version query: it holds those nine bytes
    // and names the query's sub-command in its first one.
    bool HoldsVersionReply() const;
    std::array<uint8_t, 21> tagBlock{};
    std::array<uint8_t, 33> block253{};

    uint8_t SoftwareRevision() const { return identityDetails[3]; }

    // The device the master talks to: its poll address, long address and
    // what its command 0 and 13 told. A search over the short addresses
    // leaves the connected device's in place afterwards.
    struct AddressedDevice {
        uint8_t pollAddress = 0;
        std::array<uint8_t, 5> longAddress{};
        std::array<uint8_t, 5> identityBytes{};
        uint16_t manufacturer = 0;
        uint16_t deviceType = 0;
        uint8_t universalRevision = 0;
        std::array<uint8_t, 13> identityDetails{};
        std::array<uint8_t, 21> tagBlock{};
    };
    AddressedDevice SaveAddressedDevice();
    void RestoreAddressedDevice(const AddressedDevice& d);

private:
    int Transact(uint8_t command, uint8_t frameKind);
    bool ExchangeFrame(const std::vector<uint8_t>& frame);
    // Takes the status bytes of the received reply; true for response code 0.
    bool EvaluateStatus();
    // Takes what the host keeps of the reply (identity, tag block, ...);
    // false for a reply whose data end before what it keeps.
    bool DecodeReply();
    bool DecodeCommand0(const uint8_t* d, size_t dataLen);
    void ResetReceiverLocked();
    void ResetReceiver();
    // A request refused before it is sent has no reply: the last exchange's
    // (its frame, response code and device status) must not be handed over
    // as its answer, nor a refusal it held be taken for this request's.
    void ForgetReply(uint8_t error);
    size_t DataOffset() const { return longFrame_ ? 10 : 6; }

    CMySerialPort* port_ = nullptr;
    std::mutex rxMutex_;
    std::atomic<uint8_t> pollAddress_{0};
    uint8_t state_ = kRxPreamble;
    std::atomic<uint8_t> receiving_{0};
    uint8_t preambleCount_ = 0;
    uint8_t longFrame_ = 0;
    // The frame under way is a master's request (delimiter 0x02 or 0x82):
    // our own request echoed by the modem or adapter, or another master's.
    // It is read to its end and passed over; the reply may follow it.
    bool masterFrame_ = false;
    uint8_t addressIndex_ = 0;
    uint8_t byteCount_ = 0;
    uint8_t dataIndex_ = 0;
    uint8_t checksum_ = 0;
    uint8_t result_ = 0;
    plat::Event startEvent_{true, false};
    plat::Event frameEvent_{true, false};
    std::array<uint8_t, 5> longAddress_{};
    std::atomic<uint8_t> command_{0};
    uint8_t frameKind_ = kFrameLong;
    std::atomic<uint8_t> responseCode_{0xFF};
    std::atomic<uint8_t> deviceStatus_{0xFF};
    std::array<uint8_t, 4096> reply_{};
    std::atomic<uint8_t> replyLength_{0};
    std::array<uint8_t, 4096> request_{};
    uint8_t requestLength_ = 0;
    std::atomic<uint8_t> errorCode_{0};
    // The frame wait after the start wait (see startWaitMs).
    static constexpr uint32_t kFrameWaitMs = 1200;
};

}  // namespace host
