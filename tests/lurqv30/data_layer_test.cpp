// The LurqV30 data layer: golden replies of its decoder (what it takes from
// PraxoT2V0B's, what it leaves out, HART 33 entries only whole and never
// from an error reply), the length conversions and the getters in the range
// unit, the custom unit's text and byte 12 of its write, the order test of
// the table writers and the stale marking.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "../plugincore/decode_cases.h"
#include "../plugincore/maker_model_test.h"
#include "lurqv30/device_data.h"
#include "plugincore/enum_tables.h"
#include "plugincore/hart_decoder.h"

using namespace lurqv30;
using pcore_test::Hex;
using pcore_test::LongReply;
using pcore_test::ValidCount;

namespace {

using Case = pcore_test::DecodeCase<LurqV30DeviceData>;

// Runs the decoder with this model's configuration in place; the rows of kCases and the error
// reply test below share it.
class LurqDecoder : public pcore_test::MakerModelTest<MakerConfig> {};

// 0x41200000 = 10.0, 0x40A00000 = 5.0, 0x3F800000 = 1.0, 0x42C80000 = 100.0
const Case kCases[] = {
    {"33_no_entries", 33, "", 0, {}},
    {"33_codes_0_to_3", 33, "00 27 41 20 00 00 01 39 3F 80 00 00 02 31 42 C8 00 00 03 20 40 A0 00 00", 6,
     [](const LurqV30DeviceData& d) {
         // Each entry is a code, a unit and a big-endian float. Codes 0 and 1 store just their
         // value, codes 2 and 3 the unit as well, so four entries give 1 + 1 + 2 + 2 = 6 valid
         // variables.
         EXPECT_FLOAT_EQ(d.LoopCurrent.Float(), 10.0f);
         EXPECT_FLOAT_EQ(d.PercentOfRange.Float(), 1.0f);
         EXPECT_EQ(d.PvUnit.UInt(), 49u);
         EXPECT_FLOAT_EQ(d.PvValue.Float(), 100.0f);
         EXPECT_EQ(d.SensorTemperatureUnit.UInt(), 0x20u);
         EXPECT_FLOAT_EQ(d.SensorTemperature.Float(), 5.0f);
     }},
    {"33_code_4_sensor_reading", 33, "04 24 41 20 00 00", 2,
     [](const LurqV30DeviceData& d) {
         // Code 4 stores its unit and value as a pair of their own and leaves the PV alone.
         EXPECT_EQ(d.DevVar4Unit.UInt(), 0x24u);
         EXPECT_FLOAT_EQ(d.DevVar4Value.Float(), 10.0f);
     }},
    {"33_code_5_and_up_skipped", 33, "05 00 40 A0 00 00 09 00 40 A0 00 00 03 20 40 A0 00 00", 2,
     [](const LurqV30DeviceData& d) { EXPECT_TRUE(d.DevVar5Value.IsStale()); }},
    // An entry the byte count cuts is not taken (its float would be read
    // past the data).
    {"33_entry_cut_by_the_byte_count", 33, "00 27 41 20 00 00 02 31 42 C8", 1,
     [](const LurqV30DeviceData& d) { EXPECT_TRUE(d.PvValue.IsStale()); }},
    {"33_shorter_than_an_entry", 33, "02 31 42", 0, {}},
    // Maker 200 by sub-code.
    {"200_1_user_trim_reading", 200, "01 31 42 C8 00 00", 2,
     [](const LurqV30DeviceData& d) { EXPECT_FLOAT_EQ(d.Selector1Value.Float(), 100.0f); }},
    {"200_3_sensor_trim_reading", 200, "03 31 40 A0 00 00", 1,
     [](const LurqV30DeviceData& d) { EXPECT_FLOAT_EQ(d.MeasuredValue.Float(), 5.0f); }},
    {"200_4_collect", 200, "04 20 41 20 00 00 31 42 C8 00 00", 4,
     [](const LurqV30DeviceData& d) {
         // After sub-code 4 come two pairs of unit and float, temperature first and pressure
         // second, which makes four variables.
         EXPECT_FLOAT_EQ(d.SensorTempReading.Float(), 10.0f);
         EXPECT_EQ(d.PressureReadingUnit.UInt(), 49u);
         EXPECT_FLOAT_EQ(d.PressureReading.Float(), 100.0f);
     }},
    {"200_2_nothing", 200, "02 31 42 C8 00 00", 0, {}},
    // The custom unit: 238 from data 2, 239 from data 1, leading bytes not
    // checked.
    {"238_custom_unit", 238, "00 00 0C 1C 1B 07 1A 3F 80 00 00 05 41 20 00 00", 4,
     [](const LurqV30DeviceData& d) {
         // The five codes start at the third data byte and are kept as one variable; with the
         // factor, the single byte and the second float that makes the four expected. Command 239
         // below carries the same block one byte earlier.
         EXPECT_EQ(DecodeCustomUnitText(d), "M2/H ");
         EXPECT_FLOAT_EQ(d.LcdUnitFactor.Float(), 1.0f);
         EXPECT_EQ(d.LcdUnitByte.UInt(), 5u);
         EXPECT_FLOAT_EQ(d.LcdUnitValue2.Float(), 10.0f);
     }},
    {"239_custom_unit", 239, "77 0C 1C 1B 07 1A 3F 80 00 00 05 41 20 00 00", 4,
     [](const LurqV30DeviceData& d) { EXPECT_EQ(DecodeCustomUnitText(d), "M2/H "); }},
    {"128_options_info_bytes_range_unit", 128, "0C 02 0A 00 02 02 02 02 01 01 02 07 08 30", 14,
     [](const LurqV30DeviceData& d) {
         // Fourteen data bytes fill fourteen variables in order: eleven options, two information
         // bytes and the range unit, 0x30 = 48. Command 129 below takes the eleven options and
         // nothing more.
         EXPECT_EQ(d.FlangeType.UInt(), 12u);
         EXPECT_EQ(d.InfoByte11.UInt(), 7u);
         EXPECT_EQ(d.InfoByte12.UInt(), 8u);
         EXPECT_EQ(d.RangeUnit.UInt(), 48u);
     }},
    {"129_options_only", 129, "0C 02 0A 00 02 02 02 02 01 01 02", 11, {}},
    {"162_fault_current", 162, "01", 1, [](const LurqV30DeviceData& d) { EXPECT_EQ(d.FaultCurrentDirection.UInt(), 1u); }},
    {"165_lcd", 165, "02 01 03 04", 4, [](const LurqV30DeviceData& d) { EXPECT_EQ(d.LcdDecimals2.UInt(), 4u); }},
    {"244_keys", 244, "16 10 02", 3, [](const LurqV30DeviceData& d) { EXPECT_EQ(d.KeyState1.UInt(), 0x16u); }},
    {"132_limits_in_mm", 132, "5A C3 00 00 31 46 1C 40 00 00 00 00 00", 3,
     [](const LurqV30DeviceData& d) { EXPECT_FLOAT_EQ(d.UpperSensorLimit.Float(), 10000.0f); }},
    // Commands this model does not decode.
    {"184_nothing", 184, "10", 0, {}},
    {"155_nothing", 155, "41 B0 00 00 40 66 66 66 41 A6 66 66 40 70 00 00", 0, {}},
    {"189_nothing", 189, "41 B0 00 00 40 66 66 66 41 A6 66 66 40 70 00 00", 0, {}},
    {"53_nothing", 53, "01 20 00 00", 0, {}},
    {"166_nothing", 166, "00 01 3F 80 00 00", 0, {}},
    {"233_nothing", 233, "04 24 41 20 00 00", 0, {}},
    // Maker tables: 15 linearisation, 5 user-trim points, 7 x 3 grid.
    {"201_04_point_14", 201, "5A C3 04 0E 00 0C 41 20 00 00 0C 40 A0 00 00 00 00 00 00 00", 2,
     [](const LurqV30DeviceData& d) {
         // Index 14 (0x0E) is the last of the 15 points. The next row sends 15 and must store
         // nothing, as it would otherwise write past the table.
         EXPECT_FLOAT_EQ(d.LineTrimCollected[14].Float(), 10.0f);
         EXPECT_FLOAT_EQ(d.LineTrimReference[14].Float(), 5.0f);
     }},
    {"201_04_point_15", 201, "5A C3 04 0F 00 0C 41 20 00 00 0C 40 A0 00 00 00 00 00 00 00", 0, {}},
    {"202_05_point_5", 202, "05 05 00 0C 41 20 00 00 0C 40 A0 00 00", 0, {}},
    {"202_08_factors", 202, "08 00 00 0C 41 20 00 00 0C 40 A0 00 00", 2,
     [](const LurqV30DeviceData& d) { EXPECT_FLOAT_EQ(d.TempFactorB.Float(), 5.0f); }},
    {"202_0A_cutoff", 202, "0A 06 00 0C 3F 80 00 00", 2, [](const LurqV30DeviceData& d) {
         // For sub-code 0A the byte after it is the cut-off mode itself and not a point index, so
         // 6 is stored as the mode.
         EXPECT_EQ(d.CutoffMode.UInt(), 6u);
         EXPECT_FLOAT_EQ(d.CutoffValue.Float(), 1.0f);
     }},
    {"202_0B_point_6", 202, "0B 06 00 20 41 20 00 00 20 40 A0 00 00", 2, {}},
    {"202_0B_point_7", 202, "0B 07 00 20 41 20 00 00 20 40 A0 00 00", 0, {}},
    {"202_0C_three_pressures", 202, "0C 00 00 0C 41 20 00 00 0C 40 A0 00 00 0C 3F 80 00 00", 3,
     [](const LurqV30DeviceData& d) { EXPECT_FLOAT_EQ(d.TempCompPressureReference[2].Float(), 1.0f); }},
    {"202_0D_point_6", 202, "0D 06 00 0C 41 20 00 00 0C 40 A0 00 00 0C 3F 80 00 00", 3,
     [](const LurqV30DeviceData& d) { EXPECT_FLOAT_EQ(d.TempCompCell(6, 1).Float(), 5.0f); }},
    {"202_0D_point_7", 202, "0D 07 00 0C 41 20 00 00 0C 40 A0 00 00 0C 3F 80 00 00", 0, {}},
    {"202_0E_nothing", 202, "0E 01 00 0C 41 20 00 00", 0, {}},
    {"202_0F_nothing", 202, "0F 01 00", 0, {}},
    {"202_40_nothing", 202, "40 03 00", 0, {}},
    {"202_44_nothing", 202, "44 24 DB", 0, {}},
    {"202_C0_nothing", 202, "C0 01 00", 0, {}},
    {"202_FF_versions", 202, "FF 04 01 1E 00 00 00 00 00", 3,
     [](const LurqV30DeviceData& d) { EXPECT_EQ(d.MakerVersion3.UInt(), 0x1Eu); }},
};

// The number in each row is how many variables the reply must leave valid, so a reply that stores
// something extra fails even when the row's own check passes.
TEST_F(LurqDecoder, GoldenReplies) { pcore_test::ExpectDecodeCases<LurqV30DeviceData>(kCases); }

// An error reply stores nothing, also HART 33 with entries behind it; a
// command the decoder does not know still updates the reply status.
TEST_F(LurqDecoder, ErrorRepliesStoreNothingAndEveryReplySetsTheStatus) {
    for (uint8_t command : {uint8_t{33}, uint8_t{202}, uint8_t{238}}) {
        SCOPED_TRACE(static_cast<int>(command));
        LurqV30DeviceData d;
        // The data would be good for command 33: two whole entries of codes 2 and 4. The response
        // code set below is therefore the one reason why nothing may be stored.
        auto frame = LongReply(command, Hex("02 31 41 20 00 00 04 24 40 A0 00 00 00 00 00 00 00 00"));
        frame[pcore::kLongFrameResponseCode] = 5;
        pcore::DecodeHartResponse(command, frame.data(), frame.size(), d);
        EXPECT_EQ(ValidCount(d), 0);
        // The status is taken before the reply is refused, so a caller can still see which error
        // the device gave.
        EXPECT_EQ(d.ReplyStatus.responseCode, 5);
    }
    LurqV30DeviceData d;
    auto frame = LongReply(150, Hex("01 02 03"));
    frame[pcore::kLongFrameDeviceStatus] = 0x40;
    pcore::DecodeHartResponse(150, frame.data(), frame.size(), d);
    // The byte count includes the response code and the device status: 2 + 3 data bytes = 5.
    EXPECT_EQ(d.ReplyStatus.byteCount, 5);
    EXPECT_EQ(d.ReplyStatus.deviceStatus, 0x40);
    EXPECT_EQ(ValidCount(d), 0);
}

// Each case is run in both directions. Units 44, 45, 47 and 48 divide by their length in
// millimetres, so 2500 in unit 45 shows as 2.5; units 49, 249 and 12 leave the number as it is.
TEST(LurqLengths, ConvertWithTheUnitsLength) {
    struct Case {
        double value;
        uint8_t unit;
        float shown;
    };
    const Case cases[] = {{304.8, 44, 1.0f}, {1000, 45, 1.0f},     {25.4, 47, 1.0f},   {10, 48, 1.0f},
                          {123.4, 49, 123.4f}, {123.4, 249, 123.4f}, {123.4, 12, 123.4f}, {2500, 45, 2.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        EXPECT_FLOAT_EQ(ConvertToDisplayUnit(c.value, c.unit), c.shown);
        EXPECT_FLOAT_EQ(ConvertFromDisplayUnit(c.shown, c.unit), static_cast<float>(c.value));
    }
    EXPECT_FLOAT_EQ(ConvertFromDisplayUnit(1, 44), 304.8f);
    EXPECT_FLOAT_EQ(ConvertFromDisplayUnit(10, 48), 100.0f);
    // A value that is no number stays one and is not turned into a length that looks real.
    EXPECT_TRUE(std::isnan(ConvertToDisplayUnit(std::nan(""), 45)));
}

// The getters show the device's millimetres in the range unit; the
// linearisation's collected value is the sensor reading as stored.
TEST(LurqLengths, GettersShowTheRangeUnit) {
    // This is the data object the getters read, shared by the whole test program, so whatever is
    // set here has to be marked stale at the end.
    LurqV30DeviceData& d = Data();
    // Stores a float the way a reply brings it, high byte first: 12.5 is 0x41480000 and goes in as
    // 41 48 00 00. The bits are copied with memcpy, as reading a float through an integer pointer
    // is undefined in C++.
    const auto set = [](pcore::HartVariable& v, float f) {
        uint8_t b[4];
        uint32_t u;
        std::memcpy(&u, &f, 4);
        for (int i = 0; i < 4; ++i) b[i] = static_cast<uint8_t>(u >> (24 - 8 * i));
        v.SetFloat(b);
    };
    // In metres each converted value is the stored one divided by 1000, which is easy to tell from
    // an unconverted one.
    d.RangeUnit.SetValue(kUnitMetre);
    set(d.LineTrimCollected[2], 12.5f);
    set(d.LineTrimReference[2], 2000.0f);
    set(d.UserTrimValueA[4], 500.0f);
    set(d.UserTrimValueB[4], 1500.0f);
    set(d.LowerTrimValue1, 100.0f);
    set(d.UpperTrimValue2, 4000.0f);
    set(d.ZeroShiftValue, -3.0f);
    set(d.TempCompPressureReference[2], 3000.0f);
    set(d.TempCompCell(6, 1), 2500.0f);
    float a = 0, b = 0;
    EXPECT_EQ(GetLineTrimPoint(2, a, b), 1);
    // The first number is a sensor reading and not a length, so it stays 12.5 while the reference
    // beside it goes from 2000 to 2.
    EXPECT_FLOAT_EQ(a, 12.5f);
    EXPECT_FLOAT_EQ(b, 2.0f);
    EXPECT_EQ(GetUserTrimPoint(4, a, b), 1);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_FLOAT_EQ(b, 1.5f);
    EXPECT_EQ(GetLowerTrimValues(a, b), 1);
    // Only the value set above is checked; the other half of the lower trim pair was never given
    // one. The upper pair below is treated the same way.
    EXPECT_FLOAT_EQ(a, 0.1f);
    EXPECT_EQ(GetUpperTrimValues(a, b), 1);
    EXPECT_FLOAT_EQ(b, 4.0f);
    EXPECT_EQ(GetZeroTrimValue(a), 1);
    // The sign must survive the conversion: -3 mm is -0.003 m.
    EXPECT_FLOAT_EQ(a, -0.003f);
    std::array<float, 3> p{};
    EXPECT_EQ(GetTempTrimRowValues(0, p), 1);
    EXPECT_FLOAT_EQ(p[2], 3.0f);
    EXPECT_EQ(GetTempTrimCellValues(6, 0, p), 1);
    // Row 6 is the last of the seven temperatures; p[1] is the cell set through TempCompCell(6,
    // 1).
    EXPECT_FLOAT_EQ(p[1], 2.5f);
    // Another row (this model has one), or an index past the table: zeros.
    EXPECT_EQ(GetTempTrimRowValues(1, p), 1);
    EXPECT_EQ(p, (std::array<float, 3>{}));
    EXPECT_EQ(GetTempTrimCellValues(6, 1, p), 1);
    EXPECT_EQ(p, (std::array<float, 3>{}));
    // The user trim table has five points, so 5 is the first index past it.
    EXPECT_EQ(GetUserTrimPoint(5, a, b), 1);
    EXPECT_EQ(a, 0.0f);
    // In mm the values stand as the device keeps them.
    d.RangeUnit.SetValue(kUnitMillimetre);
    // The unit is looked up at each call: changing RangeUnit alone is enough for the same stored
    // 2000 to come back unconverted.
    EXPECT_EQ(GetLineTrimPoint(2, a, b), 1);
    EXPECT_FLOAT_EQ(b, 2000.0f);
    // Later tests use the same object and must not find these values valid.
    d.MarkAllStale();
}

// Byte 12 of HART 238: the integer part of the float as one byte; no
// number, or one beyond an int, gives 0 instead of an undefined cast.
TEST(LurqCustomUnit, Byte12IsTheIntegerPartOrZero) {
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float value;
        // 255.9 is cut to 255 and not rounded up, which would wrap to 0. From 300 only the low
        // byte remains, 300 - 256 = 44, and -1.5 becomes -1, the byte 255.
        uint8_t byte;
    } cases[] = {{0.0f, 0},      {3.9f, 3},  {255.9f, 255}, {300.0f, 44}, {-1.5f, 255}, {std::nanf(""), 0},
                 {1e10f, 0},     {-1e10f, 0}, {inf, 0},      {-inf, 0}};
    for (const auto& c : cases) EXPECT_EQ(Cmd238Byte12(c.value), c.byte) << c.value;

    const std::array<uint8_t, 5> codes = {12, 28, 27, 7, 26};
    const auto q = CustomUnitWriteRequest(codes, 1.0f, 5, 10.7f).WireBytes();
    // 1.0 goes out as 3F 80 00 00, and 10.7 appears as the 10 at index 12.
    EXPECT_EQ(q, (std::vector<uint8_t>{0x5A, 0xC3, 12, 28, 27, 7, 26, 0x3F, 0x80, 0, 0, 5, 10, 0, 0, 0}));
}

// 1 means strictly rising, -1 strictly falling and 0 neither. Two equal neighbours are enough for
// 0, and so is a NaN, since each comparison with it is false. A single value has no neighbour to
// compare with and counts as rising, even when it is NaN.
TEST(LurqTables, OrderTest) {
    const float nan = std::nanf("");
    const struct {
        std::vector<float> values;
        int direction;
    } cases[] = {{{5}, 1},          {{1, 3, 5}, 1},  {{5, 3, 1}, -1}, {{1, 1}, 0},
                 {{1, 3, 2}, 0},     {{1, nan, 3}, 0}, {{nan}, 1},     {{3, 1, 1}, 0}};
    for (const auto& c : cases) EXPECT_EQ(MonotonicDirection(c.values), c.direction) << testing::PrintToString(c.values);
}

// Code 168's part of the model: the length units bound to the PV, range
// and sensor-limit units with their texts over the HART unit table, the
// transfer function with its one entry, the cut-off modes without "off".
TEST(LurqDataLayer, InitialisationBindsTheLengthLists) {
    // The tables are attached to the shared variables by this call, so nothing below holds without
    // it.
    InitialiseModel();
    LurqV30DeviceData& d = Data();
    // The three units must offer the same six choices, from 49 first to the special unit 249 last.
    for (pcore::HartChoiceVariable* unit : {&d.PvUnit, &d.RangeUnit, &d.SensorLimitsUnit}) {
        ASSERT_EQ(unit->TableCount(), 6);
        EXPECT_EQ(unit->Table()[0].code, 49);
        EXPECT_EQ(unit->Table()[5].code, 249);
    }
    d.RangeUnit.SetValue(kUnitFeet);
    EXPECT_EQ(d.RangeUnit.FormatText(), "feet");
    for (const auto& [code, text] : {std::pair{49, "mm"}, {48, "cm"}, {45, "m"}, {44, "feet"}, {47, "inch"}})
        for (const pcore::EnumEntry& e : pcore::g_HartUnits)
            if (e.code == code) { EXPECT_EQ(e.Text(), text); }
    EXPECT_EQ(d.TransferFunction.TableCount(), 1);
    ASSERT_EQ(d.CutoffMode.TableCount(), 3);
    // The position is checked as well as the count, because a list box works by index: the second
    // entry has to be code 6.
    EXPECT_EQ(d.CutoffMode.Table()[1].code, 6);
    // The pages shared between models take their table sizes from g_MakerModel, so these must
    // agree with the array sizes of this model's data.
    EXPECT_EQ(pcore::g_MakerModel.tempCompMaxTemperatures, kTempPoints);
    EXPECT_EQ(pcore::g_MakerModel.tempCompMaxPressures, kPressurePoints);
    EXPECT_EQ(pcore::g_MakerModel.lineTrimMaxPoints, kLinePoints);
    EXPECT_EQ(pcore::g_MakerModel.userTrimReadMaxPoints, kUserTrimPoints);
    d.MarkAllStale();
}

TEST(LurqDataLayer, MarkAllStaleLeavesNoRecordValid) {
    LurqV30DeviceData d;
    // Everything is made valid first; in a fresh object the variables are not valid, and a
    // variable missed by MarkAllStale would go unnoticed.
    for (pcore::HartVariable* v : d.AllVariables()) v->status = pcore::kVariableValid;
    d.MarkAllStale();
    EXPECT_EQ(ValidCount(d), 0);
}

}  // namespace
