// Bytes a device appends after a reply's layout (fields of a newer device
// revision) are left alone: a whole golden reply with one and with six bytes
// more in its byte count decodes, through the path of a command step, to
// the same records as without them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "plugincore/hart_decoder.h"
#include "reply_builder.h"

namespace pcore_test {

// Everything a record holds after a reply: status, marker, kind, size, raw
// bytes, value and, for a text, its bytes.
inline std::vector<std::vector<uint8_t>> RecordsOf(const pcore::HartDeviceData& d) {
    std::vector<std::vector<uint8_t>> out;
    for (const pcore::HartVariable* v : d.AllVariables()) {
        std::vector<uint8_t> r = {v->status, v->marker, static_cast<uint8_t>(v->kind), static_cast<uint8_t>(v->size)};
        r.insert(r.end(), v->raw.begin(), v->raw.end());
        const uint32_t value = v->UInt();
        for (int k = 0; k < 4; ++k) r.push_back(static_cast<uint8_t>(value >> (8 * k)));
        if (auto* t = dynamic_cast<const pcore::HartTextVariable*>(v))
            r.insert(r.end(), t->TextBytes(), t->TextBytes() + pcore::kVariableTextSize);
        out.push_back(std::move(r));
    }
    return out;
}

// The request a golden reply answers where its layout follows the request:
// the codes of a list of device-variable slots (33, 233), one a slot.
inline std::vector<uint8_t> RequestOfReply(uint8_t command, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> request;
    if (command == 33 || command == 233)
        for (size_t at = 0; at + 6 <= data.size(); at += 6) request.push_back(data[at]);
    return request;
}

// The reply decoded into a fresh Data as a command step decodes it; false
// for a reply short of its layout.
template <class Data>
bool DecodeAsStep(Data& d, uint8_t command, const std::vector<uint8_t>& request, const std::vector<uint8_t>& data) {
    const Frame f = LongReply(command, data);
    return pcore::ReplyHoldsItsLayout(command, request, f.data(), f.size(), d) &&
           pcore::DecodeHartResponse(command, f.data(), f.size(), d, request);
}

// For a whole reply: one and six bytes appended change nothing.
template <class Data>
void ExpectAppendedBytesIgnored(uint8_t command, const std::vector<uint8_t>& data) {
    const std::vector<uint8_t> request = RequestOfReply(command, data);
    const auto plain = std::make_unique<Data>();
    if (!DecodeAsStep(*plain, command, request, data)) return;  // a short reply: nothing to append to
    const auto expected = RecordsOf(*plain);
    // Bytes a decoder would take for a field (a slot of device variable 0).
    const std::vector<uint8_t> more = {0x00, 0x01, 0x41, 0x20, 0x00, 0x00};
    for (size_t extra : {size_t{1}, size_t{6}}) {
        SCOPED_TRACE(std::to_string(extra) + " byte(s) appended");
        std::vector<uint8_t> longer = data;
        longer.insert(longer.end(), more.begin(), more.begin() + static_cast<std::ptrdiff_t>(extra));
        const auto d = std::make_unique<Data>();
        EXPECT_TRUE(DecodeAsStep(*d, command, request, longer)) << "command " << int(command) << ": taken as short";
        const auto got = RecordsOf(*d);
        ASSERT_EQ(got.size(), expected.size());
        size_t i = 0;
        while (i < got.size() && got[i] == expected[i]) ++i;
        EXPECT_EQ(i, got.size()) << "command " << int(command) << ": record " << i << " differs";
    }
}

}  // namespace pcore_test
