// The PraxoT2V0B decoder: golden replies of what it adds to or changes in
// PraxoT4's (238/239, 155/189, no 0xC0, the 15 / 5 / 7 x 5 index limits),
// and short and error replies storing nothing they do not carry.
#include <gtest/gtest.h>

#include <functional>

#include "../plugincore/decode_cases.h"
#include "../plugincore/maker_model_test.h"
#include "plugincore/hart_decoder.h"
#include "praxot2v0b/device_data.h"

using namespace praxot2v0b;
using pcore_test::Hex;
using pcore_test::LongReply;
using pcore_test::ValidCount;

namespace {

using Case = pcore_test::DecodeCase<PraxoT2V0BDeviceData>;

// Decode feeds a hand-written reply with a chosen response code. The table test goes through the
// shared case runner instead, and the stale-buffer test builds its own frame because it has to
// alter the byte count.
class T2V0BDecoder : public pcore_test::MakerModelTest<MakerConfig> {
protected:
    // Wraps the data in a long frame, overwrites the response code byte and decodes the result
    // into d; rc defaults to 0, the success case.
    static void Decode(PraxoT2V0BDeviceData& d, uint8_t command, const std::vector<uint8_t>& data, uint8_t rc = 0) {
        auto frame = LongReply(command, data);
        frame[pcore::kLongFrameResponseCode] = rc;
        pcore::DecodeHartResponse(command, frame.data(), frame.size(), d);
        // Only a success reply is tried with extra bytes. The helper gets the command and data but
        // not d, so the caller's assertions see just the decode above.
        if (rc == 0) pcore_test::ExpectAppendedBytesIgnored<PraxoT2V0BDeviceData>(command, data);
    }
};

// 0x41200000 = 10.0, 0x40A00000 = 5.0, 0x3F800000 = 1.0, 0x42C80000 = 100.0,
// 0x3E7E9C02 = 0.248642, 0x3C4CCCCD = 0.0125
const Case kCases[] = {
    {"33_byte_count_2", 33, "", 0, {}},
    {"33_two_slots", 33, "04 24 41 20 00 00 05 FB 40 A0 00 00", 4,
     [](const PraxoT2V0BDeviceData& d) {
         // A slot is six bytes: code, unit, then a big-endian float. 04 24 41200000 gives DevVar4
         // unit 0x24 and 10.0, and 05 FB 40A00000 fills DevVar5, so two units and two values make
         // the count of 4.
         EXPECT_EQ(d.DevVar4Unit.UInt(), 0x24u);
         EXPECT_FLOAT_EQ(d.DevVar4Value.Float(), 10.0f);
         EXPECT_EQ(d.DevVar5Unit.UInt(), 0xFBu);
         EXPECT_FLOAT_EQ(d.DevVar5Value.Float(), 5.0f);
     }},
    {"33_code_7_skipped_next_decoded", 33, "07 24 41 20 00 00 03 20 40 A0 00 00", 2,
     [](const PraxoT2V0BDeviceData& d) {
         // Code 7 stores nothing, but its six bytes must still be stepped over: the next slot
         // starts at byte 6 with code 3, unit 0x20 and 5.0.
         EXPECT_EQ(d.SensorTemperatureUnit.UInt(), 0x20u);
         EXPECT_FLOAT_EQ(d.SensorTemperature.Float(), 5.0f);
     }},
    {"33_loop_and_percent_without_units", 33, "00 27 41 20 00 00 01 39 3F 80 00 00 02 0C 42 C8 00 00", 4,
     [](const PraxoT2V0BDeviceData& d) {
         // Codes 0 and 1 store just their float, not the unit bytes 0x27 and 0x39. Code 2 stores
         // unit and value, so the count is 1 + 1 + 2 = 4.
         EXPECT_FLOAT_EQ(d.LoopCurrent.Float(), 10.0f);
         EXPECT_FLOAT_EQ(d.PercentOfRange.Float(), 1.0f);
         EXPECT_EQ(d.PvUnit.UInt(), 12u);
         EXPECT_FLOAT_EQ(d.PvValue.Float(), 100.0f);
     }},
    {"33_slot_cut_by_the_byte_count", 33, "04 24 41 20 00 00 05 FB 40 A0", 2, {}},
    {"239_lcd_unit", 239, "5A 0A 0F 00 1A 1A 3E 7E 9C 02 07 3C 4C CC CD", 4,
     [](const PraxoT2V0BDeviceData& d) {
         // Five character codes follow 5A, with letters counted from A = 0: 0A is K, 0F is P, 00
         // is A, and 1A adds nothing to the text. Together they count as one field, beside the
         // factor, the byte and the second value.
         EXPECT_EQ(FormatLcdUnitCode(d), "KPA");
         EXPECT_FLOAT_EQ(d.LcdUnitFactor.Float(), 0.248642f);
         EXPECT_EQ(d.LcdUnitByte.UInt(), 7u);
         EXPECT_FLOAT_EQ(d.LcdUnitValue2.Float(), 0.0125f);
     }},
    {"238_echo_after_the_guard", 238, "5A C3 0C 1E 1B 07 1A 3F 80 00 00 02 40 A0 00 00", 4,
     [](const PraxoT2V0BDeviceData& d) {
         // C3 after 5A moves each field one byte further than in 239. Here 0C 1E 1B 07 reads M, 3,
         // / and H.
         EXPECT_EQ(FormatLcdUnitCode(d), "M3/H");
         EXPECT_FLOAT_EQ(d.LcdUnitFactor.Float(), 1.0f);
         EXPECT_EQ(d.LcdUnitByte.UInt(), 2u);
         EXPECT_FLOAT_EQ(d.LcdUnitValue2.Float(), 5.0f);
     }},
    {"239_short_reply_stores_the_codes_only", 239, "5A 0A 0F 00 1A 1A 3E 7E", 1, {}},
    {"189_currents", 189, "41 A8 00 00 40 6C CC CD 41 A4 00 00 40 73 33 33", 4,
     [](const PraxoT2V0BDeviceData& d) {
         // Alarm comes before saturation, and high before low within each pair. The four values
         // differ, so a swapped pair shows up.
         EXPECT_FLOAT_EQ(d.AlarmHighCurrent.Float(), 21.0f);
         EXPECT_FLOAT_EQ(d.AlarmLowCurrent.Float(), 3.7f);
         EXPECT_FLOAT_EQ(d.SaturationHighCurrent.Float(), 20.5f);
         EXPECT_FLOAT_EQ(d.SaturationLowCurrent.Float(), 3.8f);
     }},
    {"155_echo", 155, "41 A8 00 00 40 6C CC CD 41 A4 00 00 40 73 33 33", 4, {}},
    {"200_selector_4", 200, "04 FB 41 20 00 00 0C 42 C8 00 00", 4,
     [](const PraxoT2V0BDeviceData& d) { EXPECT_FLOAT_EQ(d.SensorTempReading.Float(), 10.0f); }},
    {"202_no_pressure_direction", 202, "C0 01 00", 0, {}},
    {"201_no_pressure_direction", 201, "5A C3 C0 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", 0, {}},
    {"202_versions", 202, "FF 04 01 05 00", 3, {}},
    {"201_end_stores_nothing", 201, "5A C3 FF 04 01 05 00 00 00 00 00 00 00 00 00 00 00 00 00 00", 0, {}},
    {"202_line_point_14", 202, "04 0E 00 0C 41 20 00 00 0C 42 C8 00 00", 2,
     [](const PraxoT2V0BDeviceData& d) { EXPECT_FLOAT_EQ(d.LineTrimReference[14].Float(), 100.0f); }},
    {"202_line_point_15", 202, "04 0F 00 0C 41 20 00 00 0C 42 C8 00 00", 0, {}},
    {"202_user_point_4", 202, "05 04 00 0C 41 20 00 00 0C 42 C8 00 00", 2,
     [](const PraxoT2V0BDeviceData& d) { EXPECT_FLOAT_EQ(d.UserTrimValueB[4].Float(), 100.0f); }},
    {"202_user_point_5", 202, "05 05 00 0C 41 20 00 00 0C 42 C8 00 00", 0, {}},
    {"202_temperature_6", 202, "0B 06 00 20 41 20 00 00 20 40 A0 00 00", 2,
     [](const PraxoT2V0BDeviceData& d) { EXPECT_FLOAT_EQ(d.TempCompTemperatureA[6].Float(), 10.0f); }},
    {"202_temperature_7", 202, "0B 07 00 20 41 20 00 00 20 40 A0 00 00", 0, {}},
    {"202_pressure_group_1_two_values", 202, "0C 01 00 0C 41 20 00 00 0C 40 A0 00 00 0C 3F 80 00 00", 2,
     [](const PraxoT2V0BDeviceData& d) {
         // A group holds three values, so group 1 starts at index 1 x 3 = 3. The third value would
         // land on index 5, past the five pressures, and is dropped.
         EXPECT_FLOAT_EQ(d.TempCompPressureReference[3].Float(), 10.0f);
         EXPECT_FLOAT_EQ(d.TempCompPressureReference[4].Float(), 5.0f);
     }},
    {"202_pressure_group_2", 202, "0C 02 00 0C 41 20 00 00 0C 40 A0 00 00 0C 3F 80 00 00", 0, {}},
    {"202_cells_6_group_1", 202, "0D 06 01 0C 41 20 00 00 0C 40 A0 00 00 0C 3F 80 00 00", 2,
     [](const PraxoT2V0BDeviceData& d) {
         // The cells are one flat array, so a row starts at its number times
         // kMaxTempCompPressures. Row 6 is the last of seven, and column 5 is dropped as above.
         EXPECT_FLOAT_EQ(d.TempCompCells[6 * pcore::kMaxTempCompPressures + 3].Float(), 10.0f);
         EXPECT_FLOAT_EQ(d.TempCompCells[6 * pcore::kMaxTempCompPressures + 4].Float(), 5.0f);
     }},
    {"202_cells_7_group_0", 202, "0D 07 00 0C 41 20 00 00 0C 40 A0 00 00 0C 3F 80 00 00", 0, {}},
    {"202_cells_0_group_2", 202, "0D 00 02 0C 41 20 00 00 0C 40 A0 00 00 0C 3F 80 00 00", 0, {}},
    {"202_sensor_work_mode", 202, "42 04 00", 1,
     [](const PraxoT2V0BDeviceData& d) { EXPECT_EQ(d.SensorWorkMode.UInt(), 4u); }},
    {"201_excitation", 201, "5A C3 44 24 DB 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", 1,
     [](const PraxoT2V0BDeviceData& d) { EXPECT_EQ(d.ExcitationCurrentCode.UInt(), 0x24u); }},
    {"254_status_only", 254, "01 02 03 04", 0, {}},
    {"255_status_only", 255, "01 02 03 04", 0, {}},
};

}  // namespace

// The number in each case is the expected count of valid fields, so even a case without a check of
// its own fails when a stray field is stored.
TEST_F(T2V0BDecoder, EveryCommandStoresWhatItsLayoutSaysAndNothingElse) {
    pcore_test::ExpectDecodeCases<PraxoT2V0BDeviceData>(kCases);
}

TEST_F(T2V0BDecoder, AnErrorReplyStoresOnlyItsStatus) {
    PraxoT2V0BDeviceData d;
    // These are the bytes of the 239_lcd_unit case, which store four fields under response code 0;
    // only the code 16 makes the difference.
    Decode(d, 239, Hex("5A 0A 0F 00 1A 1A 3E 7E 9C 02 07 3C 4C CC CD"), 16);
    EXPECT_EQ(ValidCount(d), 0);
    EXPECT_EQ(d.ReplyStatus.responseCode, 16);
}

TEST_F(T2V0BDecoder, AShortReplyNeverStoresBytesAnEarlierReplyLeftInTheBuffer) {
    PraxoT2V0BDeviceData d;
    // A full 189 reply, then a 189 reply of 4 data bytes in the same buffer.
    auto frame = LongReply(189, Hex("41 A8 00 00 40 6C CC CD 41 A4 00 00 40 73 33 33"));
    // With everything stale first, a field that is valid below can only come from the decode that
    // follows.
    d.MarkAllStale();
    // The byte count covers the two status bytes as well: 2 + 4 data bytes = 6. The frame keeps
    // its full size, so the decoder has to stop at this count and not at the end of the buffer.
    frame[pcore::kLongFrameByteCount] = 6;
    pcore::DecodeHartResponse(189, frame.data(), frame.size(), d);
    EXPECT_TRUE(d.AlarmHighCurrent.IsValid());
    // The bytes of 3.7 still stand in the buffer right after the first float, so reading past the
    // count would make this field valid.
    EXPECT_FALSE(d.AlarmLowCurrent.IsValid());
    EXPECT_FALSE(d.SaturationLowCurrent.IsValid());
}
