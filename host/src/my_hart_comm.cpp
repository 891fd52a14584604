#include "my_hart_comm.h"

#include <marbolt/maker_values.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace host {

CMyHartComm::CMyHartComm() = default;
CMyHartComm::~CMyHartComm() = default;

void CMyHartComm::BeginRequest(uint8_t length) {
    request_.fill(0);
    requestLength_ = length;
}

void CMyHartComm::SetRequestByte(uint8_t index, uint8_t value) { request_[index] = value; }

void CMyHartComm::SetRequestUInt32(uint8_t index, uint32_t value) {
    request_[index] = static_cast<uint8_t>(value >> 24);
    request_[index + 1] = static_cast<uint8_t>(value >> 16);
    request_[index + 2] = static_cast<uint8_t>(value >> 8);
    request_[index + 3] = static_cast<uint8_t>(value);
}

void CMyHartComm::SetUniqueId(const uint8_t id[5]) {
    bool allZero = std::all_of(id, id + 5, [](uint8_t b) { return b == 0; });
    std::lock_guard<std::mutex> l(rxMutex_);
    for (int i = 0; i < 5; ++i) longAddress_[i] = allZero ? 0xFF : id[i];
}

CMyHartComm::AddressedDevice CMyHartComm::SaveAddressedDevice() {
    AddressedDevice d;
    d.pollAddress = pollAddress_;
    {
        std::lock_guard<std::mutex> l(rxMutex_);
        d.longAddress = longAddress_;
    }
    d.identityBytes = identityBytes;
    d.manufacturer = manufacturer;
    d.deviceType = deviceType;
    d.universalRevision = universalRevision;
    d.identityDetails = identityDetails;
    d.tagBlock = tagBlock;
    return d;
}

void CMyHartComm::RestoreAddressedDevice(const AddressedDevice& d) {
    pollAddress_ = d.pollAddress;
    {
        std::lock_guard<std::mutex> l(rxMutex_);
        longAddress_ = d.longAddress;
    }
    identityBytes = d.identityBytes;
    manufacturer = d.manufacturer;
    deviceType = d.deviceType;
    universalRevision = d.universalRevision;
    identityDetails = d.identityDetails;
    tagBlock = d.tagBlock;
}

void CMyHartComm::CopyReply(uint8_t* buffer, size_t size) const {
    if (!buffer) return;
    std::memcpy(buffer, reply_.data(), std::min<size_t>(size, replyLength_));
}

int CMyHartComm::OpenHartPort(int portNumber) {
    if (!port_ || portNumber < 1 || portNumber > 255) return 0;
    return port_->Open(portNumber, 1200, 8, 0, 1);
}

int CMyHartComm::SendLong(uint8_t command) { return Transact(command, kFrameLong); }

int CMyHartComm::IdentifyAtAddress(uint8_t address) {
    pollAddress_ = address;
    return Transact(0, kFrameShort);
}

void CMyHartComm::ResetReceiverLocked() {
    state_ = kRxPreamble;
    preambleCount_ = 0;
    masterFrame_ = false;
    result_ = 0;
    startEvent_.Reset();
    frameEvent_.Reset();
}

void CMyHartComm::ResetReceiver() {
    std::lock_guard<std::mutex> l(rxMutex_);
    ResetReceiverLocked();
}

void CMyHartComm::ReceiveBytes(const uint8_t* data, size_t count) {
    if (!receiving_) return;
    std::lock_guard<std::mutex> l(rxMutex_);
    uint8_t len = replyLength_;
    auto store = [&](uint8_t b) {
        // Frames are at most 137 bytes: a byte count above 128 is refused.
        reply_[len++] = b;
    };
    for (size_t i = 0; i < count && result_ <= 0x80; ++i) {
        const uint8_t b = data[i];
        switch (state_) {
        case kRxPreamble:
            len = 0;
            if (b == 0xFF) {
                ++preambleCount_;
                startEvent_.Set();
                break;
            }
            if (preambleCount_ < 2) {
                ResetReceiverLocked();
                break;
            }
            state_ = kRxDelimiter;
            [[fallthrough]];
        case kRxDelimiter:
            if (b == 0x01 || b == 0x02 || b == 0x06) {
                longFrame_ = 0;
            } else if (b == 0x81 || b == 0x82 || b == 0x86) {
                longFrame_ = 1;
            } else {
                ResetReceiverLocked();
                errorCode_ = HartBadDelimiter;
                break;
            }
            masterFrame_ = (b & 0x07) == 0x02;
            len = 0;
            store(b);
            checksum_ = b;
            addressIndex_ = 0;
            state_ = kRxAddress;
            break;
        case kRxAddress:
            if (!longFrame_) {
                // Bits 6 and 7 are the burst and master bits; the rest is the
                // short address. Another device's reply is none of ours.
                if (!masterFrame_ && ((b ^ pollAddress_) & 0x3F)) {
                    state_ = kRxForeign;
                    break;
                }
                store(b);
                checksum_ ^= b;
                state_ = kRxCommand;
                break;
            }
            if (!masterFrame_ && addressIndex_ > 0 && b != longAddress_[addressIndex_]) {
                ResetReceiverLocked();
                errorCode_ = HartBadAddress;
                break;
            }
            store(b);
            checksum_ ^= b;
            if (++addressIndex_ == 5) state_ = kRxCommand;
            break;
        case kRxCommand:
            if (!masterFrame_ && b != command_) {
                ResetReceiverLocked();
                errorCode_ = HartBadCommand;
                break;
            }
            store(b);
            checksum_ ^= b;
            state_ = kRxByteCount;
            break;
        case kRxByteCount:
            if (b > 128) {
                ResetReceiverLocked();
                errorCode_ = HartBadByteCount;
                break;
            }
            byteCount_ = b;
            dataIndex_ = 0;
            checksum_ ^= b;
            store(b);
            state_ = b == 0 ? kRxChecksum : kRxData;
            break;
        case kRxData:
            store(b);
            checksum_ ^= b;
            if (++dataIndex_ >= byteCount_) state_ = kRxChecksum;
            break;
        case kRxChecksum:
            if (masterFrame_) {
                // A request is no reply, even our own: wait for the reply's
                // start again.
                ResetReceiverLocked();
                len = 0;
                break;
            }
            store(b);
            if (b == checksum_) {
                result_ = kRxFrameOk;
                errorCode_ = HartOk;
            } else {
                result_ = kRxFrameBadChecksum;
                errorCode_ = HartBadChecksum;
            }
            break;
        case kRxForeign:
        default:
            break;
        }
    }
    replyLength_ = len;
    if (result_ == kRxFrameOk) frameEvent_.Set();
}

size_t CMyHartComm::BytesToCome() {
    if (!receiving_) return 0;
    std::lock_guard<std::mutex> l(rxMutex_);
    if (result_ > 0x80) return 0;
    // The shortest rest of a frame from each state: a short frame with no
    // data bytes (delimiter, address, command, byte count, checksum).
    switch (state_) {
    case kRxPreamble: return preambleCount_ > 0 ? 5 : 0;
    case kRxDelimiter: return 5;
    case kRxAddress: return longFrame_ ? 5u - addressIndex_ + 3 : 4;
    case kRxCommand: return 3;
    case kRxByteCount: return 2;
    case kRxData: return static_cast<size_t>(byteCount_ - dataIndex_) + 1;
    case kRxChecksum: return 1;
    default: return 0;  // another device's reply: its length is of no concern
    }
}

void CMyHartComm::ForgetReply(uint8_t error) {
    errorCode_ = error;
    responseCode_ = 0xFF;
    deviceStatus_ = 0xFF;
    std::lock_guard<std::mutex> l(rxMutex_);
    reply_.fill(0);
    replyLength_ = 0;
}

void CMyHartComm::ArmReceiver(uint8_t command) {
    command_ = command;
    errorCode_ = HartOk;
    {
        std::lock_guard<std::mutex> l(rxMutex_);
        reply_.fill(0);
        replyLength_ = 0;
        ResetReceiverLocked();
    }
    receiving_ = 1;
}

bool CMyHartComm::ExchangeFrame(const std::vector<uint8_t>& frame) {
    port_->SetProtocol(kProtocolHart);
    responseCode_ = 0xFF;
    deviceStatus_ = 0xFF;
    ArmReceiver(command_);
    plat::Pause(10);
    if (port_->Write(frame.data(), frame.size())) {
        if (plat::WaitOne(startEvent_, startWaitMs) == plat::kWaitObject0 &&
            plat::WaitOne(frameEvent_, kFrameWaitMs) == plat::kWaitObject0) {
            receiving_ = 0;
            return true;
        }
    } else if (!port_->IsOpen()) {
        errorCode_ = HartPortClosed;
    }
    receiving_ = 0;
    if (errorCode_ == HartOk) errorCode_ = HartTimeout;
    return false;
}

bool CMyHartComm::EvaluateStatus() {
    const size_t at = longFrame_ ? 8 : 4;
    if (byteCount_ < 2) {
        // No room for the two status bytes: a malformed reply.
        errorCode_ = HartBadByteCount;
        return false;
    }
    responseCode_ = reply_[at];
    deviceStatus_ = reply_[at + 1];
    errorCode_ = HartErrorForResponse(responseCode_);
    return responseCode_ == 0;
}

int CMyHartComm::Transact(uint8_t command, uint8_t frameKind) {
    if (!port_ || !port_->IsOpen()) {
        ForgetReply(HartPortClosed);
        return 0;
    }
    if (frameKind == kFrameShort && command != 0) {
        ForgetReply(HartShortFrameNotZero);
        return 0;
    }
    command_ = command;
    frameKind_ = frameKind;

    std::vector<uint8_t> frame(preambles, 0xFF);
    const size_t start = frame.size();
    if (frameKind == kFrameLong) {
        std::array<uint8_t, 5> la;
        {
            std::lock_guard<std::mutex> l(rxMutex_);
            la = longAddress_;
        }
        frame.push_back(0x82);
        frame.push_back(la[0] & 0xBF);
        frame.insert(frame.end(), la.begin() + 1, la.end());
    } else {
        frame.push_back(0x02);
        frame.push_back(static_cast<uint8_t>(pollAddress_ + 0x80));
    }
    // A short frame is command 0, which carries no data: the request bytes
    // a previous command left behind stay off the wire.
    const uint8_t length = frameKind == kFrameShort ? 0 : requestLength_;
    frame.push_back(command);
    frame.push_back(length);
    frame.insert(frame.end(), request_.begin(), request_.begin() + length);
    uint8_t sum = 0;
    for (size_t i = start; i < frame.size(); ++i) sum ^= frame[i];
    frame.push_back(sum);

    bool ok = false;
    // No try at all leaves no reply either.
    if (attempts == 0) ForgetReply(HartTimeout);
    for (int j = 0; j < attempts; ++j) {
        const bool more = j + 1 < attempts;
        if (ExchangeFrame(frame)) {
            if (EvaluateStatus()) {
                ok = true;
                break;
            }
            if (responseCode_ & 0x80) continue;  // communication error: again at once
            if (errorCode_ == HartResponseBusy) {
                if (more) plat::Pause(1000);
                continue;
            }
            break;
        }
        if (more) plat::Pause(100);
    }
    plat::Pause(static_cast<uint32_t>(std::max<int32_t>(pause, 0)));
    ResetReceiver();
    if (!ok) return 0;
    if (DecodeReply()) return 1;
    // A reply without the data its command holds is no answer to it.
    errorCode_ = HartBadByteCount;
    return 0;
}

bool CMyHartComm::DecodeReply() {
    const uint8_t* d = reply_.data() + DataOffset();
    const size_t n = ReplyDataLength();
    switch (command_) {
    case 0:
        return DecodeCommand0(d, n);
    case 15:
        // From revision 6 on the analog channel flags follow the private
        // label code.
        return n >= (universalRevision >= 6 ? 18u : 17u);
    case 13:
        // Tag, descriptor and date: a block cut short is none.
        if (n < tagBlock.size()) return false;
        std::memcpy(tagBlock.data(), d, tagBlock.size());
        break;
    case 202:
        if (HoldsVersionReply()) guardedRevision = {d[1], d[2], d[3], d[8]};
        break;
    case 253:
        block253.fill(0);
        std::memcpy(block253.data(), d, std::min(n, block253.size()));
        break;
    default:
        break;
    }
    return true;
}

bool CMyHartComm::HoldsVersionReply() const {
    return ReplyDataLength() >= kGuardedReplyBytes && reply_[DataOffset()] == marbolt::maker::kVersionQuerySub;
}

bool CMyHartComm::DecodeCommand0(const uint8_t* d, size_t n) {
    // The identity is taken whole or not at all: every revision holds at
    // least the twelve bytes of revision 5, revision 7 twenty-two.
    constexpr size_t kRevision5Bytes = 12, kRevision7Bytes = 22;
    if (n < kRevision5Bytes || (d[4] == 7 && n < kRevision7Bytes)) return false;
    universalRevision = d[4];
    const uint8_t rev = universalRevision;
    // Revision 6 lays out every byte read here as revision 5 does.
    const bool rev5 = rev == 5 || rev == 6;
    const bool rev7 = rev == 7;
    if (!rev5 && !rev7) return true;
    if (rev5) {
        manufacturer = d[1];
        deviceType = d[2];
    } else {
        deviceType = static_cast<uint16_t>(d[1] << 8 | d[2]);
        manufacturer = static_cast<uint16_t>(d[17] << 8 | d[18]);
        std::copy(d + 12, d + 16, identityDetails.begin() + 6);
        std::copy(d + 19, d + 22, identityDetails.begin() + 10);
    }
    std::copy(d + 3, d + 9, identityDetails.begin());
    identityBytes = {d[1], d[2], d[9], d[10], d[11]};
    SetUniqueId(identityBytes.data());
    return true;
}

int CMyHartComm::SendRawFrame(const uint8_t* f, size_t fLen, uint8_t* reply, size_t replySize) {
    if (reply) std::memset(reply, 0, replySize);
    if (!port_ || !port_->IsOpen()) {
        ForgetReply(HartPortClosed);
        return 0;
    }
    std::vector<uint8_t> frame(5, 0xFF);
    if (f && fLen >= 4 && f[0] == 0x02) {
        command_ = 0;
        frame.insert(frame.end(), {0x02, static_cast<uint8_t>(f[1] + 0x80), f[2], f[3]});
    } else if (f && fLen >= 8 && fLen >= 8u + f[7]) {
        command_ = f[6];
        frame.push_back(f[0]);
        frame.push_back(f[1] & 0xBF);
        frame.insert(frame.end(), f + 2, f + 8 + f[7]);
    } else {
        // A frame shorter than its own byte count is never sent.
        std::fprintf(stderr, "HART: raw frame of %zu bytes is incomplete, not sent\n", fLen);
        ForgetReply(HartBadByteCount);
        return 0;
    }
    uint8_t sum = 0;
    for (size_t i = 5; i < frame.size(); ++i) sum ^= frame[i];
    frame.push_back(sum);
    const bool ok = ExchangeFrame(frame) && EvaluateStatus();
    ResetReceiver();
    if (reply) CopyReply(reply, replySize);
    return ok ? 1 : 0;
}

}  // namespace host
