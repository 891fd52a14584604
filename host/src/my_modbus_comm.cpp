#include "my_modbus_comm.h"

#include <algorithm>
#include <cstring>

namespace host {

namespace {
enum : int32_t {
    kMbSlave = 1,
    kMbFunction = 2,
    kMbByteCount = 8,
    kMbData = 16,
    kMbCrc = 32,
    kMbEchoStart = 64,
    kMbEchoCount = 128,
};
}  // namespace

CMyModbusComm::CMyModbusComm() = default;

size_t CMyModbusComm::BytesToCome() {
    if (!receiving_) return 0;
    std::lock_guard<std::mutex> l(rxMutex_);
    // The shortest rest of a reply from each state (an exception reply is
    // slave, function, code and the CRC).
    switch (state_) {
    case kMbFunction: return 4;
    case kMbByteCount: return 3;
    case kMbData: return static_cast<size_t>(std::max(0, dataCount_ - dataIndex_)) + 2;
    case kMbCrc: return static_cast<size_t>(std::max(0, 2 - crcIndex_));
    case kMbEchoStart: return static_cast<size_t>(std::max(0, 2 - echoIndex_)) + 4;
    case kMbEchoCount: return static_cast<size_t>(std::max(0, 2 - echoIndex_)) + 2;
    default: return 0;
    }
}
CMyModbusComm::~CMyModbusComm() = default;

void CMyModbusComm::ResetReceiverLocked() {
    state_ = kMbSlave;
    replyLength_ = 0;
    dataCount_ = 0;
    echoIndex_ = 0;
    dataIndex_ = 0;
    crcIndex_ = 0;
    frameResult_ = 4;
}

void CMyModbusComm::Expect(const std::vector<uint8_t>& request) {
    std::lock_guard<std::mutex> l(rxMutex_);
    requestCopy_.fill(0);
    std::copy_n(request.begin(), std::min(request.size(), requestCopy_.size()), requestCopy_.begin());
    expectedSlave_ = request.size() > 0 ? request[0] : 0;
    expectedFunction_ = request.size() > 1 ? request[1] : 0;
    startRegister_ = request.size() > 3 ? static_cast<uint16_t>(request[2] << 8 | request[3]) : 0;
    ResetReceiverLocked();
}

void CMyModbusComm::ArmReceiver(const std::vector<uint8_t>& request) {
    errorCode_ = ModbusOk;
    startEvent_.Reset();
    frameEvent_.Reset();
    Expect(request);
    receiving_ = 1;
}

void CMyModbusComm::ReceiveBytes(const uint8_t* data, size_t count) {
    if (!receiving_) return;
    std::lock_guard<std::mutex> l(rxMutex_);
    auto store = [&](uint8_t b) {
        // The longest reply (255 data bytes) is far below the buffer size.
        if (replyLength_ < static_cast<int>(reply_.size())) reply_[replyLength_++] = b;
    };
    for (size_t i = 0; i < count && receiving_; ++i) {
        const uint8_t b = data[i];
        switch (state_) {
        case kMbSlave:
            if (b == expectedSlave_) {
                startEvent_.Set();
                store(b);
                state_ = kMbFunction;
            } else {
                ResetReceiverLocked();
            }
            break;
        case kMbFunction:
            if (b == (expectedFunction_ | 0x80)) {
                store(b);
                dataCount_ = 1;
                state_ = kMbData;
            } else if (b == expectedFunction_ && b >= 1 && b <= 4) {
                store(b);
                state_ = kMbByteCount;
            } else if (b == expectedFunction_ && (b == 6 || b == 16)) {
                store(b);
                echoIndex_ = 0;
                state_ = kMbEchoStart;
            } else {
                ResetReceiverLocked();
                errorCode_ = ModbusBadFunction;
            }
            break;
        case kMbByteCount:
            dataCount_ = b;
            dataIndex_ = 0;
            store(b);
            // Without data bytes the next byte already belongs to the CRC.
            state_ = b == 0 ? kMbCrc : kMbData;
            crcIndex_ = 0;
            break;
        case kMbData:
            store(b);
            if (++dataIndex_ >= dataCount_) {
                crcIndex_ = 0;
                state_ = kMbCrc;
            }
            break;
        case kMbCrc:
            store(b);
            if (++crcIndex_ == 2) {
                uint16_t crc = ModbusCrc(reply_.data(), replyLength_ - 2);
                uint16_t got = static_cast<uint16_t>(reply_[replyLength_ - 2] | reply_[replyLength_ - 1] << 8);
                if (crc == got) {
                    frameResult_ = 1;
                    frameEvent_.Set();
                    receiving_ = 0;
                } else {
                    ResetReceiverLocked();
                    errorCode_ = ModbusBadCrc;
                    frameResult_ = 2;
                }
            }
            break;
        case kMbEchoStart:
            store(b);
            if (++echoIndex_ == 2) {
                if (reply_[2] != requestCopy_[2] || reply_[3] != requestCopy_[3]) {
                    ResetReceiverLocked();
                    errorCode_ = ModbusBadEchoStart;
                } else if (expectedFunction_ == 6) {
                    dataCount_ = 2;
                    dataIndex_ = 0;
                    state_ = kMbData;
                } else {
                    echoIndex_ = 0;
                    state_ = kMbEchoCount;
                }
            }
            break;
        case kMbEchoCount:
            store(b);
            if (++echoIndex_ == 2) {
                if (reply_[4] != requestCopy_[4] || reply_[5] != requestCopy_[5]) {
                    ResetReceiverLocked();
                    errorCode_ = ModbusBadEchoCount;
                } else {
                    crcIndex_ = 0;
                    state_ = kMbCrc;
                }
            }
            break;
        default:
            ResetReceiverLocked();
            break;
        }
    }
}

bool CMyModbusComm::Exchange(const std::vector<uint8_t>& request) {
    for (int32_t j = 0; j < attempts; ++j) {
        if (port_) port_->SetProtocol(kProtocolModbus);
        ArmReceiver(request);
        if (port_ && port_->Write(request.data(), request.size()) &&
            plat::WaitOne(startEvent_, 400) == plat::kWaitObject0 &&
            plat::WaitOne(frameEvent_, 1000) == plat::kWaitObject0) {
            receiving_ = 0;
            plat::Pause(100);
            return true;
        }
        receiving_ = 0;
        plat::Pause(100);
        plat::Pause(300);
    }
    if (errorCode_ == ModbusOk) errorCode_ = ModbusNoReply;
    return false;
}

void CMyModbusComm::CopyOut(uint8_t* buffer, size_t bufferSize) {
    if (buffer) std::memcpy(buffer, reply_.data(), std::min<size_t>(bufferSize, replyLength_));
}

int CMyModbusComm::Request(std::vector<uint8_t> req, uint8_t* buffer, size_t bufferSize, int32_t* replyLength) {
    const uint16_t crc = ModbusCrc(req.data(), req.size());
    req.push_back(static_cast<uint8_t>(crc));
    req.push_back(static_cast<uint8_t>(crc >> 8));
    int result = 0;
    if (Exchange(req)) {
        if (replyLength) *replyLength = replyLength_;
        CopyOut(buffer, bufferSize);
        result = 1;
        // An exception reply ends the request with the device's code.
        if (reply_[1] & 0x80) {
            errorCode_ = reply_[2];
            result = 0;
        }
    }
    std::lock_guard<std::mutex> l(rxMutex_);
    expectedFunction_ = 0;
    startRegister_ = 0;
    return result;
}

int CMyModbusComm::ReadRegisters(uint8_t slave, uint8_t function, uint16_t start, uint16_t byteCount,
                                 uint8_t* buffer, size_t bufferSize, int32_t* replyLength) {
    const uint16_t regs = static_cast<uint16_t>((byteCount + 1u) / 2u);
    std::vector<uint8_t> req = {slave,
                                function,
                                static_cast<uint8_t>(start >> 8),
                                static_cast<uint8_t>(start),
                                static_cast<uint8_t>(regs >> 8),
                                static_cast<uint8_t>(regs)};
    return Request(std::move(req), buffer, bufferSize, replyLength);
}

int CMyModbusComm::WriteRegisters(uint8_t slave, uint8_t function, uint16_t start, uint16_t registerCount,
                                  uint8_t byteCount, const uint8_t* data, uint8_t* buffer, size_t bufferSize,
                                  int32_t* replyLength) {
    if (replyLength) *replyLength = 0;
    if (buffer) std::memset(buffer, 0, bufferSize);
    if (registerCount * 2u != byteCount) {
        errorCode_ = ModbusBadByteCount;
        return 0;
    }
    const uint16_t regs = static_cast<uint16_t>((byteCount + 1u) / 2u);
    std::vector<uint8_t> req = {slave, function, static_cast<uint8_t>(start >> 8), static_cast<uint8_t>(start)};
    if (function == 6) {
        if (regs != 1) return 0;
        req.push_back(data[0]);
        req.push_back(data[1]);
    } else if (function == 16) {
        req.push_back(static_cast<uint8_t>(regs >> 8));
        req.push_back(static_cast<uint8_t>(regs));
        req.push_back(byteCount);
        req.insert(req.end(), data, data + byteCount);
    } else {
        return 0;
    }
    // The reply length of a write is not handed out.
    return Request(std::move(req), buffer, bufferSize, nullptr);
}

int CMyModbusComm::ReadIdentity(uint8_t slave, uint16_t* w0, uint16_t* w1, uint16_t* w2, uint16_t* w3) {
    uint16_t* out[4] = {w0, w1, w2, w3};
    for (auto* w : out)
        if (w) *w = 0;
    std::vector<uint8_t> buf(1023, 0);
    int32_t len = 0;
    if (!ReadRegisters(slave, 4, 0x8000, 8, buf.data(), buf.size(), &len)) return 0;
    for (int i = 0; i < 4; ++i)
        if (out[i]) *out[i] = static_cast<uint16_t>(buf[3 + 2 * i] << 8 | buf[4 + 2 * i]);
    return 1;
}

}  // namespace host
