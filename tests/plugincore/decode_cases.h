// Table tests of a model's reply decoder: golden replies written by hand
// from the reply layouts, each with the number of records it must leave
// valid (so that a stray store shows) and a check of their values; a whole
// one decodes the same with bytes appended.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <span>

#include "appended_bytes.h"
#include "plugincore/hart_decoder.h"
#include "reply_builder.h"

namespace pcore_test {

// Records of a device data object that replies have made valid.
inline int ValidCount(const pcore::HartDeviceData& d) {
    int n = 0;
    for (const pcore::HartVariable* v : d.AllVariables()) n += v->IsValid();
    return n;
}

template <class Data>
struct DecodeCase {
    const char* name;
    uint8_t command;
    const char* data;
    int valid;
    std::function<void(const Data&)> check;
};

// Decodes each case's reply into a fresh Data and checks it.
template <class Data>
void ExpectDecodeCases(std::span<const DecodeCase<Data>> cases) {
    for (const DecodeCase<Data>& c : cases) {
        SCOPED_TRACE(c.name);
        Data d;
        const auto frame = LongReply(c.command, Hex(c.data));
        pcore::DecodeHartResponse(c.command, frame.data(), frame.size(), d);
        EXPECT_EQ(ValidCount(d), c.valid);
        if (c.check) c.check(d);
        ExpectAppendedBytesIgnored<Data>(c.command, Hex(c.data));
    }
}

}  // namespace pcore_test
