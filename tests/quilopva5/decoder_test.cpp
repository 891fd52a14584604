// The QuiloPVA5 decoder: the coefficient block of HART 238 and 239 behind
// its own pattern, the custom-unit block behind the other, three version
// bytes, no long tag; what PraxoT2PVA5 decodes still arrives.
#include <gtest/gtest.h>

#include "../plugincore/decode_cases.h"
#include "plugincore/hart_decoder.h"
#include "quilopva5/device_data.h"

using namespace quilopva5;

namespace {

using Case = pcore_test::DecodeCase<QuiloPVA5DeviceData>;

// 0x3F800000 = 1.0, 0x3E4CCCCD = 0.2, 0xC0000000 = -2.0; 0x41200000 = 10.0
const Case kCases[] = {
    {"239_coefficients", 239, "7E 5C 3F 80 00 00 3E 4C CC CD C0 00 00 00 00 00 00 00", 4,
     [](const QuiloPVA5DeviceData& d) {
         // The four big-endian floats follow the two pattern bytes, so coefficient n starts at
         // byte 2 + 4n: 3F 80 00 00 at byte 2 gives 1.0, C0 00 00 00 at byte 10 gives -2.0.
         EXPECT_FLOAT_EQ(d.PolyCoefficient[0].Float(), 1.0f);
         EXPECT_FLOAT_EQ(d.PolyCoefficient[1].Float(), 0.2f);
         EXPECT_FLOAT_EQ(d.PolyCoefficient[2].Float(), -2.0f);
         EXPECT_FLOAT_EQ(d.PolyCoefficient[3].Float(), 0.0f);
         // The second pattern byte picks the block. After 5C the custom-unit fields must stay
         // unset, or coefficient bytes would show up as a unit factor and text.
         EXPECT_FALSE(d.CustomUnitFactor.IsValid());
         EXPECT_FALSE(d.CustomUnitText.IsValid());
     }},
    {"238_echo_as_239", 238, "7E 5C 3F 80 00 00 3E 4C CC CD C0 00 00 00 00 00 00 00", 4,
     [](const QuiloPVA5DeviceData& d) { EXPECT_FLOAT_EQ(d.PolyCoefficient[1].Float(), 0.2f); }},
    {"239_coefficients_cut_after_a2", 239, "7E 5C 3F 80 00 00 3E 4C CC CD C0 00 00 00 00 00", 3,
     [](const QuiloPVA5DeviceData& d) { EXPECT_FALSE(d.PolyCoefficient[3].IsValid()); }},
    {"239_custom_unit_leaves_the_coefficients", 239, "7E 81 41 20 00 00 4D 4D 48 32 4F 20 00 00 00 00 00", 2,
     [](const QuiloPVA5DeviceData& d) {
         // The same command with 81 as second byte: 41 20 00 00 is now the factor 10.0, not the
         // first coefficient.
         EXPECT_FLOAT_EQ(d.CustomUnitFactor.Float(), 10.0f);
         EXPECT_FALSE(d.PolyCoefficient[0].IsValid());
     }},
    {"239_other_pattern", 239, "7F 5C 3F 80 00 00 3E 4C CC CD C0 00 00 00 00 00 00 00", 0, {}},
    {"239_guard_byte_only", 239, "7E", 0, {}},
    {"202_three_version_bytes", 202, "FF 04 01 0B 00 00 00 00 0A", 3,
     [](const QuiloPVA5DeviceData& d) {
         // The third version byte is byte 3 of the reply, 0B here. Byte 8 carries 0A, yet it must
         // leave its field unset on this model.
         EXPECT_EQ(d.MakerVersion3.UInt(), 0x0Bu);
         EXPECT_FALSE(d.VersionByte8.IsValid());
     }},
    {"20_long_tag_ignored", 20, "51 50 2D 56 41 35 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 "
                                "20 20 20 20", 0, {}},
    {"22_long_tag_echo_ignored", 22, "51 50", 0, {}},
    {"15_polynomial_code", 15, "00 D2 0C 42 C8 00 00 00 00 00 00 3F 80 00 00 00 00", 8,
     [](const QuiloPVA5DeviceData& d) { EXPECT_EQ(d.TransferFunction.UInt(), kTransferPolynomial); }},
    // What PraxoT2PVA5 decodes still arrives.
    {"202_temperature_factors", 202, "08 00 00 FB 41 20 00 00 FB 40 A0 00 00", 2,
     [](const QuiloPVA5DeviceData& d) { EXPECT_FLOAT_EQ(d.TempFactorA.Float(), 10.0f); }},
    {"128_range_unit_in_byte_13", 128, "05 03 04 01 03 01 01 03 02 02 03 07 09 0C", 14,
     [](const QuiloPVA5DeviceData& d) { EXPECT_EQ(d.RangeUnit.UInt(), 12u); }},
};

}  // namespace

// Runs the table above. The rows that expect 0 and have no check are replies that must store
// nothing: a wrong first pattern byte, a lone guard byte and the long tag of 20 and 22.
TEST(QuiloPVA5Decoder, EveryCommandStoresWhatItsLayoutSaysAndNothingElse) {
    pcore_test::ExpectDecodeCases<QuiloPVA5DeviceData>(kCases);
}

// Follows the stale state through its cycle: set on a new record, cleared by one decoded reply,
// set again by the general marking, which must not erase the values.
TEST(QuiloPVA5Decoder, StaleMarkingReachesTheCoefficients) {
    QuiloPVA5DeviceData d;
    EXPECT_TRUE(d.CoefficientsStale());
    // The payload of the first table row wrapped as a long-frame reply, since the decoder is
    // called here directly with a whole frame and its size.
    const auto frame = pcore_test::LongReply(239, pcore_test::Hex("7E 5C 3F 80 00 00 3E 4C CC CD C0 00 00 00 00 00 00 00"));
    pcore::DecodeHartResponse(239, frame.data(), frame.size(), d);
    EXPECT_FALSE(d.CoefficientsStale());
    d.MarkAllStale();
    EXPECT_TRUE(d.CoefficientsStale());
    EXPECT_FLOAT_EQ(d.PolyCoefficient[2].Float(), -2.0f);  // the value stays readable
}
