// HART framing of the slave side: the receiver that picks master requests
// out of the byte stream, and the builder of reply frames.
//
// Request: two or more 0xFF preambles, delimiter 0x02 (short address) or
// 0x82 (long address), address (1 or 5 bytes), command, byte count, data,
// checksum = XOR of every byte from the delimiter through the last data byte.
// Reply: preambles, delimiter 0x06 or 0x86, the same address form, command,
// byte count (data + 2), response code, device status, data, checksum.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "bytes.h"

namespace sim {

inline constexpr uint8_t kHartShortRequest = 0x02;
inline constexpr uint8_t kHartLongRequest = 0x82;
inline constexpr uint8_t kHartShortReply = 0x06;
inline constexpr uint8_t kHartLongReply = 0x86;
inline constexpr uint8_t kPrimaryMasterBit = 0x80;
inline constexpr uint8_t kBurstBit = 0x40;

struct HartRequest {
    bool longFrame = false;
    std::array<uint8_t, 5> address{};  // short frame: address[0] only
    uint8_t command = 0;
    Bytes data;
    bool checksumOk = false;
    Bytes raw;  // from the delimiter through the checksum
    unsigned preambles = 0;
};

// Streaming receiver: feed it bytes as they arrive, it hands out every
// complete request frame (with a right or wrong checksum). Bytes that are not
// part of a frame (noise, other stations' replies) are dropped.
class HartReceiver {
public:
    void Feed(const uint8_t* data, size_t count, std::vector<HartRequest>& out);
    void Reset();
    bool InFrame() const { return state_ != State::Hunt; }
    bool Idle() const { return state_ == State::Hunt && preambles_ == 0; }

private:
    enum class State { Hunt, Address, Command, Count, Data, Checksum };
    State state_ = State::Hunt;
    unsigned preambles_ = 0;
    size_t addressLen_ = 0;
    uint8_t xor_ = 0;
    uint8_t count_ = 0;
    HartRequest frame_;
};

uint8_t HartChecksum(const uint8_t* data, size_t count);

// A complete reply frame: preambles, delimiter, the request's address with
// the burst bit cleared, command, byte count, the two status bytes, data,
// checksum.
Bytes BuildHartReply(const HartRequest& request, uint8_t command, uint8_t responseCode, uint8_t deviceStatus,
                     const Bytes& data, unsigned preambles);

}  // namespace sim
