#include "hart_frame.h"

namespace sim {

uint8_t HartChecksum(const uint8_t* data, size_t count) {
    uint8_t x = 0;
    for (size_t i = 0; i < count; ++i) x ^= data[i];
    return x;
}

void HartReceiver::Reset() {
    state_ = State::Hunt;
    preambles_ = 0;
    frame_ = HartRequest{};
}

void HartReceiver::Feed(const uint8_t* data, size_t count, std::vector<HartRequest>& out) {
    for (size_t i = 0; i < count; ++i) {
        const uint8_t b = data[i];
        switch (state_) {
        case State::Hunt:
            if (b == 0xFF) {
                ++preambles_;
            } else if (preambles_ >= 2 && (b == kHartShortRequest || b == kHartLongRequest)) {
                frame_ = HartRequest{};
                frame_.longFrame = (b == kHartLongRequest);
                frame_.preambles = preambles_;
                frame_.raw.push_back(b);
                addressLen_ = 0;
                xor_ = b;
                state_ = State::Address;
            } else {
                preambles_ = 0;  // noise, or a delimiter this side does not take
            }
            break;
        case State::Address:
            frame_.address[addressLen_++] = b;
            frame_.raw.push_back(b);
            xor_ ^= b;
            if (addressLen_ == (frame_.longFrame ? 5u : 1u)) state_ = State::Command;
            break;
        case State::Command:
            frame_.command = b;
            frame_.raw.push_back(b);
            xor_ ^= b;
            state_ = State::Count;
            break;
        case State::Count:
            count_ = b;
            frame_.raw.push_back(b);
            xor_ ^= b;
            state_ = count_ ? State::Data : State::Checksum;
            break;
        case State::Data:
            frame_.data.push_back(b);
            frame_.raw.push_back(b);
            xor_ ^= b;
            if (frame_.data.size() == count_) state_ = State::Checksum;
            break;
        case State::Checksum:
            frame_.raw.push_back(b);
            frame_.checksumOk = (b == xor_);
            out.push_back(std::move(frame_));
            Reset();
            break;
        }
    }
}

Bytes BuildHartReply(const HartRequest& request, uint8_t command, uint8_t responseCode, uint8_t deviceStatus,
                     const Bytes& data, unsigned preambles) {
    Bytes f(preambles, 0xFF);
    const size_t start = f.size();
    f.push_back(request.longFrame ? kHartLongReply : kHartShortReply);
    f.push_back(static_cast<uint8_t>(request.address[0] & ~kBurstBit));
    if (request.longFrame) f.insert(f.end(), request.address.begin() + 1, request.address.end());
    f.push_back(command);
    f.push_back(static_cast<uint8_t>(data.size() + 2));
    f.push_back(responseCode);
    f.push_back(deviceStatus);
    f.insert(f.end(), data.begin(), data.end());
    f.push_back(HartChecksum(f.data() + start, f.size() - start));
    return f;
}

}  // namespace sim
