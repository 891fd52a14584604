// The FluvoT3V20 decoder: golden replies of each command it decodes its own
// way (HART 33 slots, maker 200 readings, parameter blocks of 203 and 204,
// the flow-correction sub-commands and this model's table rows), with the
// number of records each may leave valid, so that a stray store shows.
#include <gtest/gtest.h>

#include "../plugincore/answer_cases.h"
#include "../plugincore/decode_cases.h"
#include "fluvot3v20/device_data.h"
#include "plugincore/hart_decoder.h"

using namespace fluvot3v20;
using pcore_test::Hex;
using pcore_test::LongReply;
using pcore_test::ValidCount;

namespace {

using Case = pcore_test::DecodeCase<FluvoT3V20DeviceData>;

// Swaps a process-wide setting for the length of one test: the decoder takes its model limits from
// pcore::g_MakerModel, so a case decoded without this fixture would run under whatever model was
// set before. Tests that decode this model's table rows should therefore use TEST_F with this
// class.
class FluvoDecoder : public ::testing::Test {
protected:
    // The old model is copied before the global is overwritten; in the other order saved_ would
    // hold this model's own configuration and TearDown would put back the wrong one.
    void SetUp() override {
        saved_ = pcore::g_MakerModel;
        pcore::g_MakerModel = MakerConfig();
    }
    // Runs after a failed assertion too, so a failing case does not leave this model set for the
    // tests that follow in the same process.
    void TearDown() override { pcore::g_MakerModel = saved_; }
    pcore::MakerModelConfig saved_;
};

// VariableValue hands back a pointer that is dereferenced here without a check, so pass only codes
// for which the model keeps a record. That is why the case with code 11 checks code 32 and leaves
// the skipped slot to the record count.
float Value(const FluvoT3V20DeviceData& d, uint8_t code) { return d.VariableValue(code)->Float(); }

// 0x41200000 = 10.0, 0x40A00000 = 5.0, 0x3F800000 = 1.0, 0x42C80000 = 100.0
const Case kCases[] = {
    // HART 33: loop current and percent (units not kept), PV, and the
    // device variables 3 to 10, 15, 32, 33 with their units.
    {"33_first_four", 33, "00 27 41 20 00 00 01 39 3F 80 00 00 02 0C 42 C8 00 00 03 20 40 A0 00 00", 6,
     [](const FluvoT3V20DeviceData& d) {
         // A slot is six bytes: code, unit, then a float with its high byte first, so 00 27 41 20
         // 00 00 is code 0, unit 0x27, value 10.0. The expected 6 is one record each for current
         // and percent, whose units are dropped, plus unit and value for PV and for variable 3.
         EXPECT_FLOAT_EQ(d.LoopCurrent.Float(), 10.0f);
         EXPECT_FLOAT_EQ(d.PercentOfRange.Float(), 1.0f);
         EXPECT_EQ(d.PvUnit.UInt(), 12u);
         EXPECT_FLOAT_EQ(d.PvValue.Float(), 100.0f);
         EXPECT_EQ(d.VariableUnit(3)->UInt(), 0x20u);
         EXPECT_FLOAT_EQ(Value(d, 3), 5.0f);
     }},
    {"33_totals_and_dp", 33, "05 2B 41 20 00 00 06 2B 40 A0 00 00 07 2B 3F 80 00 00 08 0C 42 C8 00 00", 8,
     [](const FluvoT3V20DeviceData& d) {
         // All four slots here keep their unit as well as their value, which makes 4 x 2 = 8 valid
         // records; compare the case above, where codes 0 and 1 add one record each.
         EXPECT_FLOAT_EQ(Value(d, 5), 10.0f);
         EXPECT_FLOAT_EQ(Value(d, 6), 5.0f);
         EXPECT_FLOAT_EQ(Value(d, 7), 1.0f);
         EXPECT_EQ(d.VariableUnit(8)->UInt(), 12u);
     }},
    {"33_medium_and_extra_codes", 33, "09 0C 41 20 00 00 0A 20 40 A0 00 00 0F FB 3F 80 00 00 21 FB 42 C8 00 00", 8,
     [](const FluvoT3V20DeviceData& d) {
         // The slot codes are hexadecimal in the reply and decimal in the checks: 0A is 10, 0F is
         // 15 and 21 is 33. The codes need not be consecutive, since each slot is placed by its
         // own code and not by its position.
         EXPECT_FLOAT_EQ(Value(d, 9), 10.0f);
         EXPECT_FLOAT_EQ(Value(d, 10), 5.0f);
         EXPECT_FLOAT_EQ(Value(d, 15), 1.0f);
         EXPECT_FLOAT_EQ(Value(d, 33), 100.0f);
     }},
    {"33_code_32_and_skipped_code_11", 33, "20 20 41 20 00 00 0B 0C 40 A0 00 00", 2,
     [](const FluvoT3V20DeviceData& d) { EXPECT_FLOAT_EQ(Value(d, 32), 10.0f); }},
    {"33_slot_cut_by_the_byte_count", 33, "04 0C 41 20 00 00 05 2B 40 A0", 2,
     [](const FluvoT3V20DeviceData& d) { EXPECT_FLOAT_EQ(Value(d, 4), 10.0f); }},
    {"33_byte_count_2", 33, "", 0, {}},
    // Maker 200: readings 4, 5 and 6 each into their own records only.
    {"200_4_two_readings", 200, "04 20 41 20 00 00 0C 42 C8 00 00", 4,
     [](const FluvoT3V20DeviceData& d) {
         // One selector byte is followed by two groups of unit and float, at offsets 1 and 6: 20
         // with 10.0 goes to the temperature, 0C with 100.0 to the pressure. Two units and two
         // values give the count of 4.
         EXPECT_FLOAT_EQ(d.SensorTempReading.Float(), 10.0f);
         EXPECT_FLOAT_EQ(d.PressureReading.Float(), 100.0f);
     }},
    {"200_5", 200, "05 0C 41 20 00 00", 2,
     [](const FluvoT3V20DeviceData& d) { EXPECT_FLOAT_EQ(d.MakerReading5.Float(), 10.0f); }},
    {"200_6", 200, "06 20 40 A0 00 00", 2,
     [](const FluvoT3V20DeviceData& d) { EXPECT_FLOAT_EQ(d.MakerReading6.Float(), 5.0f); }},
    {"200_2_nothing", 200, "02 0C 41 20 00 00", 0, {}},
    // Parameter blocks read with 204: group at 0, arguments at 1 and 2,
    // the packed byte at 3, floats at 4, 9, 14.
    {"204_0_scale", 204, "00 00 00 00 41 20 00 00 00 40 A0 00 00 00 00 00 00 00", 2,
     [](const FluvoT3V20DeviceData& d) {
         // The floats at 4 and 9 are stored, and the zero float at 14 is not: group 0 has two
         // records, so a count of 3 would mean that the third float had landed somewhere.
         EXPECT_FLOAT_EQ(d.ScaleDp.Float(), 10.0f);
         EXPECT_FLOAT_EQ(d.ScaleFlow.Float(), 5.0f);
     }},
    {"204_2_three_floats", 204, "02 00 00 00 41 20 00 00 00 40 A0 00 00 00 3F 80 00 00", 3,
     [](const FluvoT3V20DeviceData& d) { EXPECT_FLOAT_EQ(d.DesignTemperature.Float(), 1.0f); }},
    {"204_6_row_4", 204, "06 04 00 00 41 20 00 00 00 40 A0 00 00 00 00 00 00 00", 2,
     [](const FluvoT3V20DeviceData& d) { EXPECT_FLOAT_EQ(d.DensityTableFactor[4].Float(), 5.0f); }},
    {"204_6_row_5_nothing", 204, "06 05 00 00 41 20 00 00 00 40 A0 00 00 00 00 00 00 00", 0, {}},
    {"204_31_work_mode", 204, "1F 02 00 00", 1, [](const FluvoT3V20DeviceData& d) { EXPECT_EQ(d.WorkMode.UInt(), 2u); }},
    {"204_34_switches_and_packed_byte", 204, "22 13 01 31 01 00 00 01 00 01 00", 11,
     [](const FluvoT3V20DeviceData& d) {
         // Byte 1 is 0x13 = 19. The count of 11 is made up of bytes 1 and 2 with one record each,
         // the packed byte 3 with two, and bytes 4 to 10 with one each: 2 + 2 + 7.
         EXPECT_EQ(d.FlowUnit.UInt(), 19u);
         EXPECT_EQ(d.MediumType.UInt(), 1u);
         // The packed byte 0x31 is split by mask without a shift: the low half gives 1 for the
         // temperature source, the high half stays in place and gives 0x30, not 3, for the
         // pressure source. Code that compares the pressure source must use the unshifted values.
         EXPECT_EQ(d.TemperatureSourceBits.UInt(), 1u);
         EXPECT_EQ(d.PressureSourceBits.UInt(), 0x30u);
         // The single byte sits in the last of the four raw bytes, the low end of a number stored
         // high byte first, which is why UInt() gives 0x30 as well.
         EXPECT_EQ(d.PressureSourceBits.raw[3], 0x30);
         EXPECT_EQ(d.DensityCompensationOn.UInt(), 1u);
         EXPECT_EQ(d.DischargeCompensationOn.UInt(), 1u);
         EXPECT_EQ(d.LowCutSubstitutionOn.UInt(), 1u);
         EXPECT_EQ(d.HighCutSubstitutionOn.UInt(), 0u);
     }},
    {"204_40_trim_state", 204, "28 0F 00 00", 1,
     [](const FluvoT3V20DeviceData& d) { EXPECT_EQ(d.BlockTrimState.UInt(), 0x0Fu); }},
    {"204_42_counts", 204, "2A 05 02 00", 2,
     [](const FluvoT3V20DeviceData& d) { EXPECT_EQ(d.GpCompPresCount.UInt(), 2u); }},
    {"204_47_row_2_cells", 204, "2F 02 00 00 41 20 00 00 00 40 A0 00 00 00 00 00 00 00", 2,
     [](const FluvoT3V20DeviceData& d) {
         // The cells lie in one flat array, two to a row: row 2 starts at 2 x 2 = 4, so its floats
         // go to cells 4 and 5.
         EXPECT_FLOAT_EQ(d.GpCompCell[4].Float(), 10.0f);
         EXPECT_FLOAT_EQ(d.GpCompCell[5].Float(), 5.0f);
     }},
    {"204_48_high_point", 204, "30 01 00 00 41 20 00 00 00 40 A0 00 00 00 00 00 00 00", 2,
     [](const FluvoT3V20DeviceData& d) {
         // Here the argument picks the point and not a block of its own: index 1 is the high
         // point, and the first float is the collected value, the second the calibrated one. Index
         // 2 has no point, as the next case but one of this group shows by its count of 0.
         EXPECT_FLOAT_EQ(d.TempTrimCollected[1].Float(), 10.0f);
         EXPECT_FLOAT_EQ(d.TempTrimCalibrated[1].Float(), 5.0f);
     }},
    {"204_48_row_2_nothing", 204, "30 02 00 00 41 20 00 00 00 40 A0 00 00 00 00 00 00 00", 0, {}},
    {"204_50_shift", 204, "32 00 00 00 41 20 00 00 00 00 00 00 00 00 00 00 00 00", 1,
     [](const FluvoT3V20DeviceData& d) { EXPECT_FLOAT_EQ(d.TempShiftValue.Float(), 10.0f); }},
    {"204_49_and_51_nothing", 204, "33 00 00 00 41 20 00 00 00 00 00 00 00 00 00 00 00 00", 0, {}},
    {"204_floats_past_the_count", 204, "01 00 00 00 41 20 00 00 00 40 A0", 1,
     [](const FluvoT3V20DeviceData& d) { EXPECT_TRUE(d.WorkingTemperature.IsStale()); }},
    // 203 echoes: the guard ahead, so everything two bytes later.
    {"203_31_echo", 203, "5A C3 1F 03 00 00", 1, [](const FluvoT3V20DeviceData& d) { EXPECT_EQ(d.WorkMode.UInt(), 3u); }},
    {"203_44_row_1", 203, "5A C3 2C 01 00 00 41 20 00 00 00 40 A0 00 00 00 00 00 00 00", 2,
     [](const FluvoT3V20DeviceData& d) { EXPECT_FLOAT_EQ(d.GpLineCalibrated[1].Float(), 5.0f); }},
    {"203_34_packed_at_5", 203, "5A C3 22 4B 00 F2 00 00 00 00 00 00 00", 11,
     [](const FluvoT3V20DeviceData& d) {
         // With the two guard bytes ahead the group is at 2, the flow unit at 3 and the packed
         // byte at 5. So 0x4B gives 75, and 0xF2 splits into 2 for the temperature source and 0xF0
         // for the pressure source.
         EXPECT_EQ(d.FlowUnit.UInt(), 75u);
         EXPECT_EQ(d.TemperatureSourceBits.UInt(), 2u);
         EXPECT_EQ(d.PressureSourceBits.UInt(), 0xF0u);
     }},
    // Maker 201/202 with this model's rows: 15 linearisation, 5 user-trim,
    // 7 compensation rows in two halves, 11 flow-correction points.
    {"202_04_row_14", 202, "04 0E 00 0C 41 20 00 00 0C 40 A0 00 00", 2, {}},
    {"202_04_row_15_nothing", 202, "04 0F 00 0C 41 20 00 00 0C 40 A0 00 00", 0, {}},
    {"202_05_row_5_nothing", 202, "05 05 00 0C 41 20 00 00 0C 40 A0 00 00", 0, {}},
    {"202_0B_row_6", 202, "0B 06 00 20 41 20 00 00 20 40 A0 00 00", 2, {}},
    {"201_0B_row_6", 201, "5A C3 0B 06 00 20 41 20 00 00 20 40 A0 00 00 00 00 00 00 00", 2, {}},
    {"202_0B_row_7_nothing", 202, "0B 07 00 20 41 20 00 00 20 40 A0 00 00", 0, {}},
    {"202_0D_row_6_half_1", 202, "0D 06 01 0C 41 20 00 00 0C 40 A0 00 00 0C 3F 80 00 00", 2,
     [](const FluvoT3V20DeviceData& d) { EXPECT_FLOAT_EQ(d.TempCompCells[6 * pcore::kMaxTempCompPressures + 4].Float(), 5.0f); }},
    {"202_0D_half_2_nothing", 202, "0D 06 02 0C 41 20 00 00 0C 40 A0 00 00 0C 3F 80 00 00", 0, {}},
    {"202_0C_row_1", 202, "0C 01 00 0C 41 20 00 00 0C 40 A0 00 00 0C 3F 80 00 00", 2,
     [](const FluvoT3V20DeviceData& d) { EXPECT_FLOAT_EQ(d.TempCompPressureReference[4].Float(), 5.0f); }},
    {"202_0A_cutoff", 202, "0A 00 00 39 41 20 00 00", 2,
     [](const FluvoT3V20DeviceData& d) { EXPECT_FLOAT_EQ(d.CutoffValue.Float(), 10.0f); }},
    {"202_50_flow_count", 202, "50 0B 00", 1, [](const FluvoT3V20DeviceData& d) { EXPECT_EQ(d.FlowTrimPointCount.UInt(), 11u); }},
    {"202_51_row_10", 202, "51 0A 00 0C 41 20 00 00 0C 40 A0 00 00", 2,
     [](const FluvoT3V20DeviceData& d) { EXPECT_FLOAT_EQ(d.FlowTrimCalibrated[10].Float(), 5.0f); }},
    {"202_51_row_11_nothing", 202, "51 0B 00 0C 41 20 00 00 0C 40 A0 00 00", 0, {}},
    {"201_51_row_0", 201, "5A C3 51 00 00 0C 41 20 00 00 0C 40 A0 00 00 00 00 00 00 00", 2,
     [](const FluvoT3V20DeviceData& d) { EXPECT_FLOAT_EQ(d.FlowTrimRaw[0].Float(), 10.0f); }},
    {"202_42_nothing", 202, "42 01 00", 0, {}},
    {"202_C0_nothing", 202, "C0 01 00", 0, {}},
    {"202_FF_versions", 202, "FF 04 01 0D", 2, [](const FluvoT3V20DeviceData& d) { EXPECT_EQ(d.MakerVersion3.UInt(), 0x0Du); }},
    // Commands decoded by their shared layout, or this model's part of it.
    {"164_two_lines", 164, "02 05 01 01", 2, [](const FluvoT3V20DeviceData& d) { EXPECT_EQ(d.LcdVariable2.UInt(), 5u); }},
    {"162_alarm_direction", 162, "01", 1, {}},
    {"132_limits", 132, "5A C3 00 00 0C 42 C8 00 00 41 20 00 00", 3,
     [](const FluvoT3V20DeviceData& d) { EXPECT_FLOAT_EQ(d.LowerSensorLimit.Float(), 10.0f); }},
    {"20_long_tag_nothing", 20, "41 42 43 44", 0, {}},
    {"239_nothing", 239, "5A 6B 50 61 20 20 20 3F 80 00 00 3F 80 00 00", 0, {}},
    {"254_nothing", 254, "01 02 03", 0, {}},
};

// An entry with {} in place of a check is tested by its record count alone. For replies that must
// store nothing, that count of 0 is the whole test.
TEST_F(FluvoDecoder, GoldenReplies) { pcore_test::ExpectDecodeCases<FluvoT3V20DeviceData>(kCases); }

// An error reply stores nothing, also when data follows; the reply status
// is kept whatever the command.
TEST_F(FluvoDecoder, ErrorRepliesStoreOnlyTheStatus) {
    // The elements are written as uint8_t{...} so that the list and the loop variable have the
    // command's own type; plain numbers would make it a list of int, narrowed at each step.
    for (uint8_t command : {uint8_t{33}, uint8_t{204}, uint8_t{203}, uint8_t{202}, uint8_t{254}}) {
        SCOPED_TRACE(static_cast<int>(command));
        // A new object for each command keeps a record stored by one command from being counted
        // against the next.
        FluvoT3V20DeviceData d;
        // The data is a full work mode block for 204, which with a good status would leave a
        // record valid, so a count of 0 shows that the error status stopped the decoding and not a
        // reply without content.
        auto frame = LongReply(command, Hex("1F 02 00 00 41 20 00 00 00 40 A0 00 00 00 00 00 00 00"));
        frame[pcore::kLongFrameResponseCode] = 2;  // invalid selection
        pcore::DecodeHartResponse(command, frame.data(), frame.size(), d);
        // The status is held apart from the counted records: the count is 0 while response code 2
        // has been stored.
        EXPECT_EQ(ValidCount(d), 0);
        EXPECT_EQ(d.ReplyStatus.responseCode, 2);
    }
}

TEST(FluvoDataLayer, MarkAllStaleLeavesNoRecordValid) {
    FluvoT3V20DeviceData d;
    // A new object has no valid record to begin with, so without this loop the check below would
    // pass even if MarkAllStale did nothing. A record has to be listed in AllVariables to be
    // covered here.
    for (pcore::HartVariable* v : d.AllVariables()) v->status = pcore::kVariableValid;
    d.MarkAllStale();
    EXPECT_EQ(ValidCount(d), 0);
}

}  // namespace

// The block write and read name their group, a table block its row; a flow
// point its index; the maker frames of the framework as there. A reading
// names its selector, the custom unit's write its layout.
TEST_F(FluvoDecoder, AMakerReplyAnswersItsOwnRequestOnly) {
    // Each entry gives the command, the request data, the reply data and whether the reply belongs
    // to that request. Requests carry the guard 5A C3, while replies to 204 and 202 start at the
    // group, so byte 2 of the request is matched with byte 0 of the reply; the echoes of 203 and
    // 201 keep the guard and line up byte for byte.
    const pcore_test::AnswerCase cases[] = {
        {204, "5A C3 06 02 00", "06 02 00 00", true},
        {204, "5A C3 06 02 00", "06 03 00 00", false},   // another row of the density table
        {204, "5A C3 06 02 00", "07 02 00 00", false},   // another block
        {204, "5A C3 1F 00 00", "1F 02 00 00", true},    // the work mode is a value
        {204, "5A C3 30 01 00", "30 00 00 00", false},   // the temperature trim's other point
        {203, "5A C3 2C 04 00", "5A C3 2C 04 00", true},
        {203, "5A C3 2C 04 00", "5A C3 2C 03 00", false},
        {203, "5A C3 37 00 00", "5A C3 38 00 00", false},  // another commit
        {202, "5A C3 51 04 00", "51 04 00", true},
        {202, "5A C3 51 04 00", "51 05 00", false},
        {202, "5A C3 50 00 00", "50 06 00", true},
        {202, "5A C3 0B 01 00", "0B 02 00", false},
        {201, "5A C3 51 04 00", "5A C3 50 04 00", false},
        {200, "05", "05 0C 00 00 80 3F", true},
        {200, "05", "06 0C 00 00 80 3F", false},     // another reading
        {238, "5A 02 00 00 80 3F", "5A 02 00 00 80 3F", true},
        {238, "5A 02 00 00 80 3F", "5A 01 00 00 80 3F", false},  // another layout
        {239, "5A C3", "5A 4C 45 56 20 20 20 00 00 80 3F", true},  // the read names no layout
        {166, "0C", "0B 00", false},
    };
    // Nothing has been decoded into this object, so no expected answer rests on values left from
    // an earlier reply.
    FluvoT3V20DeviceData d;
    pcore_test::ExpectAnswers(d, cases);
}
