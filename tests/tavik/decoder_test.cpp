// The capacitive transmitter's records and reply decoder: which records each
// reply fills (and that the commands, sub-commands, arguments and slot codes
// the model does not list fill none), the values at their positions, short
// replies and replies with an error code, the stale marking of code 163 and
// the unit texts of code 168.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "marbolt/maker_values.h"
#include "platform/text.h"
#include "plugincore/hart_decoder.h"
#include "plugincore/hart_variables.h"
#include "plugincore/plugin_interface.h"
#include "../plugincore/answer_cases.h"
#include "../plugincore/reply_builder.h"
#include "tavik/device_data.h"
#include "tavik/pages.h"
#include "tavik/tables.h"

const pcore::PluginModel& pcore::ThisPluginModel() { return tavik::Model(); }

namespace {

using tavik::Data;
using tavik::TavikDeviceData;
using Bytes = std::vector<uint8_t>;
using pcore::HartVariable;

using pcore_test::Cat;
const auto F = pcore_test::WireFloat;

const Bytes kGuard = {marbolt::maker::kMakerGuard[0], marbolt::maker::kMakerGuard[1]};

// A 202 reply: sub-command, argument, second state byte, a tag, the first
// float at 4, a tag, the second at 9.
Bytes Read202(uint8_t sub, uint8_t arg, float f1 = 0, float f2 = 0, uint8_t flags = 0) {
    return Cat({{sub, arg, flags, 1}, F(f1), {2}, F(f2), {3}, F(0)});
}
// The 201 echo of the same fields: the guard prefix first.
Bytes Echo201(uint8_t sub, uint8_t arg, float f1 = 0, float f2 = 0, uint8_t flags = 0) {
    return Cat({kGuard, Read202(sub, arg, f1, f2, flags)});
}
Bytes Slot(uint8_t code, uint8_t unit, float v) { return Cat({{code, unit}, F(v)}); }

class TavikDecoder : public ::testing::Test {
protected:
    void SetUp() override { MarkAll(pcore::kVariableStale); }
    void MarkAll(uint8_t status) {
        for (HartVariable* v : d.AllVariables()) v->status = status;
    }
    // A long-frame reply of the data with response code rc; the rest of the
    // buffer holds what an earlier reply left.
    void Reply(uint8_t command, const Bytes& data, uint8_t rc = 0) {
        std::array<uint8_t, marbolt::kHartReplyBufferSize> frame{};
        frame.fill(0xEE);
        frame[0] = 0x86;
        frame[6] = command;
        frame[7] = static_cast<uint8_t>(data.size() + 2);
        frame[8] = rc;
        frame[9] = 0x40;
        std::copy(data.begin(), data.end(), frame.begin() + 10);
        pcore::DecodeHartResponse(command, frame.data());
    }
    std::set<const HartVariable*> Valid() const {
        std::set<const HartVariable*> r;
        for (const HartVariable* v : d.AllVariables())
            if (v->IsValid()) r.insert(v);
        return r;
    }
    TavikDeviceData& d = Data();
};

// Each reply fills exactly its records: nothing beside them, nothing for
// what the model does not list.
TEST_F(TavikDecoder, EachReplyFillsExactlyItsRecords) {
    std::vector<HartVariable*> seal;
    for (HartVariable& v : d.SealInfoByte) seal.push_back(&v);
    auto with = [](std::vector<HartVariable*> a, std::initializer_list<HartVariable*> b) {
        a.insert(a.end(), b);
        return a;
    };
    Bytes seal22 = {1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 2, 0x11, 0x12, 48};
    const Bytes upper = F(900.0f), lower = F(100.0f);
    seal22.insert(seal22.end(), upper.begin(), upper.end());
    seal22.insert(seal22.end(), lower.begin(), lower.end());
    struct Case {
        const char* what;
        uint8_t command;
        Bytes data;
        std::vector<HartVariable*> filled;
    };
    const std::vector<Case> cases = {
        {"1", 1, Cat({{49}, F(1.0f)}), {&d.PvUnit, &d.PvValue}},
        {"2", 2, Cat({F(12.0f), F(50.0f)}), {&d.LoopCurrent, &d.PercentOfRange}},
        {"7", 7, {3, 1}, {&d.PollingAddress, &d.LoopCurrentMode}},
        {"16", 16, {0, 1, 2}, {&d.FinalAssemblyNumber}},
        {"34", 34, F(2.0f), {&d.Damping}},
        {"35", 35, Cat({{49}, F(2000.0f), F(0.0f)}), {&d.RangeUnit, &d.UpperRangeValue, &d.LowerRangeValue}},
        {"132", 132, Cat({{0, 0, 0, 0, 49}, F(3000.0f), F(0.0f)}),
         {&d.SensorLimitUnit, &d.UpperSensorLimit, &d.LowerSensorLimit}},
        {"162", 162, {1}, {&d.FaultCurrentSelection}},
        {"165", 165, {0, 1, 2, 3}, {&d.LcdVariable1, &d.LcdVariable2, &d.LcdDecimals1, &d.LcdDecimals2}},
        {"244", 244, {1, 2, 3}, {&d.SelfTestKey1, &d.SelfTestKey2, &d.SelfTestKey3}},
        {"239", 239, Cat({{1, 'A', 'B', 'C', 'D', 'E'}, F(2.0f), {7}, F(0.5f)}),
         {&d.UserUnitText, &d.UserUnitValue1, &d.UserUnitByte, &d.UserUnitValue2}},
        {"238 echo", 238, Cat({kGuard, {'A', 'B', 'C', 'D', 'E'}, F(2.0f), {7}, F(0.5f)}),
         {&d.UserUnitText, &d.UserUnitValue1, &d.UserUnitByte, &d.UserUnitValue2}},
        {"128 of 22 bytes", 128, seal22,
         with(seal, {&d.Cmd128Byte11, &d.Cmd128Byte12, &d.RangeUnit, &d.UpperTrimValue2, &d.LowerTrimValue2})},
        {"128 of 13 bytes", 128, Bytes(seal22.begin(), seal22.begin() + 13), with(seal, {&d.Cmd128Byte11, &d.Cmd128Byte12})},
        {"129 echo", 129, Bytes(seal22.begin(), seal22.begin() + 11), seal},
        {"144 cut-off", 144, Cat({{5, 57}, F(1.5f)}), {&d.SmallSignalCutoff}},
        {"144 another code", 144, Cat({{4, 57}, F(1.5f)}), {}},
        {"145 cut-off echo", 145, Cat({kGuard, {5, 57}, F(1.5f)}), {&d.SmallSignalCutoff}},
        {"169 read form", 169, {0, 0, 0, 2}, {&d.WriteProtect, &d.ServicePinState}},
        {"169 write form", 169, {0, 1, 0xFE, 2, 0x04, 0xD2, 0x0E, 0x10},
         {&d.WriteProtect, &d.ServicePinState, &d.ServicePinCode, &d.ServicePinValidity}},
        {"169 other form", 169, {1, 2, 0xFE, 2, 0x04, 0xD2, 0x0E, 0x10}, {&d.WriteProtect}},
        {"200 trim sample", 200, Cat({{1, 49}, F(5.0f)}), {&d.Cmd200Unit, &d.Cmd200Value}},
        {"200 migration", 200, Cat({{3, 49}, F(5.0f)}), {&d.Cmd200Sub3Value}},
        {"200 other selector", 200, Cat({{2, 49}, F(5.0f)}), {}},
        {"33 slots 3, 5, 6, 8", 33, Cat({Slot(3, 1, 1), Slot(5, 1, 1), Slot(6, 1, 1), Slot(8, 1, 1)}), {}},
        {"33 slots 0, 1, 4, 7", 33, Cat({Slot(0, 39, 1), Slot(1, 57, 1), Slot(4, 49, 1), Slot(7, 153, 1)}),
         {&d.LoopCurrent, &d.PercentOfRange, &d.DeviceVariable4Unit, &d.DeviceVariable4Value, &d.DevVar7Unit,
          &d.DevVar7Value}},
        {"202 0x00", 202, Read202(0x00, 0x21, 0, 0, 0x01), {&d.TrimFlags, &d.FunctionFlags}},
        {"201 0x00", 201, Echo201(0x00, 0x21, 0, 0, 0x01), {&d.TrimFlags, &d.FunctionFlags}},
        {"202 0x02", 202, Read202(0x02, 15), {&d.LineTrimPointCount}},
        {"202 0x04 point 14", 202, Read202(0x04, 14, 1, 2), {&d.LineTrimValue1[14], &d.LineTrimValue2[14]}},
        {"201 0x04 point 0", 201, Echo201(0x04, 0, 1, 2), {&d.LineTrimValue1[0], &d.LineTrimValue2[0]}},
        {"202 0x04 point 15", 202, Read202(0x04, 15, 1, 2), {}},
        {"202 0x06", 202, Read202(0x06, 0, 1, 2), {&d.LowerTrimValue1, &d.LowerTrimValue2}},
        {"201 0x06", 201, Echo201(0x06, 0, 1, 2), {&d.LowerTrimValue1, &d.LowerTrimValue2}},
        {"201 0x07", 201, Echo201(0x07, 0, 1, 2), {&d.UpperTrimValue1, &d.UpperTrimValue2}},
        {"202 0x09", 202, Read202(0x09, 0, 1, 2), {&d.ZeroTrimValue}},
        {"202 0x0F", 202, Read202(0x0F, 2), {&d.CapTrimPointCount}},
        {"202 0x10 low", 202, Read202(0x10, 0, 1, 2), {&d.CapLowCollected, &d.CapLowStandard}},
        {"201 0x10 high", 201, Echo201(0x10, 1, 1, 2), {&d.CapHighCollected, &d.CapHighStandard}},
        {"202 0x10 argument 2", 202, Read202(0x10, 2, 1, 2), {}},
        {"202 0xFF", 202, Read202(0xFF, 0x15, 0, 0, 0x01),
         {&d.EmbeddedSoftwareVersion, &d.SensorVersion, &d.SubDeviceNumber}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MarkAll(pcore::kVariableStale);
        Reply(c.command, c.data);
        EXPECT_EQ(Valid(), std::set<const HartVariable*>(c.filled.begin(), c.filled.end()));
    }
    // What the model does not have or does not list.
    const std::vector<std::pair<uint8_t, Bytes>> nothing = {
        {11, Bytes(6, 'T')},           {146, Bytes(22, 1)},          {172, Bytes(22, 1)},
        {155, Bytes(16, 1)},           {138, Bytes(10, 1)},          {40, F(4.0f)},
        {130, Cat({{49}, F(1.0f)})},   {240, kGuard},
    };
    for (const auto& [command, data] : nothing) {
        SCOPED_TRACE(command);
        MarkAll(pcore::kVariableStale);
        Reply(command, data);
        EXPECT_TRUE(Valid().empty());
    }
    for (uint8_t sub : {0x01, 0x03, 0x05, 0x08, 0x0A, 0x0E, 0x11, 0x5A}) {
        SCOPED_TRACE(sub);
        MarkAll(pcore::kVariableStale);
        Reply(202, Read202(sub, 0, 1, 2));
        Reply(201, Echo201(sub, 0, 1, 2));
        EXPECT_TRUE(Valid().empty());
    }
}

TEST_F(TavikDecoder, ValuesComeFromTheirPositions) {
    Reply(169, {0, 1, 0xFE, 2, 0x04, 0xD2, 0x0E, 0x10});
    EXPECT_EQ(d.ServicePinState.UInt(), 2u);
    EXPECT_EQ(d.ServicePinCode.UInt(), 1234u);
    EXPECT_EQ(d.ServicePinValidity.UInt(), 3600u);
    // Slots (7, 7, 7, 7): the last one stays.
    Reply(33, Cat({Slot(7, 153, 1.0f), Slot(7, 153, 2.0f), Slot(7, 153, 3.0f), Slot(7, 154, 4.0f)}));
    EXPECT_EQ(d.DevVar7Unit.UInt(), 154u);
    EXPECT_FLOAT_EQ(d.DevVar7Value.Float(), 4.0f);
    Reply(202, Read202(0x10, 1, 48.5f, 50.0f));
    EXPECT_FLOAT_EQ(d.CapHighCollected.Float(), 48.5f);
    EXPECT_FLOAT_EQ(d.CapHighStandard.Float(), 50.0f);
    Reply(201, Echo201(0x04, 3, 12.0f, 340.0f));
    EXPECT_FLOAT_EQ(d.LineTrimValue1[3].Float(), 12.0f);
    EXPECT_FLOAT_EQ(d.LineTrimValue2[3].Float(), 340.0f);
    Reply(201, Echo201(0x00, 0xC1, 0, 0, 0x01));
    EXPECT_EQ(d.TrimFlags.UInt(), 0xC1u);
    EXPECT_EQ(d.FunctionFlags.UInt(), 0x01u);
    Reply(145, Cat({kGuard, {5, 57}, F(1.5f)}));
    EXPECT_FLOAT_EQ(d.SmallSignalCutoff.Float(), 1.5f);
    Reply(239, Cat({{1, 'L', 'V', 'L', '-', '1'}, F(2.5f), {7}, F(0.5f)}));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(d.UserUnitText.TextBytes()), 5), "LVL-1");
    EXPECT_FLOAT_EQ(d.UserUnitValue1.Float(), 2.5f);
    EXPECT_EQ(d.UserUnitByte.UInt(), 7u);
    EXPECT_FLOAT_EQ(d.UserUnitValue2.Float(), 0.5f);
    Reply(200, Cat({{3, 49}, F(-12.5f)}));
    EXPECT_FLOAT_EQ(d.Cmd200Sub3Value.Float(), -12.5f);
}

// A short 128 reply keeps the range unit and the trim values; an error
// reply stores nothing at all.
TEST_F(TavikDecoder, AShortOrRefusedReplyOverwritesNothing) {
    Reply(35, Cat({{49}, F(2000.0f), F(0.0f)}));
    Reply(202, Read202(0x07, 0, 800.0f, 900.0f));
    Reply(202, Read202(0x06, 0, 150.0f, 100.0f));
    Reply(128, {1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 2, 0, 0});
    EXPECT_EQ(d.RangeUnit.UInt(), 49u);
    EXPECT_FLOAT_EQ(d.UpperTrimValue2.Float(), 900.0f);
    EXPECT_FLOAT_EQ(d.LowerTrimValue2.Float(), 100.0f);
    EXPECT_EQ(d.SealInfoByte[10].UInt(), 2u);

    MarkAll(pcore::kVariableStale);
    Reply(128, Bytes(22, 3), 16);  // access restricted
    Reply(202, Read202(0x10, 0, 1, 2), 7);  // in write-protect mode
    Reply(169, {0, 1, 0xFE, 2, 0x04, 0xD2, 0x0E, 0x10}, 5);  // too few data bytes
    EXPECT_TRUE(Valid().empty());
    EXPECT_EQ(d.RangeUnit.UInt(), 49u);
}

// Code 163 marks every record stale but the two 128 bytes no page reads;
// the PIN records start valid (the PIN is open until the device says
// otherwise).
TEST_F(TavikDecoder, MarkingStaleKeepsOnlyTheTwoUnreadBytes) {
    const TavikDeviceData fresh;
    for (const HartVariable* v : {&fresh.ServicePinState, &fresh.ServicePinCode, &fresh.ServicePinValidity})
        EXPECT_TRUE(v->IsValid());
    EXPECT_EQ(fresh.ServicePinValidity.UInt(), 3600u);
    EXPECT_TRUE(fresh.RangeUnit.IsStale());

    MarkAll(pcore::kVariableStale);
    Reply(128, Bytes(22, 1));
    MarkAll(pcore::kVariableValid);
    pcore::MarkAllVariablesStale();
    EXPECT_EQ(Valid(), (std::set<const HartVariable*>{&d.Cmd128Byte11, &d.Cmd128Byte12}));
    EXPECT_TRUE(d.LineTrimValue2[14].IsStale());
    EXPECT_TRUE(d.ServicePinState.IsStale());
}

std::string TextOf(std::span<const pcore::EnumEntry> list, int32_t code) {
    for (const pcore::EnumEntry& e : list)
        if (e.code == code) return plat::Utf16ToUtf8(e.text);
    return "(none)";
}

// Without a dictionary every key is its own text, so the six length-unit
// texts always replace the unit table's; other units keep theirs.
TEST(TavikTables, TheSixLengthUnitTextsReplaceTheUnitTable) {
    tavik::InitialiseTables(Data());
    const auto& units = tavik::Lists().units;
    EXPECT_EQ(units.size(), 185u);
    for (auto [code, text] : {std::pair{49, "unit_mm"}, {48, "unit_cm"}, {45, "unit_m"}, {44, "unit_ft"},
                              {47, "unit_inch"}, {253, "unit_special"}, {12, "kPa"}})
        EXPECT_EQ(TextOf(units, code), text) << code;
    Data().RangeUnit.SetValue(49);
    EXPECT_EQ(Data().RangeUnit.FormatText(), "unit_mm");
    EXPECT_EQ(TextOf(tavik::Lists().pointCounts, 16), "16");
    EXPECT_EQ(TextOf(tavik::Lists().decimals, 0), "0");
    EXPECT_EQ(Data().Message.size, 24);
    EXPECT_EQ(Data().UserUnitText.size, 6);
}

}  // namespace

// A table point (0x04) and a capacitance point (0x10) name their argument,
// a user-trim point its point, a parameter its code and a reading its
// selector, as the level models' frames do; the limits repeat their guard.
TEST(TavikMakerReplies, AnswerTheirOwnRequestOnly) {
    const pcore_test::AnswerCase cases[] = {
        {202, "5A C3 10 01 00", "10 01 00", true},
        {202, "5A C3 10 01 00", "10 00 00", false},
        {202, "5A C3 04 07 00", "04 08 00", false},
        {202, "5A C3 0F 00 00", "0F 02 00", true},  // the count is a value
        {202, "5A C3 05 01 00", "05 02 00", false},
        {201, "5A C3 10 00", "5A C3 0F 00", false},
        {144, "05", "05 39 00 00 80 3F", true},
        {144, "05", "06 39 00 00 80 3F", false},
        {145, "5A C3 05 39 00 00 80 3F", "5A C3 04 39 00 00 80 3F", false},
        {200, "03", "01 31 00 00 80 3F", false},  // the trim's reading for the migration's
        {200, "03", "03 31 00 00 80 3F", true},
        {132, "5A C3 00 00 31 00 00 C8 42 00 00 00 00", "5A C3 00 00 31 00 00 C8 42 00 00 00 00", true},
        {132, "5A C3 00 00 31 00 00 C8 42 00 00 00 00", "A5 3C 00 00 31 00 00 C8 42 00 00 00 00", false},
    };
    TavikDeviceData d;
    pcore_test::ExpectAnswers(d, cases);
}
