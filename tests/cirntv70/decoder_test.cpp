// The CirnTV70 decoder: golden replies of what it changes in PraxoT2V0B's
// (no 164/165, 238/239; 128 with eleven options; the output rate of 0x43;
// the 15 / 5 / 8 x 3 index limits), and short and error replies storing
// nothing they do not carry.
#include <gtest/gtest.h>

#include "../plugincore/decode_cases.h"
#include "../plugincore/maker_model_test.h"
#include "cirntv70/device_data.h"
#include "plugincore/hart_decoder.h"

using namespace cirntv70;
using pcore_test::Hex;
using pcore_test::LongReply;
using pcore_test::ValidCount;

namespace {

using Case = pcore_test::DecodeCase<CirnTV70DeviceData>;

// The fixture runs the cases on this model's MakerConfig, since the maker model holds the limits
// on line points, user points and the compensation grid that the index cases depend on.
class CirnDecoder : public pcore_test::MakerModelTest<MakerConfig> {};

// 0x41200000 = 10.0, 0x40A00000 = 5.0, 0x3F800000 = 1.0, 0x42C80000 = 100.0
const Case kCases[] = {
    // HART 33 in 6-byte slots while a whole slot fits the byte count.
    {"33_four_slots", 33, "00 27 41 20 00 00 01 39 3F 80 00 00 02 0C 42 C8 00 00 03 20 40 A0 00 00", 6,
     [](const CirnTV70DeviceData& d) {
         // The data are four slots of code, unit and float, 24 bytes in all. Slot code 0 is the
         // loop current; its unit byte 0x27 gives no valid record, and neither does the 0x39 of
         // the percent slot. That is why four slots make six records: two values alone and two
         // values with their units.
         EXPECT_FLOAT_EQ(d.LoopCurrent.Float(), 10.0f);
         EXPECT_FLOAT_EQ(d.PercentOfRange.Float(), 1.0f);
         EXPECT_EQ(d.PvUnit.UInt(), 12u);
         EXPECT_FLOAT_EQ(d.PvValue.Float(), 100.0f);
         // Code 3 fills the temperature pair: unit 0x20, which is 32, and the float 40 A0 00 00.
         EXPECT_EQ(d.SensorTemperatureUnit.UInt(), 0x20u);
         EXPECT_FLOAT_EQ(d.SensorTemperature.Float(), 5.0f);
     }},
    {"33_code_9_skipped_walk_goes_on", 33, "09 24 41 20 00 00 05 00 40 A0 00 00", 2,
     [](const CirnTV70DeviceData& d) { EXPECT_FLOAT_EQ(d.DevVar5Value.Float(), 5.0f); }},
    {"33_slot_cut_by_the_byte_count", 33, "04 24 41 20 00 00 05 FB 40 A0", 2,
     [](const CirnTV70DeviceData& d) { EXPECT_FLOAT_EQ(d.DevVar4Value.Float(), 10.0f); }},
    {"33_shorter_than_a_slot", 33, "04 24 41", 0, {}},
    // Maker 200 by sub-command.
    {"200_1_measured_pressure", 200, "01 0C 42 C8 00 00", 2,
     [](const CirnTV70DeviceData& d) { EXPECT_FLOAT_EQ(d.Selector1Value.Float(), 100.0f); }},
    {"200_3_point_shift", 200, "03 0C 40 A0 00 00", 1,
     [](const CirnTV70DeviceData& d) { EXPECT_FLOAT_EQ(d.MeasuredValue.Float(), 5.0f); }},
    {"200_4_sample", 200, "04 20 41 20 00 00 0C 42 C8 00 00", 4,
     [](const CirnTV70DeviceData& d) {
         // After the sub-command byte come two groups of unit and float. The temperature stands in
         // bytes 2 to 5 and the pressure in bytes 7 to 10, and both unit bytes count as records
         // too, hence four.
         EXPECT_FLOAT_EQ(d.SensorTempReading.Float(), 10.0f);
         EXPECT_FLOAT_EQ(d.PressureReading.Float(), 100.0f);
     }},
    {"200_2_nothing", 200, "02 0C 42 C8 00 00", 0, {}},
    {"155_currents", 155, "41 B0 00 00 40 66 66 66 41 A6 66 66 40 70 00 00", 4,
     [](const CirnTV70DeviceData& d) { EXPECT_FLOAT_EQ(d.AlarmHighCurrent.Float(), 22.0f); }},
    {"189_currents", 189, "41 B0 00 00 40 66 66 66 41 A6 66 66 40 70 00 00", 4, {}},
    // 128: the eleven options only, the range unit is not in it.
    {"128_eleven_options", 128, "0C 02 0A 00 02 02 02 02 01 01 02 07 08 07", 11,
     [](const CirnTV70DeviceData& d) {
         // The options are stored in the order of the data bytes: 0x0C is the first and 0x02 the
         // second.
         EXPECT_EQ(d.FlangeType.UInt(), 12u);
         EXPECT_EQ(d.IsolatorMaterial.UInt(), 2u);
         // The data hold 14 bytes but only the first 11 become records. The range unit must stay
         // stale, so that a reply of options cannot replace it with one of the three bytes left
         // over.
         EXPECT_TRUE(d.RangeUnit.IsStale());
     }},
    {"129_eleven_options", 129, "0C 02 0A 00 02 02 02 02 01 01 02", 11, {}},
    // Commands this model does not have.
    {"53_nothing", 53, "01 20 00 00", 0, {}},
    {"54_nothing", 54, "01 00 00 00 20 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", 0,
     {}},
    {"164_nothing", 164, "02 02 01 01", 0, {}},
    {"165_nothing", 165, "02 02 01 01", 0, {}},
    {"166_nothing", 166, "00 01 3F 80 00 00", 0, {}},
    {"167_nothing", 167, "00 01 3F 80 00 00", 0, {}},
    {"233_nothing", 233, "04 24 41 20 00 00", 0, {}},
    {"238_nothing", 238, "5A C3 0A 0F 00 1A 1A 3E 7E 9C 02 07 3C 4C CC CD", 0, {}},
    {"239_nothing", 239, "5A 0A 0F 00 1A 1A 3E 7E 9C 02 07 3C 4C CC CD", 0, {}},
    // The output rate beside the other front-end sub-commands.
    {"202_43_rate", 202, "43 5A 00", 1, [](const CirnTV70DeviceData& d) { EXPECT_EQ(d.SensorOption.UInt(), 90u); }},
    {"201_43_rate_echo", 201, "5A C3 43 55 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", 1,
     [](const CirnTV70DeviceData& d) { EXPECT_EQ(d.SensorOption.UInt(), 85u); }},
    {"202_44_excitation", 202, "44 24 DB", 1,
     [](const CirnTV70DeviceData& d) { EXPECT_EQ(d.ExcitationCurrentCode.UInt(), 36u); }},
    {"202_C0_nothing", 202, "C0 01 00", 0, {}},
    {"202_0F_nothing", 202, "0F 01 00", 0, {}},
    {"201_0F_nothing", 201, "5A C3 0F 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", 0, {}},
    // The grid of 8 temperature rows by 3 pressure columns.
    {"202_0D_row_7", 202, "0D 07 00 0C 41 20 00 00 0C 40 A0 00 00 0C 3F 80 00 00", 3,
     [](const CirnTV70DeviceData& d) { EXPECT_FLOAT_EQ(d.TempCompCells[7 * pcore::kMaxTempCompPressures + 2].Float(), 1.0f); }},
    {"202_0D_row_8", 202, "0D 08 00 0C 41 20 00 00 0C 40 A0 00 00 0C 3F 80 00 00", 0, {}},
    {"201_0D_row_3_group_0", 201,
     "5A C3 0D 03 00 0C 41 20 00 00 0C 40 A0 00 00 0C 3F 80 00 00", 3,
     [](const CirnTV70DeviceData& d) { EXPECT_FLOAT_EQ(d.TempCompCells[3 * pcore::kMaxTempCompPressures + 0].Float(), 10.0f); }},
    {"201_0D_row_3_group_1", 201, "5A C3 0D 03 01 0C 41 20 00 00 0C 40 A0 00 00 0C 3F 80 00 00", 0, {}},
    {"201_0C_group_0", 201, "5A C3 0C 00 00 0C 41 20 00 00 0C 40 A0 00 00 0C 3F 80 00 00", 3,
     [](const CirnTV70DeviceData& d) { EXPECT_FLOAT_EQ(d.TempCompPressureReference[1].Float(), 5.0f); }},
    {"201_0C_group_1", 201, "5A C3 0C 01 00 0C 41 20 00 00 0C 40 A0 00 00 0C 3F 80 00 00", 0, {}},
    {"202_0B_point_7", 202, "0B 07 00 20 41 20 00 00 20 40 A0 00 00", 2, {}},
    {"202_0B_point_8", 202, "0B 08 00 20 41 20 00 00 20 40 A0 00 00", 0, {}},
    {"202_05_point_4", 202, "05 04 00 0C 41 20 00 00 0C 40 A0 00 00", 2, {}},
    {"202_05_point_5", 202, "05 05 00 0C 41 20 00 00 0C 40 A0 00 00", 0, {}},
    {"202_04_point_14", 202, "04 0E 00 0C 41 20 00 00 0C 40 A0 00 00", 2, {}},
    {"202_04_point_15", 202, "04 0F 00 0C 41 20 00 00 0C 40 A0 00 00", 0, {}},
    {"202_FF_identity", 202, "FF 04 01 0A 00 00 00 00 00", 3,
     [](const CirnTV70DeviceData& d) { EXPECT_EQ(d.MakerVersion3.UInt(), 0x0Au); }},
};

// The number in each case is the count of records valid after the decode, and an empty check
// leaves it at that count. Limits are tested in pairs, the last index taken and the first one
// refused: points 14 and 15, 4 and 5, 7 and 8, so a changed limit needs both cases moved. Replies
// to 201 carry 5A C3 before the sub-command, which puts their index two bytes later than in 202.
// Grid cells are addressed with kMaxTempCompPressures as the row stride, whatever the model's own
// column count.
TEST_F(CirnDecoder, GoldenReplies) { pcore_test::ExpectDecodeCases<CirnTV70DeviceData>(kCases); }

// A reply whose response code reports an error stores nothing, also when
// data follows; a reply's bytes past its byte count store nothing.
TEST_F(CirnDecoder, ErrorRepliesAndBytesPastTheCountStoreNothing) {
    // The three commands stand for a slot reply, a maker reply read by sub-command and a reply
    // with a fixed layout.
    for (uint8_t command : {uint8_t{33}, uint8_t{202}, uint8_t{15}}) {
        SCOPED_TRACE(static_cast<int>(command));
        CirnTV70DeviceData d;
        // These 18 bytes would store something if the response code were ignored. For 202 they
        // begin with the rate sub-command 0x43 and a value, and for 33 the second slot is code 5
        // with 5.0.
        auto frame = LongReply(command, Hex("43 24 41 20 00 00 05 00 40 A0 00 00 00 00 00 00 00 00"));
        // The code is put in after the frame is built, so the data and the byte count stay those
        // of a full reply.
        frame[pcore::kLongFrameResponseCode] = 5;  // too few data bytes
        pcore::DecodeHartResponse(command, frame.data(), frame.size(), d);
        // The count runs over the records, so it catches a value stored in the wrong one as well.
        EXPECT_EQ(ValidCount(d), 0);
    }
    CirnTV70DeviceData d;
    auto frame = LongReply(202, Hex("43 5A 00"));
    // Byte 7 of a long frame is the byte count, which includes the two status bytes. The full
    // reply has 2 + 3 = 5; with 3 only the sub-command 0x43 is left as data, and 0x5A is outside
    // although the buffer still holds it.
    frame[7] = 3;  // the rate byte stands past the byte count
    // The buffer size passed is still the full one, so the decoder has to go by the byte count in
    // the frame and not by the size.
    pcore::DecodeHartResponse(202, frame.data(), frame.size(), d);
    EXPECT_TRUE(d.SensorOption.IsStale());
}

TEST(CirnDataLayer, MarkAllStaleLeavesNoRecordValid) {
    CirnTV70DeviceData d;
    // A new object starts with its records stale, so they are set valid by hand first; otherwise
    // the test would pass even if MarkAllStale did nothing. A record added to the class takes part
    // here only once AllVariables returns it.
    for (pcore::HartVariable* v : d.AllVariables()) v->status = pcore::kVariableValid;
    d.MarkAllStale();
    EXPECT_EQ(ValidCount(d), 0);
}

}  // namespace
