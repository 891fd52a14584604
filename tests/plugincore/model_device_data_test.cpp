// A model's own device data: records added to the shared set take part in
// stale marking, and its decoder sees every reply the framework decodes,
// with error replies and bytes beyond the byte count kept from it.
#include <gtest/gtest.h>

#include "plugincore/hart_decoder.h"
#include "plugincore/maker_commands.h"
#include "plugincore/reply_data.h"
#include "reply_builder.h"

using namespace pcore;
using pcore_test::LongReply;

namespace {

class ModelData : public HartDeviceData {
public:
    HartVariable OwnValue{Records(), KindFloat, 4};
    HartVariable OwnSub{Records(), KindUnsigned, 1};
    int commands = 0;

    void DecodeCommand(uint8_t command, const detail::ReplyData& r) override {
        ++commands;
        if (command == 150) {
            r.Float(OwnValue, 1);  // a 5-byte field: only with the whole field present
            return;
        }
        HartDeviceData::DecodeCommand(command, r);
    }
    void DecodeMakerReply(const detail::ReplyData& r, size_t base, bool isWrite) override {
        if (!isWrite && r.At(base) == 0x77) {
            r.Number(OwnSub, base + 1);
            return;
        }
        HartDeviceData::DecodeMakerReply(r, base, isWrite);
    }
};

TEST(ModelDeviceData, OwnCommandsGoToTheModelAndTheRestToTheSharedDecoder) {
    ModelData d;
    const auto own = LongReply(150, {0x00, 0x41, 0x20, 0x00, 0x00});
    DecodeHartResponse(150, own.data(), own.size(), d);
    EXPECT_TRUE(d.OwnValue.IsValid());
    EXPECT_FLOAT_EQ(d.OwnValue.Float(), 10.0f);

    const auto shared = LongReply(6, {0x05});
    DecodeHartResponse(6, shared.data(), shared.size(), d);
    EXPECT_EQ(d.PollingAddress.UInt(), 5u);

    // Maker replies reach the model through the shared 202 path.
    const auto maker = LongReply(202, {0x77, 0x09, 0, 0, 0});
    DecodeHartResponse(202, maker.data(), maker.size(), d);
    EXPECT_EQ(d.OwnSub.UInt(), 9u);
    const auto flags = LongReply(202, {0x00, 0x3F, 0x04, 0, 0});
    DecodeHartResponse(202, flags.data(), flags.size(), d);
    EXPECT_EQ(d.TrimFlags.UInt(), 0x3Fu);
    EXPECT_EQ(d.commands, 4);
}

TEST(ModelDeviceData, ErrorRepliesAndShortRepliesStoreNothingOfTheModel) {
    ModelData d;
    const auto refused = LongReply(150, {0x00, 0x41, 0x20, 0x00, 0x00}, /*rc=*/5);
    DecodeHartResponse(150, refused.data(), refused.size(), d);
    EXPECT_EQ(d.commands, 0);
    EXPECT_EQ(d.ReplyStatus.responseCode, 5);

    pcore_test::Frame cut{};
    pcore_test::WriteLongReply(cut, 150, {0x00, 0x41, 0x20, 0x00, 0x00}, 0, 0, /*byteCount=*/2 + 4);
    DecodeHartResponse(150, cut.data(), cut.size(), d);
    EXPECT_EQ(d.commands, 1);
    EXPECT_TRUE(d.OwnValue.IsStale());
}

TEST(ModelDeviceData, OwnRecordsAreMarkedStaleWithTheSharedOnes) {
    ModelData d;
    const auto own = LongReply(150, {0x00, 0x41, 0x20, 0x00, 0x00});
    DecodeHartResponse(150, own.data(), own.size(), d);
    const size_t shared = HartDeviceData().AllVariables().size();
    EXPECT_EQ(d.AllVariables().size(), shared + 2);
    d.MarkAllStale();
    EXPECT_TRUE(d.OwnValue.IsStale());
}

}  // namespace
