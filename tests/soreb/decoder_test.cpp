// The float transmitter's records and reply decoder: the start values, the
// stale marking of code 163 and of a work-mode change, the tables of code
// 168, and the decoding command by command and sub-code by sub-code, with
// replies that carry fewer bytes than a layout or an error code.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "marbolt/maker_values.h"
#include "platform/text.h"
#include "plugincore/hart_decoder.h"
#include "plugincore/hart_variables.h"
#include "plugincore/page_routines.h"
#include "plugincore/plugin_interface.h"
#include "soreb/device_data.h"
#include "soreb/formatting.h"
#include "soreb/pages.h"
#include "soreb/tables.h"

const pcore::PluginModel& pcore::ThisPluginModel() { return soreb::Model(); }

namespace {

using soreb::Data;
using soreb::SorebDeviceData;
using Records = std::initializer_list<pcore::HartVariable*>;

std::vector<uint8_t> F(float f) {
    uint32_t b;
    std::memcpy(&b, &f, 4);
    return {static_cast<uint8_t>(b >> 24), static_cast<uint8_t>(b >> 16), static_cast<uint8_t>(b >> 8),
            static_cast<uint8_t>(b)};
}

std::vector<uint8_t> Cat(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> r;
    for (const auto& p : parts) r.insert(r.end(), p.begin(), p.end());
    return r;
}

const std::vector<uint8_t> kGuard = {marbolt::maker::kMakerGuard[0], marbolt::maker::kMakerGuard[1]};

class SorebDecoder : public ::testing::Test {
protected:
    void SetUp() override {
        for (pcore::HartVariable* v : d.AllVariables()) v->status = pcore::kVariableStale;
    }
    // A long-frame reply of the data with response code rc.
    void Reply(uint8_t command, const std::vector<uint8_t>& data, uint8_t rc = 0) {
        std::array<uint8_t, marbolt::kHartReplyBufferSize> frame{};
        frame.fill(0xEE);  // what an earlier reply left behind
        frame[0] = 0x86;
        frame[6] = command;
        frame[7] = static_cast<uint8_t>(data.size() + 2);
        frame[8] = rc;
        frame[9] = 0x40;
        std::copy(data.begin(), data.end(), frame.begin() + 10);
        pcore::DecodeHartResponse(command, frame.data());
    }
    SorebDeviceData& d = Data();
};

TEST(SorebRecords, StartValues) {
    SorebDeviceData& d = Data();
    EXPECT_TRUE(d.PinValidityTime.IsValid());
    EXPECT_EQ(d.PinValidityTime.UInt(), 3600u);
    EXPECT_EQ(std::vector<uint8_t>(d.PinValidityTime.raw.begin(), d.PinValidityTime.raw.begin() + 4),
              (std::vector<uint8_t>{0x00, 0x00, 0x0E, 0x10}));
    EXPECT_TRUE(d.PinState.IsValid());
    EXPECT_EQ(d.PinState.UInt(), 0u);
    EXPECT_TRUE(d.WorkMode.IsStale());
    EXPECT_EQ(d.WorkMode.UInt(), 0u);
}

// 163 keeps the self-test keys and the display language; a work-mode
// change keeps the identity, the PIN and the keys.
TEST_F(SorebDecoder, TheTwoStaleMarkings) {
    Reply(244, {1, 2, 3});
    Reply(202, {0xC8, 1});
    Reply(169, {0, 1, 0xFE, 2, 0x04, 0xD2, 0x0E, 0x10});
    Reply(15, std::vector<uint8_t>(17, 0));
    d.DeviceId.SetValue(0x123456);
    pcore::MarkAllVariablesStale();
    for (pcore::HartVariable* v : Records{&d.KeyStates, &d.KeyTestByte1, &d.KeyTestByte2, &d.DisplayLanguage})
        EXPECT_TRUE(v->IsValid());
    for (pcore::HartVariable* v : Records{&d.PinValidityTime, &d.PinState, &d.WriteProtect, &d.DeviceId})
        EXPECT_TRUE(v->IsStale());

    Reply(202, {0xC8, 1});
    Reply(169, {0, 1, 0xFE, 2, 0x04, 0xD2, 0x0E, 0x10});
    Reply(15, std::vector<uint8_t>(17, 0));
    d.DeviceId.SetValue(0x123456);
    d.MarkStaleAfterModeChange();
    for (pcore::HartVariable* v : Records{&d.DeviceId, &d.PinState, &d.PinCode, &d.PinValidityTime, &d.KeyStates})
        EXPECT_TRUE(v->IsValid());
    for (pcore::HartVariable* v : Records{&d.DisplayLanguage, &d.WriteProtect, &d.Damping}) EXPECT_TRUE(v->IsStale());
}

// After the unit-text overrides code 243 of the unit table carries the
// float volume unit's text; 244 is still not in the table.
TEST(SorebTables, UnitTextOverrides) {
    soreb::InitialiseTables(Data());
    const soreb::SorebLists& l = soreb::Lists();
    ASSERT_EQ(l.units.size(), 185u);
    const pcore::EnumEntry* cm3 = soreb::FindEntry(l.units, 243);
    ASSERT_TRUE(cm3);
    EXPECT_EQ(cm3->Text(), l.floatVolumeUnits[0].Text());
    EXPECT_EQ(soreb::FindEntry(l.units, 244), nullptr);
    // The first and last rows as the table lists them.
    EXPECT_EQ(l.units[0].code, 32);
    EXPECT_EQ(l.units[184].code, 253);
    EXPECT_EQ(Data().RangeUnit.TableCount(), 185);
    EXPECT_EQ(Data().DevVar5Unit.TableCount(), 13);
    EXPECT_EQ(Data().WorkMode.TableCount(), 2);
}

TEST_F(SorebDecoder, CommandThirtyThreeSlotsByCode) {
    // Codes 2, 3, 0, 9: PV from slot 0, current from slot 2.
    Reply(33, Cat({{2, 19}, F(12.5f), {3, 32}, F(99.0f), {0, 39}, F(8.0f), {9, 57}, F(77.0f)}));
    EXPECT_FLOAT_EQ(d.PrimaryValue.Float(), 12.5f);
    EXPECT_EQ(d.PrimaryValueUnit.UInt(), 19u);
    EXPECT_FLOAT_EQ(d.LoopCurrent.Float(), 8.0f);
    EXPECT_TRUE(d.PercentOfRange.IsStale());
    EXPECT_TRUE(d.DevVar4Value.IsStale());
    // Codes 4 to 7 and a fifth slot, which is not read.
    Reply(33, Cat({{4, 49}, F(1.0f), {5, 43}, F(2.0f), {6, 32}, F(3.0f), {7, 57}, F(4.0f), {1, 57}, F(5.0f)}));
    EXPECT_FLOAT_EQ(d.DevVar4Value.Float(), 1.0f);
    EXPECT_EQ(d.DevVar5Unit.UInt(), 43u);
    EXPECT_FLOAT_EQ(d.DevVar6Value.Float(), 3.0f);
    EXPECT_FLOAT_EQ(d.DevVar7Value.Float(), 4.0f);
    EXPECT_TRUE(d.PercentOfRange.IsStale());
    // A slot the byte count cuts off stores nothing.
    Reply(33, Cat({{1, 57}, F(50.0f), {4, 49}, {0x40, 0x20}}));
    EXPECT_FLOAT_EQ(d.PercentOfRange.Float(), 50.0f);
    EXPECT_FLOAT_EQ(d.DevVar4Value.Float(), 1.0f);
}

// The characteristic groups: 144 with the medium byte in the medium
// groups, 145 echoing the write without it.
TEST_F(SorebDecoder, CharacteristicGroups) {
    Reply(144, Cat({{0, 1, 91}, F(0.8f), {92}, F(7.9f)}));
    EXPECT_EQ(d.MediumType.UInt(), 1u);
    EXPECT_EQ(d.LiquidDensityUnit.UInt(), 91u);
    EXPECT_FLOAT_EQ(d.LiquidDensity.Float(), 0.8f);
    EXPECT_EQ(d.FloatDensityUnit.UInt(), 92u);
    EXPECT_FLOAT_EQ(d.FloatDensity.Float(), 7.9f);
    // 145 sub-code 0 leaves MediumType as it was.
    Reply(145, Cat({kGuard, {0, 95}, F(0.7f), {96}, F(6.5f)}));
    EXPECT_EQ(d.MediumType.UInt(), 1u);
    EXPECT_EQ(d.LiquidDensityUnit.UInt(), 95u);
    EXPECT_FLOAT_EQ(d.FloatDensity.Float(), 6.5f);

    Reply(144, Cat({{1, 0, 91}, F(1.2f), {237}, F(0.1f), {32}, F(20.0f)}));
    EXPECT_EQ(d.MediumType.UInt(), 0u);
    EXPECT_FLOAT_EQ(d.GasDensity.Float(), 1.2f);
    EXPECT_EQ(d.GasPressureUnit.UInt(), 237u);
    EXPECT_FLOAT_EQ(d.GasTemperature.Float(), 20.0f);
    Reply(145, Cat({kGuard, {1, 91}, F(1.3f), {237}, F(0.2f), {33}, F(68.0f)}));
    EXPECT_FLOAT_EQ(d.GasPressure.Float(), 0.2f);
    EXPECT_EQ(d.GasTemperatureUnit.UInt(), 33u);

    // Sub-code 5: the byte after the sub-code is not kept.
    Reply(144, {5, 0xFF, 0x41, 0x20, 0x00, 0x00});
    EXPECT_FLOAT_EQ(d.SmallSignalCutoff.Float(), 10.0f);
    Reply(145, Cat({kGuard, {5, 57}, F(20.0f)}));
    EXPECT_FLOAT_EQ(d.SmallSignalCutoff.Float(), 20.0f);

    struct Case {
        uint8_t sub;
        pcore::HartVariable* unit;
        pcore::HartVariable* value;
    };
    for (const Case& c : {Case{2, &d.LevelDensityUnit, &d.LevelLiquidDensity},
                          Case{4, &d.CalibrationUnit, &d.CalibrationLowerLimit}, Case{7, &d.ShiftUnit, &d.ShiftValue}}) {
        SCOPED_TRACE(c.sub);
        Reply(144, Cat({{c.sub, 48}, F(1.5f)}));
        EXPECT_EQ(c.unit->UInt(), 48u);
        EXPECT_FLOAT_EQ(c.value->Float(), 1.5f);
        Reply(145, Cat({kGuard, {c.sub, 45}, F(2.5f)}));
        EXPECT_EQ(c.unit->UInt(), 45u);
        EXPECT_FLOAT_EQ(c.value->Float(), 2.5f);
    }
    for (auto [sub, record] : {std::pair{uint8_t{3}, &d.WorkMode}, std::pair{uint8_t{6}, &d.AlarmOutput},
                               std::pair{uint8_t{16}, &d.MediumType}}) {
        SCOPED_TRACE(sub);
        Reply(144, {sub, 1});
        EXPECT_EQ(record->UInt(), 1u);
        Reply(145, Cat({kGuard, {sub, 0}}));
        EXPECT_EQ(record->UInt(), 0u);
    }
    // Sub-codes 8 to 15 and above 16 store nothing.
    for (uint8_t sub : {8, 15, 17, 0xFF}) {
        Reply(144, {sub, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
        Reply(145, Cat({kGuard, {sub, 1, 1, 1, 1, 1, 1, 1, 1, 1}}));
    }
    EXPECT_EQ(d.WorkMode.UInt(), 0u);
    EXPECT_EQ(d.MediumType.UInt(), 0u);
    EXPECT_FLOAT_EQ(d.SmallSignalCutoff.Float(), 20.0f);
}

TEST_F(SorebDecoder, AccessStateByItsForm) {
    Reply(169, {1, 0, 0xFE, 2, 0x04, 0xD2, 0x00, 0x3C});
    EXPECT_EQ(d.WriteProtect.UInt(), 1u);
    EXPECT_EQ(d.PinState.UInt(), 2u);
    EXPECT_EQ(d.PinValidityTime.UInt(), 3600u);  // form 0 carries no PIN fields
    Reply(169, {0, 1, 0xFE, 1, 0x04, 0xD2, 0x00, 0x3C});
    EXPECT_EQ(d.PinState.UInt(), 1u);
    EXPECT_EQ(d.PinCode.UInt(), 1234u);
    EXPECT_EQ(d.PinValidityTime.UInt(), 60u);
    // Byte 1 = 2: the write protection only.
    Reply(169, {1, 2, 0xFE, 2, 0x11, 0x11, 0x22, 0x22});
    EXPECT_EQ(d.WriteProtect.UInt(), 1u);
    EXPECT_EQ(d.PinState.UInt(), 1u);
    EXPECT_EQ(d.PinCode.UInt(), 1234u);
}

// The maker sub-commands: 202 from data byte 1, 201 from data byte 3.
TEST_F(SorebDecoder, MakerSubCommands) {
    Reply(202, {0, 0x04, 0x01});
    EXPECT_EQ(d.TrimFlags.UInt(), 4u);
    EXPECT_EQ(d.TrimFlags2.UInt(), 1u);
    Reply(202, {3, 9});
    EXPECT_EQ(d.UserTrimPointCount.UInt(), 9u);
    Reply(202, Cat({{5, 15, 0, 49}, F(100.0f), {49}, F(98.5f)}));
    EXPECT_FLOAT_EQ(d.UserTrimFirst[15].Float(), 100.0f);
    EXPECT_FLOAT_EQ(d.UserTrimSecond[15].Float(), 98.5f);
    // Index 16 is past the sixteen points.
    Reply(202, Cat({{5, 16, 0, 49}, F(1.0f), {49}, F(2.0f)}));
    EXPECT_TRUE(d.UserTrimFirst[16].IsStale());
    Reply(201, Cat({kGuard, {5, 0, 0, 49}, F(10.0f), {49}, F(11.0f)}));
    EXPECT_FLOAT_EQ(d.UserTrimFirst[0].Float(), 10.0f);
    EXPECT_FLOAT_EQ(d.UserTrimSecond[0].Float(), 11.0f);
    Reply(202, Cat({{9, 0, 0, 49}, F(-2.5f)}));
    EXPECT_FLOAT_EQ(d.ZeroShift.Float(), -2.5f);
    Reply(202, {0x40, 1});
    EXPECT_EQ(d.FloatInstallationForm.UInt(), 1u);
    Reply(202, Cat({{0x41, 0, 0, 244}, F(120.5f)}));
    EXPECT_EQ(d.FloatVolumeUnit.UInt(), 244u);
    EXPECT_FLOAT_EQ(d.FloatVolume.Float(), 120.5f);
    Reply(201, Cat({kGuard, {0x42, 0, 0, 61}, F(0.35f)}));
    EXPECT_EQ(d.FloatWeightUnit.UInt(), 61u);
    EXPECT_FLOAT_EQ(d.FloatWeight.Float(), 0.35f);
    Reply(201, Cat({kGuard, {0x40, 0}}));
    EXPECT_EQ(d.FloatInstallationForm.UInt(), 0u);
    Reply(201, Cat({kGuard, {0xC8, 1}}));
    EXPECT_EQ(d.DisplayLanguage.UInt(), 1u);
    Reply(202, {0xFF, 0x21, 0x10, 0x15});
    EXPECT_EQ(d.MakerInfo0.UInt(), 0x21u);
    EXPECT_EQ(d.MakerInfo2.UInt(), 0x15u);
    // 201 has no 0xFF; unknown sub-commands store nothing.
    Reply(201, Cat({kGuard, {0xFF, 0x99, 0x99, 0x99}}));
    EXPECT_EQ(d.MakerInfo0.UInt(), 0x21u);
}

TEST_F(SorebDecoder, PlainCommands) {
    Reply(138, Cat({{57}, F(95.0f), {57}, F(5.0f)}));
    EXPECT_FLOAT_EQ(d.AlarmUpperLimit.Float(), 95.0f);
    EXPECT_FLOAT_EQ(d.AlarmLowerLimit.Float(), 5.0f);
    Reply(139, Cat({kGuard, {57}, F(90.0f), {57}, F(10.0f)}));
    EXPECT_FLOAT_EQ(d.AlarmUpperLimit.Float(), 90.0f);
    EXPECT_FLOAT_EQ(d.AlarmLowerLimit.Float(), 10.0f);
    Reply(7, {3, 0});
    EXPECT_EQ(d.PollingAddress.UInt(), 3u);
    EXPECT_EQ(d.LoopCurrentMode.UInt(), 0u);
    Reply(200, Cat({{1, 49}, F(7.0f)}));
    EXPECT_EQ(d.Cmd200Unit.UInt(), 49u);
    EXPECT_FLOAT_EQ(d.Cmd200Value.Float(), 7.0f);
    Reply(200, Cat({{3, 49}, F(8.0f)}));
    EXPECT_FLOAT_EQ(d.Cmd200Value3.Float(), 8.0f);
    Reply(244, {0x16, 1, 2});
    EXPECT_EQ(d.KeyStates.UInt(), 0x16u);
    EXPECT_EQ(d.KeyTestByte2.UInt(), 2u);
}

// What the layouts of this model leave alone: 245 and above update the
// reply status only; an error reply and a reply shorter than its layout
// store nothing of what they lack.
TEST_F(SorebDecoder, StatusOnlyErrorsAndShortReplies) {
    Reply(245, {1, 2, 3, 4, 5});
    EXPECT_EQ(d.ReplyStatus.byteCount, 7u);
    EXPECT_EQ(d.ReplyStatus.deviceStatus, 0x40u);
    for (pcore::HartVariable* v : d.AllVariables())
        if (v->IsValid() && v != &d.PinState && v != &d.PinCode && v != &d.PinValidityTime) ADD_FAILURE();
    Reply(15, std::vector<uint8_t>(17, 1), 7);
    EXPECT_EQ(d.ReplyStatus.responseCode, 7u);
    EXPECT_TRUE(d.WriteProtect.IsStale());
    // 14 with its serial number alone: the limits are not read from the
    // bytes behind the byte count.
    Reply(14, {0x01, 0x02, 0x03, 49});
    EXPECT_EQ(d.SensorSerialNumber.UInt(), 0x010203u);
    EXPECT_EQ(d.SensorLimitsUnit.UInt(), 49u);
    EXPECT_TRUE(d.SensorUpperLimit.IsStale());
    Reply(144, {0, 1});
    EXPECT_EQ(d.MediumType.UInt(), 1u);
    EXPECT_TRUE(d.LiquidDensity.IsStale());
}

}  // namespace

namespace {

// The value texts: the automatic decimals of the review's format and the
// 12-character column.
TEST(SorebFormatting, AutomaticDecimalsAndTheColumn) {
    struct Case {
        double value;
        const char* text;
    };
    for (const Case& c : {Case{0.5, "0.500000"}, Case{12.3456, "12.34560"}, Case{-0.0000001, "-0.000000"},
                          Case{99999.99999, "100000.00"}, Case{-12.5, "-12.50000"}, Case{123456.0, "123456.0"}}) {
        EXPECT_EQ(pcore::FormatFloatAuto6(c.value), c.text) << c.value;
        const std::string column = soreb::FormatFloatColumn(c.value);
        EXPECT_EQ(column.size(), 12u);
        EXPECT_EQ(column.substr(0, std::string(c.text).size()), c.text);
    }
    EXPECT_EQ(soreb::FormatFloatColumn(1.5), "1.500000    ");
    EXPECT_EQ(soreb::FormatFloatColumn(1234567890.0), "1234567890.0");
    EXPECT_EQ(soreb::FormatFloatColumn(-12345678901.0), "-12345678901.0");
}

}  // namespace
