// Maker commands and table transfers against a scripted device behind a
// fake host callback.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "answer_cases.h"
#include "fake_host.h"
#include "plugincore/enum_tables.h"
#include "plugincore/maker_commands.h"

using namespace pcore;
using pcore_test::FakeHost;
using pcore_test::FloatAt;
using pcore_test::Hex;

namespace {

// Runs the maker commands and the table transfers on them against a fake host that holds a
// scripted device. A transfer reads the device's trim state, clears the flags that would conflict,
// sends count and points, and only then sets its own flag, stores the table and ends the session.
// Each stage is reported through a step callback, which the tests record and compare with the
// requests sent and the state the device ended in. Decoded replies land in the shared
// g_DeviceData, and the limits and masks come from the shared g_MakerModel, so both are prepared
// anew for a fixture test.
struct StepRecord {
    uint32_t step;
    int32_t result;
    uint32_t index;
    intptr_t extra;
};

// Holds the fake host and the recorded steps. The test framework builds a new fixture for each
// test, so these start empty, while the model configuration is global and has to be saved and put
// back by hand; otherwise a test that changes a limit would alter the ones after it.
class MakerTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = g_MakerModel;
        g_MakerModel.storeTableWaitMs = 0;
        g_MakerModel.pointTableWaitMs = 0;
        // Marking stale changes only the status of the records and keeps their values, so the
        // fixed-current mark, which is no record, needs its own reset.
        g_DeviceData.MarkAllStale();
        g_DeviceData.FixedCurrentActive = 0;
    }
    void TearDown() override { g_MakerModel = saved_; }

    // The callback writes into this fixture's steps, so it must not outlive the test. It returns 0
    // for each step and so never influences the transfer.
    StepCallback Recorder() {
        return [this](uint32_t step, int32_t result, uint32_t index, intptr_t extra) {
            steps.push_back({step, result, index, extra});
            return 0u;
        };
    }
    std::vector<uint32_t> StepCodes() const {
        std::vector<uint32_t> out;
        for (const StepRecord& s : steps) out.push_back(s.step);
        return out;
    }

    FakeHost host;
    std::vector<StepRecord> steps;
    MakerModelConfig saved_;
};

// Builds a table from its collected values alone; the references are always 10, 20, 30 and so on.
// Line({3, 2, 1}) thus falls in the collected values while its references rise, and Line({}) is a
// table with count 0.
LineTrimTable Line(std::initializer_list<float> collected) {
    LineTrimTable t;
    t.count = static_cast<int32_t>(collected.size());
    int i = 0;
    for (float c : collected) {
        t.collected[i] = c;
        t.reference[i] = 10.0f * static_cast<float>(i + 1);
        ++i;
    }
    return t;
}

}  // namespace

TEST_F(MakerTest, WriteRequestFrameOnTheWire) {
    ASSERT_EQ(WriteMakerSub04(3, 1.0f, 100.0f), 1);
    ASSERT_EQ(host.sent.size(), 1u);
    EXPECT_EQ(host.sent[0].command, 201);
    EXPECT_EQ(host.sent[0].data, Hex("5A C3 04 03 00 0C 3F 80 00 00 0C 42 C8 00 00 0C 00 00 00 00"));
    // Staged as the host expects: the length, bytes one by one, floats whole.
    EXPECT_EQ(host.codes.front(), marbolt::HostBeginRequest);
    // The frame has 20 bytes: three floats of 4 bytes make 12, and the 8 staged singly are the two
    // lead bytes, the sub-command, two index bytes and a unit code before each float.
    EXPECT_EQ(std::count(host.codes.begin(), host.codes.end(), marbolt::HostSetRequestUInt32), 3);
    EXPECT_EQ(std::count(host.codes.begin(), host.codes.end(), marbolt::HostSetRequestByte), 8);
    // The echo is decoded.
    EXPECT_FLOAT_EQ(g_DeviceData.LineTrimReference[3].Float(), 100.0f);

    ASSERT_EQ(WriteMakerSub44(0x4D), 1);
    // The value is followed by its complement: 0x4D and 0xB2 add up to 0xFF.
    EXPECT_EQ(host.sent[1].data[3], 0x4D);
    EXPECT_EQ(host.sent[1].data[4], 0xB2);

    ASSERT_EQ(WriteTempCompCell(2, 20.0f, 21.0f), 1);
    EXPECT_EQ(host.sent[2].data[5], kUnitDegC);
    // Byte 15 is where the third unit code would stand, after 5 bytes of head and two groups of
    // unit and float. It is 0 here, while the three-float frame above has 0x0C there.
    EXPECT_EQ(host.sent[2].data[15], 0);  // no third float

    // Sub-command 0xFF read through command 202 asks for the version; the same number written
    // through 201 ends the session.
    ASSERT_EQ(ReadMakerVersion(), 1);
    EXPECT_EQ(host.sent[3].data, Hex("5A C3 FF 00 00"));
    EXPECT_EQ(g_DeviceData.MakerVersion2.UInt(), 2u);
}

TEST_F(MakerTest, CommandStepWithoutHostFailsAndProgressIsOptional) {
    // The last argument asks for a progress message, which is then the last thing the host
    // receives. Without a host callback the step gives 0 instead of calling through a null
    // pointer.
    RunCommandStep(1, HartRequest(), nullptr, true);
    EXPECT_EQ(host.codes.back(), marbolt::HostStepProgress);
    pcore::g_HostCallback = nullptr;
    EXPECT_EQ(RunCommandStep(1, HartRequest()), 0);
}

TEST_F(MakerTest, TempCompCountsFollowTheTrimState) {
    int32_t t = 0, p = 0;
    // The reply carries 5 temperatures and 0 pressures. With the compensation flag 0x02 set, 5 is
    // used as it is, while the unusable 0 becomes the full 15. Once the flag is cleared, the
    // stored 5 no longer counts either and both figures are the full table, 11 by 15.
    const auto counts = Hex("01 05 00");
    DecodeCmd202Response(counts.data(), counts.size());
    const auto state = Hex("00 02 00");
    DecodeCmd202Response(state.data(), state.size());
    EXPECT_EQ(GetTempCompPointCounts(t, p), 1);
    EXPECT_EQ(t, 5);
    EXPECT_EQ(p, 15);
    const auto cleared = Hex("00 00 00");
    DecodeCmd202Response(cleared.data(), cleared.size());
    GetTempCompPointCounts(t, p);
    EXPECT_EQ(t, 11);
    EXPECT_EQ(p, 15);
}

// The table is checked before the first request: it needs at least one point, at most the model's
// 15, and collected values that strictly rise or strictly fall. Both 1, 2, 2 (two equal) and 1, 3,
// 2 (a turn) break the direction rule. The single step reported tells the caller which rule
// failed.
TEST_F(MakerTest, LineTrimWriteRefusesBadTablesWithoutTraffic) {
    struct {
        LineTrimTable table;
        uint32_t step;
    } cases[] = {{Line({}), kStepLineCount}, {Line({1, 2, 2}), kStepLineDirection}, {Line({1, 3, 2}), kStepLineDirection}};
    LineTrimTable tooMany = Line({1});
    tooMany.count = 16;
    for (auto& c : cases) {
        steps.clear();
        EXPECT_EQ(WriteLineTrimTable(c.table, Recorder()), 0);
        ASSERT_EQ(steps.size(), 1u);
        EXPECT_EQ(steps[0].step, c.step);
        EXPECT_EQ(steps[0].result, 0);
    }
    steps.clear();
    EXPECT_EQ(WriteLineTrimTable(tooMany, Recorder()), 0);
    EXPECT_EQ(StepCodes(), std::vector<uint32_t>{kStepLineCount});
    EXPECT_TRUE(host.sent.empty());
}

TEST_F(MakerTest, LineTrimWriteOfDecreasingValues) {
    host.device.flags = 0x7F;
    const LineTrimTable table = Line({3, 2, 1});
    std::vector<pcore::ValuePair> echoed;
    auto record = Recorder();
    const StepCallback cb = [&](uint32_t step, int32_t result, uint32_t index, intptr_t extra) {
        // For this step extra is the address of the pair the device echoed, so it is copied here,
        // during the callback, and not kept as a pointer.
        if (step == kStepLinePointWrite) echoed.push_back(*reinterpret_cast<const pcore::ValuePair*>(extra));
        return record(step, result, index, extra);
    };
    ASSERT_EQ(WriteLineTrimTable(table, cb), 1);
    // The steps run: state, clear, count, three points, flags, store, end of session. The flag
    // goes back only after the last point, so the device never applies a half-written table.
    EXPECT_EQ(StepCodes(), (std::vector<uint32_t>{1025, 1026, 1027, 1028, 1028, 1028, 1029, 1011, 1012}));
    ASSERT_EQ(echoed.size(), 3u);
    EXPECT_FLOAT_EQ(echoed[2].collected, 1.0f);
    EXPECT_FLOAT_EQ(echoed[2].reference, 30.0f);
    EXPECT_EQ(steps[5].index, 2u);
    // Every trim cleared first, then only the linearisation applied.
    EXPECT_EQ(host.sent[1].data[3], 0x40);
    // 0x7F is first cut to 0x40, which drops all the trims, and the linearisation's 0x01 is then
    // added: 0x41. Falling values set bit 0x01 of the directions.
    EXPECT_EQ(host.device.flags, 0x41);
    EXPECT_EQ(host.device.directions & 0x01, 0x01);
    EXPECT_EQ(host.device.lineCount, 3);
    EXPECT_FLOAT_EQ(host.device.line[1][1], 20.0f);
    EXPECT_EQ(host.device.lineStores, 1);
    EXPECT_EQ(host.Sends(201, kSubEndSession), 1);
}

TEST_F(MakerTest, LineTrimWriteOfOnePointCountsAsIncreasing) {
    // A single point has no neighbour to compare with and counts as rising, so its direction bit
    // is cleared and the other three stay: 0x0F becomes 0x0E.
    host.device.directions = 0x0F;
    ASSERT_EQ(WriteLineTrimTable(Line({5}), Recorder()), 1);
    EXPECT_EQ(host.device.directions, 0x0E);
}

TEST_F(MakerTest, LineTrimWriteStopsAfterAFailedLastPoint) {
    // failSendAt counts from 0 in host.sent, so 5 is the sixth request, the last of the three
    // points. Neither flags nor store may follow it.
    host.failSendAt = 5;  // state, clear, count, point 0, point 1, point 2
    EXPECT_EQ(WriteLineTrimTable(Line({1, 2, 3}), Recorder()), 0);
    EXPECT_EQ(StepCodes(), (std::vector<uint32_t>{1025, 1026, 1027, 1028, 1028, 1028}));
    EXPECT_EQ(steps.back().result, 0);
    EXPECT_EQ(host.device.lineStores, 0);
    EXPECT_EQ(host.device.flags & 0x01, 0);  // left cleared, as the device shows it
}

// A point the device did not take in the middle of the table: the rest is
// still sent, but the incomplete table is neither stored nor applied.
TEST_F(MakerTest, PointTableWriteWithAFailedMiddlePointIsNotStored) {
    host.failSendAt = 4;  // state, clear, count, point 0, point 1
    EXPECT_EQ(WriteLineTrimTable(Line({1, 2, 3}), Recorder()), 0);
    EXPECT_EQ(StepCodes(), (std::vector<uint32_t>{1025, 1026, 1027, 1028, 1028, 1028}));
    EXPECT_EQ(steps[4].result, 0);
    EXPECT_EQ(steps[5].result, 1);
    EXPECT_EQ(host.device.lineStores, 0);
    EXPECT_EQ(host.device.flags & TrimFlags::kLinearisation, 0);

    UserTrimTable user;
    user.count = 2;
    user.valueA = {1.0f, 2.0f};
    user.valueB = {10.0f, 20.0f};
    // The position of the failing request is counted in host.sent, so the list has to be emptied
    // before failSendAt is set for the next transfer.
    host.sent.clear();
    steps.clear();
    host.failSendAt = 3;  // the first point
    EXPECT_EQ(WriteUserTrimTable(user, Recorder()), 0);
    // Both points go out although the first one failed; the failure is remembered and keeps the
    // table from being stored.
    EXPECT_EQ(host.Sends(201, kSubUserTrimPoint), 2);
    EXPECT_EQ(host.device.userStores, 0);
    EXPECT_EQ(host.device.flags & TrimFlags::kUserTrim, 0);
}

// A model that stops at the refused point sends nothing after it: neither
// the remaining points nor the flags, the store or the end of the session.
TEST_F(MakerTest, PointTableWriteStopsAtTheFirstRefusedPointWhereTheModelSaysSo) {
    g_MakerModel.pointWriteStopsAtFailure = true;
    host.failSendAt = 4;  // state, clear, count, point 0, point 1
    EXPECT_EQ(WriteLineTrimTable(Line({5, 3, 1}), Recorder()), 0);
    EXPECT_EQ(StepCodes(), (std::vector<uint32_t>{1025, 1026, 1027, 1028, 1028}));
    EXPECT_EQ(steps.back().result, 0);
    EXPECT_EQ(steps.back().index, 1u);
    EXPECT_EQ(host.Sends(201, kSubLineTrimPoint), 2);
    // State, clear, count, point 0 and the refused point 1 make five. The trims cleared at the
    // start stay cleared, as nothing is sent to restore them.
    EXPECT_EQ(host.sent.size(), 5u);
    EXPECT_EQ(host.device.lineStores, 0);
    EXPECT_EQ(host.device.flags & TrimFlags::kLinearisation, 0);

    UserTrimTable user;
    user.count = 3;
    user.valueA = {1.0f, 2.0f, 3.0f};
    user.valueB = {10.0f, 20.0f, 30.0f};
    host.sent.clear();
    host.failSendAt = 3;  // the first point
    EXPECT_EQ(WriteUserTrimTable(user, Recorder()), 0);
    EXPECT_EQ(host.Sends(201, kSubUserTrimPoint), 1);
    EXPECT_EQ(host.sent.size(), 4u);
    EXPECT_EQ(host.device.userStores, 0);
}

TEST_F(MakerTest, LineTrimReadCount) {
    host.device.lineCount = 4;
    host.device.line[3] = {7.0f, 70.0f, 0.0f};
    ASSERT_EQ(ReadLineTrimTable(Recorder()), 1);
    // The device's count of 4 is ignored while the linearisation flag is off. With the flag set,
    // below, the count is read and only 4 points are asked for.
    EXPECT_EQ(host.Sends(202, kSubLineTrimPoint), 15);  // not applied: the whole table
    EXPECT_FLOAT_EQ(g_DeviceData.LineTrimReference[3].Float(), 70.0f);

    host.sent.clear();
    steps.clear();
    host.device.flags = TrimFlags::kLinearisation;
    ASSERT_EQ(ReadLineTrimTable(Recorder()), 1);
    EXPECT_EQ(host.Sends(202, kSubLineTrimPoint), 4);
    EXPECT_EQ(StepCodes(), (std::vector<uint32_t>{1025, 1023, 1024, 1024, 1024, 1024}));
    EXPECT_EQ(steps.back().index, 3u);

    host.sent.clear();
    host.failSendAt = 3;  // the second point
    EXPECT_EQ(ReadLineTrimTable(), 0);
    // State, count, point 0 and the failed point 1: unlike a table write by default, a read ends
    // at the first failure.
    EXPECT_EQ(host.sent.size(), 4u);
}

TEST_F(MakerTest, UserTrimWriteAndCancel) {
    host.device.flags = 0x7F;
    UserTrimTable t;
    t.count = 2;
    t.valueA = {5.0f, 1.0f};
    t.valueB = {50.0f, 10.0f};
    ASSERT_EQ(WriteUserTrimTable(t, Recorder()), 1);
    EXPECT_EQ(StepCodes(), (std::vector<uint32_t>{3003, 3004, 3005, 3006, 3006, 3007, 3011, 3012}));
    // The point steps of a user trim carry no pair: extra is 0 here, so a callback must not treat
    // it as an address as it may for a line trim point.
    EXPECT_EQ(steps[3].extra, 0);
    EXPECT_EQ(host.sent[1].data[3], 0x43);
    // The clear keeps 0x43, that is the linearisation, the compensation and 0x40, and drops the
    // user trim with the single trims. Adding the user trim's 0x04 gives 0x47; cancelling it below
    // leaves 0x43 again.
    EXPECT_EQ(host.device.flags, 0x47);
    EXPECT_EQ(host.device.directions & 0x02, 0x02);
    EXPECT_EQ(host.device.userStores, 1);
    EXPECT_FLOAT_EQ(host.device.user[1][1], 10.0f);

    steps.clear();
    ASSERT_EQ(CancelUserTrim(Recorder()), 1);
    EXPECT_EQ(StepCodes(), (std::vector<uint32_t>{8001, 3004, 8003}));
    EXPECT_EQ(host.device.flags, 0x43);
}

// A cancelled trim takes with it those that were made on top of it. Upper, lower and zero trim
// clear just their own bit (0x08, 0x10, 0x20), the user trim clears 0x3C, the compensation 0x3E,
// and the linearisation everything but 0x40. The empty callback shows that reporting is optional.
TEST_F(MakerTest, CancelMasks) {
    struct {
        int32_t (*cancel)(const StepCallback&);
        uint8_t expected;
    } cases[] = {{CancelUpperTrim, 0x77}, {CancelLowerTrim, 0x6F}, {CancelZeroTrim, 0x5F},
                 {CancelTempCompensation, 0x41}, {CancelLineTrim, 0x40}, {CancelUserTrim, 0x43}};
    for (const auto& c : cases) {
        host.device.flags = 0x7F;
        ASSERT_EQ(c.cancel({}), 1);
        EXPECT_EQ(host.device.flags, c.expected);
    }
    g_MakerModel.cancelUserTrimKeepMask = TrimFlags::kKeepForLinearisation;  // a model that keeps only the device bits
    host.device.flags = 0x7F;
    CancelUserTrim({});
    EXPECT_EQ(host.device.flags, 0x40);
}

TEST_F(MakerTest, SingleTrimWrites) {
    // Single trims add their flag and leave the others: 0x01 becomes 0x09 with the upper trim,
    // then 0x19 with the lower and 0x39 with the shift.
    host.device.flags = 0x01;
    ASSERT_EQ(WriteUpperTrim(100.0f, 99.5f, Recorder()), 1);
    EXPECT_EQ(StepCodes(), (std::vector<uint32_t>{8001, 4002, 8002, 8003}));
    EXPECT_EQ(host.device.flags, 0x09);
    EXPECT_FLOAT_EQ(host.device.upper[1], 99.5f);
    ASSERT_EQ(WriteLowerTrim(0.0f, 0.5f), 1);
    ASSERT_EQ(WriteShiftValue(-0.25f), 1);
    EXPECT_EQ(host.device.flags, 0x39);
    EXPECT_FLOAT_EQ(host.device.shift[0], -0.25f);
}

TEST_F(MakerTest, FixedCurrent) {
    ASSERT_EQ(SetFixedCurrent(4.0f), 1);
    EXPECT_EQ(host.sent.back().command, 40);
    EXPECT_EQ(host.sent.back().data, Hex("40 80 00 00"));
    EXPECT_EQ(g_DeviceData.FixedCurrentActive, 1);
    // One request has been sent so far, so position 1 is the very next. When it fails the mark
    // stays 1, because the device still holds its fixed current; only an accepted 0 clears it.
    host.failSendAt = 1;
    EXPECT_EQ(SetFixedCurrent(0.0f), 0);
    EXPECT_EQ(g_DeviceData.FixedCurrentActive, 1);
    ASSERT_EQ(SetFixedCurrent(0.0f), 1);
    EXPECT_EQ(g_DeviceData.FixedCurrentActive, 0);
}

namespace {

// The smallest kind of table that passes all the checks: two temperatures, and four pressures so
// that the groups of three need a second, partly filled one. The cells hold 100 * row + column, so
// a value in the device tells where it came from.
TempTrimTable SmallTempTable() {
    TempTrimTable t;
    t.temperatureCount = 2;
    t.pressureCount = 4;
    t.temperatureA = {-20.0f, 60.0f};
    t.temperatureB = {1.0f, 2.0f};
    t.pressureReference = {0.0f, 10.0f, 20.0f, 30.0f};
    for (int r = 0; r < 2; ++r)
        for (int p = 0; p < 4; ++p) t.cells[r][p] = static_cast<float>(100 * r + p);
    return t;
}

}  // namespace

TEST_F(MakerTest, TempTrimWriteFullSequence) {
    host.device.flags = 0x3D;
    host.device.directions = 0x0C;
    TempTrimTable t = SmallTempTable();
    ASSERT_EQ(WriteTempTrimTables(t, Recorder()), 1);
    // The flags were never read: read first, then clear all but linearisation.
    EXPECT_EQ(StepCodes(), (std::vector<uint32_t>{2008, 8001, 2009, 2011, 2013, 2013, 2015, 2015, 2017, 2017, 2017,
                                                  2017, 8001, 8002, 2021, 8003}));
    EXPECT_EQ(host.device.tempCount, 2);
    EXPECT_EQ(host.device.pressureCount, 4);
    EXPECT_FLOAT_EQ(host.device.temps[1][0], 60.0f);
    // Pressure 3 is the first place of the second group of three, hence [1][0], and the cell of
    // row 1 at that pressure is [1][1][0] with 100 + 3 = 103. Four pressures therefore cost 2
    // reference requests, and two rows of cells cost 2 * 2 = 4.
    EXPECT_FLOAT_EQ(host.device.pressureRef[1][0], 30.0f);
    EXPECT_FLOAT_EQ(host.device.cells[1][1][0], 103.0f);
    EXPECT_EQ(host.device.flags, 0x43);  // (0x01 & 0xC7) | 0x42
    EXPECT_EQ(host.device.directions, 0x00);
    EXPECT_EQ(host.device.tempStores, 1);
}

TEST_F(MakerTest, TempTrimWriteRefusesBadTables) {
    struct {
        std::function<void(TempTrimTable&)> spoil;
        uint32_t step;
        uint32_t index;
    } cases[] = {
        {[](TempTrimTable& t) { t.temperatureCount = 1; }, kStepTempCount, 0},
        {[](TempTrimTable& t) { t.pressureCount = 16; }, kStepPressureCount, 0},
        {[](TempTrimTable& t) { t.pressureReference[2] = 10.0f; }, kStepPressureRefDirection, 0},
        {[](TempTrimTable& t) { t.temperatureB[1] = 1.0f; }, kStepTempBDirection, 0},
        {[](TempTrimTable& t) { t.temperatureA[1] = -30.0f; t.temperatureA[0] = -30.0f; }, kStepTempADirection, 0},
        {[](TempTrimTable& t) { t.cells[1][3] = 0.0f; }, kStepCellRowDirection, 1},
    };
    // Each case starts from the valid table and breaks one rule, so the step reported can only
    // belong to that rule. For the cells the index names the row, here 1.
    for (const auto& c : cases) {
        TempTrimTable t = SmallTempTable();
        c.spoil(t);
        steps.clear();
        EXPECT_EQ(WriteTempTrimTables(t, Recorder()), 0);
        ASSERT_EQ(steps.size(), 1u);
        EXPECT_EQ(steps[0].step, c.step);
        EXPECT_EQ(steps[0].index, c.index);
    }
    EXPECT_TRUE(host.sent.empty());
    TempTrimTable t = SmallTempTable();
    // Too many temperatures are not refused as too many pressures are: the count is cut to 11, and
    // in the caller's own table, since it is passed by reference. Only that count is checked, not
    // the result of the write.
    t.temperatureCount = 12;
    WriteTempTrimTables(t, {});
    EXPECT_EQ(t.temperatureCount, 11);
}

TEST_F(MakerTest, TempTrimWriteInterruptedLeavesTheDeviceAsWritten) {
    host.device.flags = 0x03;
    // With the state already read, the write doesn't ask for it again, so step 8001 is missing
    // from the list below.
    ReadMakerSessionState();
    host.sent.clear();
    TempTrimTable t = SmallTempTable();
    host.failSendAt = 4;  // clear, counts, row 0, row 1, reference group 0
    EXPECT_EQ(WriteTempTrimTables(t, Recorder()), 0);
    EXPECT_EQ(StepCodes(), (std::vector<uint32_t>{2008, 2009, 2011, 2013, 2013, 2015}));
    // Six steps were reported but five requests sent, because the first step, 2008, stands for the
    // table's check and sends nothing.
    EXPECT_EQ(host.sent.size(), 5u);
    EXPECT_EQ(host.device.flags, 0x01);  // compensation cleared and not set again
    EXPECT_EQ(host.device.tempStores, 0);
}

TEST_F(MakerTest, TempTrimReadFillsTheTables) {
    host.device.flags = TrimFlags::kTempCompensation;
    host.device.tempCount = 3;
    host.device.pressureCount = 5;
    host.device.temps[2] = {45.0f, 3.0f, 0.0f};
    host.device.pressureRef[1] = {30.0f, 40.0f, 50.0f};
    host.device.cells[2][1] = {1.0f, 2.0f, 3.0f};
    host.device.density = 0.9f;
    ASSERT_EQ(ReadTempTrimTables(Recorder()), 1);
    // Five pressures need two groups of three, so there are 2 reference requests and 3 rows * 2
    // groups = 6 for the cells, besides one for each of the 3 temperatures.
    EXPECT_EQ(StepCodes(), (std::vector<uint32_t>{8001, 2007, 2010, 2012, 2012, 2012, 2014, 2014, 2016, 2016, 2016,
                                                  2016, 2016, 2016}));
    EXPECT_EQ(steps.back().index, 2u);
    EXPECT_EQ(steps.back().extra, 2);
    EXPECT_FLOAT_EQ(g_DeviceData.MediumDensity.Float(), 0.9f);
    EXPECT_FLOAT_EQ(g_DeviceData.TempCompTemperatureA[2].Float(), 45.0f);
    EXPECT_FLOAT_EQ(g_DeviceData.TempCompPressureReference[4].Float(), 40.0f);
    EXPECT_FLOAT_EQ(g_DeviceData.TempCompCell(2, 5).Float(), 3.0f);
    EXPECT_EQ(host.sent[1].command, 166);
    EXPECT_EQ(host.sent[1].data, Hex("01"));
}

TEST_F(MakerTest, ReadersConvertIntoTheRangeUnit) {
    // Only the reference is converted, the collected value stays 5: 100 kPa are 1 bar, and 200 kPa
    // are 2 bar.
    pcore_test::SetByteValue(g_DeviceData.RangeUnit, 7);  // bar
    pcore_test::SetFloatValue(g_DeviceData.LineTrimCollected[1], 5.0f);
    pcore_test::SetFloatValue(g_DeviceData.LineTrimReference[1], 100.0f);
    pcore_test::SetFloatValue(g_DeviceData.TempCompPressureReference[12], 200.0f);
    const pcore::ValuePair p = GetLineTrimPoint(1);
    EXPECT_FLOAT_EQ(p.collected, 5.0f);
    EXPECT_FLOAT_EQ(p.reference, 1.0f);
    EXPECT_FLOAT_EQ(GetTempTrimRowValues(12)[0], 2.0f);
    // A row covers three pressures from its start. From 12 it reaches 14, the last of the 15; from
    // 13 it would pass the end, so zeros come back instead. Temperature 11 and point -1 are out of
    // range in the same way.
    EXPECT_EQ(GetTempTrimRowValues(13), (std::array<float, 3>{0, 0, 0}));
    EXPECT_EQ(GetTempTrimCellValues(11, 0), (std::array<float, 3>{0, 0, 0}));
    EXPECT_FLOAT_EQ(GetLineTrimPoint(-1).reference, 0.0f);
    g_MakerModel.tempRowReaderMaxStart = 8;
    EXPECT_EQ(GetTempTrimRowValues(9), (std::array<float, 3>{0, 0, 0}));
}

TEST_F(MakerTest, ModelWithLargerTablesAndItsOwnStoreCommand) {
    g_MakerModel.lineTrimMaxPoints = 21;
    g_MakerModel.storeTableSub = 0xFE;
    LineTrimTable t;
    t.count = 21;
    // Only the collected values are filled in, since the direction check looks at those and not at
    // the references.
    for (int i = 0; i < 21; ++i) t.collected[i] = static_cast<float>(i);
    ASSERT_EQ(WriteLineTrimTable(t), 1);
    EXPECT_EQ(host.Sends(201, kSubLineTrimPoint), 21);
    EXPECT_EQ(host.device.lineCount, 21);
    // The index 0x14 is 20, the last entry of a table of 21, and a reply for it must find its
    // record.
    const auto point20 = Hex("04 14 00 0C 41 20 00 00 0C 41 20 00 00");
    DecodeCmd202Response(point20.data(), point20.size());
    EXPECT_TRUE(g_DeviceData.LineTrimCollected[20].IsValid());
    ASSERT_EQ(StoreMakerData(), 1);
    EXPECT_EQ(host.sent.back().data[2], 0xFE);
}

namespace {

// The fake device's answer with one byte of the reply data changed: the
// n-th (0-based) request of command whose data begin with prefix.
void ChangeReplyByte(FakeHost& host, uint8_t command, std::vector<uint8_t> prefix, int n, size_t at, uint8_t value) {
    // The counter is shared because the function object may be copied when it is stored, and the
    // copies have to count the same requests.
    auto seen = std::make_shared<int>(0);
    host.device.model = [&host, command, prefix, n, at, value, seen](uint8_t cmd, const std::vector<uint8_t>& req)
        -> std::optional<std::vector<uint8_t>> {
        if (cmd != command || req.size() < prefix.size() || !std::equal(prefix.begin(), prefix.end(), req.begin()))
            return std::nullopt;
        if ((*seen)++ != n) return std::nullopt;
        // The device really carries out the request and only its reply is altered, so a write may
        // have taken effect even though its step fails.
        std::vector<uint8_t> r = cmd == 201 ? host.device.Write(req) : host.device.Read(req);
        r[at] = value;
        return r;
    };
}

}  // namespace

// A maker reply that names another sub-command, or another entry of a
// table, than its request answers another request: the step fails as a
// reply without its data does, and nothing of the reply is stored, neither
// into what was asked nor into what the reply names.
TEST_F(MakerTest, AReplyToAnotherRequestFailsItsStepAndStoresNothing) {
    struct Case {
        const char* what;
        std::function<int32_t()> send;
        uint8_t command;
        uint8_t sub;
        size_t at;  // the byte of the reply data changed
        uint8_t value;
        HartVariable* asked;  // stays as it was
        HartVariable* named;  // what the reply would have filled: untouched
    };
    HartDeviceData& d = g_DeviceData;
    // The position of the changed byte depends on the command: a 201 reply repeats the two lead
    // bytes, so its sub-command is at 2 and its index at 3, while a 202 reply starts with the
    // sub-command at 0.
    const Case cases[] = {
        {"a read of another sub-command", ReadMakerSub06, 202, kSubLowerTrim, 0, kSubUpperTrim, &d.LowerTrimValue1,
         &d.UpperTrimValue1},
        {"the version read answered with the trim state", ReadMakerVersion, 202, kSubEndSession, 0, kSubTrimState,
         &d.MakerVersion3, &d.TrimDirectionFlags},
        {"the trim state answered with the version", ReadMakerSessionState, 202, kSubTrimState, 0, kSubEndSession,
         &d.TrimFlags, &d.MakerVersion2},
        {"a write echoed as another sub-command", [] { return WriteMakerSub04(3, 1.0f, 2.0f); }, 201,
         kSubLineTrimPoint, 2, kSubUserTrimPoint, &d.LineTrimCollected[3], &d.UserTrimValueA[3]},
        {"a point write echoed with another index", [] { return WriteMakerSub04(3, 1.0f, 2.0f); }, 201,
         kSubLineTrimPoint, 3, 4, &d.LineTrimCollected[3], &d.LineTrimCollected[4]},
        {"a cell write echoed with another group", [] { return WriteTempCompCell0D(2, 1, 1.0f, 2.0f, 3.0f); }, 201,
         kSubTempCompCells, 4, 0, &d.TempCompCell(2, 3), &d.TempCompCell(2, 0)},
        {"the end of a session echoed as its start", EndMakerSession, 201, kSubEndSession, 2, kSubTrimState,
         &d.TrimFlags, &d.TrimFlags},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The records are shared between the cases, and the accepted reply at the end of one fills
        // them, so they have to be stale again before the next.
        g_DeviceData.MarkAllStale();
        host.sent.clear();
        ChangeReplyByte(host, c.command, {0x5A, 0xC3, c.sub}, 0, c.at, c.value);
        EXPECT_EQ(c.send(), 0);
        EXPECT_TRUE(LastReplyShort());
        ASSERT_EQ(host.sent.size(), 1u);
        EXPECT_TRUE(c.asked->IsStale());
        EXPECT_TRUE(c.named->IsStale());
        // The same reply as the device gives it passes.
        host.device.model = nullptr;
        // With the altered reply removed the same request succeeds, which shows that the changed
        // byte alone caused the failure and that LastReplyShort is reset by a good reply.
        EXPECT_EQ(c.send(), 1);
        EXPECT_FALSE(LastReplyShort());
    }
}

// A transfer ends at the first reply of another entry: nothing after it is
// sent, and a table write with such an echo is neither applied nor stored.
TEST_F(MakerTest, ATransferEndsAtAReplyOfAnotherEntry) {
    host.device.flags = TrimFlags::kLinearisation;
    host.device.lineCount = 4;
    ChangeReplyByte(host, 202, {0x5A, 0xC3, kSubLineTrimPoint}, 1, 1, 2);  // point 1 answered as point 2
    EXPECT_EQ(ReadLineTrimTable(Recorder()), 0);
    EXPECT_EQ(host.Sends(202, kSubLineTrimPoint), 2);
    EXPECT_EQ(steps.back().step, kStepLinePointRead);
    EXPECT_EQ(steps.back().result, 0);
    EXPECT_TRUE(g_DeviceData.LineTrimCollected[1].IsStale());
    EXPECT_TRUE(g_DeviceData.LineTrimCollected[2].IsStale());

    host.sent.clear();
    host.device.flags = TrimFlags::kTempCompensation;
    host.device.tempCount = 2;
    host.device.pressureCount = 6;
    // Six pressures give two groups per row, so request 1 asks for row 0, group 1. Byte 2 of the
    // reply is the group, and 0 there names the cells already read.
    ChangeReplyByte(host, 202, {0x5A, 0xC3, kSubTempCompCells}, 1, 2, 0);  // cell (0, 1) answered as (0, 0)
    EXPECT_EQ(ReadTempTrimTables(), 0);
    EXPECT_EQ(host.Sends(202, kSubTempCompCells), 2);

    host.sent.clear();
    host.device.flags = 0;
    // Points may fail here without ending the write, but the count may not: its wrong echo stops
    // the transfer before the first point.
    g_MakerModel.pointWriteStopsAtFailure = false;
    ChangeReplyByte(host, 201, {0x5A, 0xC3, kSubLineTrimCount}, 0, 2, kSubUserTrimCount);
    EXPECT_EQ(WriteLineTrimTable(Line({1, 2, 3})), 0);
    EXPECT_EQ(host.Sends(201, kSubLineTrimPoint), 0);
    EXPECT_EQ(host.device.lineStores, 0);
    EXPECT_EQ(host.device.flags & TrimFlags::kLinearisation, 0);
}

// What names the request in a maker reply: the sub-command always, the
// index bytes of a table's entry; the bytes of other sub-commands are
// values. The additional settings' sub-code, the sensor limits' guard pair
// and the custom unit's are repeated too; other commands are not compared.
TEST(MakerReplies, AnswerTheirOwnRequestOnly) {
    // A case holds the command, the data asked, the data answered and whether they belong
    // together. Read requests start with 5A C3 and their replies don't, so the sub-command is the
    // third byte of the one and the first of the other; the echoes of 201 keep the lead bytes.
    const pcore_test::AnswerCase cases[] = {
        {202, "5A C3 04 03 00", "04 03 00 0C 00 00 00 00", true},
        {202, "5A C3 04 03 00", "04 02 00 0C 00 00 00 00", false},   // another point
        {202, "5A C3 04 03 00", "05 03 00 0C 00 00 00 00", false},   // another sub-command
        {202, "5A C3 0D 02 01", "0D 02 01", true},
        {202, "5A C3 0D 02 01", "0D 02 00", false},                  // another column group
        {202, "5A C3 0D 02 01", "0D 03 01", false},                  // another row
        {202, "5A C3 0C 01 00", "0C 01 07", true},                   // the second byte is no index of 0x0C
        {202, "5A C3 00 00 00", "00 C3 05", true},                   // the flags are values
        {202, "5A C3 FF 00 00", "FF 01 02 03", true},
        {202, "5A C3 FF 00 00", "00 01 02 03", false},
        {201, "5A C3 05 02 00", "5A C3 05 02 00", true},
        {201, "5A C3 05 02 00", "5A C3 05 01 00", false},
        {201, "5A C3 FA 00 00", "5A C3 FB 00 00", false},
        {201, "5A C3 44 4D B2", "5A C3 44 4D B2", true},
        {202, "5A C3 04 03 00", "04", true},                         // too short to name the point: the layout's
        {202, "5A C3", "07", true},                                  // no sub-command asked
        {202, "", "07", true},                                       // the request not known
        {166, "01", "01 07 00 00 80 3F", true},
        {166, "01", "00 07 00 00 80 3F", false},                     // another sub-code
        {167, "0C 01", "0B 01", false},
        {167, "0C 01", "0C 01", true},
        {166, "", "00", true},                                       // no sub-code asked
        {132, "A5 3C 00 00 0C 00 00 C8 42 00 00 00 00", "A5 3C 00 00 0C 00 00 C8 42 00 00 00 00", true},
        {132, "A5 3C 00 00 0C 00 00 C8 42 00 00 00 00", "5A C3 00 00 0C 00 00 C8 42 00 00 00 00", false},
        {239, "7E 81", "7E 81 00 00 80 3F 4C 45 56", true},
        {239, "7E 81", "7E 5C 00 00 80 3F", false},                  // another block
        {239, "7E 5C", "7E 81 00 00 80 3F", true},                   // no coefficient block: the unit's is the answer
        {238, "7E 81 00 00 80 3F 4C", "7E 81 00 00 80 3F 4C", true},
        {238, "7E 81 00 00 80 3F 4C", "81 7E 00 00 80 3F 4C", false},
        {144, "20", "21 00", true},                                  // no code of this framework
    };
    pcore::HartDeviceData d;
    pcore_test::ExpectAnswers(d, cases);
}
