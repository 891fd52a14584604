// The level records and their decoder: golden replies of the level
// commands, the walkers of 33, 144/145, 169, 146/147 and 201/202, error and
// short replies, stale marking and the list binding.
#include <gtest/gtest.h>

#include <cstring>

#include "../plugincore/answer_cases.h"
#include "../plugincore/decoder_fixture.h"
#include "language_guard.h"
#include "../plugincore/reply_builder.h"
#include "plugincore/hart_decoder.h"
#include "plugincore/language.h"
#include "plugincore2/level_lists.h"
#include "plugincore2/level_model.h"

namespace {

using pcore_test::Hex;
using pcore_test::LongReply;
using pcore2::LevelDeviceData;

class LevelDecoder : public pcore_test::DecoderTest<LevelDeviceData> {};

TEST_F(LevelDecoder, StartsWithTheServicePinOpenAndEverythingElseStale) {
    EXPECT_TRUE(d.ServicePinValidity.IsValid());
    EXPECT_EQ(d.ServicePinValidity.UInt(), 3600u);
    EXPECT_EQ((std::vector<uint8_t>(d.ServicePinValidity.raw.begin(), d.ServicePinValidity.raw.begin() + 4)),
              Hex("00 00 0E 10"));
    EXPECT_TRUE(d.ServicePinState.IsValid());
    EXPECT_TRUE(d.ServicePinCode.IsValid());
    size_t valid = 0;
    for (const pcore::HartVariable* v : d.AllVariables()) valid += v->IsValid();
    EXPECT_EQ(valid, 3u);
    EXPECT_EQ(d.CustomUnitText.size, 5);
}

TEST_F(LevelDecoder, MagnetBlock146StoresEveryByteAnd147LeavesTheHead) {
    const std::string block = "30 01 02 03 02 A1 01 F4 00 32 00 64 0C C1 0D 0F 00 10 07 D0 00 14";
    Decode(147, block);
    EXPECT_TRUE(d.MagnetBlockByte0.IsStale());
    EXPECT_TRUE(d.MagnetBlockByte1.IsStale());
    EXPECT_EQ(d.MagnetBlockByte2.UInt(), 2u);
    EXPECT_EQ(d.MagnetNumber.UInt(), 2u);
    EXPECT_EQ(d.NsPolarity.UInt(), 0xA1u);
    EXPECT_EQ(d.SignalThreshold.UInt(), 500u);
    EXPECT_EQ(d.DeadZone.UInt(), 50u);
    EXPECT_EQ(d.FloatInterval.UInt(), 100u);
    EXPECT_EQ(d.WorkMode.UInt(), 0xC1u);
    EXPECT_EQ(d.Magnification.UInt(), 5u);  // 0x0D, low three bits
    EXPECT_EQ(d.Magnification.raw[3], 5);
    EXPECT_EQ(d.MagnetBlockWord18.UInt(), 2000u);
    EXPECT_EQ(d.MagnetBlockWord20.UInt(), 20u);
    Decode(146, block);
    EXPECT_EQ(d.MagnetBlockByte0.UInt(), 0x30u);
    EXPECT_EQ(d.MagnetBlockByte1.UInt(), 1u);
}

TEST_F(LevelDecoder, DeviceVariablesOf33SlotByCount) {
    // Four slots: PV, float 1 signal strength, variable 65 byte by byte, an
    // unknown code; a fifth beyond the byte count stays unread.
    const std::string slots = "02 2D 44 7A 00 00  40 39 42 C8 00 00  41 30 A0 A1 A0 32  63 00 00 00 00 00  03 20 41 A0 00 00";
    Decode(33, slots, 0, 26);
    EXPECT_EQ(d.PvUnit.UInt(), 45u);
    EXPECT_FLOAT_EQ(d.PrimaryVariable.Float(), 1000.0f);
    EXPECT_EQ(d.Float1SignalStrengthUnit.UInt(), 0x39u);
    EXPECT_FLOAT_EQ(d.Float1SignalStrength.Float(), 100.0f);
    EXPECT_EQ(d.MagnetBlockByte0.UInt(), 0x30u);
    EXPECT_EQ(d.DeviceVariable65Byte0.UInt(), 0xA0u);
    EXPECT_EQ(d.DeviceVariable65Byte3.UInt(), 0x32u);
    EXPECT_TRUE(d.Temperature.IsStale());
    Decode(33, "", 0, 2);
    EXPECT_TRUE(d.Temperature.IsStale());
    Decode(33, slots);
    EXPECT_FLOAT_EQ(d.Temperature.Float(), 20.0f);
    EXPECT_EQ(d.TemperatureUnit.UInt(), 32u);
}

TEST_F(LevelDecoder, ParametersByCodeReadAndWritten) {
    Decode(144, "01 31 42 48 00 00");
    EXPECT_FLOAT_EQ(d.BottomOffset.Float(), 50.0f);
    Decode(144, "10 AB 3F 80 00 00");
    EXPECT_EQ(d.SoundVelocityTrimUnit.UInt(), 0xABu);
    EXPECT_FLOAT_EQ(d.SoundVelocityTrimCoeff.Float(), 1.0f);
    Decode(144, "24 01 00 00 00 00");
    EXPECT_EQ(d.Ch2OutputSource.UInt(), 1u);
    Decode(144, "41 25 43 48 00 00 20 41 F0 00 00");
    EXPECT_FLOAT_EQ(d.TempTrimLowSensor.Float(), 200.0f);
    EXPECT_EQ(d.TempTrimLowCalibratedUnit.UInt(), 32u);
    EXPECT_FLOAT_EQ(d.TempTrimLowCalibrated.Float(), 30.0f);
    // 145 repeats the guarded request; its coefficient write keeps the unit.
    Decode(145, "5A C3 10 CD 40 00 00 00");
    EXPECT_EQ(d.SoundVelocityTrimUnit.UInt(), 0xABu);
    EXPECT_FLOAT_EQ(d.SoundVelocityTrimCoeff.Float(), 2.0f);
    Decode(145, "5A C3 42 25 43 96 00 00 20 42 C8 00 00");
    EXPECT_FLOAT_EQ(d.TempTrimHighSensor.Float(), 300.0f);
    EXPECT_FLOAT_EQ(d.TempTrimHighCalibrated.Float(), 100.0f);
    // A code outside the table stores nothing.
    Decode(144, "03 31 42 48 00 00");
    EXPECT_TRUE(d.MinimumLevel.IsStale());
}

TEST_F(LevelDecoder, ServicePinAndTrimCollection) {
    Decode(169, "00 01 00 02 04 D2 0E 10");
    EXPECT_EQ(d.ServicePinState.UInt(), 2u);
    EXPECT_EQ(d.ServicePinCode.UInt(), 1234u);
    EXPECT_EQ(d.ServicePinValidity.UInt(), 3600u);
    Decode(169, "01 02 00 05 00 00 00 00");
    EXPECT_EQ(d.WriteProtect.UInt(), 1u);
    EXPECT_EQ(d.ServicePinState.UInt(), 2u);
    Decode(200, "02 00 42 48 00 00");
    EXPECT_TRUE(d.TrimCollectValue.IsStale());
    Decode(200, "03 00 42 48 00 00");
    EXPECT_FLOAT_EQ(d.TrimCollectValue.Float(), 50.0f);
}

TEST_F(LevelDecoder, MakerTrimTablesAndVersionBlock) {
    Decode(202, "05 0A 00 00 41 20 00 00 00 41 A0 00 00");
    EXPECT_FLOAT_EQ(d.UserTrimValue1[10].Float(), 10.0f);
    EXPECT_FLOAT_EQ(d.UserTrimValue2[10].Float(), 20.0f);
    Decode(202, "05 0B 00 00 41 20 00 00 00 41 A0 00 00");
    EXPECT_TRUE(d.UserTrimValue1[11].IsStale());
    Decode(201, "5A C3 06 00 00 00 41 20 00 00 00 41 A0 00 00");
    EXPECT_FLOAT_EQ(d.LowerTrimValue1.Float(), 10.0f);
    EXPECT_FLOAT_EQ(d.LowerTrimValue2.Float(), 20.0f);
    Decode(202, "09 00 00 00 3F 80 00 00 00 40 00 00 00");
    EXPECT_FLOAT_EQ(d.ZeroTrimValue1.Float(), 1.0f);
    EXPECT_FLOAT_EQ(d.ZeroTrimValue2.Float(), 2.0f);
    Decode(202, "00 28 01");
    EXPECT_EQ(d.TrimFlags.UInt(), 0x28u);
    EXPECT_EQ(d.TrimFlags2.UInt(), 1u);
    Decode(202, "FF 12 80 07 00 00 00 00 00");
    EXPECT_EQ(d.EmbeddedSoftwareVersion.UInt(), 0x12u);
    EXPECT_EQ(d.SensorVersion.UInt(), 0x80u);
    EXPECT_EQ(d.SubDeviceId.UInt(), 7u);
}

TEST_F(LevelDecoder, ErrorAndShortRepliesStoreNothing) {
    // An error response code keeps the reply out of the records (the status
    // bytes are kept); a reply shorter than its field leaves it as it was.
    Decode(15, "00 00 31 44 7A 00 00 00 00 00 00 3F 80 00 00 00 00", 0x40);
    EXPECT_EQ(d.ReplyStatus.responseCode, 0x40);
    EXPECT_TRUE(d.PvRangeUnit.IsStale());
    Decode(13, "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 01 02", 0, 2 + 20);
    EXPECT_TRUE(d.Date.IsStale());
    Decode(13, "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 01 02 7C");
    EXPECT_EQ(d.Date.Date().year, 2024);
    EXPECT_EQ(d.Date.Date().month, 2);
    EXPECT_EQ(d.Date.Date().day, 1);
    // A command outside the tables changes only the reply status.
    Decode(40, "41 A0 00 00", 0x00);
    EXPECT_EQ(d.ReplyStatus.byteCount, 6);
    EXPECT_TRUE(d.LoopCurrent.IsStale());
    // Command 11 fills the tag.
    Decode(11, "82 08 20 82 08 20");
    EXPECT_TRUE(d.Tag.IsValid());
}

TEST_F(LevelDecoder, AReplyHoldsItsLayoutOrIsShort) {
    // The least a good reply holds, for its request and its own codes: the
    // fields of the command's table, the parameter's code, unit and value,
    // the sub-code's table, a slot per variable asked, the identity by its
    // revision; an error reply carries no data to check.
    struct Case {
        uint8_t command;
        const char* request;
        size_t least;  // a reply of this many data bytes holds its layout, one fewer does not
    };
    const Case cases[] = {
        {13, "", 21},
        {15, "", 17},
        {128, "", 7},
        {172, "", 22},
        {144, "20", 6},                 // a setting in the unit byte
        {144, "41", 11},                // the temperature trim point
        {145, "5A C3 21 01", 4},        // a setting written
        {33, "00 01 02 03 04 40", 36},  // a slot per variable asked
        {169, "00 00", 4},              // the access state
        {169, "01", 1},                 // the write protection switched
        {202, "5A C3 FF 00 00", 4},     // the version block
        {202, "5A C3 06 00 00", 13},    // the lower trim
        {201, "5A C3 05 02", 15},       // a user-trim point
        {200, "03", 6},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> request = Hex(c.request);
        // The reply repeats the request's codes, then zeros.
        std::vector<uint8_t> data(c.least, 0);
        const size_t echoed = c.command == 202 ? 2 : 0;  // 202 answers without the guard
        for (size_t i = echoed; i < request.size() && i - echoed < data.size(); ++i) data[i - echoed] = request[i];
        for (size_t n : {c.least, c.least - 1}) {
            const std::vector<uint8_t> part(data.begin(), data.begin() + static_cast<long>(n));
            const pcore_test::Frame f = LongReply(c.command, part);
            EXPECT_EQ(pcore::ReplyHoldsItsLayout(c.command, request, f.data(), f.size(), d), n == c.least)
                << int(c.command) << " " << c.request << " with " << n << " bytes";
        }
    }
    // The identity: its revision byte, then the revision's layout.
    const std::vector<uint8_t> rev5 = Hex("FE 00 B1 05 05 01 01 01 00 00 00 01"), rev7 = Hex(
        "FE 00 B1 05 07 01 01 01 00 00 00 01 05 04 00 01 00 60 00 00 00 01");
    for (const auto& [identity, least] : {std::pair{rev5, size_t{12}}, std::pair{rev7, size_t{22}}}) {
        const pcore_test::Frame whole = LongReply(0, identity);
        const pcore_test::Frame cut = LongReply(0, std::vector<uint8_t>(identity.begin(), identity.begin() + least - 1));
        EXPECT_TRUE(pcore::ReplyHoldsItsLayout(0, {}, whole.data(), whole.size(), d)) << least;
        EXPECT_FALSE(pcore::ReplyHoldsItsLayout(0, {}, cut.data(), cut.size(), d)) << least;
    }
    const pcore_test::Frame none = LongReply(0, {});
    EXPECT_FALSE(pcore::ReplyHoldsItsLayout(0, {}, none.data(), none.size(), d));
    // 15 of universal revision 6 on holds the analog channel flags.
    d.UniversalRevision.SetValue(7);
    const pcore_test::Frame rev5Range = LongReply(15, std::vector<uint8_t>(17, 0));
    EXPECT_FALSE(pcore::ReplyHoldsItsLayout(15, {}, rev5Range.data(), rev5Range.size(), d));
    // A refusal is checked elsewhere.
    const pcore_test::Frame refused = LongReply(13, {}, 7);
    EXPECT_TRUE(pcore::ReplyHoldsItsLayout(13, {}, refused.data(), refused.size(), d));
}

TEST_F(LevelDecoder, StaleMarkingKeepsTheExemptRecords) {
    Decode(144, "0B 31 42 48 00 00");
    Decode(144, "0C 20 41 A0 00 00");
    Decode(155, "41 A8 00 00 40 6C CC CD 41 A4 00 00 40 73 33 33");
    Decode(1, "2D 44 7A 00 00");
    Decode(147, "30 01 02 03 02 A1 01 F4 00 32 00 64 0C C1 0D 0F 00 10 07 D0 00 14");
    d.MarkAllStale();
    using Records = std::initializer_list<const pcore::HartVariable*>;
    for (const pcore::HartVariable* kept : Records{&d.AdditionalOffset, &d.TempRangeLowerUnit, &d.TempRangeLower,
                                            &d.HighAlarmCurrent, &d.LowSaturationCurrent, &d.MagnetBlockWord16,
                                            &d.MagnetBlockWord18, &d.MagnetBlockWord20})
        EXPECT_TRUE(kept->IsValid());
    for (const pcore::HartVariable* gone : Records{&d.PrimaryVariable, &d.PvUnit, &d.MagnetNumber, &d.ServicePinValidity})
        EXPECT_TRUE(gone->IsStale());
    EXPECT_EQ(d.staleExempt.size(), 24u);
}

TEST(LevelLists, BindingWithAndWithoutDictionaryTexts) {
    LevelDeviceData d;
    const marbolt_test::LanguageGuard language;
    pcore::g_LanguageDictionary.dictPath.clear();
    pcore::g_LanguageDictionary.missingTextEmpty = true;
    pcore2::BindEnumTables(d);
    const auto& units = pcore2::Lists().hartUnits;
    EXPECT_EQ(units[176].code, 251);
    EXPECT_EQ(units[178].code, 253);
    d.Float2SensorUnit.SetValue(252);
    d.Float1SensorUnit.SetValue(252);
    EXPECT_EQ(d.Float2SensorUnit.FormatText(), "");  // the first 177 entries
    EXPECT_EQ(d.Float1SensorUnit.FormatText(), "Unknown");
    d.PvRangeUnit.SetValue(45);
    EXPECT_EQ(d.PvRangeUnit.FormatText(), "");  // no dictionary: empty text
    d.TemperatureUnit.SetValue(45);
    EXPECT_EQ(d.TemperatureUnit.FormatText(), "m");  // the fixed text stays
    d.NsPolarity.SetValue(160);
    EXPECT_EQ(d.NsPolarity.FormatText(), "N");
    EXPECT_EQ(d.EngineeringPressure.TableCount(), 21);
    EXPECT_EQ(d.Display1Decimals.TableCount(), 5);
}

}  // namespace

// A level model's maker reply names its sub-code, and a user-trim point its
// point; the bytes after other sub-codes are values. A parameter's read and
// write name its code, a reading its selector.
TEST_F(LevelDecoder, AMakerReplyAnswersItsOwnRequestOnly) {
    const pcore_test::AnswerCase cases[] = {
        {202, "5A C3 05 02 00", "05 02 00", true},
        {202, "5A C3 05 02 00", "05 03 00", false},
        {202, "5A C3 06 00 00", "07 00 00", false},
        {202, "5A C3 04 00 00", "04 01 00", true},  // no table of the level models
        {202, "5A C3 FF 00 00", "FF 01 02 03", true},
        {201, "5A C3 05 02", "5A C3 05 02", true},
        {201, "5A C3 05 02", "5A C3 05 01", false},
        {201, "5A C3 FF", "5A C3 00", false},
        {201, "5A C3 50 01", "5A C3 50 07", true},  // the signal check's result
        {144, "20", "20 00 00 00 80 3F", true},
        {144, "20", "21 00 00 00 80 3F", false},  // another parameter
        {145, "5A C3 20 00 00 00 80 3F", "5A C3 20 00 00 00 80 3F", true},
        {145, "5A C3 20 00 00 00 80 3F", "5A C3 21 00 00 00 80 3F", false},
        {145, "5A C3 40 01", "5A C3 40 00", true},  // the mode is a value
        {200, "03", "03 31 00 00 80 3F", true},
        {200, "03", "01 31 00 00 80 3F", false},    // another reading
        {166, "01", "02 00", false},
    };
    pcore_test::ExpectAnswers(d, cases);
}
