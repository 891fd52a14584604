// The PraxoT2VA5 records against PraxoT2V0B's: the same decoder but for the
// alarm and saturation currents, whose replies (155, 189) store nothing but
// the reply status here, and the stale marking that keeps no current.
#include <gtest/gtest.h>

#include "../plugincore/decode_cases.h"
#include "plugincore/hart_decoder.h"
#include "praxot2va5/device_data.h"

namespace {

using praxot2v0b::PraxoT2V0BDeviceData;
using praxot2va5::PraxoT2VA5DeviceData;

// 22.0, 3.6, 20.8, 3.75 mA
constexpr const char* kCurrents = "41 B0 00 00 40 66 66 66 41 A6 66 66 40 70 00 00";

// Builds a long-frame reply around the data bytes, sets its device status and runs it through the
// decoder into d. The default status of 0x40 is non-zero, so a test can tell a stored status from
// one that was left at zero.
void Decode(pcore::HartDeviceData& d, uint8_t command, const char* data, uint8_t deviceStatus = 0x40) {
    auto frame = pcore_test::LongReply(command, pcore_test::Hex(data));
    // The device status is the byte straight after the response code, and it has to be in the
    // frame before the decoder reads it.
    frame[pcore::kLongFrameResponseCode + 1] = deviceStatus;
    pcore::DecodeHartResponse(command, frame.data(), frame.size(), d);
}

TEST(T2VA5DataLayer, CurrentRepliesKeepOnlyTheReplyStatus) {
    // Each pass starts with fresh record sets, so a value left by 189 cannot make the checks for
    // 155 pass.
    for (uint8_t command : {uint8_t{189}, uint8_t{155}}) {
        SCOPED_TRACE(static_cast<int>(command));
        PraxoT2VA5DeviceData va5;
        Decode(va5, command, kCurrents);
        EXPECT_EQ(pcore_test::ValidCount(va5), 0);
        // The count covers the two status bytes as well as the data: 16 bytes of currents + 2 =
        // 18.
        EXPECT_EQ(va5.ReplyStatus.byteCount, 18);
        EXPECT_EQ(va5.ReplyStatus.deviceStatus, 0x40);
        EXPECT_FLOAT_EQ(va5.AlarmHighCurrent.Float(), 0.0f);

        // The same reply fills PraxoT2V0B's four currents.
        PraxoT2V0BDeviceData v0b;
        // Decoding the very same bytes here shows that the frame is well formed, so the empty
        // result above comes from the record set and not from a bad reply.
        Decode(v0b, command, kCurrents);
        EXPECT_EQ(pcore_test::ValidCount(v0b), 4);
        EXPECT_FLOAT_EQ(v0b.AlarmHighCurrent.Float(), 22.0f);
        EXPECT_FLOAT_EQ(v0b.SaturationLowCurrent.Float(), 3.75f);
    }
}

// What PraxoT2V0B's decoder adds to PraxoT4's stays: 239's LCD unit, and no
// pressure direction (0xC0).
TEST(T2VA5DataLayer, TheOtherRepliesDecodeAsPraxoT2V0BDecodesThem) {
    PraxoT2VA5DeviceData va5;
    PraxoT2V0BDeviceData v0b;
    // The casts give both pointers one common type, without which the braced list would not
    // compile as a loop range.
    for (pcore::HartDeviceData* d : {static_cast<pcore::HartDeviceData*>(&va5), static_cast<pcore::HartDeviceData*>(&v0b)}) {
        Decode(*d, 239, "5A 0A 0F 00 1A 1A 3E 7E 9C 02 07 3C 4C CC CD");
        Decode(*d, 15, "00 01 0C 43 48 00 00 00 00 00 00 3F 80 00 00 00 FA 00");
    }
    EXPECT_EQ(praxot2v0b::FormatLcdUnitCode(va5), "KPA");
    // The 07 near the end of the 239 reply is this byte, and the four bytes after it, 3C 4C CC CD,
    // are the float 0.0125 checked next.
    EXPECT_EQ(va5.LcdUnitByte.UInt(), 7u);
    EXPECT_FLOAT_EQ(va5.LcdUnitValue2.Float(), 0.0125f);
    EXPECT_EQ(va5.RangeUnit.UInt(), v0b.RangeUnit.UInt());
    EXPECT_FLOAT_EQ(va5.UpperRangeValue.Float(), 200.0f);
    // Equal counts catch a value that one decoder stores and the other drops, even where no line
    // here names it.
    EXPECT_EQ(pcore_test::ValidCount(va5), pcore_test::ValidCount(v0b));
    EXPECT_EQ(praxot2v0b::GetGainText(va5), praxot2v0b::GetGainText(v0b));
}

TEST(T2VA5DataLayer, MarkAllStaleKeepsTheVersionLoopModeAndShiftButNoCurrent) {
    PraxoT2VA5DeviceData d;
    // Everything starts out valid, so whatever is still valid after the mark was kept by
    // MarkAllStale itself.
    for (pcore::HartVariable* v : d.AllVariables()) v->status = pcore::kVariableValid;
    d.MarkAllStale();
    EXPECT_TRUE(d.MakerVersion2.IsValid());
    EXPECT_TRUE(d.LoopCurrentMode.IsValid());
    EXPECT_TRUE(d.ZeroShiftValue.IsValid());
    // The count of 3 shows that the three variables above are the sole survivors; keeping one more
    // would fail here.
    EXPECT_EQ(pcore_test::ValidCount(d), 3);
    for (const pcore::HartVariable* v : {&d.AlarmHighCurrent, &d.AlarmLowCurrent, &d.SaturationHighCurrent,
                                         &d.SaturationLowCurrent})
        EXPECT_TRUE(v->IsStale());
}

}  // namespace
