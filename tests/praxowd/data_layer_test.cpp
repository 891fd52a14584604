// The PraxoWD records and decoder: each command's layout, HART 33's slots
// taken only whole, the maker sub-commands of this model, short and error
// replies, the stale marking that keeps device variable 10, the PV offset
// and the key states, the sensor tables and the temperature conversions.
#include <gtest/gtest.h>

#include <cmath>

#include "../plugincore/decode_cases.h"
#include "plugincore/hart_decoder.h"
#include "plugincore/page_routines.h"
#include "praxowd/device_data.h"
#include "praxowd/sensor_types.h"

namespace {

using praxowd::PraxoWDDeviceData;
using Case = pcore_test::DecodeCase<PraxoWDDeviceData>;

// Wraps the hex bytes in a long-frame reply, writes the response code into it and decodes it into
// d. Nothing is reset first, so several calls on one record set add up, which the tests below use
// to build a mixed state.
void Decode(PraxoWDDeviceData& d, uint8_t command, const char* data, uint8_t responseCode = 0) {
    auto frame = pcore_test::LongReply(command, pcore_test::Hex(data));
    frame[pcore::kLongFrameResponseCode] = responseCode;
    pcore::DecodeHartResponse(command, frame.data(), frame.size(), d);
    // Runs for good replies alone, since an error reply is expected to store nothing. The check
    // gets the command and bytes but not d, so it does not depend on what earlier calls left
    // there.
    if (responseCode == 0) pcore_test::ExpectAppendedBytesIgnored<PraxoWDDeviceData>(command, pcore_test::Hex(data));
}

// 25.0 = 41 C8 00 00, 99.5 = 42 C7 00 00, 0.5 = 3F 00 00 00, 12.0 = 41 40 00 00
TEST(WDDataLayer, RepliesFillTheirRecordsByCommand) {
    // The number after the bytes is how many records the reply should make valid, so a field
    // stored by mistake fails the case even when the lambda does not look at it. Zero with nullptr
    // means the reply must leave no trace.
    const Case cases[] = {
        {"144 sensor configuration", 144, "83 03 02 3F 00 00 00", 4,
         [](const PraxoWDDeviceData& d) {
             EXPECT_EQ(d.SensorType.UInt(), 131u);
             EXPECT_EQ(d.SensorWiring.UInt(), 3u);
             EXPECT_EQ(d.ColdJunctionMode.UInt(), 2u);
             EXPECT_FLOAT_EQ(d.LeadResistance.Float(), 0.5f);
         }},
        // 145 echoes the request with the guard in front.
        {"145 echo", 145, "5A C3 01 02 00 41 40 00 00 44 54 80 00 C3 48 00 00", 4,
         [](const PraxoWDDeviceData& d) {
             // The guard 5A C3 takes two bytes, so the type is the third. The count is 4, as for
             // 144, so the two closing floats, 850.0 and -200.0, fill no record.
             EXPECT_EQ(d.SensorType.UInt(), 1u);
             EXPECT_EQ(d.SensorWiring.UInt(), 2u);
             EXPECT_FLOAT_EQ(d.LeadResistance.Float(), 12.0f);
         }},
        {"200 selector 1", 200, "01 20 41 C8 00 00", 2,
         [](const PraxoWDDeviceData& d) {
             // The leading 01 is the selector and is not stored; 0x20 is the unit, 32. The next
             // case sends the same unit and value under selector 04 and must fill nothing.
             EXPECT_EQ(d.MakerReadingUnit.UInt(), 32u);
             EXPECT_FLOAT_EQ(d.MakerReadingValue.Float(), 25.0f);
         }},
        {"200 another selector", 200, "04 20 41 C8 00 00", 0, nullptr},
        {"201 trim state", 201, "5A C3 00 24 02", 2,
         [](const PraxoWDDeviceData& d) {
             EXPECT_EQ(d.TrimFlags.UInt(), 0x24u);
             EXPECT_EQ(d.TrimDirectionFlags.UInt(), 0x02u);
         }},
        {"201 user point 4", 201, "5A C3 05 04 00 20 42 C7 00 00 20 42 C8 00 00", 2,
         [](const PraxoWDDeviceData& d) {
             // After the guard come sub-command 05, the point index 04, a zero byte, then unit and
             // float twice. Index 4 is the last point accepted: the same reply with index 5 stores
             // nothing, which keeps it from writing past the fifth point.
             EXPECT_FLOAT_EQ(d.UserTrimValueA[4].Float(), 99.5f);
             EXPECT_FLOAT_EQ(d.UserTrimValueB[4].Float(), 100.0f);
         }},
        {"201 user point 5 is no point", 201, "5A C3 05 05 00 20 42 C7 00 00 20 42 C8 00 00", 0, nullptr},
        {"201 PV offset", 201, "5A C3 20 00 00 20 3F 00 00 00", 1,
         [](const PraxoWDDeviceData& d) { EXPECT_FLOAT_EQ(d.PvOffsetValue.Float(), 0.5f); }},
        {"201 end of sequence", 201, "5A C3 FF 07 00", 0, nullptr},
        {"202 user count", 202, "03 05 00", 1,
         [](const PraxoWDDeviceData& d) { EXPECT_EQ(d.UserTrimPointCount.UInt(), 5u); }},
        {"202 user point 0", 202, "05 00 00 20 3E 4C CC CD 20 00 00 00 00", 2,
         [](const PraxoWDDeviceData& d) { EXPECT_FLOAT_EQ(d.UserTrimValueA[0].Float(), 0.2f); }},
        {"202 PV offset", 202, "20 00 00 20 3F 00 00 00", 1,
         [](const PraxoWDDeviceData& d) { EXPECT_FLOAT_EQ(d.PvOffsetValue.Float(), 0.5f); }},
        // The version read: data 1 and data 3, data 2 skipped.
        {"202 versions", 202, "FF 23 77 0B", 2,
         [](const PraxoWDDeviceData& d) {
             EXPECT_EQ(d.MakerVersion1.UInt(), 0x23u);
             EXPECT_EQ(d.MakerVersion3.UInt(), 0x0Bu);
             EXPECT_FALSE(d.MakerVersion2.IsValid());
         }},
        {"202 a pressure family's sub-command", 202, "09 00 00 0C 3F 00 00 00", 0, nullptr},
        {"244 key states", 244, "16 01 02", 3, [](const PraxoWDDeviceData& d) { EXPECT_EQ(d.KeyState1.UInt(), 0x16u); }},
        {"13 date year byte 124", 13, "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 15 0C 7C", 3,
         [](const PraxoWDDeviceData& d) { EXPECT_EQ(d.Date.Date().year, 2024); }},
        // Commands the pressure models decode are nothing here.
        {"233", 233, "04 20 41 C8 00 00", 0, nullptr},
        {"7", 7, "03 01", 0, nullptr},
        {"239", 239, "5A 0A 0F 00 1A 1A 3E 7E 9C 02 07 3C 4C CC CD", 0, nullptr},
    };
    pcore_test::ExpectDecodeCases<PraxoWDDeviceData>(cases);
}

// Slots of {code, unit, float}; a slot is taken only whole.
TEST(WDDataLayer, Command33TakesWholeSlotsOfItsCodes) {
    // A slot is six bytes and fills up to two records. In the last case code 6 comes twice, so
    // four slots give six valid records and not eight: the second slot lands on the records of the
    // first.
    const Case cases[] = {
        {"one slot", 33, "0A 20 42 C7 00 00", 2,
         [](const PraxoWDDeviceData& d) { EXPECT_FLOAT_EQ(d.DeviceVariable10Value.Float(), 99.5f); }},
        {"code 7 skipped, the next slot decoded", 33, "07 20 41 C8 00 00 09 20 41 C8 00 00", 2,
         [](const PraxoWDDeviceData& d) { EXPECT_FLOAT_EQ(d.DeviceVariable9Value.Float(), 25.0f); }},
        {"poll codes 0 1 2 4", 33, "00 27 41 40 00 00 01 39 42 48 00 00 02 21 42 C7 00 00 04 25 42 C8 00 00", 6,
         [](const PraxoWDDeviceData& d) {
             EXPECT_FLOAT_EQ(d.LoopCurrent.Float(), 12.0f);
             EXPECT_EQ(d.PvUnit.UInt(), 33u);
             EXPECT_FLOAT_EQ(d.PvValue.Float(), 99.5f);
             EXPECT_EQ(d.DevVar4Unit.UInt(), 37u);
         }},
        {"codes 3 5 6 6", 33, "03 20 41 C8 00 00 05 20 41 C8 00 00 06 25 3F 00 00 00 06 25 3F 00 00 00", 6,
         [](const PraxoWDDeviceData& d) { EXPECT_FLOAT_EQ(d.DeviceVariable6Value.Float(), 0.5f); }},
    };
    pcore_test::ExpectDecodeCases<PraxoWDDeviceData>(cases);
}

// A reply shorter than its layout stores only its whole fields; an error
// reply stores nothing but the reply status.
TEST(WDDataLayer, ShortAndErrorRepliesStoreNothingTheyDoNotCarry) {
    // One record set takes all the short replies, so each check looks at records that no earlier
    // reply here has filled.
    PraxoWDDeviceData d;
    // A 33 slot cut 2 bytes before its end is not taken.
    Decode(d, 33, "0A 20 42 C7 00 00 09 20 41 C8");
    EXPECT_TRUE(d.DeviceVariable10Value.IsValid());
    EXPECT_FALSE(d.DeviceVariable9Value.IsValid());
    // Two bytes cover the type and the wiring. The fields after them must stay invalid rather than
    // take zeros or bytes from beyond the data.
    Decode(d, 144, "83 03");
    EXPECT_TRUE(d.SensorWiring.IsValid());
    EXPECT_FALSE(d.ColdJunctionMode.IsValid());
    EXPECT_FALSE(d.LeadResistance.IsValid());
    // Only the first byte of the offset's float, 3F, is present, so the value must not be stored
    // in part.
    Decode(d, 202, "20 00 00 20 3F");
    EXPECT_FALSE(d.PvOffsetValue.IsValid());

    // A fresh set is needed because d already holds valid records and the count below must be 0.
    // The payloads would decode under response code 0, so only the codes 64 and 2 hold them back.
    PraxoWDDeviceData refused;
    Decode(refused, 144, "83 03 02 3F 00 00 00", 64);
    Decode(refused, 202, "00 24 02", 2);
    EXPECT_EQ(pcore_test::ValidCount(refused), 0);
    // The status follows the latest reply, 2 replacing 64, and is not part of the valid count.
    EXPECT_EQ(refused.ReplyStatus.responseCode, 2);
}

TEST(WDDataLayer, StaleMarkingKeepsVariable10TheOffsetAndTheKeys) {
    PraxoWDDeviceData d;
    // Variables 9 and 10 arrive in one reply, so what separates them after the marking is the
    // record itself and not how it was filled.
    Decode(d, 33, "0A 20 42 C7 00 00 09 20 41 C8 00 00");
    Decode(d, 202, "20 00 00 20 3F 00 00 00");
    Decode(d, 244, "16 01 02");
    Decode(d, 144, "83 03 02 3F 00 00 00");
    d.MarkAllStale();
    for (const pcore::HartVariable* kept : std::initializer_list<const pcore::HartVariable*>{&d.DeviceVariable10Unit, &d.DeviceVariable10Value, &d.PvOffsetValue,
                                            &d.KeyState1, &d.KeyState2, &d.KeyState3})
        EXPECT_TRUE(kept->IsValid());
    // The loop shows that the six records survive; the total shows that nothing else did. Variable
    // 9 and the four records from 144 must therefore have gone stale.
    EXPECT_EQ(pcore_test::ValidCount(d), 6);
}

TEST(WDConversions, CelsiusToTheRangeUnitAndBack) {
    struct Case {
        uint32_t unit;
        double celsius;
        float shown;
    };
    // Unit 33 is 100 x 1.8 + 32 = 212, unit 34 is 100 x 1.8 + 491.67 = 671.67, and unit 35 adds
    // 273.15. Units 32, 36 and 37 and the unlisted 200 pass through unchanged.
    const Case cases[] = {{33, 100, 212.0f}, {34, 100, 671.67f}, {34, 0, 491.67f}, {35, 100, 373.15f}, {37, 100, 100.0f},
                          {32, -40, -40.0f}, {36, 12.5, 12.5f},  {200, 7, 7.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        EXPECT_FLOAT_EQ(praxowd::ConvertFromCelsius(c.celsius, c.unit), c.shown);
        // The shown value is a float, so 671.67 is already rounded and the way back can only come
        // near the start, hence the tolerance.
        EXPECT_NEAR(praxowd::ConvertToCelsius(c.shown, c.unit), c.celsius, 1e-4);
    }
    EXPECT_DOUBLE_EQ(praxowd::ConvertToCelsius(212, 33), 100.0);
    // (211.64 - 32) / 1.8 = 99.8. Double input allows a much tighter limit than the loop above.
    EXPECT_NEAR(praxowd::ConvertToCelsius(211.64, 33), 99.8, 1e-9);
    // The user trim's tables take the same scale.
    PraxoWDDeviceData d;
    // Despite its name, the call here loads a temperature scale: factor and offset are those of
    // unit 34 in the cases above.
    d.SetUnitFactorFromKpa(34);
    EXPECT_DOUBLE_EQ(d.ConversionFactor, 1.8);
    EXPECT_DOUBLE_EQ(d.ConversionOffset, 491.67);
}

TEST(WDSensorTypes, TheListAndTheNamesByCode) {
    const auto table = praxowd::SensorTypeTable();
    ASSERT_EQ(table.size(), 30u);
    // This list has two spaces after the comma where the name table has one for the same code 0.
    // The texts are compared exactly, so the two tables cannot be swapped for each other.
    EXPECT_STREQ(table[0].name, "PT50,  a=385");
    EXPECT_STREQ(table[28].unit, "mv");
    const pcore::EnumEntry* names = praxowd::kSensorTypeNames.data();
    EXPECT_EQ(pcore::GetEnumText(0, names, praxowd::kSensorTypeCount), "PT50, a=385");
    EXPECT_EQ(pcore::GetEnumText(7, names, praxowd::kSensorTypeCount), "PT50,  a=391");
    // Code 16 is a gap in the numbering. The name lookup gives an empty text and the type lookup a
    // null pointer, which callers must test before using the entry.
    EXPECT_EQ(pcore::GetEnumText(16, names, praxowd::kSensorTypeCount), "");
    EXPECT_EQ(praxowd::FindSensorType(16), nullptr);
    ASSERT_NE(praxowd::FindSensorType(130), nullptr);
    EXPECT_STREQ(praxowd::FindSensorType(130)->lowerLimit, "100.0");
    // Every code of the list has a name, and the other way round.
    for (const praxowd::SensorTypeInfo& t : table) {
        SCOPED_TRACE(t.name);
        EXPECT_FALSE(pcore::GetEnumText(t.code, names, praxowd::kSensorTypeCount).empty());
        // Sensor class is decided by code alone: from 128 up it is a thermocouple or millivolt
        // input. A new entry on the wrong side of 128 fails here.
        EXPECT_EQ(praxowd::IsThermocoupleOrMillivolt(t.code), t.code >= 128);
    }
    struct Unit {
        uint8_t code, unit;
    };
    // Codes 4, 5, 136 and 137 get units 37 and 36, which the conversions leave unchanged; 1 and
    // 131 stand for the ordinary types of both classes, shown in degC (32). The cast makes a
    // failure print the code as a number, since a uint8_t streams as a character.
    for (const Unit u : {Unit{4, 37}, Unit{5, 37}, Unit{136, 36}, Unit{137, 36}, Unit{1, 32}, Unit{131, 32}})
        EXPECT_EQ(praxowd::PvUnitForSensorType(u.code), u.unit) << int(u.code);
}

}  // namespace
