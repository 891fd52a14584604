// The PraxoT4 decoder: golden replies of every command and sub-command it
// adds or changes, written by hand from the reply layouts.
#include <gtest/gtest.h>

#include <functional>

#include "../plugincore/decode_cases.h"
#include "marbolt/maker_values.h"
#include "plugincore/hart_decoder.h"
#include "praxot4/device_data.h"

using namespace praxot4;
using pcore_test::Hex;
using pcore_test::LongReply;
using pcore_test::ValidCount;

namespace {

using Case = pcore_test::DecodeCase<PraxoT4DeviceData>;

// 0x41200000 = 10.0, 0x40A00000 = 5.0, 0x3F800000 = 1.0, 0x42C80000 = 100.0
const Case kCases[] = {
    {"33_no_slot", 33, "", 0, {}},
    {"33_four_slots", 33, "04 24 41 20 00 00 03 20 40 A0 00 00 01 39 3F 80 00 00 02 0C 42 C8 00 00", 7,
     [](const PraxoT4DeviceData& d) {
         // Each slot is six bytes: a code, a unit and a big-endian float. Slots are stored by code
         // and not by position, here 04, 03, 01, 02. The count of 7 is two records each for codes
         // 4, 3 and 2, and one for code 1, whose unit byte 0x39 is not kept.
         EXPECT_EQ(d.DevVar4Unit.UInt(), 0x24u);
         EXPECT_FLOAT_EQ(d.DevVar4Value.Float(), 10.0f);
         EXPECT_EQ(d.SensorTemperatureUnit.UInt(), 0x20u);
         EXPECT_FLOAT_EQ(d.SensorTemperature.Float(), 5.0f);
         EXPECT_FLOAT_EQ(d.PercentOfRange.Float(), 1.0f);
         EXPECT_EQ(d.PvUnit.UInt(), 12u);
         EXPECT_FLOAT_EQ(d.PvValue.Float(), 100.0f);
     }},
    {"33_code_7_skipped", 33, "07 24 41 20 00 00 05 FB 40 A0 00 00", 2,
     [](const PraxoT4DeviceData& d) {
         // An unknown code still takes up its six bytes, so the slot with code 5 behind it is read
         // from the right place.
         EXPECT_EQ(d.DevVar5Unit.UInt(), 0xFBu);
         EXPECT_FLOAT_EQ(d.DevVar5Value.Float(), 5.0f);
     }},
    {"33_loop_current_unit_ignored", 33, "00 27 41 20 00 00", 1,
     [](const PraxoT4DeviceData& d) { EXPECT_FLOAT_EQ(d.LoopCurrent.Float(), 10.0f); }},
    {"33_cut_slot", 33, "04 24 41 20 00", 0, {}},
    {"128_range_unit_in_byte_13", 128, "0C 02 0A 00 02 02 02 02 01 01 02 05 06 07", 14,
     [](const PraxoT4DeviceData& d) {
         // The 14 records match the 14 reply bytes. The last three bytes are 5, 6 and 7, all
         // different, so a read shifted by one byte shows up at once.
         EXPECT_EQ(d.FlangeType.UInt(), 12u);
         EXPECT_EQ(d.InfoByte11.UInt(), 5u);
         EXPECT_EQ(d.InfoByte12.UInt(), 6u);
         EXPECT_EQ(d.RangeUnit.UInt(), 7u);
     }},
    {"184", 184, "15", 1, [](const PraxoT4DeviceData& d) { EXPECT_EQ(d.OptionFlags.UInt(), 0x15u); }},
    {"185_echo", 185, "5A C3 05 FA", 1, [](const PraxoT4DeviceData& d) { EXPECT_EQ(d.OptionFlags.UInt(), 0x05u); }},
    {"200_selector_1", 200, "01 0C 41 20 00 00", 2,
     [](const PraxoT4DeviceData& d) {
         EXPECT_EQ(d.Selector1Unit.UInt(), 12u);
         EXPECT_FLOAT_EQ(d.Selector1Value.Float(), 10.0f);
     }},
    {"200_selector_3", 200, "03 0C 41 20 00 00", 1,
     [](const PraxoT4DeviceData& d) { EXPECT_FLOAT_EQ(d.MeasuredValue.Float(), 10.0f); }},
    {"200_selector_4", 200, "04 FB 41 20 00 00 0C 42 C8 00 00", 4,
     [](const PraxoT4DeviceData& d) {
         // Two unit and float pairs follow the selector: the units at bytes 1 and 6, the floats at
         // bytes 2 and 7.
         EXPECT_EQ(d.SensorTempReadingUnit.UInt(), 0xFBu);
         EXPECT_FLOAT_EQ(d.SensorTempReading.Float(), 10.0f);
         EXPECT_EQ(d.PressureReadingUnit.UInt(), 12u);
         EXPECT_FLOAT_EQ(d.PressureReading.Float(), 100.0f);
     }},
    {"200_other_selector", 200, "02 0C 41 20 00 00", 0, {}},
    {"238_custom_unit", 238, "5A 01 6D 6D 48 32 4F 20 41 20 00 00 00 00 00 00 00", 2,
     [](const PraxoT4DeviceData& d) {
         // The text is a fixed six bytes from byte 2, and its trailing space is kept. The factor
         // follows at byte 8; the zeros behind it fill no record.
         EXPECT_EQ(d.CustomUnitText.GetAnsiText(), "mmH2O ");
         EXPECT_FLOAT_EQ(d.CustomUnitFactor.Float(), 10.0f);
     }},
    {"238_density", 238, "5A 02 3F 80 00 00", 1,
     [](const PraxoT4DeviceData& d) { EXPECT_FLOAT_EQ(d.MediumDensity.Float(), 1.0f); }},
    {"238_wrong_pattern", 238, "5B 02 3F 80 00 00", 0, {}},
    {"238_unknown_layout", 238, "5A 03 3F 80 00 00", 0, {}},
    {"239_always", 239, "00 6B 50 61 20 20 20 41 20 00 00 3F 80 00 00", 3,
     [](const PraxoT4DeviceData& d) {
         // Unlike 238, this reply has no 0x5A to match and no layout byte: the first byte is 0 and
         // the rest is still stored.
         EXPECT_EQ(d.CustomUnitText.GetAnsiText(), "kPa   ");
         EXPECT_FLOAT_EQ(d.CustomUnitFactor.Float(), 10.0f);
         EXPECT_FLOAT_EQ(d.MediumDensity.Float(), 1.0f);
     }},
    {"201_line_point_14", 201, "5A C3 04 0E 00 0C 41 20 00 00 0C 42 C8 00 00 00 00 00 00 00", 2,
     [](const PraxoT4DeviceData& d) {
         // Byte 3 is used directly as the table index: 0x0E is 14, the last one accepted, since 15
         // in the next case stores nothing.
         EXPECT_FLOAT_EQ(d.LineTrimCollected[14].Float(), 10.0f);
         EXPECT_FLOAT_EQ(d.LineTrimReference[14].Float(), 100.0f);
     }},
    {"201_line_point_15", 201, "5A C3 04 0F 00 0C 41 20 00 00 0C 42 C8 00 00 00 00 00 00 00", 0, {}},
    {"201_factors", 201, "5A C3 08 00 00 00 41 20 00 00 00 40 A0 00 00 00 00 00 00 00", 2,
     [](const PraxoT4DeviceData& d) {
         // The factors sit at bytes 6 and 11 of the 201 echo. The 202 reply has no leading 5A C3,
         // so there they move to bytes 4 and 9.
         EXPECT_FLOAT_EQ(d.TempFactorA.Float(), 10.0f);
         EXPECT_FLOAT_EQ(d.TempFactorB.Float(), 5.0f);
     }},
    {"201_cutoff", 201, "5A C3 0A 06 00 39 40 A0 00 00 00 00 00 00 00 00 00 00 00 00", 2,
     [](const PraxoT4DeviceData& d) {
         EXPECT_EQ(d.CutoffMode.UInt(), 6u);
         EXPECT_FLOAT_EQ(d.CutoffValue.Float(), 5.0f);
     }},
    {"201_direction", 201, "5A C3 C0 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", 1,
     [](const PraxoT4DeviceData& d) { EXPECT_EQ(d.PressureDirection.UInt(), 1u); }},
    {"201_end_nothing", 201, "5A C3 FF 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", 0, {}},
    {"201_no_temperature_source", 201, "5A C3 0F 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", 0, {}},
    {"202_versions", 202, "FF 04 01 04 00", 3,
     [](const PraxoT4DeviceData& d) {
         // Versions 1 and 3 are both 4 here, and MakerVersion2 is the third record in the count.
         EXPECT_EQ(d.MakerVersion1.UInt(), 4u);
         EXPECT_EQ(d.MakerVersion3.UInt(), 4u);
     }},
    {"202_factors", 202, "08 00 00 00 41 20 00 00 00 40 A0 00 00", 2,
     [](const PraxoT4DeviceData& d) { EXPECT_FLOAT_EQ(d.TempFactorB.Float(), 5.0f); }},
    {"202_cutoff", 202, "0A 07 00 39 3F 80 00 00", 2,
     [](const PraxoT4DeviceData& d) { EXPECT_EQ(d.CutoffMode.UInt(), 7u); }},
    {"202_direction", 202, "C0 01 00", 1, [](const PraxoT4DeviceData& d) { EXPECT_EQ(d.PressureDirection.UInt(), 1u); }},
    {"202_flags", 202, "00 3F 90", 2,
     [](const PraxoT4DeviceData& d) {
         EXPECT_EQ(d.TrimFlags.UInt(), 0x3Fu);
         EXPECT_EQ(d.TrimDirectionFlags.UInt(), 0x90u);
     }},
    // Commands of the shared set this model does not have.
    {"166_absent", 166, "00 01 3F 80 00 00", 0, {}},
    {"189_absent", 189, "41 A8 00 00 40 6C CC CD 41 A4 00 00 40 73 33 33", 0, {}},
    {"233_absent", 233, "04 24 41 20 00 00", 0, {}},
};

// The number in each row is how many records the reply fills, so a stray record fails a case even
// when its listed values are right. A count of 0 with no check means that the reply must be
// ignored.
TEST(PraxoT4Decoder, EveryAddedCommandStoresWhatItsLayoutSays) {
    pcore_test::ExpectDecodeCases<PraxoT4DeviceData>(kCases);
}

TEST(PraxoT4Decoder, ARefusedReplyStoresNothing) {
    // A refused 201 echoes no request: read as sub-command 0x00 it would
    // mark the trim flags 0 as read.
    PraxoT4DeviceData d;
    // Byte 2 of a 201 reply is the sub-command, so these five zeros would pass for sub-command
    // 0x00 if the response code were not looked at first.
    const auto refused = LongReply(201, Hex("00 00 00 00 00"), /*rc=*/16);
    pcore::DecodeHartResponse(201, refused.data(), refused.size(), d);
    EXPECT_TRUE(d.TrimFlags.IsStale());
    // The reply status is still updated on a refusal; only the data records stay untouched.
    EXPECT_EQ(d.ReplyStatus.responseCode, 16);
    // This refusal carries a plausible flag byte, 0x3F. The count below runs over the same record
    // set, so it covers both refusals.
    const auto refused202 = LongReply(202, Hex("00 3F 00"), /*rc=*/2);
    pcore::DecodeHartResponse(202, refused202.data(), refused202.size(), d);
    EXPECT_EQ(ValidCount(d), 0);
}

TEST(PraxoT4Decoder, StaleMarkingKeepsTheRecordsTheDeviceReportsOnce) {
    PraxoT4DeviceData d;
    // The replies are chosen so that records to be kept and records to go stale arrive together:
    // versions 1 to 3 in one frame, the polling address and loop current mode in another.
    for (auto [cmd, data] : {std::pair{202, "FF 04 01 04 00"}, {7, "00 01"}, {202, "09 00 00 0C 41 20 00 00"},
                             {200, "04 FB 41 20 00 00 0C 42 C8 00 00"}}) {
        const auto f = LongReply(static_cast<uint8_t>(cmd), Hex(data));
        pcore::DecodeHartResponse(static_cast<uint8_t>(cmd), f.data(), f.size(), d);
    }
    d.MarkAllStale();
    // Keeping is decided for each record and not for the whole reply: version 2 stays valid while
    // version 1 from the same frame goes stale.
    EXPECT_TRUE(d.MakerVersion2.IsValid());
    EXPECT_TRUE(d.LoopCurrentMode.IsValid());
    EXPECT_TRUE(d.ZeroShiftValue.IsValid());
    EXPECT_TRUE(d.MakerVersion1.IsStale());
    EXPECT_TRUE(d.PollingAddress.IsStale());
    EXPECT_TRUE(d.SensorTempReading.IsStale());
    // The three records checked above are the only valid ones left, so the units and readings that
    // came with them are stale too.
    EXPECT_EQ(ValidCount(d), 3);
}

TEST(PraxoT4Decoder, TheFrameworkDecodesIntoThisModelsRecords) {
    // g_DeviceData of a plug-in with this model is its record set.
    EXPECT_EQ(&pcore::g_DeviceData, static_cast<pcore::HartDeviceData*>(&Data()));
    const auto f = LongReply(184, Hex("10"));
    // This record set outlives the test, so the record is put into a known state first.
    // DecodeReplyFrame takes no record set, and the new value therefore shows where it stores.
    Data().OptionFlags.status = pcore::kVariableStale;
    pcore::DecodeReplyFrame(184, f.data(), f.size());
    EXPECT_EQ(Data().OptionFlags.UInt(), 0x10u);
}

}  // namespace
