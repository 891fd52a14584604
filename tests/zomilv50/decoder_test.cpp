// The ZomilV50 decoder: golden replies of every layout of its own (device
// variable slots of 33 and 233, 144/145 by selector, 166/167 by 0x30/0x32,
// 138/139, 172/173, 238/239, the maker sub-commands), the stale marking's
// exceptions, and error or short replies storing nothing they do not carry.
#include <gtest/gtest.h>

#include "../plugincore/answer_cases.h"
#include "../plugincore/decode_cases.h"
#include "plugincore/hart_decoder.h"
#include "zomilv50/device_data.h"

using namespace zomilv50;
using pcore_test::Hex;
using pcore_test::LongReply;
using pcore_test::ValidCount;

namespace {

using Case = pcore_test::DecodeCase<ZomilV50DeviceData>;

// 0x41200000 = 10.0, 0x40A00000 = 5.0, 0x3F800000 = 1.0, 0x42C80000 = 100.0
const Case kCases[] = {
    // The monitor's eight slots: the overflow count comes from the eighth.
    {"233_eight_slots", 233,
     "00 27 41 20 00 00 01 39 3F 80 00 00 02 13 42 C8 00 00 04 39 40 A0 00 00 "
     "05 2B 41 20 00 00 06 13 3F 80 00 00 07 20 40 A0 00 00 08 FB 42 C8 00 00",
     14,
     [](const ZomilV50DeviceData& d) {
         EXPECT_FLOAT_EQ(d.LoopCurrent.Float(), 10.0f);
         EXPECT_EQ(d.PvUnit.UInt(), 19u);
         EXPECT_FLOAT_EQ(d.Pv.Float(), 100.0f);
         EXPECT_EQ(d.SensorValueUnit.UInt(), 57u);
         EXPECT_FLOAT_EQ(d.SensorValue.Float(), 5.0f);
         EXPECT_EQ(d.TotalUnit.UInt(), 43u);
         EXPECT_FLOAT_EQ(d.Total.Float(), 10.0f);
         EXPECT_EQ(d.DeviceVariable7Unit.UInt(), 32u);
         EXPECT_EQ(d.OverflowCountUnit.UInt(), 251u);
         EXPECT_FLOAT_EQ(d.OverflowCount.Float(), 100.0f);
     }},
    // 33 knows codes 0 to 7; a slot of code 8 is skipped, the next decoded.
    {"33_code_8_skipped", 33, "08 FB 42 C8 00 00 05 2B 41 20 00 00", 2,
     [](const ZomilV50DeviceData& d) {
         EXPECT_TRUE(d.OverflowCount.IsStale());
         EXPECT_FLOAT_EQ(d.Total.Float(), 10.0f);
     }},
    {"33_code_3_stores_nothing", 33, "03 20 41 20 00 00", 0, {}},
    // A slot cut by the byte count is not decoded (no half slot).
    {"233_half_slot", 233, "04 39 40 A0 00 00 05 2B 41 20", 2,
     [](const ZomilV50DeviceData& d) { EXPECT_TRUE(d.Total.IsStale()); }},
    // 144 by its selector: liquid, gas, anything else the medium only.
    {"144_liquid", 144, "00 00 5B 3F 80 00 00 5B 40 A0 00 00", 5,
     [](const ZomilV50DeviceData& d) {
         EXPECT_EQ(d.MediumType.UInt(), 0u);
         EXPECT_EQ(d.LiquidDensityUnit.UInt(), 91u);
         EXPECT_FLOAT_EQ(d.LiquidDensity.Float(), 1.0f);
         EXPECT_FLOAT_EQ(d.FloatDensity.Float(), 5.0f);
         EXPECT_TRUE(d.GasDensity.IsStale());
     }},
    {"144_gas", 144, "01 01 5C 3F 80 00 00 ED 40 A0 00 00 23 42 C8 00 00", 7,
     [](const ZomilV50DeviceData& d) {
         EXPECT_EQ(d.MediumType.UInt(), 1u);
         EXPECT_FLOAT_EQ(d.GasDensity.Float(), 1.0f);
         EXPECT_EQ(d.GasPressureUnit.UInt(), 237u);
         EXPECT_FLOAT_EQ(d.GasPressure.Float(), 5.0f);
         EXPECT_EQ(d.GasTemperatureUnit.UInt(), 35u);
         EXPECT_FLOAT_EQ(d.GasTemperature.Float(), 100.0f);
         EXPECT_TRUE(d.LiquidDensity.IsStale());
     }},
    {"144_selector_2", 144, "02 01 5C 3F 80 00 00", 1, {}},
    // 145 echoes the guard; the medium is its selector, the pairs one byte later.
    {"145_gas", 145, "5A C3 01 5C 3F 80 00 00 ED 40 A0 00 00 23 42 C8 00 00", 7,
     [](const ZomilV50DeviceData& d) { EXPECT_FLOAT_EQ(d.GasTemperature.Float(), 100.0f); }},
    {"145_liquid", 145, "5A C3 00 5B 3F 80 00 00 5B 40 A0 00 00", 5,
     [](const ZomilV50DeviceData& d) { EXPECT_FLOAT_EQ(d.FloatDensity.Float(), 5.0f); }},
    // 166 and 167 by their first byte.
    {"166_30_hysteresis", 166, "30 57 3F 80 00 00", 2,
     [](const ZomilV50DeviceData& d) {
         EXPECT_EQ(d.AlarmHysteresisCode.UInt(), 0x57u);
         EXPECT_FLOAT_EQ(d.AlarmHysteresis.Float(), 1.0f);
     }},
    {"167_32_mode", 167, "32 01", 1, [](const ZomilV50DeviceData& d) { EXPECT_EQ(d.AlarmMode.UInt(), 1u); }},
    {"166_00_nothing", 166, "00 01 3F 80 00 00", 0, {}},
    // 139's values lie two bytes behind 138's.
    {"138_limits", 138, "01 42 C8 00 00 02 41 20 00 00", 4,
     [](const ZomilV50DeviceData& d) {
         EXPECT_EQ(d.AlarmUpperLimitCode.UInt(), 1u);
         EXPECT_FLOAT_EQ(d.AlarmUpperLimit.Float(), 100.0f);
         EXPECT_EQ(d.AlarmLowerLimitCode.UInt(), 2u);
         EXPECT_FLOAT_EQ(d.AlarmLowerLimit.Float(), 10.0f);
     }},
    {"139_limits", 139, "5A C3 01 42 C8 00 00 02 41 20 00 00", 4,
     [](const ZomilV50DeviceData& d) { EXPECT_FLOAT_EQ(d.AlarmLowerLimit.Float(), 10.0f); }},
    {"128_seven_codes", 128, "01 03 01 00 05 04 01", 7,
     [](const ZomilV50DeviceData& d) {
         EXPECT_EQ(d.PressureRating.UInt(), 3u);
         EXPECT_EQ(d.TubeMaterial.UInt(), 5u);
         EXPECT_EQ(d.ExplosionProtection.UInt(), 1u);
     }},
    {"173_production", 173, "5A 48 41 4E 47 20 20 20 18 02 06 19 00 0E 46 2D 31 30 32 34 20 20", 8,
     [](const ZomilV50DeviceData& d) {
         EXPECT_EQ(d.Inspector.GetAnsiText(), "ZHANG   ");
         EXPECT_EQ(d.FactoryYear.UInt(), 24u);
         EXPECT_EQ(d.FactoryMonth.UInt(), 2u);
         EXPECT_EQ(d.InstallDay.UInt(), 14u);
         EXPECT_EQ(d.FloatNumber.GetAnsiText(), "F-1024  ");
     }},
    // The user unit: 239 one byte before 238, its code after the factor.
    {"238_user_unit", 238, "5A C3 00 00 00 00 00 40 A0 00 00 FD 00 00 00 00", 2,
     [](const ZomilV50DeviceData& d) {
         EXPECT_FLOAT_EQ(d.UserUnitFactor.Float(), 5.0f);
         EXPECT_EQ(d.UserUnitCode.UInt(), 253u);
     }},
    {"239_user_unit", 239, "00 00 00 00 00 00 40 A0 00 00 FD 00 00 00 00", 2,
     [](const ZomilV50DeviceData& d) {
         EXPECT_FLOAT_EQ(d.UserUnitFactor.Float(), 5.0f);
         EXPECT_EQ(d.UserUnitCode.UInt(), 253u);
     }},
    {"162_fault_output", 162, "01", 1, [](const ZomilV50DeviceData& d) { EXPECT_EQ(d.FaultOutput.UInt(), 1u); }},
    {"244_status_bytes", 244, "16 00 01", 3, {}},
    {"253_nothing", 253, "00 00 00 00 00 00", 0, {}},
    {"250_nothing", 250, "00 00 00 00", 0, {}},
    // The maker sub-commands of this model.
    {"202_00_flags", 202, "00 24 10", 2,
     [](const ZomilV50DeviceData& d) {
         EXPECT_EQ(d.TrimFlags.UInt(), 0x24u);
         EXPECT_EQ(d.FunctionFlags.UInt(), 0x10u);
     }},
    {"201_00_flags", 201, "5A C3 00 04 10 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", 2,
     [](const ZomilV50DeviceData& d) { EXPECT_EQ(d.TrimFlags.UInt(), 0x04u); }},
    {"202_03_count", 202, "03 05 00", 1,
     [](const ZomilV50DeviceData& d) { EXPECT_EQ(d.FlowTrimPointCount.UInt(), 5u); }},
    {"202_05_point_15", 202, "05 0F 00 39 41 20 00 00 13 42 C8 00 00", 2,
     [](const ZomilV50DeviceData& d) {
         EXPECT_FLOAT_EQ(d.FlowTrimSensorValue[15].Float(), 10.0f);
         EXPECT_FLOAT_EQ(d.FlowTrimFlowValue[15].Float(), 100.0f);
     }},
    {"202_05_point_16", 202, "05 10 00 39 41 20 00 00 13 42 C8 00 00", 0, {}},
    {"201_05_point_3", 201, "5A C3 05 03 00 39 41 20 00 00 13 42 C8 00 00 00 00 00 00 00", 2,
     [](const ZomilV50DeviceData& d) { EXPECT_FLOAT_EQ(d.FlowTrimFlowValue[3].Float(), 100.0f); }},
    {"202_0A_cutoff", 202, "0A 00 00 39 40 A0 00 00", 1,
     [](const ZomilV50DeviceData& d) { EXPECT_FLOAT_EQ(d.CutoffValue.Float(), 5.0f); }},
    {"201_0A_cutoff", 201, "5A C3 0A 00 00 39 40 A0 00 00 00 00 00 00 00 00 00 00 00 00", 1,
     [](const ZomilV50DeviceData& d) { EXPECT_FLOAT_EQ(d.CutoffValue.Float(), 5.0f); }},
    {"202_40_alarm_current_mode", 202, "40 02 00", 1,
     [](const ZomilV50DeviceData& d) { EXPECT_EQ(d.AlarmCurrentMode.UInt(), 2u); }},
    {"201_40_alarm_current_mode", 201, "5A C3 40 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", 1,
     [](const ZomilV50DeviceData& d) { EXPECT_EQ(d.AlarmCurrentMode.UInt(), 1u); }},
    {"202_FF_versions", 202, "FF 04 01 0C 00", 3,
     [](const ZomilV50DeviceData& d) { EXPECT_EQ(d.MakerVersion3.UInt(), 0x0Cu); }},
    {"201_FF_nothing", 201, "5A C3 FF 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", 0, {}},
    {"202_02_nothing", 202, "02 05 00", 0, {}},
};

TEST(ZomilDecoder, GoldenReplies) { pcore_test::ExpectDecodeCases<ZomilV50DeviceData>(kCases); }

// An error reply stores nothing but its status, which keeps the response
// code; a field past the byte count stores nothing.
TEST(ZomilDecoder, ErrorRepliesAndBytesPastTheCountStoreNothing) {
    for (uint8_t command : {uint8_t{233}, uint8_t{144}, uint8_t{202}}) {
        SCOPED_TRACE(static_cast<int>(command));
        ZomilV50DeviceData d;
        auto frame = LongReply(command, Hex("00 00 5B 3F 80 00 00 5B 40 A0 00 00"));
        frame[pcore::kLongFrameResponseCode] = 2;  // invalid selection
        pcore::DecodeHartResponse(command, frame.data(), frame.size(), d);
        EXPECT_EQ(ValidCount(d), 0);
        EXPECT_EQ(d.ReplyStatus.responseCode, 2);
    }
    ZomilV50DeviceData d;
    auto frame = LongReply(144, Hex("00 00 5B 3F 80 00 00 5B 40 A0 00 00"));
    frame[pcore::kLongFrameByteCount] = 2 + 10;  // the float density stands past the count
    pcore::DecodeHartResponse(144, frame.data(), frame.size(), d);
    EXPECT_FLOAT_EQ(d.LiquidDensity.Float(), 1.0f);
    EXPECT_TRUE(d.FloatDensity.IsStale());
}

TEST(ZomilDataLayer, StaleMarkingKeepsWhatTheDeviceReportsOnRequest) {
    ZomilV50DeviceData d;
    for (pcore::HartVariable* v : d.AllVariables()) v->status = pcore::kVariableValid;
    d.MarkAllStale();
    const pcore::HartVariable* const kept[] = {
        &d.DeviceVariable6Unit,  &d.DeviceVariable6,     &d.DeviceVariable7Unit, &d.DeviceVariable7,
        &d.OverflowCountUnit,    &d.OverflowCount,       &d.AlarmHighCurrent,    &d.AlarmLowCurrent,
        &d.SaturationHighCurrent, &d.SaturationLowCurrent, &d.AlarmHysteresisCode, &d.AlarmHysteresis,
        &d.AlarmMode};
    EXPECT_EQ(ValidCount(d), static_cast<int>(std::size(kept)));
    for (const pcore::HartVariable* v : kept) EXPECT_TRUE(v->IsValid());
    EXPECT_TRUE(d.FlowTrimFlowValue[15].IsStale());
    EXPECT_TRUE(d.Total.IsStale());
    EXPECT_TRUE(d.AlarmCurrentMode.IsStale());
}

// The medium's read and write name its selector, the alarm setting its
// sub-code; the user unit's frames carry the maker guard and no code.
TEST(ZomilReplies, AnswerTheirOwnRequestOnly) {
    const pcore_test::AnswerCase cases[] = {
        {144, "01", "01 01 20 00 00 80 3F", true},
        {144, "01", "00 01 20 00 00 80 3F", false},
        {145, "5A C3 01 20 00 00 80 3F", "5A C3 01 20 00 00 80 3F", true},
        {145, "5A C3 01 20 00 00 80 3F", "5A C3 00 20 00 00 80 3F", false},
        {166, "30", "32 01", false},
        {167, "32 01", "32 01", true},
        {238, "5A C3 00 00 00 00 00 00 00 80 3F 20", "5A C3 00 00 00 00 00 00 00 80 3F 21", true},
        {239, "", "00 00 00 00 00 00 00 00 80 3F 20", true},
    };
    ZomilV50DeviceData d;
    pcore_test::ExpectAnswers(d, cases);
}

}  // namespace
