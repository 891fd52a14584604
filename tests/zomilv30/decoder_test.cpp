// Where the ZomilV30 data layer differs from ZomilV50's: the alarm output
// commands (155, 166, 167, 189, 233) store nothing but their status, their
// nine records are not in the set, the stale marking keeps device
// variables 6 and 7 only, and the alarm current mode has two entries.
// Everything else decodes as ZomilV50's.
#include <gtest/gtest.h>

#include <algorithm>

#include "../plugincore/decode_cases.h"
#include "plugincore/enum_tables.h"
#include "plugincore/hart_decoder.h"
#include "zomilv30/device_data.h"

using namespace zomilv30;
using pcore_test::Hex;
using pcore_test::LongReply;
using pcore_test::ValidCount;

namespace {

using Case = pcore_test::DecodeCase<ZomilV30DeviceData>;

// 0x41200000 = 10.0, 0x3F800000 = 1.0, 0x42C80000 = 100.0
const Case kCases[] = {
    // The commands this firmware does not know, in replies as ZomilV50's
    // device gives them.
    {"233_eight_slots", 233,
     "00 27 41 20 00 00 01 39 3F 80 00 00 02 13 42 C8 00 00 04 39 40 A0 00 00 "
     "05 2B 41 20 00 00 06 13 3F 80 00 00 07 20 40 A0 00 00 08 FB 42 C8 00 00",
     0, {}},
    {"155_currents", 155, "41 B0 00 00 40 6C CC CD 41 A6 66 66 40 73 33 33", 0, {}},
    {"189_currents", 189, "41 B0 00 00 40 6C CC CD 41 A6 66 66 40 73 33 33", 0, {}},
    {"166_30_hysteresis", 166, "30 57 3F 80 00 00", 0, {}},
    {"167_32_mode", 167, "32 01", 0, {}},
    // 33 as in ZomilV50: the monitor's second request fills variables 5 to
    // 7, the repeated 7 stores the same records again.
    {"33_second_poll", 33, "05 2B 41 20 00 00 06 13 3F 80 00 00 07 20 42 C8 00 00 07 20 42 C8 00 00", 6,
     [](const ZomilV30DeviceData& d) {
         EXPECT_FLOAT_EQ(d.Total.Float(), 10.0f);
         EXPECT_EQ(d.DeviceVariable6Unit.UInt(), 0x13u);
         EXPECT_FLOAT_EQ(d.DeviceVariable7.Float(), 100.0f);
     }},
    {"33_code_8_skipped", 33, "08 FB 42 C8 00 00 05 2B 41 20 00 00", 2, {}},
    // The alarm settings the basic page shows stay.
    {"138_limits", 138, "01 42 C8 00 00 02 41 20 00 00", 4,
     [](const ZomilV30DeviceData& d) { EXPECT_FLOAT_EQ(d.AlarmLowerLimit.Float(), 10.0f); }},
    {"162_fault_output", 162, "01", 1, [](const ZomilV30DeviceData& d) { EXPECT_EQ(d.FaultOutput.UInt(), 1u); }},
    {"202_40_alarm_current_mode", 202, "40 01 00", 1,
     [](const ZomilV30DeviceData& d) { EXPECT_EQ(d.AlarmCurrentMode.UInt(), 1u); }},
    {"202_0A_cutoff", 202, "0A 00 00 39 40 A0 00 00", 1,
     [](const ZomilV30DeviceData& d) { EXPECT_FLOAT_EQ(d.CutoffValue.Float(), 5.0f); }},
};

TEST(ZomilV30Decoder, AlarmOutputCommandsStoreNothingTheRestAsZomilV50) {
    pcore_test::ExpectDecodeCases<ZomilV30DeviceData>(kCases);
}

// The reply status is still taken from a reply that stores nothing.
TEST(ZomilV30Decoder, AnUnknownCommandKeepsItsStatus) {
    ZomilV30DeviceData d;
    auto frame = LongReply(233, Hex("00 27 41 20 00 00"));
    frame[pcore::kLongFrameDeviceStatus] = 0x40;
    pcore::DecodeHartResponse(233, frame.data(), frame.size(), d);
    EXPECT_EQ(d.ReplyStatus.deviceStatus, 0x40);
    EXPECT_TRUE(d.LoopCurrent.IsStale());
}

TEST(ZomilV30DataLayer, WithoutTheNineRecordsAndKeepingVariables6And7) {
    ZomilV30DeviceData d;
    const pcore::HartVariable* const absent[] = {
        &d.AlarmHighCurrent,    &d.AlarmLowCurrent, &d.SaturationHighCurrent, &d.SaturationLowCurrent,
        &d.AlarmHysteresisCode, &d.AlarmHysteresis, &d.AlarmMode,             &d.OverflowCountUnit,
        &d.OverflowCount};
    const pcore::HartVariableList& all = d.AllVariables();
    for (const pcore::HartVariable* v : absent) EXPECT_EQ(std::count(all.begin(), all.end(), v), 0);
    EXPECT_EQ(all.size() + std::size(absent), zomilv50::ZomilV50DeviceData().AllVariables().size());

    for (pcore::HartVariable* v : all) v->status = pcore::kVariableValid;
    d.MarkAllStale();
    EXPECT_EQ(ValidCount(d), 4);
    const pcore::HartVariable* const kept[] = {&d.DeviceVariable6Unit, &d.DeviceVariable6, &d.DeviceVariable7Unit,
                                               &d.DeviceVariable7};
    for (const pcore::HartVariable* v : kept) EXPECT_TRUE(v->IsValid());
    EXPECT_TRUE(d.FlowTrimSensorValue[0].IsStale());
    EXPECT_TRUE(d.AlarmUpperLimit.IsStale());
}

// Two alarm current modes (2 shows nothing) and the three cut-off modes.
TEST(ZomilV30Tables, AlarmCurrentModesAndCutoffModes) {
    InitialiseModel();
    zomilv50::ZomilV50DeviceData& d = zomilv50::Data();
    EXPECT_EQ(d.AlarmCurrentMode.TableCount(), 2);
    d.AlarmCurrentMode.SetValue(2);
    EXPECT_EQ(d.AlarmCurrentMode.FormatText(), "");
    d.AlarmCurrentMode.SetValue(1);
    EXPECT_EQ(d.AlarmCurrentMode.FormatText(), "Namur NE43");
    std::vector<int32_t> codes;
    for (const pcore::EnumEntry& e : g_CutoffModes) codes.push_back(e.code);
    EXPECT_EQ(codes, (std::vector<int32_t>{1, 6, 7}));
}

}  // namespace
