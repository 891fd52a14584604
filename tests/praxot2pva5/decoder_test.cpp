// The PraxoT2PVA5 decoder: what it adds to the framework's (HART 128 byte
// 13, sub-command 0x08, the fourth version byte) and the framework's
// layouts it keeps (233 slots, 53/54 for device variable 1, 238/239 only
// behind their pattern, the 11 x 15 index limits), with short and refused
// replies storing nothing they do not carry.
#include <gtest/gtest.h>

#include <cmath>

#include "../plugincore/decode_cases.h"
#include "../plugincore/maker_model_test.h"
#include "plugincore/hart_decoder.h"
#include "praxot2pva5/device_data.h"

using namespace praxot2pva5;
using pcore_test::Hex;
using pcore_test::LongReply;
using pcore_test::ValidCount;

namespace {

using Case = pcore_test::DecodeCase<PraxoT2PVA5DeviceData>;

class T2PVA5Decoder : public pcore_test::MakerModelTest<MakerConfig> {};

// 0x41200000 = 10.0, 0x40A00000 = 5.0, 0x3F800000 = 1.0, 0x42C80000 = 100.0
const Case kCases[] = {
    {"128_range_unit_in_byte_13", 128, "05 03 04 01 03 01 01 03 02 02 03 07 09 0C", 14,
     [](const PraxoT2PVA5DeviceData& d) {
         EXPECT_EQ(d.FlangeType.UInt(), 5u);
         EXPECT_EQ(d.InfoByte12.UInt(), 9u);
         EXPECT_EQ(d.RangeUnit.UInt(), 12u);
     }},
    {"128_without_byte_13", 128, "05 03 04 01 03 01 01 03 02 02 03 07 09", 13,
     [](const PraxoT2PVA5DeviceData& d) { EXPECT_FALSE(d.RangeUnit.IsValid()); }},
    {"129_leaves_the_range_unit", 129, "05 03 04 01 03 01 01 03 02 02 03", 11,
     [](const PraxoT2PVA5DeviceData& d) {
         EXPECT_FALSE(d.RangeUnit.IsValid());
         EXPECT_FALSE(d.InfoByte11.IsValid());
     }},
    {"202_temperature_factors", 202, "08 00 00 FB 41 20 00 00 FB 40 A0 00 00", 2,
     [](const PraxoT2PVA5DeviceData& d) {
         EXPECT_FLOAT_EQ(d.TempFactorA.Float(), 10.0f);
         EXPECT_FLOAT_EQ(d.TempFactorB.Float(), 5.0f);
     }},
    {"201_temperature_factors_echo", 201, "5A C3 08 00 00 00 41 20 00 00 00 40 A0 00 00 00 00 00 00 00", 2,
     [](const PraxoT2PVA5DeviceData& d) { EXPECT_FLOAT_EQ(d.TempFactorB.Float(), 5.0f); }},
    {"202_temperature_factor_b_cut", 202, "08 00 00 FB 41 20 00 00 FB 40", 1, {}},
    {"202_four_version_bytes", 202, "FF 04 01 08 00 00 00 00 0A", 4,
     [](const PraxoT2PVA5DeviceData& d) {
         EXPECT_EQ(d.MakerVersion1.UInt(), 4u);
         EXPECT_EQ(d.MakerVersion2.UInt(), 1u);
         EXPECT_EQ(d.MakerVersion3.UInt(), 8u);
         EXPECT_EQ(d.VersionByte8.UInt(), 0x0Au);
     }},
    {"202_versions_without_byte_8", 202, "FF 04 01 08 00", 3,
     [](const PraxoT2PVA5DeviceData& d) { EXPECT_FALSE(d.VersionByte8.IsValid()); }},
    {"201_end_stores_nothing", 201, "5A C3 FF 04 01 05 00 00 00 00 00 00 00 00 00 00 00 00 00 00", 0, {}},
    {"233_byte_count_2", 233, "", 0, {}},
    {"233_one_entry", 233, "05 FB 41 20 00 00", 2,
     [](const PraxoT2PVA5DeviceData& d) { EXPECT_FLOAT_EQ(d.DevVar5Value.Float(), 10.0f); }},
    {"233_slot_6_skipped_next_read", 233, "06 24 41 20 00 00 04 24 40 A0 00 00", 2,
     [](const PraxoT2PVA5DeviceData& d) { EXPECT_FLOAT_EQ(d.DevVar4Value.Float(), 5.0f); }},
    {"53_device_variable_1", 53, "01 21", 1,
     [](const PraxoT2PVA5DeviceData& d) { EXPECT_EQ(d.SensorTemperatureUnit.UInt(), 33u); }},
    {"53_device_variable_2", 53, "02 21", 0, {}},
    {"239_without_the_pattern", 239, "5A C3 41 20 00 00 6B 50 61 20 20 20", 0, {}},
    {"239_custom_unit", 239, "7E 81 41 20 00 00 6B 50 61 20 20 20", 2,
     [](const PraxoT2PVA5DeviceData& d) { EXPECT_FLOAT_EQ(d.CustomUnitFactor.Float(), 10.0f); }},
    {"202_cells_10_group_4", 202, "0D 0A 04 0C 41 20 00 00 0C 40 A0 00 00 0C 3F 80 00 00", 3,
     [](const PraxoT2PVA5DeviceData& d) {
         EXPECT_FLOAT_EQ(d.TempCompCells[10 * pcore::kMaxTempCompPressures + 12].Float(), 10.0f);
         EXPECT_FLOAT_EQ(d.TempCompCells[10 * pcore::kMaxTempCompPressures + 14].Float(), 1.0f);
     }},
    {"202_cells_11_group_0", 202, "0D 0B 00 0C 41 20 00 00 0C 40 A0 00 00 0C 3F 80 00 00", 0, {}},
    {"202_temperature_sensor", 202, "0F 01 00", 1,
     [](const PraxoT2PVA5DeviceData& d) { EXPECT_EQ(d.TempSensorSource.UInt(), 1u); }},
    {"202_cut_off_sub_0A_unknown", 202, "0A 06 00 0C 3F 80 00 00", 0, {}},
    {"202_pressure_direction_sub_C0_unknown", 202, "C0 01 00", 0, {}},
};

}  // namespace

TEST_F(T2PVA5Decoder, EveryCommandStoresWhatItsLayoutSaysAndNothingElse) {
    pcore_test::ExpectDecodeCases<PraxoT2PVA5DeviceData>(kCases);
}

TEST_F(T2PVA5Decoder, ARefusedReplyStoresOnlyItsStatus) {
    PraxoT2PVA5DeviceData d;
    auto frame = LongReply(202, Hex("08 00 00 FB 41 20 00 00 FB 40 A0 00 00"));
    frame[pcore::kLongFrameResponseCode] = 2;
    pcore::DecodeHartResponse(202, frame.data(), frame.size(), d);
    EXPECT_EQ(ValidCount(d), 0);
    EXPECT_EQ(d.ReplyStatus.responseCode, 2);
}

TEST(T2PVA5FrontEnd, GainTextsAndExcitationCodes) {
    struct Gain {
        uint32_t g, t, k;
        const char* text;
    };
    for (const Gain& c : {Gain{3, 3, 2, "Error(3)"}, Gain{7, 0, 2, "128 (±12mV)"}, Gain{7, 0, 0, "128 (±35mV)"},
                          Gain{5, 4, 2, "32 (±150mV)"}, Gain{2, 3, 0, "4 (±410mV)"}, Gain{0, 1, 0, "1 (±3300mV)"},
                          Gain{8, 0, 0, "Error(8)"}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(GainTextFor(c.g, c.t, c.k), c.text);
    }
    struct Excitation {
        double ma;
        uint8_t code;
    };
    for (const Excitation& c : {Excitation{0.05, 72}, Excitation{2.5, 72}, Excitation{1.0, 36}, Excitation{0.5, 18},
                                Excitation{0.1, 3}, Excitation{2.0, 72}, Excitation{1.8, 65}}) {
        SCOPED_TRACE(c.ma);
        EXPECT_EQ(MilliampsToExcitationCode(c.ma), c.code);
    }
    EXPECT_EQ(MilliampsToExcitationCode(std::nan("")), 72);
}
