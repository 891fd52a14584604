// The displacer transmitter's records and reply decoder: the decoding
// command by command and sub-command by sub-command at the 202 and the
// 201 positions, the four slots of 33, the displacer block of 144 and of
// the 145 echo, the stale marking of code 163, the tables of code 168, and
// replies that are short or carry an error code.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "marbolt/maker_values.h"
#include "plugincore/hart_decoder.h"
#include "plugincore/hart_variables.h"
#include "plugincore/plugin_interface.h"
#include "../plugincore/answer_cases.h"
#include "../plugincore/reply_builder.h"
#include "tromek/device_data.h"
#include "tromek/pages.h"
#include "tromek/tables.h"

const pcore::PluginModel& pcore::ThisPluginModel() { return tromek::Model(); }

namespace {

using tromek::Data;
using tromek::TromekDeviceData;
using Bytes = std::vector<uint8_t>;
using Records = std::initializer_list<pcore::HartVariable*>;

using pcore_test::Cat;
const auto F = pcore_test::WireFloat;

const Bytes kGuard = {marbolt::maker::kMakerGuard[0], marbolt::maker::kMakerGuard[1]};

// A 202 reply: sub-command, argument, second flag byte, then the three
// tagged floats at 4, 9 and 14.
Bytes Read202(uint8_t sub, uint8_t arg, float f1, float f2 = 0, float f3 = 0, uint8_t flags = 0) {
    return Cat({{sub, arg, flags, 1}, F(f1), {2}, F(f2), {3}, F(f3)});
}
// The 201 echo of the same fields: the guard prefix first.
Bytes Echo201(uint8_t sub, uint8_t arg, float f1, float f2 = 0, float f3 = 0, uint8_t flags = 0) {
    return Cat({kGuard, Read202(sub, arg, f1, f2, f3, flags)});
}

class TromekDecoder : public ::testing::Test {
protected:
    void SetUp() override {
        for (pcore::HartVariable* v : d.AllVariables()) v->status = pcore::kVariableStale;
    }
    // A long-frame reply of the data with response code rc; the rest of
    // the buffer holds what an earlier reply left.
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
    TromekDeviceData& d = Data();
};

// Slots (0, 2, 8, 15): each from its own six bytes.
TEST_F(TromekDecoder, CommandThirtyThreeStoresEachSlotByItsCode) {
    Reply(33, Cat({{0, 39}, F(12.5f), {2, 49}, F(420.0f), {8, 250}, F(1.02f), {15, 57}, F(3.0f)}));
    EXPECT_FLOAT_EQ(d.LoopCurrent.Float(), 12.5f);
    EXPECT_EQ(d.PvUnit.UInt(), 49u);
    EXPECT_FLOAT_EQ(d.PvValue.Float(), 420.0f);
    EXPECT_EQ(d.DeviceVariable8Unit.UInt(), 250u);
    EXPECT_FLOAT_EQ(d.DeviceVariable8Value.Float(), 1.02f);
    EXPECT_EQ(d.DeviceVariable15Unit.UInt(), 57u);
    EXPECT_FLOAT_EQ(d.DeviceVariable15Value.Float(), 3.0f);
    EXPECT_TRUE(d.PercentOfRange.IsStale());

    // Codes 9 to 14 store nothing; a fifth slot is not read; a slot the
    // byte count cuts off is skipped.
    Reply(33, Cat({{9, 49}, F(1.0f), {3, 32}, F(21.5f), {14, 49}, F(2.0f), {7, 32}, F(30.0f), {1, 57}, F(50.0f)}));
    EXPECT_FLOAT_EQ(d.DeviceVariable3Value.Float(), 21.5f);
    EXPECT_FLOAT_EQ(d.DevVar7Value.Float(), 30.0f);
    EXPECT_TRUE(d.PercentOfRange.IsStale());
    Reply(33, Cat({{4, 49}, F(5.0f), {5, 49}}));
    EXPECT_FLOAT_EQ(d.DeviceVariable4Value.Float(), 5.0f);
    EXPECT_TRUE(d.DeviceVariable5Value.IsStale());
}

// One float fills the working heavy density and the working density; a
// 145 echo carries the same block two bytes later.
TEST_F(TromekDecoder, TheDisplacerBlockOf144AndOf145) {
    const Bytes block = Cat({{48}, F(80.0f), {91}, F(0.65f), {91}, F(0.8f), {1}});
    Reply(144, block);
    EXPECT_FLOAT_EQ(d.DisplacerHeight.Float(), 80.0f);
    EXPECT_FLOAT_EQ(d.WorkingLightDensity.Float(), 0.65f);
    EXPECT_FLOAT_EQ(d.WorkingHeavyDensity.Float(), 0.8f);
    EXPECT_FLOAT_EQ(d.WorkingDensity.Float(), 0.8f);
    EXPECT_EQ(d.MeasurementType.UInt(), 1u);
    EXPECT_EQ(d.DensityUnit.UInt(), 91u);

    Reply(145, Cat({kGuard, {48}, F(60.0f), {91}, F(0.5f), {91}, F(1.1f), {2}}));
    EXPECT_FLOAT_EQ(d.DisplacerHeight.Float(), 60.0f);
    EXPECT_FLOAT_EQ(d.WorkingDensity.Float(), 1.1f);
    EXPECT_EQ(d.MeasurementType.UInt(), 2u);
}

struct MakerCase {
    uint8_t sub;
    uint8_t arg;
    std::vector<pcore::HartVariable*> (*records)(TromekDeviceData&);
    std::vector<float> expected;  // floats of the records, or the argument for a code record
};

// Every sub-command at its 202 positions and at its 201 positions.
TEST_F(TromekDecoder, MakerSubCommandsAtBothPositions) {
    using V = std::vector<pcore::HartVariable*>;
    const MakerCase cases[] = {
        {0x06, 0, [](TromekDeviceData& x) { return V{&x.LowerTrimValue1, &x.LowerTrimValue2}; }, {1.5f, 2.5f}},
        {0x07, 0, [](TromekDeviceData& x) { return V{&x.UpperTrimValue1, &x.UpperTrimValue2}; }, {1.5f, 2.5f}},
        {0x09, 0, [](TromekDeviceData& x) { return V{&x.FixedPointTrimValue1, &x.FixedPointTrimValue2}; }, {1.5f, 2.5f}},
        {0x0A, 0, [](TromekDeviceData& x) { return V{&x.SmallSignalCutoff}; }, {1.5f}},
        {0x11, 0, [](TromekDeviceData& x) { return V{&x.LowTempCoefficient}; }, {1.5f}},
        {0x12, 0, [](TromekDeviceData& x) { return V{&x.HighTempCoefficient}; }, {1.5f}},
        {0x13, 0, [](TromekDeviceData& x) { return V{&x.CalibratedGValue}; }, {1.5f}},
        {0x14, 3, [](TromekDeviceData& x) { return V{&x.InputGValue}; }, {3.5f}},
        {0x15, 0, [](TromekDeviceData& x) { return V{&x.ZeroWeight, &x.FullScaleWeight}; }, {1.5f, 2.5f}},
        {0x16, 0, [](TromekDeviceData& x) { return V{&x.MakerSub16Value1, &x.MakerSub16Value2}; }, {1.5f, 2.5f}},
        {0x17, 0,
         [](TromekDeviceData& x) { return V{&x.DesignLightDensity, &x.DesignHeavyDensity, &x.DesignDensity}; },
         {1.5f, 2.5f, 2.5f}},
        {0x18, 0, [](TromekDeviceData& x) { return V{&x.TorqueTubeTemperature}; }, {1.5f}},
        {0x1A, 0, [](TromekDeviceData& x) { return V{&x.DisplacerSub1AValue}; }, {1.5f}},
    };
    for (bool write : {false, true}) {
        for (const MakerCase& c : cases) {
            SCOPED_TRACE(testing::Message() << (write ? "201 " : "202 ") << int(c.sub));
            SetUp();
            if (write) Reply(201, Echo201(c.sub, c.arg, 1.5f, 2.5f, 3.5f));
            else Reply(202, Read202(c.sub, c.arg, 1.5f, 2.5f, 3.5f));
            const V records = c.records(d);
            for (size_t i = 0; i < records.size(); ++i) {
                EXPECT_TRUE(records[i]->IsValid()) << i;
                EXPECT_FLOAT_EQ(records[i]->Float(), c.expected[i]) << i;
            }
        }
    }
    // The argument records: material and temperature mode; the flags.
    Reply(202, Read202(0x14, 3, 0, 0, 1.2f));
    EXPECT_EQ(d.TorqueTubeMaterial.UInt(), 3u);
    Reply(201, Echo201(0x19, 1, 0));
    EXPECT_EQ(d.TorqueTubeTempMode.UInt(), 1u);
    Reply(202, Read202(0x00, 0x24, 0, 0, 0, 0x11));
    EXPECT_EQ(d.TrimFlags.UInt(), 0x24u);
    EXPECT_EQ(d.FunctionFlags.UInt(), 0x11u);
    Reply(202, Read202(0x03, 7, 0));
    EXPECT_EQ(d.UserTrimPointCount.UInt(), 7u);
    // The version block: the embedded software and the sub-device number.
    Reply(202, {0xFF, 0x13, 0x01, 0x17});
    EXPECT_EQ(d.EmbeddedSoftwareVersion.UInt(), 0x13u);
    EXPECT_EQ(d.SubDeviceNumber.UInt(), 0x17u);
}

// Sub-commands without records store nothing.
TEST_F(TromekDecoder, UnlistedSubCommandsStoreNothing) {
    for (uint8_t sub : {0x01, 0x02, 0x04, 0x08, 0x0B, 0x10, 0x1B, 0x37, 0xFE}) {
        Reply(202, Read202(sub, 1, 9.0f, 9.0f, 9.0f, 9));
        Reply(201, Echo201(sub, 1, 9.0f, 9.0f, 9.0f, 9));
    }
    for (const pcore::HartVariable* v : d.AllVariables()) EXPECT_TRUE(v->IsStale());
}

// The user points: index 10 is the last of each array, 11 stores nothing.
TEST_F(TromekDecoder, UserPointIndexTenIsTheLast) {
    Reply(202, Read202(0x05, 10, 4.0f, 5.0f));
    EXPECT_FLOAT_EQ(d.UserTrimValue1[10].Float(), 4.0f);
    EXPECT_FLOAT_EQ(d.UserTrimValue2[10].Float(), 5.0f);
    Reply(202, Read202(0x05, 11, 6.0f, 7.0f));
    Reply(201, Echo201(0x05, 11, 6.0f, 7.0f));
    for (const pcore::HartVariable& v : d.UserTrimValue1) EXPECT_NE(v.Float(), 6.0f);
    EXPECT_TRUE(d.UserTrimValue1[11].IsStale());
    Reply(201, Echo201(0x05, 0, 8.0f, 9.0f));
    EXPECT_FLOAT_EQ(d.UserTrimValue1[0].Float(), 8.0f);
    EXPECT_FLOAT_EQ(d.UserTrimValue2[0].Float(), 9.0f);
}

TEST_F(TromekDecoder, DatesTextsAndMaterials) {
    Reply(13, Cat({Bytes(18, 0x20), {24, 5, 124}}));
    EXPECT_EQ(d.Date.Date().day, 24);
    EXPECT_EQ(d.Date.Date().month, 5);
    EXPECT_EQ(d.Date.Date().year, 2024);

    // 128: the seven materials and the four bytes kept beside them.
    Reply(128, {6, 21, 5, 1, 5, 4, 2, 7, 8, 9, 10});
    EXPECT_EQ(d.InstallationForm.UInt(), 6u);
    EXPECT_EQ(d.NominalPressure.UInt(), 21u);
    EXPECT_EQ(d.ExplosionProtection.UInt(), 2u);
    EXPECT_EQ(d.MaterialByte10.UInt(), 10u);

    // 173: inspector, the two dates as year - 2000, month - 1, day - 1,
    // the displacer number.
    Reply(173, Cat({Bytes{'I', 'N', 'S', 'P', ' ', ' ', ' ', ' '}, {24, 11, 30, 25, 0, 0},
                    Bytes{'D', 'N', '-', '1', ' ', ' ', ' ', ' '}}));
    EXPECT_EQ(d.Inspector.GetAnsiText(), "INSP    ");
    EXPECT_EQ(d.FactoryDateYear.UInt(), 24u);
    EXPECT_EQ(d.FactoryDateMonth.UInt(), 11u);
    EXPECT_EQ(d.FactoryDateDay.UInt(), 30u);
    EXPECT_EQ(d.InstallDateYear.UInt(), 25u);
    EXPECT_EQ(d.DisplacerNumber.GetAnsiText(), "DN-1    ");

    Reply(164, {9, 1, 2, 3});
    EXPECT_EQ(d.LcdDisplayMode.UInt(), 9u);
    Reply(163, {1});
    EXPECT_EQ(d.FaultCurrentSelection.UInt(), 1u);
}

// 200 stores only for selector 3.
TEST_F(TromekDecoder, FixedPointSampleOnlyForSelectorThree) {
    Reply(200, Cat({{1, 49}, F(12.0f)}));
    EXPECT_TRUE(d.FixedPointSample.IsStale());
    EXPECT_TRUE(d.FixedPointUnit.IsStale());
    Reply(200, Cat({{3, 49}, F(12.0f)}));
    EXPECT_FLOAT_EQ(d.FixedPointSample.Float(), 12.0f);
    EXPECT_EQ(d.FixedPointUnit.UInt(), 49u);
}

// A short reply stores only what its byte count holds; an error reply
// stores nothing.
TEST_F(TromekDecoder, ShortAndRefusedRepliesStoreNothingBeyondTheirBytes) {
    Reply(144, Cat({{48}, F(80.0f), {91}}));
    EXPECT_FLOAT_EQ(d.DisplacerHeight.Float(), 80.0f);
    EXPECT_TRUE(d.WorkingLightDensity.IsStale());
    EXPECT_TRUE(d.MeasurementType.IsStale());
    Reply(202, Read202(0x11, 0, 5.0f), 5);
    EXPECT_TRUE(d.LowTempCoefficient.IsStale());
    Reply(15, Bytes(17, 0), 7);
    EXPECT_TRUE(d.WriteProtect.IsStale());
}

// Code 163 keeps the trim state and tables, the torque-tube data but the
// design densities, the fixed-point sample and the keys.
TEST_F(TromekDecoder, StaleMarkingKeepsTheTrimRecords) {
    Reply(202, Read202(0x00, 0x24, 0, 0, 0, 0x10));
    Reply(202, Read202(0x05, 3, 1.0f, 2.0f));
    Reply(202, Read202(0x11, 0, 1.0f));
    Reply(202, Read202(0x13, 0, 1.0f));
    Reply(202, Read202(0x17, 0, 1.0f, 2.0f));
    Reply(202, Read202(0x0A, 0, 1.0f));
    Reply(202, Read202(0x19, 1, 0));
    Reply(1, Cat({{49}, F(1.0f)}));
    Reply(244, {1, 2, 3});
    Reply(200, Cat({{3, 49}, F(12.0f)}));
    pcore::MarkAllVariablesStale();
    for (pcore::HartVariable* v : Records{&d.TrimFlags, &d.FunctionFlags, &d.UserTrimValue1[3], &d.UserTrimValue2[3],
                                          &d.LowTempCoefficient, &d.CalibratedGValue, &d.TorqueTubeTempMode,
                                          &d.SelfTestKey1, &d.FixedPointSample})
        EXPECT_TRUE(v->IsValid());
    EXPECT_EQ(d.TrimFlags.UInt(), 0x24u);
    for (pcore::HartVariable* v : Records{&d.PvValue, &d.DesignLightDensity, &d.DesignHeavyDensity, &d.DesignDensity,
                                          &d.SmallSignalCutoff})
        EXPECT_TRUE(v->IsStale());
}

TEST(TromekTables, TablesOnTheirRecords) {
    tromek::InitialiseTables(Data());
    TromekDeviceData& d = Data();
    EXPECT_EQ(d.RangeUnit.TableCount(), 5);
    EXPECT_EQ(d.PvUnit.TableCount(), 5);
    EXPECT_EQ(d.DeviceVariable15Unit.TableCount(), 178);
    EXPECT_EQ(d.DeviceVariable3Unit.Table()[0].code, 32);
    EXPECT_EQ(d.FaultCurrentSelection.TableCount(), 2);
    EXPECT_EQ(d.LcdDisplayMode.Table()[4].code, 9);
    EXPECT_EQ(d.NominalPressure.TableCount(), 22);
    EXPECT_EQ(d.MediumTemperature.TableCount(), 6);
    // Without a dictionary an option shows its fixed text.
    d.NominalPressure.SetValue(1);
    EXPECT_EQ(d.NominalPressure.FormatText(), "0.6  MPa");
}

}  // namespace

// The displacer block of 144 and 145 names no parameter; a reading names
// its selector, a maker reply its sub-command, as in the level models.
TEST(TromekReplies, AnswerTheirOwnRequestOnly) {
    const pcore_test::AnswerCase cases[] = {
        {145, "5A C3 30 00 00 A0 42", "5A C3 31 00 00 A0 42", true},
        {144, "30", "31 00 00 A0 42", true},
        {200, "03", "03 39 00 00 80 3F", true},
        {200, "03", "04 39 00 00 80 3F", false},
        {202, "5A C3 05 02 00", "05 03 00", false},
    };
    pcore_test::ExpectAnswers(Data(), cases);
}
