// The CirnTV70 compensation table write against a scripted device: the
// shared writer with this model's options (8 x 3 limits, the flags read
// before each session write, the factors from the first and last points,
// 0xFE then 0xF9), its refusals before any traffic and its end at the first
// failed step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "../praxot4/maker_fixture.h"
#include "cirntv70/device_data.h"
#include "cirntv70/maker_operations.h"
#include "marbolt/vector_insert_report.h"

using namespace cirntv70;
using pcore_test::FloatAt;

namespace {

class CirnMakerTest : public praxot4_test::MakerFamilyTest {
protected:
    CirnMakerTest() : MakerFamilyTest(MakerConfig) {}
};

// T temperature points rising, P pressure points rising.
TempCompTable Table(int temps, int pressures) {
    TempCompTable t;
    t.temperatureCount = temps;
    t.pressureCount = pressures;
    for (int i = 0; i < temps; ++i) {
        t.collectedTemperature[i] = -20.0f + 10.0f * i;
        t.referenceTemperature[i] = -19.0f + 10.5f * i;
        for (int p = 0; p < pressures; ++p) t.cells[i][p] = 10.0f * p + 0.25f * i;
    }
    for (int p = 0; p < pressures; ++p) t.referencePressure[p] = 10.0f * p;
    return t;
}

}  // namespace

TEST_F(CirnMakerTest, FullGridIsWrittenInOrderWithFreshFlagReadsFactorsAndBothStores) {
    host.device.flags = 0xFF;  // every trim: the sensor trims go, the linearisation stays
    host.device.directions = 0x0C;
    TempCompTable t = Table(8, 3);
    ASSERT_EQ(WriteTempTrimTables(t, Recorder()), 1);
    std::vector<uint32_t> expected = {2008, 8001, 2009, 2011};
    expected.insert(expected.end(), 8, 2013);
    expected.push_back(2015);
    expected.insert(expected.end(), 8, 2017);
    MARBOLT_GROWING_INSERT_BEGIN  // a false report of GCC's (see the header)
    expected.insert(expected.end(), {2019, 8001, 8002, 2020, 2021, 8003});
    MARBOLT_GROWING_INSERT_END
    EXPECT_EQ(Codes(), expected);
    // A state read before each session write, 0xFE before 0xF9.
    std::vector<uint8_t> subs = {0x00, 0x00, 0x01};
    subs.insert(subs.end(), 8, 0x0B);
    subs.push_back(0x0C);
    subs.insert(subs.end(), 8, 0x0D);
    subs.insert(subs.end(), {0x08, 0x00, 0x00, 0xFE, 0xF9, 0xFF});
    EXPECT_EQ(Subs(), subs);
    // Cleared to 0xC1, then AND 0xC7 OR 0x42; both lists rising.
    const auto* clear = &host.sent[1];
    EXPECT_EQ(clear->command, 201);
    EXPECT_EQ(clear->data[3], 0xC1);
    EXPECT_EQ(clear->data[4], 0x0C);
    EXPECT_EQ(host.device.flags, 0xC3);
    EXPECT_EQ(host.device.directions, 0x00);
    EXPECT_EQ(dataStores, 1);
    EXPECT_EQ(host.device.tempStores, 1);
    // The factors through points 1 and 8 only.
    const float a = (t.referenceTemperature[7] - t.referenceTemperature[0]) /
                    (t.collectedTemperature[7] - t.collectedTemperature[0]);
    EXPECT_FLOAT_EQ(t.factorA, a);
    EXPECT_FLOAT_EQ(t.factorB, t.referenceTemperature[0] - a * t.collectedTemperature[0]);
    EXPECT_FLOAT_EQ(factors[0], t.factorA);
    EXPECT_FLOAT_EQ(factors[1], t.factorB);
    // The cells of a row with their kPa unit bytes; point 7's temperatures.
    const auto* row = Sent(201, 0x0D, 7);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->data[4], 0);
    EXPECT_EQ(row->data[5], 12);
    EXPECT_EQ(row->data[10], 12);
    EXPECT_EQ(FloatAt(row->data, 16), t.cells[7][2]);
    const auto* point = Sent(201, 0x0B, 7);
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->data[5], 32);
    EXPECT_EQ(FloatAt(point->data, 6), t.collectedTemperature[7]);
    EXPECT_EQ(FloatAt(point->data, 11), t.referenceTemperature[7]);
}

TEST_F(CirnMakerTest, OnePressurePointSendsTheTablesZerosBesideItAndFallingListsSetTheDirectionBits) {
    TempCompTable t = Table(2, 1);
    t.referencePressure[0] = 50.0f;
    // Falling collected temperatures: bit 2; a single pressure point rises.
    std::swap(t.collectedTemperature[0], t.collectedTemperature[1]);
    ASSERT_EQ(WriteTempTrimTables(t, Recorder()), 1);
    const auto* ref = Sent(201, 0x0C, 0);
    ASSERT_NE(ref, nullptr);
    EXPECT_EQ(FloatAt(ref->data, 6), 50.0f);
    EXPECT_EQ(FloatAt(ref->data, 11), 0.0f);
    EXPECT_EQ(FloatAt(ref->data, 16), 0.0f);
    const std::vector<uint32_t> codes = Codes();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 2017u), 2);
    EXPECT_EQ(host.device.directions, pcore::TrimDirectionFlags::kTempListDecreasing);

    steps.clear();
    TempCompTable falling = Table(3, 3);
    std::reverse(falling.referencePressure.begin(), falling.referencePressure.end());
    for (auto& row : falling.cells) std::reverse(row.begin(), row.end());
    ASSERT_EQ(WriteTempTrimTables(falling, Recorder()), 1);
    EXPECT_EQ(host.device.directions, pcore::TrimDirectionFlags::kPressureRefDecreasing);
}

TEST_F(CirnMakerTest, ABadTableIsRefusedBeforeAnyTraffic) {
    struct Case {
        const char* name;
        void (*spoil)(TempCompTable&);
        uint32_t step;
        int temps, pressures;  // the counts the table then holds
    };
    const Case cases[] = {
        {"9 temperatures", [](TempCompTable& t) { t.temperatureCount = 9; }, 2001, 8, 3},
        {"1 temperature", [](TempCompTable& t) { t.temperatureCount = 1; }, 2001, 8, 3},
        {"4 pressures", [](TempCompTable& t) { t.pressureCount = 4; }, 2002, 4, 3},
        {"no pressure", [](TempCompTable& t) { t.pressureCount = 0; }, 2002, 4, 3},
        {"equal reference pressures", [](TempCompTable& t) { t.referencePressure[2] = t.referencePressure[1]; }, 2003,
         4, 3},
        {"reference temperatures turning",
         [](TempCompTable& t) { t.referenceTemperature[3] = t.referenceTemperature[1]; }, 2005, 4, 3},
        {"a collected temperature NaN", [](TempCompTable& t) { t.collectedTemperature[2] = std::nanf(""); }, 2006, 4,
         3},
        {"a row of collected pressures out of order", [](TempCompTable& t) { t.cells[3][0] = t.cells[3][2]; }, 2004,
         4, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        steps.clear();
        host.sent.clear();
        TempCompTable t = Table(4, 3);
        c.spoil(t);
        EXPECT_EQ(WriteTempTrimTables(t, Recorder()), 0);
        EXPECT_TRUE(host.sent.empty());
        ASSERT_EQ(steps.size(), 1u);
        EXPECT_EQ(steps[0], (std::pair<uint32_t, int32_t>{c.step, 0}));
        EXPECT_EQ(t.temperatureCount, c.temps);
        EXPECT_EQ(t.pressureCount, c.pressures);
    }
}

TEST_F(CirnMakerTest, TheFirstFailedStepEndsTheWrite) {
    // Sends: 0 state, 1 clear, 2 counts, 3-4 points, 5 references, 6-7 rows,
    // 8 factors, 9 state, 10 flags, 11 0xFE, 12 0xF9, 13 end.
    for (int fail = 0; fail <= 13; ++fail) {
        host.device.flags = 0x38;
        ExpectEndsAtFailedSend(fail, [&] {
            TempCompTable t = Table(2, 3);
            return WriteTempTrimTables(t, Recorder());
        });
    }
    // A failed store ends without closing the session.
    host.device.flags = 0x3A;
    host.failSendAt = 12;
    host.sent.clear();
    TempCompTable t = Table(2, 3);
    EXPECT_EQ(WriteTempTrimTables(t, Recorder()), 0);
    EXPECT_EQ(Subs().back(), 0xF9);
}
