// Whether a reply answers the request it came for, as a model's device data
// judges it (pcore::ReplyAnswersRequest): a table of requests and the data
// of their replies.
#pragma once

#include <gtest/gtest.h>

#include <span>

#include "plugincore/hart_decoder.h"
#include "reply_builder.h"

namespace pcore_test {

struct AnswerCase {
    uint8_t command;
    const char* request;  // hex data bytes
    const char* reply;    // hex data bytes of a successful reply
    bool answers;
};

inline void ExpectAnswers(const pcore::HartDeviceData& d, std::span<const AnswerCase> cases) {
    for (const AnswerCase& c : cases) {
        const Frame f = LongReply(c.command, Hex(c.reply));
        EXPECT_EQ(pcore::ReplyAnswersRequest(c.command, Hex(c.request), f.data(), f.size(), d), c.answers)
            << int(c.command) << " [" << c.request << "] answered [" << c.reply << "]";
        // A refusal carries nothing to compare.
        const Frame refused = LongReply(c.command, {}, 7);
        EXPECT_TRUE(pcore::ReplyAnswersRequest(c.command, Hex(c.request), refused.data(), refused.size(), d));
    }
}

}  // namespace pcore_test
