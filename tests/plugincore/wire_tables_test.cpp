// The fixed tables that devices, stored files and pages rely on, row by row:
// the unit lists in their combo order and the request each maker-command
// wrapper puts on the wire.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "fake_host.h"
#include "plugincore/enum_tables.h"
#include "plugincore/maker_commands.h"

using namespace pcore;
using pcore_test::FakeHost;
using pcore_test::Hex;

namespace {

template <size_t N>
std::vector<int32_t> Codes(const std::array<EnumEntry, N>& list) {
    std::vector<int32_t> codes;
    for (const EnumEntry& e : list) codes.push_back(e.code);
    return codes;
}

// The pages fill their unit combos in list order, so the order is part of
// what a user sees and what a stored index means.
TEST(WireTables, UnitListsInTheirOrder) {
    const std::vector<int32_t> range = {1,   2,   3,   4,   5,   6,   7,  8,  9,  10, 11, 12, 13, 14,
                                        237, 238, 239, 240, 241, 242, 45, 49, 48, 44, 47, 32, 33, 249};
    EXPECT_EQ(Codes(g_RangeUnits), range);

    const std::vector<int32_t> hart = {
        32,  33,  34,  35,  1,   2,   3,   4,   5,   6,   7,   8,   9,   10,  11,  12,  13,  14,  145, 237,
        238, 239, 15,  16,  17,  18,  19,  22,  23,  24,  25,  26,  27,  28,  29,  30,  31,  121, 122, 123,
        130, 131, 132, 133, 134, 135, 136, 137, 138, 235, 20,  21,  114, 115, 116, 120, 40,  41,  42,  43,
        46,  110, 111, 112, 113, 124, 166, 167, 168, 236, 44,  45,  47,  48,  49,  50,  51,  52,  53,  60,
        61,  62,  63,  64,  65,  125, 70,  71,  72,  73,  74,  75,  76,  77,  78,  79,  80,  81,  82,  83,
        84,  85,  86,  87,  88,  90,  91,  92,  93,  94,  95,  96,  97,  98,  99,  100, 102, 103, 104, 146,
        147, 54,  55,  36,  58,  39,  37,  163, 69,  89,  126, 128, 162, 164, 165, 127, 129, 140, 141, 142,
        117, 118, 119, 38,  56,  57,  59,  66,  67,  68,  101, 105, 106, 107, 108, 109, 139, 143, 144, 148,
        149, 150, 151, 152, 153, 154, 155, 160, 161, 169, 240, 241, 242, 243, 250, 251, 252, 253};
    EXPECT_EQ(Codes(g_HartUnits), hart);

    // Texts that differ from the obvious spelling.
    struct {
        const std::array<EnumEntry, 178>* list;
        size_t row;
        const char* text;
    } texts[] = {{&g_HartUnits, 4, "inH20"},         {&g_HartUnits, 18, "inH2O @60DegF"},
                 {&g_HartUnits, 66, "NmlCum"},       {&g_HartUnits, 127, "kO"},
                 {&g_HartUnits, 151, "% sol-wt"},    {&g_HartUnits, 161, "% Stm Qual"},
                 {&g_HartUnits, 162, "ft.in16"},     {&g_HartUnits, 173, "us"},
                 {&g_HartUnits, 174, "Not used"}};
    for (const auto& t : texts) EXPECT_EQ((*t.list)[t.row].Text(), t.text) << t.row;
    EXPECT_EQ(g_RangeUnits[15].Text(), "in4H20");
    EXPECT_EQ(g_RangeUnits[23].Text(), "feet");
    EXPECT_EQ(g_RangeUnits[27].Text(), "Special");
}

class MakerWire : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = g_MakerModel;
        g_MakerModel.storeTableWaitMs = 0;
        g_DeviceData.MarkAllStale();
    }
    void TearDown() override { g_MakerModel = saved_; }
    FakeHost host;
    MakerModelConfig saved_;
};

// Each single-request wrapper: its command and its request bytes (guard,
// sub-command, parameters, and for floats the unit code before each).
TEST_F(MakerWire, EveryWrapperPutsItsRowOnTheWire) {
    const char* const zeros15 = "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00";
    const std::string none = zeros15;
    struct Row {
        const char* name;
        std::function<int32_t()> send;
        uint8_t command;
        std::string data;
    } rows[] = {
        {"BeginMakerSession", [] { return BeginMakerSession(0x41, 0x08); }, 201, "5A C3 00 41 08 " + none},
        {"EndMakerSession", EndMakerSession, 201, "5A C3 FF 00 00 " + none},
        {"ReadMakerSessionState", ReadMakerSessionState, 202, "5A C3 00 00 00"},
        {"ReadMakerVersion", ReadMakerVersion, 202, "5A C3 FF 00 00"},
        {"ReadTempCompPointCounts", ReadTempCompPointCounts, 202, "5A C3 01 00 00"},
        {"WriteTempCompPointCounts", [] { return WriteTempCompPointCounts(5, 9); }, 201, "5A C3 01 05 09 " + none},
        {"ReadMakerSub02", ReadMakerSub02, 202, "5A C3 02 00 00"},
        {"ReadMakerSub03", ReadMakerSub03, 202, "5A C3 03 00 00"},
        {"ReadMakerSub06", ReadMakerSub06, 202, "5A C3 06 00 00"},
        {"ReadMakerSub07", ReadMakerSub07, 202, "5A C3 07 00 00"},
        {"ReadMakerSub09", ReadMakerSub09, 202, "5A C3 09 00 00"},
        {"WriteMakerSub04", [] { return WriteMakerSub04(14, 1.0f, 2.0f); }, 201,
         "5A C3 04 0E 00 0C 3F 80 00 00 0C 40 00 00 00 0C 00 00 00 00"},
        {"WriteMakerSub05", [] { return WriteMakerSub05(2, 2.0f, 1.0f); }, 201,
         "5A C3 05 02 00 0C 40 00 00 00 0C 3F 80 00 00 0C 00 00 00 00"},
        {"WriteMakerSub06", [] { return WriteMakerSub06(1.0f, -2.0f); }, 201,
         "5A C3 06 00 00 0C 3F 80 00 00 0C C0 00 00 00 0C 00 00 00 00"},
        {"WriteMakerSub07", [] { return WriteMakerSub07(2.0f, 1.0f); }, 201,
         "5A C3 07 00 00 0C 40 00 00 00 0C 3F 80 00 00 0C 00 00 00 00"},
        {"WriteMakerSub09", [] { return WriteMakerSub09(-2.0f); }, 201,
         "5A C3 09 00 00 0C C0 00 00 00 0C 00 00 00 00 0C 00 00 00 00"},
        {"WriteTempCompCell", [] { return WriteTempCompCell(10, 1.0f, 2.0f); }, 201,
         "5A C3 0B 0A 00 20 3F 80 00 00 20 40 00 00 00 00 00 00 00 00"},
        {"WriteTempCompCell0C", [] { return WriteTempCompCell0C(4, 1.0f, 2.0f, -2.0f); }, 201,
         "5A C3 0C 04 00 0C 3F 80 00 00 0C 40 00 00 00 0C C0 00 00 00"},
        {"WriteTempCompCell0D", [] { return WriteTempCompCell0D(10, 4, 2.0f, 1.0f, 2.0f); }, 201,
         "5A C3 0D 0A 04 0C 40 00 00 00 0C 3F 80 00 00 0C 40 00 00 00"},
        {"WriteMakerSub0F", [] { return WriteMakerSub0F(2); }, 201, "5A C3 0F 02 00 " + none},
        {"WriteMakerSub40", [] { return WriteMakerSub40(3); }, 201, "5A C3 40 03 00 " + none},
        {"WriteMakerSub41", [] { return WriteMakerSub41(2); }, 201, "5A C3 41 02 00 " + none},
        {"WriteMakerSub42", [] { return WriteMakerSub42(1); }, 201, "5A C3 42 01 00 " + none},
        {"WriteMakerSub44", [] { return WriteMakerSub44(0x4D); }, 201, "5A C3 44 4D B2 " + none},
        {"StoreMakerData", StoreMakerData, 201, "5A C3 F9 00 00 " + none},
        {"SetFixedCurrent", [] { return SetFixedCurrent(4.0f); }, 40, "40 80 00 00"},
    };
    for (const Row& r : rows) {
        host.sent.clear();
        EXPECT_EQ(r.send(), 1) << r.name;
        ASSERT_EQ(host.sent.size(), 1u) << r.name;
        EXPECT_EQ(host.sent[0].command, r.command) << r.name;
        EXPECT_EQ(host.sent[0].data, Hex(r.data)) << r.name;
    }
}

// The reply of each sub-command lands in its variables, from a 201 echo
// (request layout) and from a 202 reply (two bytes lower) alike.
TEST_F(MakerWire, RepliesOfBothCommandsFillTheSameVariables) {
    HartDeviceData& d = g_DeviceData;
    ASSERT_EQ(WriteMakerSub0F(2), 1);
    ASSERT_EQ(WriteMakerSub40(3), 1);
    ASSERT_EQ(WriteMakerSub41(1), 1);
    ASSERT_EQ(WriteMakerSub42(1), 1);
    ASSERT_EQ(WriteMakerSub44(0x4D), 1);
    EXPECT_EQ(d.TempSensorSource.UInt(), 2u);
    EXPECT_EQ(d.SensorGainCode.UInt(), 3u);
    EXPECT_EQ(d.ExcitationKind.UInt(), 1u);
    EXPECT_EQ(d.SensorWorkMode.UInt(), 1u);
    EXPECT_EQ(d.ExcitationCurrentCode.UInt(), 0x4Du);
    ASSERT_EQ(WriteTempCompPointCounts(6, 9), 1);
    ASSERT_EQ(WriteTempCompCell(10, 20.0f, 21.0f), 1);
    ASSERT_EQ(WriteTempCompCell0C(4, 1.0f, 2.0f, 3.0f), 1);
    ASSERT_EQ(WriteTempCompCell0D(10, 4, 4.0f, 5.0f, 6.0f), 1);
    ASSERT_EQ(WriteMakerSub09(-0.5f), 1);

    g_DeviceData.MarkAllStale();
    ASSERT_EQ(ReadTempCompPointCounts(), 1);
    EXPECT_EQ(d.TempCompTemperatureCount.UInt(), 6u);
    EXPECT_EQ(d.TempCompPressureCount.UInt(), 9u);
    ASSERT_EQ(ReadMakerSub09(), 1);
    EXPECT_FLOAT_EQ(d.ZeroShiftValue.Float(), -0.5f);
    for (const auto& [sub, i1, i2] : {std::tuple{kSubTempCompTemperature, 10, 0}, {kSubTempCompPressureRef, 4, 0},
                                      {kSubTempCompCells, 10, 4}}) {
        HartRequest req = MakerRequestFrame::Read(sub, uint8_t(i1), uint8_t(i2));
        ASSERT_EQ(RunCommandStep(kCmdMakerRead, req), 1);
    }
    EXPECT_FLOAT_EQ(d.TempCompTemperatureA[10].Float(), 20.0f);
    EXPECT_FLOAT_EQ(d.TempCompTemperatureB[10].Float(), 21.0f);
    EXPECT_FLOAT_EQ(d.TempCompPressureReference[12].Float(), 1.0f);
    EXPECT_FLOAT_EQ(d.TempCompPressureReference[14].Float(), 3.0f);
    EXPECT_FLOAT_EQ(d.TempCompCell(10, 12).Float(), 4.0f);
    EXPECT_FLOAT_EQ(d.TempCompCell(10, 14).Float(), 6.0f);
    for (uint8_t sub : {kSubTempSensorSource, kSubSensorGain, kSubExcitationKind, kSubSensorWorkMode,
                        kSubExcitationCurrent})
        ASSERT_EQ(RunCommandStep(kCmdMakerRead, MakerRequestFrame::Read(sub)), 1);
    EXPECT_EQ(d.TempSensorSource.UInt(), 2u);
    EXPECT_EQ(d.SensorGainCode.UInt(), 3u);
    EXPECT_EQ(d.ExcitationKind.UInt(), 1u);
    EXPECT_EQ(d.SensorWorkMode.UInt(), 1u);
    EXPECT_EQ(d.ExcitationCurrentCode.UInt(), 0x4Du);
}

}  // namespace
