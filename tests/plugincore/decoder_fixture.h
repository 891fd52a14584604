// A test of one model's records and the decoder: long-frame replies of hex
// bytes decoded into a fresh device data.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "appended_bytes.h"
#include "plugincore/hart_decoder.h"
#include "reply_builder.h"

namespace pcore_test {

template <class Data>
class DecoderTest : public ::testing::Test {
protected:
    // The reply to command; byteCount, when given, stands in the frame's
    // byte count in place of the data's.
    // A whole reply decodes the same with bytes appended (in a fresh Data).
    void Decode(uint8_t command, const std::string& data, uint8_t rc = 0, int byteCount = -1) {
        Frame f{};
        WriteLongReply(f, command, Hex(data), rc, 0, byteCount);
        pcore::DecodeHartResponse(command, f.data(), f.size(), d);
        if (rc == 0 && byteCount < 0) ExpectAppendedBytesIgnored<Data>(command, Hex(data));
    }
    Data d;
};

}  // namespace pcore_test
