// The OmbekVA5 decoder: the wireless module's sub-codes 0x33 to 0x3B from
// HART 166, 167 and maker 202, the acquisition interval of 201/202 0x32,
// eight-byte numbers in their own field, no long tag; a reply shorter than
// its field stores nothing, and what PraxoT2PVA5 decodes still arrives.
#include <gtest/gtest.h>

#include "../plugincore/decode_cases.h"
#include "ombekva5/device_data.h"
#include "plugincore/hart_decoder.h"

using namespace ombekva5;

namespace {

using Case = pcore_test::DecodeCase<OmbekVA5DeviceData>;

// Each row holds a name, the command, the reply's data bytes in hex, the number of records the
// reply stores and a check on them. The count tells a partial store from a full one: a whole 0x33
// reply gives 2, length and id, and the same reply one byte short gives 1. Rows that store nothing
// have no check. Numbers arrive high byte first, so 01 2C is 300 and 07 08 is 1800.
const Case kCases[] = {
    {"166_pan_id_64_bits", 166, "33 08 00 12 4B 00 00 A5 C3 E1", 2,
     [](const OmbekVA5DeviceData& d) {
         // The length byte is only stored and doesn't size the id: the next row sends 05 and still
         // gets all eight bytes.
         EXPECT_EQ(d.ZbPanIdLength.UInt(), 8u);
         EXPECT_EQ(d.ZbPanId.Value64(), 0x00124B0000A5C3E1ull);
         EXPECT_EQ(d.ZbPanId.UInt(), 0u);  // the 32-bit value stays as it was
     }},
    {"202_pan_id_same_layout", 202, "33 05 11 22 33 44 55 66 77 88", 2,
     [](const OmbekVA5DeviceData& d) { EXPECT_EQ(d.ZbPanId.Value64(), 0x1122334455667788ull); }},
    {"166_pan_id_cut_keeps_the_length", 166, "33 08 00 12 4B 00 00 A5 C3", 1,
     [](const OmbekVA5DeviceData& d) { EXPECT_FALSE(d.ZbPanId.IsValid()); }},
    {"166_channel", 166, "34 0F", 1, [](const OmbekVA5DeviceData& d) { EXPECT_EQ(d.ZbChannel.UInt(), 15u); }},
    {"166_key_switch", 166, "35 01", 1,
     [](const OmbekVA5DeviceData& d) { EXPECT_EQ(d.ZbNetworkKeySwitch.UInt(), 1u); }},
    {"167_join_key", 167, "36 5A 6B", 1, [](const OmbekVA5DeviceData& d) { EXPECT_EQ(d.ZbJoinKey.UInt(), 0x5A6Bu); }},
    {"166_join_key_cut", 166, "36 5A", 0, {}},
    {"166_group", 166, "37 03", 1, [](const OmbekVA5DeviceData& d) { EXPECT_EQ(d.ZbMeterGroup.UInt(), 3u); }},
    {"166_number", 166, "38 11", 1, [](const OmbekVA5DeviceData& d) { EXPECT_EQ(d.ZbMeterNumber.UInt(), 17u); }},
    {"202_vendor", 202, "39 0A 7B", 1,
     [](const OmbekVA5DeviceData& d) { EXPECT_EQ(d.ZbVendorNumber.UInt(), 0x0A7Bu); }},
    {"167_node_name", 167, "3A 4E 4F 44 45 2D 31 20 20 20 20 20 20 20 20 20 20 20 20 20 00", 1,
     [](const OmbekVA5DeviceData& d) { EXPECT_EQ(d.ZbNodeName.GetAnsiText(), "NODE-1             "); }},
    {"166_node_name_cut", 166, "3A 4E 4F 44 45", 0, {}},
    {"166_mac", 166, "3B 00 12 4B 00 01 02 03 04", 1,
     [](const OmbekVA5DeviceData& d) {
         EXPECT_EQ(d.ZbMacAddress.Value64(), 0x00124B0001020304ull);
         // The raw bytes stay in the order received, 00 12 4B and so on, so index 2 is 4B whatever
         // the byte order of the host.
         EXPECT_EQ(d.ZbMacAddress.raw[2], 0x4B);
     }},
    {"202_sub_3C_unknown", 202, "3C 01 02 03 04 05 06 07 08", 0, {}},
    {"166_sub_3C_unknown", 166, "3C 01", 0, {}},
    {"201_interval_300", 201, "5A C3 32 01 2C 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", 1,
     [](const OmbekVA5DeviceData& d) { EXPECT_EQ(d.AcquisitionInterval.UInt(), 300u); }},
    {"202_interval_1800", 202, "32 07 08 00 00", 1,
     [](const OmbekVA5DeviceData& d) { EXPECT_EQ(d.AcquisitionInterval.UInt(), 1800u); }},
    {"202_interval_cut", 202, "32 07", 0, {}},
    {"20_long_tag_ignored", 20, "4F 4D 2D 56 41 35 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 "
                                "20 20 20 20", 0, {}},
    {"22_long_tag_echo_ignored", 22, "4F 4D", 0, {}},
    // What the earlier models decode still arrives.
    {"166_lcd_temperature", 166, "0D 02", 1,
     [](const OmbekVA5DeviceData& d) { EXPECT_EQ(d.LcdTemperatureDisplay.UInt(), 2u); }},
    {"202_versions", 202, "FF 04 01 09 00 00 00 00 0C", 4,
     [](const OmbekVA5DeviceData& d) { EXPECT_EQ(d.VersionByte8.UInt(), 0x0Cu); }},
    {"202_temperature_factors", 202, "08 00 00 FB 41 20 00 00 FB 40 A0 00 00", 2,
     [](const OmbekVA5DeviceData& d) { EXPECT_FLOAT_EQ(d.TempFactorA.Float(), 10.0f); }},
};

}  // namespace

TEST(OmbekVA5Decoder, EveryCommandStoresWhatItsLayoutSaysAndNothingElse) {
    pcore_test::ExpectDecodeCases<OmbekVA5DeviceData>(kCases);
}

// Staleness is asked for in two ways, from the record itself and by sub-code, and both must change
// together when everything is marked stale.
TEST(OmbekVA5Decoder, StaleMarkingReachesTheModulesRecords) {
    OmbekVA5DeviceData d;
    const auto frame = pcore_test::LongReply(166, pcore_test::Hex("34 0F"));
    pcore::DecodeHartResponse(166, frame.data(), frame.size(), d);
    // The checks below mean something only once the reply has stored its channel, so a failed
    // decode ends the test here.
    ASSERT_TRUE(d.ZbChannel.IsValid());
    // Checked before the marking too, so that an answer that is stale from the start can't pass
    // for the effect of MarkAllStale.
    EXPECT_FALSE(d.WirelessStale(kSubZbChannel));
    d.MarkAllStale();
    EXPECT_TRUE(d.ZbChannel.IsStale());
    EXPECT_TRUE(d.WirelessStale(kSubZbChannel));
    EXPECT_EQ(d.ZbChannel.UInt(), 15u);  // the value stays readable
}

TEST(OmbekVA5Number64, SizesOtherThanOneToFourOrEightGiveZero) {
    // Declared before the numbers, which are given its address, so it is destroyed after them.
    pcore::HartVariableList list;
    HartNumber64 odd(&list, 5);
    // Eight bytes for each size, so that a shorter number shows which of them it takes.
    const uint8_t bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    odd.SetFromBytes8(bytes);
    // Being valid says only that bytes were set: with size 5 both values still read 0.
    EXPECT_TRUE(odd.IsValid());
    EXPECT_EQ(odd.UInt(), 0u);
    EXPECT_EQ(odd.Value64(), 0u);
    HartNumber64 three(&list, 3);
    three.SetFromBytes8(bytes);
    // Size 3 takes the first three bytes, 01 02 03, high byte first, and ignores the other five.
    EXPECT_EQ(three.UInt(), 0x010203u);
}
