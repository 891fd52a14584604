// The PraxoT3 data layer: PraxoT4's decoder without the pressure direction,
// its 238/239 layouts, 155/189 not decoded, the 15 / 11 x 15 / 15 index
// limits, the records kept over a stale mark, and PraxoT2V0B's sensor front
// end in the gain text and the excitation current.
#include <gtest/gtest.h>

#include "../plugincore/decode_cases.h"
#include "plugincore/hart_decoder.h"
#include "plugincore/maker_commands.h"
#include "praxot3/device_data.h"

using praxot3::PraxoT3DeviceData;
using pcore_test::Hex;
using pcore_test::LongReply;
using pcore_test::ValidCount;

namespace {

using Case = pcore_test::DecodeCase<PraxoT3DeviceData>;

// 0x41200000 = 10.0, 0x40A00000 = 5.0, 0x3F800000 = 1.0, 0x42C80000 = 100.0
const Case kCases[] = {
    {"238_custom_unit", 238, "5A 01 6D 6D 48 32 4F 20 41 20 00 00 00 00 00 00 00", 2,
     [](const PraxoT3DeviceData& d) {
         // The text is taken by its length of six bytes, which keeps the trailing space: 6D 6D 48
         // 32 4F 20 is "mmH2O ".
         EXPECT_EQ(std::string(reinterpret_cast<const char*>(d.CustomUnitText.TextBytes()), 6), "mmH2O ");
         // The factor is the 41 20 00 00 that follows the text. The four zero bytes after it store
         // nothing, hence the expected count of 2.
         EXPECT_FLOAT_EQ(d.CustomUnitFactor.Float(), 10.0f);
     }},
    {"238_density", 238, "5A 02 3F 80 00 00", 1,
     [](const PraxoT3DeviceData& d) { EXPECT_FLOAT_EQ(d.MediumDensity.Float(), 1.0f); }},
    {"238_other_first_byte", 238, "5B 02 3F 80 00 00", 0, {}},
    {"238_other_layout", 238, "5A 03 3F 80 00 00", 0, {}},
    {"239_unit_factor_density", 239, "00 6B 50 61 20 20 20 41 20 00 00 3F 80 00 00", 3,
     [](const PraxoT3DeviceData& d) {
         // The leading 00 is not part of the text; 6B 50 61 is "kPa", and three spaces fill it up
         // to six bytes.
         EXPECT_EQ(std::string(reinterpret_cast<const char*>(d.CustomUnitText.TextBytes()), 6), "kPa   ");
         EXPECT_FLOAT_EQ(d.CustomUnitFactor.Float(), 10.0f);
         // The same reply carries the density as its last float, so 239 yields three values where
         // each of the 238 layouts yields text and factor or density alone.
         EXPECT_FLOAT_EQ(d.MediumDensity.Float(), 1.0f);
     }},
    {"155_not_decoded", 155, "41 A8 00 00 40 6C CC CD 41 A4 00 00 40 73 33 33", 0, {}},
    {"189_not_decoded", 189, "41 A8 00 00 40 6C CC CD 41 A4 00 00 40 73 33 33", 0, {}},
    {"202_no_pressure_direction", 202, "C0 01 00", 0, {}},
    {"201_no_pressure_direction", 201, "5A C3 C0 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", 0, {}},
    {"202_sub_0x45_nothing", 202, "45 01 00 0C 41 20 00 00", 0, {}},
    {"202_versions", 202, "FF 04 01 06 00", 3, {}},
    {"202_line_point_14", 202, "04 0E 00 0C 41 20 00 00 0C 42 C8 00 00", 2,
     [](const PraxoT3DeviceData& d) { EXPECT_FLOAT_EQ(d.LineTrimReference[14].Float(), 100.0f); }},
    {"202_line_point_15", 202, "04 0F 00 0C 41 20 00 00 0C 42 C8 00 00", 0, {}},
    {"202_user_point_14", 202, "05 0E 00 0C 41 20 00 00 0C 42 C8 00 00", 2,
     [](const PraxoT3DeviceData& d) { EXPECT_FLOAT_EQ(d.UserTrimValueB[14].Float(), 100.0f); }},
    {"202_user_point_15", 202, "05 0F 00 0C 41 20 00 00 0C 42 C8 00 00", 0, {}},
    {"202_temperature_10", 202, "0B 0A 00 20 41 20 00 00 20 40 A0 00 00", 2,
     [](const PraxoT3DeviceData& d) {
         // Row 10 (0x0A) is the last of the 11 temperature rows; the next case sends row 0x0B and
         // expects nothing to be stored. The first float of the reply goes to list A and the
         // second to list B.
         EXPECT_FLOAT_EQ(d.TempCompTemperatureA[10].Float(), 10.0f);
         EXPECT_FLOAT_EQ(d.TempCompTemperatureB[10].Float(), 5.0f);
     }},
    {"202_temperature_11", 202, "0B 0B 00 20 41 20 00 00 20 40 A0 00 00", 0, {}},
    {"202_pressure_group_4", 202, "0C 04 00 0C 41 20 00 00 0C 40 A0 00 00 0C 3F 80 00 00", 3,
     [](const PraxoT3DeviceData& d) {
         // A group holds three pressures, so group 4 starts at index 4 x 3 = 12 and ends at 14,
         // the last of 15. Group 5 would start at 15 and is expected to store nothing.
         EXPECT_FLOAT_EQ(d.TempCompPressureReference[12].Float(), 10.0f);
         EXPECT_FLOAT_EQ(d.TempCompPressureReference[14].Float(), 1.0f);
     }},
    {"202_pressure_group_5", 202, "0C 05 00 0C 41 20 00 00 0C 40 A0 00 00 0C 3F 80 00 00", 0, {}},
    {"201_cells_10_group_4", 201, "5A C3 0D 0A 04 0C 41 20 00 00 0C 40 A0 00 00 0C 3F 80 00 00", 3,
     [](const PraxoT3DeviceData& d) {
         // The cells form one flat array with kMaxTempCompPressures entries to a row. The reply's
         // 0D 0A 04 means row 10, group 4, so its three floats land in columns 12, 13 and 14 of
         // that row. The 5A C3 before it belongs to 201; a 202 reply starts at the 0D.
         EXPECT_FLOAT_EQ(d.TempCompCells[10 * pcore::kMaxTempCompPressures + 12].Float(), 10.0f);
         EXPECT_FLOAT_EQ(d.TempCompCells[10 * pcore::kMaxTempCompPressures + 13].Float(), 5.0f);
         EXPECT_FLOAT_EQ(d.TempCompCells[10 * pcore::kMaxTempCompPressures + 14].Float(), 1.0f);
     }},
    {"201_cells_10_group_5", 201, "5A C3 0D 0A 05 0C 41 20 00 00 0C 40 A0 00 00 0C 3F 80 00 00", 0, {}},
    {"202_cells_11_group_0", 202, "0D 0B 00 0C 41 20 00 00 0C 40 A0 00 00 0C 3F 80 00 00", 0, {}},
    {"202_sensor_type", 202, "41 04 00", 1,
     [](const PraxoT3DeviceData& d) { EXPECT_EQ(d.ExcitationKind.UInt(), 4u); }},
};

// Each case gives a command, its data bytes and the number of values that should become valid. A
// count of 0 is a check of its own: just past an index limit, such as line point 15 after point
// 14, nothing may be stored.
TEST(PraxoT3Decoder, EveryCommandStoresWhatItsLayoutSaysAndNothingElse) {
    // InitialiseModel changes the global g_MakerModel, which other tests in the same program
    // share, so the old settings are kept here and put back after the cases.
    const pcore::MakerModelConfig saved = pcore::g_MakerModel;
    praxot3::InitialiseModel();
    pcore_test::ExpectDecodeCases<PraxoT3DeviceData>(kCases);
    pcore::g_MakerModel = saved;
}

TEST(PraxoT3Decoder, A155Or189ReplyChangesOnlyTheReplyStatus) {
    for (uint8_t command : {uint8_t{155}, uint8_t{189}}) {
        PraxoT3DeviceData d;
        auto frame = LongReply(command, Hex("41 A8 00 00 40 6C CC CD 41 A4 00 00 40 73 33 33"));
        // A response code of 0 reports success, so the missing values cannot be put down to a
        // reply that the device refused.
        frame[pcore::kLongFrameResponseCode] = 0;
        pcore::DecodeHartResponse(command, frame.data(), frame.size(), d);
        EXPECT_EQ(ValidCount(d), 0) << int{command};
        // The status is still taken from a reply whose data is ignored: 16 data bytes + 2 status
        // bytes = 18.
        EXPECT_EQ(d.ReplyStatus.byteCount, 18) << int{command};
    }
}

// The first reply carries one float, 0.25, for the zero trim, and the second carries two, 1.0 and
// 10.0, for the factors. Both go into the same record set before it is marked stale.
TEST(PraxoT3Decoder, AStaleMarkKeepsTheZeroTrimButNotTheFactors) {
    PraxoT3DeviceData d;
    for (const char* reply : {"09 00 00 0C 3E 80 00 00", "08 00 00 00 3F 80 00 00 00 41 20 00 00"}) {
        const auto frame = LongReply(202, Hex(reply));
        pcore::DecodeHartResponse(202, frame.data(), frame.size(), d);
    }
    // Both values must be valid before the mark. Without these checks the factors could pass as
    // not valid simply because they were never decoded.
    ASSERT_TRUE(d.ZeroShiftValue.IsValid());
    ASSERT_TRUE(d.TempFactorA.IsValid());
    d.MarkAllStale();
    EXPECT_TRUE(d.ZeroShiftValue.IsValid());
    EXPECT_FALSE(d.TempFactorA.IsValid());
    EXPECT_FALSE(d.TempFactorB.IsValid());
}

// The sensor front end is PraxoT2V0B's: its gain lists by work mode and
// sensor type and its excitation currents.
TEST(PraxoT3Decoder, GainTextAndExcitationCurrentAreTheSixSensorFrontEnds) {
    // The gain text depends on the work mode as well as on the gain code, so both replies are
    // decoded into one record set before the text is read.
    PraxoT3DeviceData d;
    for (const char* reply : {"42 04 00", "40 02 00"}) {  // ceramic capacitive work mode, gain code 2
        const auto frame = LongReply(202, Hex(reply));
        pcore::DecodeHartResponse(202, frame.data(), frame.size(), d);
    }
    EXPECT_EQ(d.GainText(), "4 (±1250mV)");
    // Code 36 is expected to give exactly 1.0, although the formula used for code 100 would give
    // 36 x 3300 / 119850, about 0.991. Treating it like the other code would fail here.
    EXPECT_FLOAT_EQ(d.ExcitationMilliamps(36), 1.0f);
    // This code follows the formula: 100 x 3300 / 119850 is about 2.753.
    EXPECT_FLOAT_EQ(d.ExcitationMilliamps(100), static_cast<float>(100 * 3300.0 / 119850.0));
}

}  // namespace
