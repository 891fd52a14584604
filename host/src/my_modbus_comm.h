// The host's Modbus RTU master on the RS-485 line: read (functions 1 to 4)
// and write (6 and 16) requests with the standard CRC, a byte-wise receiver
// on the serial read thread, fixed waits, attempts and exception replies.
#pragma once

#include <marbolt/modbus_crc.h>
#include <platform/sync.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "my_serial_port.h"

namespace host {

enum ModbusErrorCode : uint8_t {
    ModbusOk = 0,
    ModbusBadCrc = 20,
    ModbusNoReply = 25,
    ModbusBadByteCount = 129,
    ModbusBadEchoCount = 130,
    ModbusBadEchoStart = 131,
    ModbusBadFunction = 132,
};

using marbolt::ModbusCrc;

class CMyModbusComm : public ByteReceiver {
public:
    CMyModbusComm();
    virtual ~CMyModbusComm();

    void SetPort(CMySerialPort* port) { port_ = port; }

    int ReadRegisters(uint8_t slave, uint8_t function, uint16_t start, uint16_t byteCount, uint8_t* buffer,
                      size_t bufferSize, int32_t* replyLength);
    int WriteRegisters(uint8_t slave, uint8_t function, uint16_t start, uint16_t registerCount, uint8_t byteCount,
                       const uint8_t* data, uint8_t* buffer, size_t bufferSize, int32_t* replyLength);
    int ReadIdentity(uint8_t slave, uint16_t* w0, uint16_t* w1, uint16_t* w2, uint16_t* w3);
    void ReceiveBytes(const uint8_t* data, size_t count) override;
    size_t BytesToCome() override;

    uint8_t ErrorCode() const { return errorCode_; }
    int ReplyLength() const { return replyLength_; }
    // 4 in progress, 1 complete with a right CRC, 2 CRC wrong.
    uint8_t FrameResult() {
        std::lock_guard<std::mutex> l(rxMutex_);
        return frameResult_;
    }
    const uint8_t* ReplyFrame() const { return reply_.data(); }

    int32_t attempts = 3;

    // Arms the receiver for the reply to request; every transaction
    // starts so (tests that feed ReceiveBytes directly too).
    void ArmReceiver(const std::vector<uint8_t>& request);

private:
    bool Exchange(const std::vector<uint8_t>& request);
    // Appends the CRC, runs the transaction and takes the reply.
    int Request(std::vector<uint8_t> request, uint8_t* buffer, size_t bufferSize, int32_t* replyLength);
    void Expect(const std::vector<uint8_t>& request);
    void ResetReceiverLocked();
    void CopyOut(uint8_t* buffer, size_t bufferSize);

    std::mutex rxMutex_;
    int32_t state_ = 1;
    std::atomic<int32_t> receiving_{0};
    uint8_t expectedSlave_ = 0;
    uint8_t expectedFunction_ = 0;
    uint16_t startRegister_ = 0;
    int32_t dataCount_ = 0;
    int32_t echoIndex_ = 0;
    int32_t dataIndex_ = 0;
    int32_t crcIndex_ = 0;
    std::atomic<uint8_t> errorCode_{0};
    uint8_t frameResult_ = 4;
    CMySerialPort* port_ = nullptr;
    plat::Event startEvent_{true, false};
    plat::Event frameEvent_{true, false};
    std::array<uint8_t, 2048> reply_{};
    int replyLength_ = 0;
    std::array<uint8_t, 2048> requestCopy_{};
};

}  // namespace host
