// The GuskV61 records and their decoder: the edge cases of this model's
// replies (33 by byte count, 144 against 145, the masked signal mode, 200's
// selector, the maker pairs that 201 and 202 fill crosswise, the fault
// output), error replies, stale marking and the model's lists.
#include <gtest/gtest.h>

#include "../plugincore/decoder_fixture.h"
#include "language_guard.h"
#include "../plugincore/reply_builder.h"
#include "guskv61/device_data.h"
#include "plugincore/hart_decoder.h"
#include "plugincore/language.h"

namespace {

using pcore_test::Hex;
using guskv61::GuskDeviceData;

// Feeds reply bytes, written as hex text, through the fixture's Decode and checks which records of
// d took a value and which stayed stale. The optional arguments of Decode are the response code
// and a byte count that includes the two status bytes, so 2 means no data. Several replies in one
// test build on each other: a record keeps its value until a later reply stores it again or
// MarkAllStale drops it. Counting valid records shows that a reply touched nothing else. The last
// test leaves the decoder aside and checks the choice lists on the model's shared records.
class GuskDecoder : public pcore_test::DecoderTest<GuskDeviceData> {};

TEST_F(GuskDecoder, StartsWithEveryRecordStale) {
    // The framework's service PIN records start valid; this model never
    // reads or shows them.
    EXPECT_EQ(pcore_test::CountValid(d), 3);
    EXPECT_TRUE(d.FloatFaultOutput.IsStale());
}

// Each slot is six bytes: the variable's code, a unit and a four-byte float. Code 0x41 (65) uses
// the same six bytes differently: its unit place fills SensorSetup0 (0x30) and its last byte
// DeviceVariable65Byte3 (0x32).
TEST_F(GuskDecoder, DeviceVariablesOf33ByTheByteCount) {
    // No slot: only the reply status changes.
    Decode(33, "03 20 41 A0 00 00", 0, 2);
    EXPECT_EQ(d.ReplyStatus.byteCount, 2);
    // The data holds a whole slot, 20.0 with unit 0x20, so the record stays stale because of the
    // byte count of 2, not for want of bytes.
    EXPECT_TRUE(d.Temperature.IsStale());
    // Variable 6 is skipped, the slot after it is read.
    Decode(33, "06 20 41 A0 00 00  04 31 44 7A 00 00  41 30 A0 A1 A0 32");
    EXPECT_EQ(d.SensorValueUnit.UInt(), 49u);
    EXPECT_FLOAT_EQ(d.SensorValue.Float(), 1000.0f);
    EXPECT_EQ(d.SensorSetup0.UInt(), 0x30u);
    EXPECT_EQ(d.DeviceVariable65Byte3.UInt(), 0x32u);
}

// The sub-code is the parameter's number: it comes first in a 144 reply and third in a 145 reply,
// after two lead bytes. So 0x10 is parameter 16 and 0x26 is parameter 38.
TEST_F(GuskDecoder, MakerParametersRead144AndWritten145) {
    // 144 keeps the unit byte of parameter 16, 145's echo does not.
    Decode(144, "10 AB 3F 80 00 00");
    EXPECT_EQ(d.MakerParam16Unit.UInt(), 0xABu);
    EXPECT_FLOAT_EQ(d.MakerParam16.Float(), 1.0f);
    Decode(145, "5A C3 10 CD 40 00 00 00");
    // The echo carries 0xCD in the unit's place, yet 0xAB from the earlier 144 must survive while
    // the float moves from 1.0 to 2.0.
    EXPECT_EQ(d.MakerParam16Unit.UInt(), 0xABu);
    EXPECT_FLOAT_EQ(d.MakerParam16.Float(), 2.0f);
    // The float fault output is the setting byte of parameter 38.
    Decode(144, "26 01 00 00 00 00");
    EXPECT_EQ(d.FloatFaultOutput.UInt(), 1u);
    Decode(145, "5A C3 26 00");
    EXPECT_EQ(d.FloatFaultOutput.UInt(), 0u);
    Decode(144, "05 31 42 C8 00 00");
    EXPECT_FLOAT_EQ(d.Float1AlarmLow.Float(), 100.0f);
    Decode(145, "5A C3 06 31 45 35 20 00");
    // The echo of 145 takes sub-code 6 to the high alarm just as 144 takes 5 to the low one; 45 35
    // 20 00 is 2898.0.
    EXPECT_FLOAT_EQ(d.Float1AlarmHigh.Float(), 2898.0f);
    // A sub-code outside the table (3, 34) stores nothing.
    const int valid = pcore_test::CountValid(d);
    Decode(144, "03 31 42 48 00 00");
    Decode(144, "22 01 00 00 00 00");
    // Comparing counts works only because every record written above is still valid; 0x22 is
    // sub-code 34.
    EXPECT_EQ(pcore_test::CountValid(d), valid);
}

TEST_F(GuskDecoder, SensorSetupMasksTheSignalModeAnd146AddsTheHead) {
    const std::string block = "30 01 02 03 02 A1 01 F4 00 96 00 64 0C C1 0A 0F 00 10 20 08 00 14";
    // Six characters are two bytes of hex text, so 147 gets the block without its first two bytes,
    // behind its own two lead bytes. The fields after them must land in the same records as with
    // 146.
    Decode(147, "5A C3 " + block.substr(6));
    EXPECT_TRUE(d.SensorSetup0.IsStale());
    EXPECT_EQ(d.FloatCount.UInt(), 2u);
    EXPECT_EQ(d.MagnetPolarity.UInt(), 0xA1u);
    EXPECT_EQ(d.SignalThreshold.UInt(), 500u);
    EXPECT_EQ(d.DeadZone.UInt(), 150u);
    EXPECT_EQ(d.ResponseSpeed.UInt(), 0xC1u);
    EXPECT_EQ(d.SignalMode.UInt(), 2u);  // 0x0A AND 7
    // The masked value is also kept in the raw bytes, high byte first, so code that reads raw sees
    // 2 and not 0x0A.
    EXPECT_EQ((std::vector<uint8_t>(d.SignalMode.raw.begin(), d.SignalMode.raw.begin() + 4)), Hex("00 00 00 02"));
    EXPECT_EQ(d.RodLength.UInt(), 8200u);
    Decode(146, block);
    EXPECT_EQ(d.SensorSetup0.UInt(), 0x30u);
}

TEST_F(GuskDecoder, TheCollectValueOnlyFromSelector3) {
    Decode(200, "02 00 42 48 00 00");
    // The six data bytes and two status bytes make 8: the reply was accepted as a whole, and only
    // the selector kept its value out.
    EXPECT_EQ(d.ReplyStatus.byteCount, 8);
    EXPECT_TRUE(d.Cmd200Value.IsStale());
    Decode(200, "03 00 42 48 00 00");
    EXPECT_FLOAT_EQ(d.Cmd200Value.Float(), 50.0f);
}

TEST_F(GuskDecoder, MakerPairsOf201And202Crosswise) {
    struct Case {
        uint8_t command;
        const char* reply;
        const pcore::HartVariable* first;
        const pcore::HartVariable* second;
    };
    // Sub-codes 6 and 7 swap pairs between the commands: 202 with 6 fills A, while 201 with 6
    // fills B. Sub-code 9 fills C for both. The floats are 10.0 and 20.0 throughout, so a wrong
    // pair shows in the validity checks.
    const Case cases[] = {
        {202, "06 00 00 00 41 20 00 00 00 41 A0 00 00", &d.MakerPairA0, &d.MakerPairA1},
        {202, "07 00 00 00 41 20 00 00 00 41 A0 00 00", &d.MakerPairB0, &d.MakerPairB1},
        {201, "5A C3 06 00 00 00 41 20 00 00 00 41 A0 00 00", &d.MakerPairB0, &d.MakerPairB1},
        {201, "5A C3 07 00 00 00 41 20 00 00 00 41 A0 00 00", &d.MakerPairA0, &d.MakerPairA1},
        {202, "09 00 00 00 41 20 00 00 00 41 A0 00 00", &d.MakerPairC0, &d.MakerPairC1},
        {201, "5A C3 09 00 00 00 41 20 00 00 00 41 A0 00 00", &d.MakerPairC0, &d.MakerPairC1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        // Without this the pair of the case before, and the three records valid from the start,
        // would break the count of 2 below.
        d.MarkAllStale();
        Decode(c.command, c.reply);
        ASSERT_TRUE(c.first->IsValid());
        ASSERT_TRUE(c.second->IsValid());
        EXPECT_FLOAT_EQ(c.first->Float(), 10.0f);
        EXPECT_FLOAT_EQ(c.second->Float(), 20.0f);
        EXPECT_EQ(pcore_test::CountValid(d), 2);  // the pair and nothing else
    }
    // User-trim point 11 is past the eleven points.
    Decode(202, "05 0B 00 00 41 20 00 00 00 41 A0 00 00");
    for (size_t i = 0; i < 11; ++i) EXPECT_TRUE(d.UserTrimValue1[i].IsStale());
    // Points are counted from zero: 0x0A is the eleventh and last, index 10, and 0x0B is already
    // outside.
    Decode(202, "05 0A 00 00 41 20 00 00 00 41 A0 00 00");
    EXPECT_FLOAT_EQ(d.UserTrimValue2[10].Float(), 20.0f);
}

TEST_F(GuskDecoder, DatesAndTheVersionBlock) {
    // The date is the last three bytes, day, month and year since 1900: 0x14 is 20 and 0x7C is
    // 124, giving 2024.
    Decode(13, "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 14 07 7C");
    EXPECT_EQ(d.Date.Date().year, 2024);
    EXPECT_EQ(d.Date.Date().month, 7);
    EXPECT_EQ(d.Date.Date().day, 20);
    Decode(172, "51 43 2D 30 37 20 20 20 18 00 00 19 0B 1E 46 4C 2D 35 30 20 20 20");
    EXPECT_EQ(d.FactoryYear.UInt(), 24u);
    EXPECT_EQ(d.InstallMonth.UInt(), 11u);
    // The padding spaces are part of the text; the decoder does not trim the eight-byte names.
    EXPECT_EQ(d.InspectorName.GetAnsiText(), "QC-07   ");
    EXPECT_EQ(d.FloatNumber.GetAnsiText(), "FL-50   ");
    Decode(202, "FF 21 80 03 00 00 00 00 00");
    EXPECT_EQ(d.MakerInfo0.UInt(), 0x21u);
    EXPECT_EQ(d.FloatConfig.UInt(), 0x80u);
    EXPECT_EQ(d.MakerInfo2.UInt(), 3u);
}

TEST_F(GuskDecoder, ErrorAndShortRepliesStoreNothing) {
    Decode(144, "26 01 00 00 00 00", 0x40);
    EXPECT_EQ(d.ReplyStatus.responseCode, 0x40);
    EXPECT_TRUE(d.FloatFaultOutput.IsStale());
    // A byte count of 2 + 8 leaves two of the four floats: the first is stored, and the saturation
    // current beyond the cut stays stale although its bytes are there.
    Decode(155, "41 A8 00 00 40 6C CC CD 41 A4 00 00 40 73 33 33", 0, 2 + 8);
    EXPECT_TRUE(d.AlarmHighCurrent.IsValid());
    EXPECT_TRUE(d.SaturationHighCurrent.IsStale());
}

TEST_F(GuskDecoder, StaleMarkingKeepsThe25NamedRecords) {
    // Every record checked below must first be filled, or the stale checks would pass without
    // proving anything. The 146 reply alone fills both kinds: RodLength is kept, DeadZone is not.
    Decode(144, "0B 31 42 48 00 00");
    Decode(144, "0C 20 41 A0 00 00");
    Decode(144, "24 01 00 00 00 00");
    Decode(144, "26 01 00 00 00 00");
    Decode(155, "41 A8 00 00 40 6C CC CD 41 A4 00 00 40 73 33 33");
    Decode(200, "03 00 42 48 00 00");
    Decode(1, "2D 44 7A 00 00");
    Decode(146, "30 01 02 03 02 A1 01 F4 00 32 00 64 0C C1 0D 0F 00 10 07 D0 00 14");
    d.MarkAllStale();
    EXPECT_EQ(d.staleExempt.size(), 25u);
    using Records = std::initializer_list<const pcore::HartVariable*>;
    for (const pcore::HartVariable* kept :
         Records{&d.MakerParam11, &d.MakerParam12Unit, &d.MakerParam12, &d.Channel2Source, &d.FloatFaultOutput,
                 &d.AlarmHighCurrent, &d.SaturationLowCurrent, &d.SensorSetup16, &d.RodLength, &d.SensorSetup20,
                 &d.Cmd200Value})
        EXPECT_TRUE(kept->IsValid());
    for (const pcore::HartVariable* gone : Records{&d.PrimaryValue, &d.PrimaryValueUnit, &d.FloatCount, &d.DeadZone})
        EXPECT_TRUE(gone->IsStale());
}

TEST(GuskLists, TheModelsListsOnTheirRecords) {
    const marbolt_test::LanguageGuard language;
    // The labels expected below are those given with no dictionary path, so it is emptied before
    // the lists are bound.
    pcore::g_LanguageDictionary.dictPath.clear();
    guskv61::BindChoiceLists();
    GuskDeviceData& d = guskv61::Data();
    d.CurrentAlarmMode.SetValue(3);
    EXPECT_EQ(d.CurrentAlarmMode.FormatText(), "Failsafe Value");
    EXPECT_EQ(d.CurrentAlarmMode.TableCount(), 4);
    EXPECT_EQ(d.FloatFaultOutput.TableCount(), 2);
    // On first, then off.
    EXPECT_EQ(d.MakerParam37.Table()[0].code, 1);
    EXPECT_EQ(d.MakerParam37.Table()[1].code, 0);
    // 161 is 0xA1, the polarity byte seen in the 146 block.
    d.MagnetPolarity.SetValue(161);
    EXPECT_EQ(d.MagnetPolarity.FormatText(), "S");
}

}  // namespace
