// Golden replies, written by hand from the command layouts, decoded into the
// device variables.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "plugincore/hart_decoder.h"
#include "plugincore/maker_commands.h"
#include "appended_bytes.h"
#include "reply_builder.h"

using namespace pcore;
using pcore_test::CountValid;
using pcore_test::Frame;
using pcore_test::Hex;
using pcore_test::LongReply;

namespace {

struct DecodeCase {
    const char* name;
    uint8_t command;
    const char* data;
    int validCount;  // variables valid afterwards, so a stray store shows
    std::function<void(const HartDeviceData&)> check;
};

std::string Text(const HartTextVariable& v) {
    return std::string(reinterpret_cast<const char*>(v.TextBytes()), static_cast<size_t>(v.size));
}

const DecodeCase kCases[] = {
    {"cmd0_hart5", 0, "FE E1 45 05 05 03 02 10 00 12 34 56", 9,
     [](const HartDeviceData& d) {
         EXPECT_EQ(d.ManufacturerId.UInt(), 0xE1u);
         EXPECT_EQ(d.ManufacturerId.raw[3], 0xE1);
         EXPECT_EQ(d.ManufacturerId.raw[0], 0x00);
         EXPECT_EQ(d.DeviceType.UInt(), 0x45u);
         EXPECT_EQ(d.MinPreambles.UInt(), 5u);
         EXPECT_EQ(d.UniversalRevision.UInt(), 5u);
         EXPECT_EQ(d.DeviceRevision.UInt(), 3u);
         EXPECT_EQ(d.SoftwareRevision.UInt(), 2u);
         EXPECT_EQ(d.HardwareRevision.UInt(), 0x10u);
         EXPECT_EQ(d.DeviceFlags.UInt(), 0u);
         EXPECT_EQ(d.DeviceId.UInt(), 0x123456u);
         EXPECT_FALSE(d.ResponsePreambles.IsValid());
     }},
    {"cmd0_hart7", 0, "FE E1 23 05 07 01 04 0A 01 AB CD EF 05 03 00 2A 01 60 A7 60 A8 01", 15,
     [](const HartDeviceData& d) {
         EXPECT_EQ(d.DeviceType.UInt(), 0xE123u);
         EXPECT_EQ(d.UniversalRevision.UInt(), 7u);
         EXPECT_EQ(d.SoftwareRevision.UInt(), 4u);
         EXPECT_EQ(d.DeviceId.UInt(), 0xABCDEFu);
         EXPECT_EQ(d.ResponsePreambles.UInt(), 5u);
         EXPECT_EQ(d.MaxDeviceVariables.UInt(), 3u);
         EXPECT_EQ(d.ConfigChangeCounter.UInt(), 0x2Au);
         EXPECT_EQ(d.ExtendedDeviceStatus.UInt(), 1u);
         EXPECT_EQ(d.ManufacturerId.UInt(), 0x60A7u);
         EXPECT_EQ(d.PrivateLabelDistributor.UInt(), 0x60A8u);
         EXPECT_EQ(d.DeviceProfile.UInt(), 1u);
     }},
    {"cmd0_revision6_stores_nothing", 0, "FE E1 23 05 06 01 04 0A 01 AB CD EF", 0, nullptr},
    {"cmd1", 1, "0C 41 20 00 00", 2,
     [](const HartDeviceData& d) {
         EXPECT_EQ(d.PvUnit.UInt(), 12u);
         EXPECT_FLOAT_EQ(d.PvValue.Float(), 10.0f);
     }},
    {"cmd2", 2, "41 90 00 00 42 48 00 00", 2,
     [](const HartDeviceData& d) {
         EXPECT_FLOAT_EQ(d.LoopCurrent.Float(), 18.0f);
         EXPECT_FLOAT_EQ(d.PercentOfRange.Float(), 50.0f);
     }},
    {"cmd6", 6, "03", 1, [](const HartDeviceData& d) { EXPECT_EQ(d.PollingAddress.UInt(), 3u); }},
    {"cmd7", 7, "04 01", 2,
     [](const HartDeviceData& d) {
         EXPECT_EQ(d.PollingAddress.UInt(), 4u);
         EXPECT_EQ(d.LoopCurrentMode.UInt(), 1u);
     }},
    {"cmd12", 12, "50 54 D4 50 54 D4 50 54 D4 50 54 D4 50 54 D4 50 54 D4 50 54 D4 50 54 D4", 1,
     [](const HartDeviceData& d) {
         EXPECT_EQ(d.Message.raw[0], 0x50);
         EXPECT_EQ(d.Message.TextBytes()[23], 0xD4);  // packed bytes kept as they came
     }},
    {"cmd18", 18, "50 54 D4 50 54 D4  41 42 43 44 45 46 47 48 49 4A 4B 4C  1F 0C 7C", 3,
     [](const HartDeviceData& d) {
         EXPECT_EQ(d.Tag.raw[2], 0xD4);
         EXPECT_EQ(Text(d.Descriptor), "ABCDEFGHIJKL");
         EXPECT_EQ(d.Date.Date().year, 2024);
         EXPECT_EQ(d.Date.Date().month, 12);
         EXPECT_EQ(d.Date.Date().day, 31);
     }},
    {"cmd14", 14, "01 02 03 0C 44 7A 00 00 C4 7A 00 00 40 A0 00 00", 5,
     [](const HartDeviceData& d) {
         EXPECT_EQ(d.SensorSerialNumber.UInt(), 0x010203u);
         EXPECT_EQ(d.SensorLimitsUnit.UInt(), 12u);
         EXPECT_FLOAT_EQ(d.UpperSensorLimit.Float(), 1000.0f);
         EXPECT_FLOAT_EQ(d.LowerSensorLimit.Float(), -1000.0f);
         EXPECT_FLOAT_EQ(d.MinimumSpan.Float(), 5.0f);
     }},
    {"cmd15", 15, "00 01 0C 42 C8 00 00 00 00 00 00 3F 80 00 00 00 FA", 8,
     [](const HartDeviceData& d) {
         EXPECT_EQ(d.TransferFunction.UInt(), 1u);
         EXPECT_EQ(d.RangeUnit.UInt(), 12u);
         EXPECT_FLOAT_EQ(d.UpperRangeValue.Float(), 100.0f);
         EXPECT_FLOAT_EQ(d.LowerRangeValue.Float(), 0.0f);
         EXPECT_FLOAT_EQ(d.Damping.Float(), 1.0f);
         EXPECT_EQ(d.WriteProtect.UInt(), 0u);
         EXPECT_EQ(d.PrivateLabelCode.UInt(), 0xFAu);
     }},
    {"cmd19", 19, "0A 0B 0C", 1, [](const HartDeviceData& d) { EXPECT_EQ(d.FinalAssemblyNumber.UInt(), 0x0A0B0Cu); }},
    {"cmd20", 20,
     "4C 4F 4E 47 20 54 41 47 20 30 31 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 58", 1,
     [](const HartDeviceData& d) {
         EXPECT_EQ(d.LongTag.GetAnsiText().size(), 32u);
         EXPECT_EQ(d.LongTag.GetAnsiText().substr(0, 11), "LONG TAG 01");
     }},
    {"cmd34", 34, "40 00 00 00", 1, [](const HartDeviceData& d) { EXPECT_FLOAT_EQ(d.Damping.Float(), 2.0f); }},
    {"cmd35", 35, "07 41 20 00 00 C1 20 00 00", 3,
     [](const HartDeviceData& d) {
         EXPECT_EQ(d.RangeUnit.UInt(), 7u);
         EXPECT_FLOAT_EQ(d.UpperRangeValue.Float(), 10.0f);
         EXPECT_FLOAT_EQ(d.LowerRangeValue.Float(), -10.0f);
     }},
    {"cmd44", 44, "05", 1, [](const HartDeviceData& d) { EXPECT_EQ(d.RangeUnit.UInt(), 5u); }},
    {"cmd47", 47, "01", 1, [](const HartDeviceData& d) { EXPECT_EQ(d.TransferFunction.UInt(), 1u); }},
    {"cmd49", 49, "00 30 39", 1, [](const HartDeviceData& d) { EXPECT_EQ(d.SensorSerialNumber.UInt(), 12345u); }},
    {"cmd53", 53, "01 21", 1, [](const HartDeviceData& d) { EXPECT_EQ(d.SensorTemperatureUnit.UInt(), 33u); }},
    {"cmd53_too_short", 53, "01", 0, nullptr},
    {"cmd53_other_variable", 53, "02 21", 0, nullptr},
    {"cmd54", 54, "01 00 00 00 20 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", 1,
     [](const HartDeviceData& d) { EXPECT_EQ(d.SensorTemperatureUnit.UInt(), 32u); }},
    {"cmd54_too_short", 54, "01 00 00 00 20 00 00 00", 0, nullptr},
    {"cmd128", 128, "0D 02 0A 01 02 03 04 05 01 02 03 11 12", 13,
     [](const HartDeviceData& d) {
         EXPECT_EQ(d.FlangeType.UInt(), 0x0Du);
         EXPECT_EQ(d.IsolatorMaterial.UInt(), 3u);
         EXPECT_EQ(d.InfoByte11.UInt(), 0x11u);
         EXPECT_EQ(d.InfoByte12.UInt(), 0x12u);
     }},
    {"cmd129_skips_info_bytes", 129, "0D 02 0A 01 02 03 04 05 01 02 03 11 12", 11,
     [](const HartDeviceData& d) {
         EXPECT_EQ(d.RemoteSealCount.UInt(), 1u);
         EXPECT_FALSE(d.InfoByte11.IsValid());
     }},
    {"cmd132", 132, "A5 3C 00 00 0C 43 48 00 00 C3 48 00 00", 3,
     [](const HartDeviceData& d) {
         EXPECT_EQ(d.SensorLimitsUnit.UInt(), 12u);
         EXPECT_FLOAT_EQ(d.UpperSensorLimit.Float(), 200.0f);
         EXPECT_FLOAT_EQ(d.LowerSensorLimit.Float(), -200.0f);
     }},
    {"cmd189", 189, "41 A8 00 00 40 60 00 00 41 A4 00 00 40 70 00 00", 4,
     [](const HartDeviceData& d) {
         EXPECT_FLOAT_EQ(d.AlarmHighCurrent.Float(), 21.0f);
         EXPECT_FLOAT_EQ(d.AlarmLowCurrent.Float(), 3.5f);
         EXPECT_FLOAT_EQ(d.SaturationHighCurrent.Float(), 20.5f);
         EXPECT_FLOAT_EQ(d.SaturationLowCurrent.Float(), 3.75f);
     }},
    {"cmd162", 162, "01", 1, [](const HartDeviceData& d) { EXPECT_EQ(d.FaultCurrentDirection.UInt(), 1u); }},
    {"cmd164", 164, "02 01 03 04", 4,
     [](const HartDeviceData& d) {
         EXPECT_EQ(d.LcdVariable1.UInt(), 2u);
         EXPECT_EQ(d.LcdDecimals2.UInt(), 4u);
     }},
    {"cmd166_cutoff", 166, "00 01 3F 00 00 00", 2,
     [](const HartDeviceData& d) {
         EXPECT_EQ(d.CutoffByte.UInt(), 1u);
         EXPECT_FLOAT_EQ(d.CutoffValue.Float(), 0.5f);
     }},
    {"cmd166_density", 166, "01 5B 3F 4C CC CD", 2,
     [](const HartDeviceData& d) {
         EXPECT_EQ(d.DensityUnit.UInt(), 0x5Bu);
         EXPECT_FLOAT_EQ(d.MediumDensity.Float(), 0.8f);
     }},
    {"cmd167_sub9", 167, "09 00 40 40 00 00", 1, [](const HartDeviceData& d) { EXPECT_FLOAT_EQ(d.Sub9Value.Float(), 3.0f); }},
    {"cmd166_sub10", 166, "0A 07", 1, [](const HartDeviceData& d) { EXPECT_EQ(d.CutoffMode.UInt(), 7u); }},
    {"cmd166_sub11", 166, "0B 01", 1, [](const HartDeviceData& d) { EXPECT_EQ(d.PressureDirection.UInt(), 1u); }},
    {"cmd166_sub12", 166, "0C 01", 1, [](const HartDeviceData& d) { EXPECT_EQ(d.SqrtMode.UInt(), 1u); }},
    {"cmd166_sub13", 166, "0D 01", 1, [](const HartDeviceData& d) { EXPECT_EQ(d.LcdTemperatureDisplay.UInt(), 1u); }},
    {"cmd166_sub33", 166, "21 00 40 80 00 00", 1, [](const HartDeviceData& d) { EXPECT_FLOAT_EQ(d.Sub33Value.Float(), 4.0f); }},
    {"cmd166_unknown_sub", 166, "02 01 40 80 00 00", 0, nullptr},
    {"cmd169", 169, "01", 1, [](const HartDeviceData& d) { EXPECT_EQ(d.WriteProtect.UInt(), 1u); }},
    {"cmd201_trim_state", 201, "5A C3 00 3F 05", 2,
     [](const HartDeviceData& d) {
         EXPECT_EQ(d.TrimFlags.UInt(), 0x3Fu);
         EXPECT_EQ(d.TrimDirectionFlags.UInt(), 0x05u);
     }},
    {"cmd201_line_point", 201, "5A C3 04 02 00 0C 41 20 00 00 0C 42 C8 00 00 0C 00 00 00 00", 2,
     [](const HartDeviceData& d) {
         EXPECT_FLOAT_EQ(d.LineTrimCollected[2].Float(), 10.0f);
         EXPECT_FLOAT_EQ(d.LineTrimReference[2].Float(), 100.0f);
     }},
    {"cmd201_version_sub_not_stored", 201, "5A C3 FF 01 02 03", 0, nullptr},
    {"cmd202_trim_state", 202, "00 21 0C", 2, [](const HartDeviceData& d) { EXPECT_EQ(d.TrimFlags.UInt(), 0x21u); }},
    {"cmd202_line_point", 202, "04 03 00 0C 41 20 00 00 0C 42 C8 00 00 0C 00 00 00 00", 2,
     [](const HartDeviceData& d) {
         EXPECT_FLOAT_EQ(d.LineTrimCollected[3].Float(), 10.0f);
         EXPECT_FLOAT_EQ(d.LineTrimReference[3].Float(), 100.0f);
     }},
    {"cmd202_line_point_index15_ignored", 202, "04 0F 00 0C 41 20 00 00 0C 42 C8 00 00", 0, nullptr},
    {"cmd202_user_point", 202, "05 01 00 0C 3F 80 00 00 0C 40 00 00 00", 2,
     [](const HartDeviceData& d) {
         EXPECT_FLOAT_EQ(d.UserTrimValueA[1].Float(), 1.0f);
         EXPECT_FLOAT_EQ(d.UserTrimValueB[1].Float(), 2.0f);
     }},
    {"cmd202_counts", 202, "01 05 07", 2,
     [](const HartDeviceData& d) {
         EXPECT_EQ(d.TempCompTemperatureCount.UInt(), 5u);
         EXPECT_EQ(d.TempCompPressureCount.UInt(), 7u);
     }},
    {"cmd202_lower_trim", 202, "06 00 00 0C 3F 80 00 00 0C 40 00 00 00", 2,
     [](const HartDeviceData& d) { EXPECT_FLOAT_EQ(d.LowerTrimValue2.Float(), 2.0f); }},
    {"cmd202_upper_trim", 202, "07 00 00 0C 3F 80 00 00 0C 40 00 00 00", 2,
     [](const HartDeviceData& d) { EXPECT_FLOAT_EQ(d.UpperTrimValue1.Float(), 1.0f); }},
    {"cmd202_zero_shift", 202, "09 00 00 0C BF 00 00 00", 1,
     [](const HartDeviceData& d) { EXPECT_FLOAT_EQ(d.ZeroShiftValue.Float(), -0.5f); }},
    {"cmd202_temperature", 202, "0B 0A 00 20 41 A0 00 00 20 42 20 00 00", 2,
     [](const HartDeviceData& d) {
         EXPECT_FLOAT_EQ(d.TempCompTemperatureA[10].Float(), 20.0f);
         EXPECT_FLOAT_EQ(d.TempCompTemperatureB[10].Float(), 40.0f);
     }},
    {"cmd202_pressure_ref_group4", 202, "0C 04 00 0C 3F 80 00 00 0C 40 00 00 00 0C 40 40 00 00", 3,
     [](const HartDeviceData& d) {
         EXPECT_FLOAT_EQ(d.TempCompPressureReference[12].Float(), 1.0f);
         EXPECT_FLOAT_EQ(d.TempCompPressureReference[14].Float(), 3.0f);
     }},
    {"cmd202_pressure_ref_group5_ignored", 202, "0C 05 00 0C 3F 80 00 00 0C 40 00 00 00 0C 40 40 00 00", 0, nullptr},
    {"cmd202_cells", 202, "0D 02 01 0C 3F 80 00 00 0C 40 00 00 00 0C 40 40 00 00", 3,
     [](const HartDeviceData& d) {
         EXPECT_FLOAT_EQ(d.TempCompCells[2 * 15 + 3].Float(), 1.0f);
         EXPECT_FLOAT_EQ(d.TempCompCells[2 * 15 + 5].Float(), 3.0f);
     }},
    {"cmd202_sensor_front_end", 202, "44 4D", 1,
     [](const HartDeviceData& d) { EXPECT_EQ(d.ExcitationCurrentCode.UInt(), 0x4Du); }},
    {"cmd202_version", 202, "FF 01 02 03", 3,
     [](const HartDeviceData& d) {
         EXPECT_EQ(d.MakerVersion1.UInt(), 1u);
         EXPECT_EQ(d.MakerVersion2.UInt(), 2u);
         EXPECT_EQ(d.MakerVersion3.UInt(), 3u);
     }},
    {"cmd233_two_entries", 233, "02 0C 3F 80 00 00 81 0C 40 00 00 00", 4,
     [](const HartDeviceData& d) {
         EXPECT_FLOAT_EQ(d.PvValue.Float(), 1.0f);
         EXPECT_EQ(d.PvUnit.UInt(), 12u);
         EXPECT_FLOAT_EQ(d.DevVar81Value.Float(), 2.0f);
     }},
    {"cmd233_unknown_code_skipped", 233, "07 0C 3F 80 00 00 00 27 41 80 00 00 83 20 40 00 00 00", 2,
     [](const HartDeviceData& d) {
         EXPECT_FLOAT_EQ(d.LoopCurrent.Float(), 16.0f);
         EXPECT_FLOAT_EQ(d.DevVar83Value.Float(), 2.0f);
     }},
    {"cmd233_empty", 233, "", 0, nullptr},
    {"cmd233_entry_cut_off", 233, "02 0C 3F 80 00 00 03 20 41", 2,
     [](const HartDeviceData& d) { EXPECT_FALSE(d.SensorTemperature.IsValid()); }},
    {"cmd238_guarded", 238, "7E 81 40 00 00 00 6D 6D 48 32 4F 00", 2,
     [](const HartDeviceData& d) {
         EXPECT_FLOAT_EQ(d.CustomUnitFactor.Float(), 2.0f);
         EXPECT_EQ(d.CustomUnitText.GetAnsiText(), "mmH2O");
     }},
    {"cmd239_wrong_guard", 239, "7E 80 40 00 00 00 6D 6D 48 32 4F 00", 0, nullptr},
    {"cmd244", 244, "01 02 04", 3, [](const HartDeviceData& d) { EXPECT_EQ(d.KeyState3.UInt(), 4u); }},
    {"cmd253", 253,
     "51 52 4F 51 4F 52 56 41 54 2D 47 45 4E 55 49 4E 45 01 "
     "30 31 32 33 34 35 36 37 38 39 41 42 43 44 45 46",
     4,
     [](const HartDeviceData& d) {
         EXPECT_EQ(Text(d.AuthMarker), "QRO");
         EXPECT_EQ(Text(d.AuthTextA), "QORVAT-GENUINE");
         EXPECT_EQ(d.AuthFlag.TextBytes()[0], 0x01);
         EXPECT_EQ(Text(d.AuthTextB), "0123456789ABCDEF");
     }},
    {"cmd40_stores_nothing", 40, "41 80 00 00", 0, nullptr},
    {"cmd254_stores_only_status", 254, "01 02 03 04", 0, nullptr},
};

class GoldenReply : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(GoldenReply, DecodesIntoVariables) {
    const DecodeCase& c = GetParam();
    auto d = std::make_unique<HartDeviceData>();
    const std::vector<uint8_t> data = Hex(c.data);
    const Frame f = LongReply(c.command, data, 0, 0x40);
    DecodeHartResponse(c.command, f.data(), f.size(), *d);
    EXPECT_EQ(d->ReplyStatus.responseCode, 0);
    EXPECT_EQ(d->ReplyStatus.deviceStatus, 0x40);
    EXPECT_EQ(d->ReplyStatus.byteCount, data.size() + 2);
    EXPECT_EQ(CountValid(*d), c.validCount);
    if (c.check) c.check(*d);
    pcore_test::ExpectAppendedBytesIgnored<HartDeviceData>(c.command, data);
}

INSTANTIATE_TEST_SUITE_P(Commands, GoldenReply, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The reply buffer is reused between transactions: a reply shorter than its
// layout must not store the bytes an earlier reply left behind it.
TEST(ReplyDecoder, ShortReplyStoresOnlyWhatItsByteCountHolds) {
    auto d = std::make_unique<HartDeviceData>();
    Frame f = LongReply(15, Hex("00 01 0C 42 C8 00 00 00 00 00 00 3F 80 00 00 00 FA"));
    DecodeHartResponse(15, f.data(), f.size(), *d);
    d->MarkAllStale();

    pcore_test::WriteLongReply(f, 15, Hex("02 00 07 41 20"));
    DecodeHartResponse(15, f.data(), f.size(), *d);
    EXPECT_TRUE(d->AlarmSelection.IsValid());
    EXPECT_EQ(d->AlarmSelection.UInt(), 2u);
    EXPECT_EQ(d->RangeUnit.UInt(), 7u);
    EXPECT_FALSE(d->UpperRangeValue.IsValid());
    EXPECT_FLOAT_EQ(d->UpperRangeValue.Float(), 100.0f);  // the earlier value, still stale
    EXPECT_FALSE(d->Damping.IsValid());
    EXPECT_FALSE(d->PrivateLabelCode.IsValid());
    EXPECT_EQ(CountValid(*d), 3);
}

TEST(ReplyDecoder, ShortCommand0ReplyKeepsTheIdentityItLacks) {
    auto d = std::make_unique<HartDeviceData>();
    Frame f = LongReply(0, Hex("FE E1 23 05 07 01 04 0A 01 AB CD EF 05 03 00 2A 01 60 A7 60 A8 01"));
    DecodeHartResponse(0, f.data(), f.size(), *d);
    d->MarkAllStale();
    pcore_test::WriteLongReply(f, 0, Hex("FE E1 24 05 07 01 04 0A 01 AB CD"));
    DecodeHartResponse(0, f.data(), f.size(), *d);
    EXPECT_EQ(d->DeviceType.UInt(), 0xE124u);
    EXPECT_FALSE(d->DeviceId.IsValid());
    EXPECT_FALSE(d->ManufacturerId.IsValid());
}

// An error response carries no command data; whatever the buffer holds
// after the status bytes is not the device's answer.
TEST(ReplyDecoder, ErrorResponseCodeStoresOnlyTheStatus) {
    for (uint8_t rc : {uint8_t{0x02}, uint8_t{0x07}, uint8_t{0x10}, uint8_t{0x20}, uint8_t{0x40}, uint8_t{0x82}}) {
        SCOPED_TRACE(static_cast<int>(rc));
        auto d = std::make_unique<HartDeviceData>();
        const Frame f = LongReply(1, Hex("0C 41 20 00 00"), rc, 0x11);
        DecodeHartResponse(1, f.data(), f.size(), *d);
        EXPECT_EQ(d->ReplyStatus.responseCode, rc);
        EXPECT_EQ(d->ReplyStatus.deviceStatus, 0x11);
        EXPECT_EQ(CountValid(*d), 0);
    }
}

TEST(ReplyDecoder, WarningResponseCodeStillCarriesData) {
    auto d = std::make_unique<HartDeviceData>();
    const Frame f = LongReply(35, Hex("0C 41 20 00 00 00 00 00 00"), 0x08);
    DecodeHartResponse(35, f.data(), f.size(), *d);
    EXPECT_TRUE(d->UpperRangeValue.IsValid());
}

TEST(ReplyDecoder, ShortFrameIdentityReplyGoesToTheCommand0Decoder) {
    auto d = std::make_unique<HartDeviceData>();
    // Short frame: delimiter 0x06, one address byte, command, byte count, status.
    Frame f{};
    const auto bytes = Hex("06 80 00 0E 00 00 FE E1 45 05 05 03 02 10 00 12 34 56");
    std::copy(bytes.begin(), bytes.end(), f.begin());
    DecodeReplyFrame(0, f.data(), f.size(), *d);
    EXPECT_EQ(d->DeviceType.UInt(), 0x45u);
    EXPECT_EQ(d->DeviceId.UInt(), 0x123456u);

    auto other = std::make_unique<HartDeviceData>();
    DecodeReplyFrame(1, f.data(), f.size(), *other);  // short frame of another command: ignored
    EXPECT_EQ(CountValid(*other), 0);
}

TEST(ReplyDecoder, ByteCountBeyondTheBufferIsCutToIt) {
    auto d = std::make_unique<HartDeviceData>();
    Frame f = LongReply(1, Hex("0C 41 20 00 00"));
    DecodeHartResponse(1, f.data(), 12, *d);  // only two data bytes present
    EXPECT_TRUE(d->PvUnit.IsValid());
    EXPECT_FALSE(d->PvValue.IsValid());
}

}  // namespace
