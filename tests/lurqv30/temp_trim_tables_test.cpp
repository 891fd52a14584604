// The LurqV30 compensation table transfers (used by the clone page and the
// review report) against a scripted device: the 7 x 3 read without a
// density read, ending with the temperature factors and stopping at the
// first request the device does not answer; the write with its checks
// before any traffic, the cached flags, the factors through the first and
// the last point, 0xFE then 0xF9, the millimetre values as they stand; and
// the end of both at every failed step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "../praxot4/maker_fixture.h"
#include "lurqv30/device_data.h"

using namespace lurqv30;
using pcore_test::FloatAt;

namespace {

class LurqCompTables : public praxot4_test::MakerFamilyTest {
protected:
    LurqCompTables() : MakerFamilyTest(MakerConfig) {}
    // The flags as a page read them before (the write keeps them).
    void ReadFlags(uint8_t flags, uint8_t directions) {
        host.device.flags = flags;
        host.device.directions = directions;
        ASSERT_EQ(pcore::ReadMakerSessionState(), 1);
        host.sent.clear();
    }
};

// T temperature points and P pressure points, every list rising; lengths
// in mm.
pcore::TempTrimTable Table(int temps, int pressures) {
    pcore::TempTrimTable t;
    t.temperatureCount = temps;
    t.pressureCount = pressures;
    for (int i = 0; i < temps; ++i) {
        t.temperatureA[i] = -25000.0f + 1500.0f * i;  // the sensor's raw temperature signal
        t.temperatureB[i] = -20.0f + 12.5f * i;       // the chamber's degC
        for (int p = 0; p < pressures; ++p) t.cells[i][p] = 2500.0f * p + 0.5f * i;
    }
    for (int p = 0; p < pressures; ++p) t.pressureReference[p] = 2500.0f * p;
    return t;
}

std::vector<uint32_t> Repeated(std::vector<uint32_t> v, int n, uint32_t code) {
    v.insert(v.end(), n, code);
    return v;
}

}  // namespace

TEST_F(LurqCompTables, ReadCoversTheCountsInUseAndEndsWithTheFactors) {
    struct Case {
        uint8_t flags, temps, pressures;
        int rowsRead;
    };
    // Off: the whole grid; on: the device's counts, 7 for a count beyond them.
    for (const Case c : {Case{0x00, 3, 2, 7}, Case{0x02, 3, 2, 3}, Case{0x02, 8, 4, 7}, Case{0x02, 1, 0, 7}}) {
        SCOPED_TRACE(testing::Message() << int(c.flags) << " " << int(c.temps) << "x" << int(c.pressures));
        steps.clear();
        host.sent.clear();
        host.device.flags = c.flags;
        host.device.tempCount = c.temps;
        host.device.pressureCount = c.pressures;
        ASSERT_EQ(pcore::ReadTempTrimTables(Recorder()), 1);
        std::vector<uint32_t> expected = Repeated({8001, 2010}, c.rowsRead, 2012);
        expected.push_back(2014);
        expected = Repeated(expected, c.rowsRead, 2016);
        expected.push_back(2018);
        EXPECT_EQ(Codes(), expected);
        // No density read; one request per row with group 0.
        EXPECT_EQ(host.sent.size(), expected.size());
        for (const auto& q : host.sent) EXPECT_EQ(q.command, 202);
        EXPECT_EQ(host.Sends(202, 0x0C), 1);
        const auto* last = Sent(202, 0x0D, static_cast<uint8_t>(c.rowsRead - 1));
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(last->data[4], 0);
    }
}

// What the read brings lands in the records in mm and reaches the pages in
// the range unit.
TEST_F(LurqCompTables, ReadLengthsReachThePagesInTheRangeUnit) {
    host.device.flags = 0x02;
    host.device.tempCount = 2;
    host.device.pressureCount = 3;
    host.device.pressureRef[0] = {0.0f, 2500.0f, 5000.0f};
    host.device.cells[1][0] = {10.0f, 2510.0f, 4990.0f};
    ASSERT_EQ(pcore::ReadTempTrimTables(Recorder()), 1);
    EXPECT_FLOAT_EQ(Data().TempCompCell(1, 1).Float(), 2510.0f);
    Data().RangeUnit.SetFromBytes(&kUnitMetre);
    std::array<float, 3> v{};
    ASSERT_EQ(GetTempTrimRowValues(0, v), 1);
    EXPECT_EQ(v, (std::array<float, 3>{0.0f, 2.5f, 5.0f}));
    ASSERT_EQ(GetTempTrimCellValues(1, 0, v), 1);
    EXPECT_EQ(v, (std::array<float, 3>{0.01f, 2.51f, 4.99f}));
}

TEST_F(LurqCompTables, ReadStopsAtTheFirstRequestTheDeviceDoesNotAnswer) {
    host.device.flags = 0x02;
    host.device.tempCount = 2;
    host.device.pressureCount = 3;
    // 0x00, 0x01, two 0x0B, 0x0C, two 0x0D, 0x08.
    for (int fail = 0; fail < 8; ++fail) ExpectEndsAtFailedSend(fail, [&] { return pcore::ReadTempTrimTables(Recorder()); });
}

TEST_F(LurqCompTables, FullGridIsWrittenInOrderWithTheCachedFlagsFactorsAndBothStores) {
    ReadFlags(0xFF, 0x1C);  // every trim: the sensor trims go, the linearisation stays
    pcore::TempTrimTable t = Table(7, 3);
    ASSERT_EQ(pcore::WriteTempTrimTables(t, Recorder()), 1);
    std::vector<uint32_t> expected = Repeated({2008, 2009, 2011}, 7, 2013);
    expected.push_back(2015);
    expected = Repeated(expected, 7, 2017);
    expected.insert(expected.end(), {2019, 8001, 8002, 2020, 2021, 8003});
    EXPECT_EQ(Codes(), expected);
    std::vector<uint8_t> subs = {0x00, 0x01};
    subs.insert(subs.end(), 7, 0x0B);
    subs.push_back(0x0C);
    subs.insert(subs.end(), 7, 0x0D);
    subs.insert(subs.end(), {0x08, 0x00, 0x00, 0xFE, 0xF9, 0xFF});
    EXPECT_EQ(Subs(), subs);
    // Cleared to the cached flags AND 0xC1; then the flags read again with
    // bits 3 to 5 cleared and 1 and 6 set; both orders rising; the cut-off
    // bit kept.
    EXPECT_EQ(host.sent[0].data[3], 0xC1);
    EXPECT_EQ(host.sent[0].data[4], 0x1C);
    EXPECT_EQ(host.device.flags, 0xC3);
    EXPECT_EQ(host.device.directions, 0x10);
    EXPECT_EQ(dataStores, 1);
    EXPECT_EQ(host.device.tempStores, 1);
    // The factors through points 1 and 7 only.
    const float a = (t.temperatureB[6] - t.temperatureB[0]) / (t.temperatureA[6] - t.temperatureA[0]);
    EXPECT_FLOAT_EQ(t.factorA, a);
    EXPECT_FLOAT_EQ(t.factorB, t.temperatureB[0] - a * t.temperatureA[0]);
    EXPECT_EQ(factors, (std::array<float, 2>{t.factorA, t.factorB}));
    // The reference lengths and a row in mm, each after the unit byte 12.
    const auto* refs = Sent(201, 0x0C, 0);
    ASSERT_NE(refs, nullptr);
    ASSERT_EQ(refs->data.size(), 20u);
    EXPECT_EQ(refs->data[4], 0);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(refs->data[5 + 5 * k], 12);
        EXPECT_EQ(FloatAt(refs->data, 6 + 5 * k), 2500.0f * k);
    }
    const auto* row = Sent(201, 0x0D, 6);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->data[4], 0);
    EXPECT_EQ(row->data[15], 12);
    EXPECT_EQ(FloatAt(row->data, 16), 5003.0f);
    const auto* point = Sent(201, 0x0B, 6);
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->data[5], 0x20);
    EXPECT_EQ(FloatAt(point->data, 6), t.temperatureA[6]);
    EXPECT_EQ(point->data[10], 0x20);
    EXPECT_EQ(FloatAt(point->data, 11), t.temperatureB[6]);
}

TEST_F(LurqCompTables, FallingListsSetTheDirectionBitsAndUnreadFlagsAreReadFirst) {
    // Never read: clearing with zeros would drop the linearisation.
    host.device.flags = 0x01;
    pcore::TempTrimTable t = Table(2, 3);
    std::reverse(t.pressureReference.begin(), t.pressureReference.begin() + 3);
    std::swap(t.temperatureA[0], t.temperatureA[1]);
    ASSERT_EQ(pcore::WriteTempTrimTables(t, Recorder()), 1);
    EXPECT_EQ(Codes().at(1), 8001u);
    EXPECT_EQ(host.sent.at(1).data[3], 0x01);
    EXPECT_EQ(host.device.flags, 0x43);
    EXPECT_EQ(host.device.directions, pcore::TrimDirectionFlags::kPressureRefDecreasing |
                                          pcore::TrimDirectionFlags::kTempListDecreasing);
}

TEST_F(LurqCompTables, WriteRefusesABadTableBeforeAnyTraffic) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        std::function<void(pcore::TempTrimTable&)> spoil;
        uint32_t step, index;
    };
    const Case cases[] = {
        {"eight temperatures", [](auto& t) { t.temperatureCount = 8; }, 2001, 0},
        {"one temperature", [](auto& t) { t.temperatureCount = 1; }, 2001, 0},
        {"no pressure", [](auto& t) { t.pressureCount = 0; }, 2002, 0},
        {"four pressures", [](auto& t) { t.pressureCount = 4; }, 2002, 0},
        {"equal references", [](auto& t) { t.pressureReference[2] = t.pressureReference[1]; }, 2003, 0},
        {"reference not a number", [=](auto& t) { t.pressureReference[0] = kNaN; }, 2003, 0},
        {"reference temperatures turn", [](auto& t) { t.temperatureB[3] = t.temperatureB[1]; }, 2005, 0},
        {"collected temperatures turn", [](auto& t) { t.temperatureA[6] = t.temperatureA[0]; }, 2006, 0},
        {"a row turns", [](auto& t) { t.cells[4][2] = t.cells[4][0]; }, 2004, 4},
        {"a length not a number", [=](auto& t) { t.cells[5][1] = kNaN; }, 2004, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        steps.clear();
        stepValues.clear();
        host.sent.clear();
        pcore::TempTrimTable t = Table(7, 3);
        c.spoil(t);
        EXPECT_EQ(pcore::WriteTempTrimTables(t, Recorder()), 0);
        EXPECT_TRUE(host.sent.empty());
        EXPECT_EQ(steps, (std::vector<std::pair<uint32_t, int32_t>>{{c.step, 0}}));
        EXPECT_EQ(stepValues.at(0).first, c.index);
    }
    // A count beyond the grid is set to the grid's.
    pcore::TempTrimTable t = Table(7, 3);
    t.temperatureCount = 8;
    pcore::WriteTempTrimTables(t);
    EXPECT_EQ(t.temperatureCount, 7);
    t.temperatureCount = 7;
    t.pressureCount = 5;
    pcore::WriteTempTrimTables(t);
    EXPECT_EQ(t.pressureCount, 3);
}

TEST_F(LurqCompTables, WriteStopsAtEveryFailedStep) {
    ReadFlags(0x01, 0x00);
    // 0x00, 0x01, two 0x0B, 0x0C, two 0x0D, 0x08, 0x00 read and write, 0xFE, 0xF9, 0xFF.
    for (int fail = 0; fail < 13; ++fail) {
        pcore::TempTrimTable t = Table(2, 3);
        ExpectEndsAtFailedSend(fail, [&] { return pcore::WriteTempTrimTables(t, Recorder()); });
    }
}
