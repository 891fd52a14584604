// The PraxoT2V0B maker sequences against a scripted device: the
// compensation table read (no density read, 7 x 5 limits, the factors at
// the end), the table write (0xF9 twice, factors A and B) and the sensor
// temperature correction, each ending at its first failed step.
#include <gtest/gtest.h>

#include <algorithm>

#include "../praxot4/maker_fixture.h"
#include "praxot2v0b/device_data.h"
#include "praxot2v0b/maker_operations.h"

using namespace praxot2v0b;
using pcore_test::FloatAt;

namespace {

class T2V0BMakerTest : public praxot4_test::MakerFamilyTest {
protected:
    T2V0BMakerTest() : MakerFamilyTest(MakerConfig) {}
    size_t Count(uint32_t code) const {
        const auto c = Codes();
        return static_cast<size_t>(std::count(c.begin(), c.end(), code));
    }
};

// Three temperature points, five pressure points, reference pressures
// falling.
TempCompTable FallingTable() {
    TempCompTable t;
    t.temperatureCount = 3;
    t.pressureCount = 5;
    for (int i = 0; i < 3; ++i) {
        t.collectedTemperature[i] = -10.0f + 20.0f * i;
        t.referenceTemperature[i] = -9.0f + 20.0f * i;
    }
    for (int p = 0; p < 5; ++p) t.referencePressure[p] = 100.0f - 20.0f * p;
    for (int i = 0; i < 3; ++i)
        for (int p = 0; p < 5; ++p) t.cells[i][p] = 101.0f - 20.0f * p + i;
    return t;
}

}  // namespace

TEST_F(T2V0BMakerTest, TableReadWithCompensationReadsTheDevicesCountsWithoutADensityRead) {
    host.device.flags = pcore::TrimFlags::kTempCompensation;
    host.device.tempCount = 2;
    host.device.pressureCount = 5;
    host.device.cells[1][1] = {7.0f, 8.0f, 9.0f};
    host.device.pressureRef[1] = {3.0f, 4.0f, 5.0f};
    ASSERT_EQ(pcore::ReadTempTrimTables(Recorder()), 1);
    EXPECT_EQ(Codes(), (std::vector<uint32_t>{8001, 2010, 2012, 2012, 2014, 2014, 2016, 2016, 2016, 2016, 2018}));
    // The device's table in this model's form: the third value of a last
    // group lies beyond the grid and is dropped.
    const TempCompTable t = TableFromDevice();
    EXPECT_EQ(t.temperatureCount, 2);
    EXPECT_EQ(t.pressureCount, 5);
    EXPECT_EQ(t.cells[1][3], 7.0f);
    EXPECT_EQ(t.cells[1][4], 8.0f);
    EXPECT_EQ(t.cells[2][0], 0.0f);
    EXPECT_EQ(t.referencePressure[4], 4.0f);
    EXPECT_EQ(t.factorB, 2.0f);
    EXPECT_EQ(host.sent[0].data[2], 0x00);
    EXPECT_EQ(host.sent[1].data[2], 0x01);
    // A cell step names its point and the number of pressure groups.
    EXPECT_EQ(stepValues[8], (std::pair<uint32_t, intptr_t>{1, 2}));
}

TEST_F(T2V0BMakerTest, TableReadLimitsTheCounts) {
    struct Case {
        uint8_t flags, temps, pressures;
        size_t rows, groups;
    };
    // No compensation: 7 x 5; a pressure count of 9: P = 5 and the device's T.
    const Case cases[] = {{0, 3, 2, 7, 2}, {pcore::TrimFlags::kTempCompensation, 4, 9, 4, 2},
                          {pcore::TrimFlags::kTempCompensation, 8, 1, 7, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.temps) << "x" << int(c.pressures));
        steps.clear();
        host.device.flags = c.flags;
        host.device.tempCount = c.temps;
        host.device.pressureCount = c.pressures;
        ASSERT_EQ(pcore::ReadTempTrimTables(Recorder()), 1);
        EXPECT_EQ(Count(2012), c.rows);
        EXPECT_EQ(Count(2014), c.groups);
        EXPECT_EQ(Count(2016), c.rows * c.groups);
    }
}

TEST_F(T2V0BMakerTest, TableReadReportsTheFirstFailedRead) {
    host.device.flags = pcore::TrimFlags::kTempCompensation;
    host.device.tempCount = 2;
    host.device.pressureCount = 4;
    // A failed state read, row (send 2), reference group (send 5), cell
    // (send 7) and factor read (send 10): the read fails there.
    for (int fail : {0, 2, 5, 7, 10}) ExpectEndsAtFailedSend(fail, [&] { return pcore::ReadTempTrimTables(Recorder()); });
}

TEST_F(T2V0BMakerTest, TableWriteOfFallingPressuresWritesTwoGroupsPerPointAndTheFactors) {
    host.device.flags = 0x3D;
    TempCompTable t = FallingTable();
    ASSERT_EQ(WriteTempTrimTables(t, Recorder()), 1);
    EXPECT_EQ(Codes(), (std::vector<uint32_t>{2008, 8001, 2009, 2011, 2013, 2013, 2013, 2015, 2015, 2017, 2017, 2017,
                                              2017, 2017, 2017, 2019, 8001, 8002, 2020, 2021, 8003}));
    // Bits 1 to 5 cleared for the table, then compensation and factor A on.
    EXPECT_EQ(host.device.flags, 0x43);
    EXPECT_EQ(host.device.directions & pcore::TrimDirectionFlags::kPressureRefDecreasing, 0x08);
    EXPECT_EQ(host.device.directions & pcore::TrimDirectionFlags::kTempListDecreasing, 0);
    EXPECT_EQ(host.device.tempStores, 2);  // 0xF9 twice
    // The last group of a row carries the value after the row's fifth.
    const auto group = [&](uint8_t sub, uint8_t p1, uint8_t p2) {
        const auto it = std::find_if(host.sent.begin(), host.sent.end(), [&](const pcore_test::SentRequest& s) {
            return s.command == 201 && s.data[2] == sub && s.data[3] == p1 && s.data[4] == p2;
        });
        EXPECT_NE(it, host.sent.end());
        return it == host.sent.end() ? std::array<float, 3>{} : std::array<float, 3>{FloatAt(it->data, 6), FloatAt(it->data, 11), FloatAt(it->data, 16)};
    };
    EXPECT_EQ(group(0x0D, 0, 1), (std::array<float, 3>{t.cells[0][3], t.cells[0][4], t.cells[1][0]}));
    EXPECT_EQ(group(0x0C, 1, 0), (std::array<float, 3>{t.referencePressure[3], t.referencePressure[4], t.cells[0][0]}));
    EXPECT_FLOAT_EQ(t.factorA, 1.0f);
    EXPECT_FLOAT_EQ(t.factorB, 1.0f);
    EXPECT_FLOAT_EQ(factors[0], 1.0f);
}

TEST_F(T2V0BMakerTest, TableWriteRefusesABadTableBeforeSendingAnything) {
    struct Case {
        const char* name;
        void (*spoil)(TempCompTable&);
        uint32_t step;
    };
    const Case cases[] = {
        {"8 temperatures", [](TempCompTable& t) { t.temperatureCount = 8; }, 2001},
        {"6 pressures", [](TempCompTable& t) { t.pressureCount = 6; }, 2002},
        {"equal collected temperatures",
         [](TempCompTable& t) { t.collectedTemperature[1] = t.collectedTemperature[0]; }, 2006},
        {"a cell row out of order", [](TempCompTable& t) { t.cells[2][1] = t.cells[2][0]; }, 2004},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        steps.clear();
        host.sent.clear();
        TempCompTable t = FallingTable();
        c.spoil(t);
        EXPECT_EQ(WriteTempTrimTables(t, Recorder()), 0);
        EXPECT_TRUE(host.sent.empty());
        ASSERT_EQ(steps.size(), 1u);
        EXPECT_EQ(steps[0].first, c.step);
    }
    TempCompTable t = FallingTable();
    t.temperatureCount = 8;
    WriteTempTrimTables(t);
    EXPECT_EQ(t.temperatureCount, 7);
}

TEST_F(T2V0BMakerTest, TemperatureCorrection) {
    const std::vector<uint32_t> kSteps = {8001, 2018, 8004, 2019, 2022, 2020, 8003};
    host.device.flags = 0x01;  // no own factor A: the default
    ASSERT_EQ(CorrectSensorTemperature(25.0f, Recorder()), 1);
    EXPECT_EQ(Codes(), kSteps);
    EXPECT_FLOAT_EQ(factors[0], praxot4::kDefaultTempFactorA);
    EXPECT_FLOAT_EQ(factors[1], 25.0f - praxot4::kDefaultTempFactorA * rawTemperature);
    EXPECT_EQ(host.device.flags, 0x41);
    EXPECT_EQ(host.device.tempStores, 1);
}

TEST_F(T2V0BMakerTest, TemperatureCorrectionWritesNothingAfterAFailedRead) {
    // The flag state, the factors and the reading: a failed one would write
    // the factors and flags from stale values.
    for (int fail : {0, 1, 2}) {
        ExpectEndsAtFailedSend(fail, [&] { return CorrectSensorTemperature(25.0f, Recorder()); });
        for (const pcore_test::SentRequest& s : host.sent) EXPECT_NE(s.command, 201);
    }
}
