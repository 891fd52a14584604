// The PraxoT4 maker operations against a scripted device: their requests,
// their step codes, and a failure at each step ending the operation there.
#include <gtest/gtest.h>

#include <cmath>

#include "maker_fixture.h"
#include "praxot4/device_data.h"
#include "praxot4/maker_operations.h"

using namespace praxot4;
using pcore_test::FakeHost;
using pcore_test::FloatAt;
using pcore_test::Hex;

namespace {

// The base class takes the function and calls it in SetUp, so each test runs under this model's
// limits with the store waits set to 0, and TearDown puts the previous configuration back.
class T4MakerTest : public praxot4_test::MakerFamilyTest {
protected:
    T4MakerTest() : MakerFamilyTest(MakerConfig) {}
};

// Each code here stands for one request, so an index into this list is also the number of the send
// that fails. The first three only read; the factors are written at the fourth, 2019.
const std::vector<uint32_t> kCorrectionSteps = {8001, 2018, 8004, 2019, 2022, 2020, 8003};

}  // namespace

// Flag 0x40 is clear, so the device's own factor A of 1.5 is ignored and the default is taken.
// With A about -0.024209 and a raw value of -23813, the product is about 576.49, and B becomes
// about -551.49 to give 25.
TEST_F(T4MakerTest, TemperatureCorrectionWithTheDefaultFactor) {
    host.device.flags = 0x01;
    host.device.directions = 0x90;
    ASSERT_EQ(CorrectSensorTemperature(25.0f, Recorder()), 1);
    EXPECT_EQ(Codes(), kCorrectionSteps);
    EXPECT_FLOAT_EQ(factors[0], kDefaultTempFactorA);
    EXPECT_NEAR(factors[0] * rawTemperature + factors[1], 25.0f, 1e-3);
    EXPECT_EQ(host.device.flags, 0x41);       // own factor A from now on
    EXPECT_EQ(host.device.directions, 0x90);  // second flag byte unchanged
    EXPECT_EQ(dataStores, 1);
    EXPECT_EQ(host.sent.back().data[2], 0xFF);
}

// With flag 0x40 set, A stays -0.03 and only B is worked out again: 20 - 714.39 = -694.39 in place
// of 700.
TEST_F(T4MakerTest, TemperatureCorrectionKeepsTheDevicesOwnFactor) {
    host.device.flags = 0x40;
    factors = {-0.03f, 700.0f};
    ASSERT_EQ(CorrectSensorTemperature(20.0f, Recorder()), 1);
    EXPECT_FLOAT_EQ(factors[0], -0.03f);
    EXPECT_NEAR(factors[0] * rawTemperature + factors[1], 20.0f, 1e-3);
}

TEST_F(T4MakerTest, TemperatureCorrectionStopsAtTheFirstFailedStep) {
    // Each step is one request; a failed read leaves no stale factor written.
    for (int fail = 0; fail < static_cast<int>(kCorrectionSteps.size()); ++fail) {
        SCOPED_TRACE(fail);
        // The number of the send to fail counts from the start of this list, so it must be emptied
        // for each round to begin at 0 again.
        host.sent.clear();
        steps.clear();
        factors = {1.5f, 2.0f};
        host.failSendAt = fail;
        EXPECT_EQ(CorrectSensorTemperature(25.0f, Recorder()), 0);
        ASSERT_EQ(steps.size(), static_cast<size_t>(fail + 1));
        EXPECT_EQ(steps.back(), std::make_pair(kCorrectionSteps[fail], 0));
        EXPECT_EQ(host.sent.size(), static_cast<size_t>(fail + 1));
        // Sends 0 to 2 are the reads, so a failure there must leave the device's factor as it was.
        if (fail < 3) { EXPECT_FLOAT_EQ(factors[0], 1.5f); }
    }
}

TEST_F(T4MakerTest, LcdTemperatureDisplaySetsOnlyBit7) {
    host.device.flags = 0x3F;
    host.device.directions = 0x10;
    ASSERT_EQ(WriteLcdTempDisplay(1, Recorder()), 1);
    // 0x10 with bit 7 set is 0x90; switching off below clears that bit and gives 0x10 again. The
    // other bits have to survive because the flag bytes are read first and then written back.
    EXPECT_EQ(host.device.directions, 0x90);
    EXPECT_EQ(host.device.flags, 0x3F);
    EXPECT_EQ(Codes(), (std::vector<uint32_t>{8001, 8002, 8003}));
    ASSERT_EQ(WriteLcdTempDisplay(2), 1);  // anything but 1 is off
    EXPECT_EQ(host.device.directions, 0x10);
    for (int fail = 0; fail < 3; ++fail) {
        steps.clear();
        // The list of sent requests is not emptied here, so the failing send is counted on from
        // those already made.
        host.failSendAt = static_cast<int>(host.sent.size()) + fail;
        EXPECT_EQ(WriteLcdTempDisplay(1, Recorder()), 0);
        EXPECT_EQ(steps.size(), static_cast<size_t>(fail + 1));
    }
}

TEST_F(T4MakerTest, CutoffAndCustomUnitReads) {
    ASSERT_EQ(ReadMakerSub0A(), 1);
    EXPECT_EQ(host.sent[0].data, Hex("5A C3 00 00 00"));
    EXPECT_EQ(host.sent[1].data, Hex("5A C3 0A 00 00"));
    // Two requests have gone out, so number 2 is the state read that opens the next call. Setting
    // -1 further down turns the failure off.
    host.failSendAt = 2;
    EXPECT_EQ(ReadMakerSub0A(), 0);
    EXPECT_EQ(host.sent.size(), 3u);  // the state read failed: no 0x0A
    host.failSendAt = -1;
    ASSERT_EQ(ReadMakerCmd239(), 1);
    EXPECT_EQ(host.sent.back().command, 239);
    EXPECT_EQ(host.sent.back().data, Hex("5A C3"));
    EXPECT_FLOAT_EQ(Data().MediumDensity.Float(), 0.8f);
}

namespace {

pcore::TempTrimTable SmallTable() {
    pcore::TempTrimTable t;
    t.temperatureCount = 2;
    t.pressureCount = 4;
    t.temperatureA = {20.0f, 60.0f};  // collected
    t.temperatureB = {21.0f, 61.0f};  // reference
    t.pressureReference = {0.0f, 10.0f, 20.0f, 30.0f};
    // Each cell tells its place: row 1, pressure 3 holds 103, so swapped rows or columns can be
    // told apart.
    for (int r = 0; r < 2; ++r)
        for (int p = 0; p < 4; ++p) t.cells[r][p] = static_cast<float>(100 * r + p);
    return t;
}

// The repeats follow the size of the table: two temperature rows (2013), four pressures in two
// groups (2015), and 2 x 2 = 4 cell groups (2017).
const std::vector<uint32_t> kTableWriteSteps = {2008, 8001, 2009, 2011, 2013, 2013, 2015, 2015, 2017, 2017,
                                                2017, 2017, 2019, 8001, 8002, 2020, 2021, 8003};

}  // namespace

TEST_F(T4MakerTest, CompensationWriteWritesTheFactorsAndStoresTwice) {
    host.device.flags = 0x3D;
    pcore::TempTrimTable t = SmallTable();
    ASSERT_EQ(pcore::WriteTempTrimTables(t, Recorder()), 1);
    EXPECT_EQ(Codes(), kTableWriteSteps);
    // The line through 20 to 21 and 60 to 61 has slope 40 / 40 = 1 and offset 21 - 20 = 1, the two
    // factors expected here.
    EXPECT_FLOAT_EQ(t.factorA, 1.0f);
    EXPECT_FLOAT_EQ(t.factorB, 1.0f);
    EXPECT_FLOAT_EQ(factors[0], 1.0f);
    EXPECT_FLOAT_EQ(factors[1], 1.0f);
    // From 0x3D, bit 0 is kept, bits 2 to 5 are cleared, and 0x02 (compensation) and 0x40 (own
    // factor A) are set: 0x01 + 0x42 = 0x43.
    EXPECT_EQ(host.device.flags, 0x43);
    EXPECT_EQ(dataStores, 1);
    EXPECT_EQ(host.device.tempStores, 1);
}

TEST_F(T4MakerTest, CompensationWriteStopsAtEveryFailedStep) {
    host.device.flags = 0x01;
    pcore::ReadMakerSessionState();
    // The bound gives sends 0 to 15 for 18 codes. A send number is not an index into the codes
    // here, so the last step is checked for its result and not for its code.
    for (size_t fail = 0; fail + 2 < kTableWriteSteps.size(); ++fail) {
        SCOPED_TRACE(fail);
        steps.clear();
        host.sent.clear();
        // A round that fails after the switch-on leaves 0x02 set, so each round starts again with
        // compensation off.
        host.device.flags = 0x01;
        host.failSendAt = static_cast<int>(fail);
        pcore::TempTrimTable t = SmallTable();
        EXPECT_EQ(pcore::WriteTempTrimTables(t, Recorder()), 0);
        EXPECT_EQ(host.sent.size(), fail + 1);
        ASSERT_FALSE(steps.empty());
        EXPECT_EQ(steps.back().second, 0);
        // Compensation is only switched on (send 12) once the table and
        // the factors are in.
        if (fail < 12) { EXPECT_EQ(host.device.flags & 0x02, 0); }
    }
}

TEST_F(T4MakerTest, CompensationReadUsesTheCustomUnitCommandAndReadsTheFactors) {
    host.device.flags = pcore::TrimFlags::kTempCompensation;
    host.device.tempCount = 2;
    host.device.pressureCount = 4;
    ASSERT_EQ(pcore::ReadTempTrimTables(Recorder()), 1);
    EXPECT_EQ(Codes(), (std::vector<uint32_t>{8001, 2007, 2010, 2012, 2012, 2014, 2014, 2016, 2016, 2016, 2016, 2018}));
    EXPECT_EQ(host.sent[1].command, 239);
    EXPECT_FLOAT_EQ(Data().MediumDensity.Float(), 0.8f);
    // The factors are read last, at 2018; 2.0 is the value the scripted device starts with.
    EXPECT_FLOAT_EQ(Data().TempFactorB.Float(), 2.0f);
}

TEST_F(T4MakerTest, CompensationReadStopsAtTheFirstFailedRowOrGroup) {
    host.device.flags = pcore::TrimFlags::kTempCompensation;
    host.device.tempCount = 2;
    host.device.pressureCount = 4;
    // A failed row (send 3), reference group (send 5) and cell (send 8).
    for (int fail : {3, 5, 8}) ExpectEndsAtFailedSend(fail, [&] { return pcore::ReadTempTrimTables(Recorder()); });
}

TEST_F(T4MakerTest, CompensationReadWithoutCompensationReadsTheWholeGrid) {
    host.device.tempCount = 3;
    host.device.pressureCount = 2;
    ASSERT_EQ(pcore::ReadTempTrimTables(Recorder()), 1);
    const std::vector<uint32_t> codes = Codes();
    // The device's counts of 3 and 2 are not used when compensation is off: 11 rows and 5 pressure
    // groups are read, and 11 x 5 = 55 cell groups.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 2012u), 11);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 2014u), 5);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 2016u), 55);
}
