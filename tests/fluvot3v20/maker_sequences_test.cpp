// The FluvoT3V20 requests against a scripted device: the parameter-block
// frames, the block-40 operations and table writers step by step (each
// failing at each of its steps), their refusals before any traffic, and the
// read of the whole device, which fails when any of its reads fails.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>

#include "../plugincore/fake_host.h"
#include "fluvot3v20/device_data.h"
#include "fluvot3v20/maker_operations.h"
#include "plugincore/reply_data.h"

using namespace fluvot3v20;
using pcore_test::FakeHost;
using pcore_test::FloatAt;

namespace {

class FluvoMaker : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = pcore::g_MakerModel;
        pcore::g_MakerModel = MakerConfig();
        pcore::g_MakerModel.storeTableWaitMs = 0;
        g_MakerWaits = {0, 0};
        Data().MarkAllStale();
        host.device.model = [this](uint8_t cmd, const std::vector<uint8_t>& q) { return Answer(cmd, q); };
    }
    void TearDown() override { pcore::g_MakerModel = saved_; }

    // Blocks kept as written: 204 answers the stored arguments and floats.
    std::optional<std::vector<uint8_t>> Answer(uint8_t cmd, const std::vector<uint8_t>& q) {
        if (cmd == 203 && q.size() >= 20) {
            blocks[{q[2], q[3]}] = q;
            if (q[2] == block::kTrimState) blockFlags = q[3];
            return q;
        }
        if (cmd == 204 && q.size() >= 5) {
            std::vector<uint8_t> r = {q[2], q[3], 0, 0};
            if (q[2] == block::kTrimState) r[1] = blockFlags;
            if (auto at = blocks.find({q[2], q[3]}); at != blocks.end())
                for (size_t k : {6u, 11u, 16u}) {
                    r.insert(r.end(), at->second.begin() + k, at->second.begin() + k + 4);
                    r.push_back(0);
                }
            r.resize(18, 0);
            return r;
        }
        return std::nullopt;
    }

    pcore::StepCallback Recorder() {
        return [this](uint32_t step, int32_t result, uint32_t index, intptr_t) -> uint32_t {
            steps.push_back({step, result, index});
            return 0;
        };
    }
    // command and group or sub-command of every request sent.
    std::vector<std::pair<int, int>> Sent() const {
        std::vector<std::pair<int, int>> s;
        for (const auto& r : host.sent) s.push_back({r.command, r.data.size() > 2 ? r.data[2] : -1});
        return s;
    }
    std::vector<uint32_t> StepCodes() const {
        std::vector<uint32_t> c;
        for (const auto& s : steps) c.push_back(s.step);
        return c;
    }

    struct Step {
        uint32_t step;
        int32_t result;
        uint32_t index;
    };
    FakeHost host;
    std::vector<Step> steps;
    std::map<std::pair<uint8_t, uint8_t>, std::vector<uint8_t>> blocks;
    uint8_t blockFlags = 0x0F;
    pcore::MakerModelConfig saved_;
};

}  // namespace

TEST_F(FluvoMaker, FramesOpenWithTheGuardAndKeepTheirLayout) {
    ASSERT_EQ(WriteParameterBlock(block::kGpCompCounts, 5, 2, 1.5f, -2.0f, 3.0f), 1);
    ASSERT_EQ(ReadParameterBlock(block::kGpLinePoint, 4), 1);
    ASSERT_EQ(WriteFlowTrimCount(7), 1);
    ASSERT_EQ(WriteTrimPoint(1.25f, 2.5f, 10), 1);
    ASSERT_EQ(WriteExcitationCurrent(1.0), 1);
    ASSERT_EQ(host.sent.size(), 5u);
    const auto& w = host.sent[0];
    EXPECT_EQ(w.command, 203);
    ASSERT_EQ(w.data.size(), 20u);
    EXPECT_EQ(std::vector<uint8_t>(w.data.begin(), w.data.begin() + 6), (std::vector<uint8_t>{0x5A, 0xC3, 42, 5, 2, 0}));
    EXPECT_EQ(w.data[10], 0);
    EXPECT_EQ(w.data[15], 0);
    EXPECT_FLOAT_EQ(FloatAt(w.data, 6), 1.5f);
    EXPECT_FLOAT_EQ(FloatAt(w.data, 11), -2.0f);
    EXPECT_FLOAT_EQ(FloatAt(w.data, 16), 3.0f);
    EXPECT_EQ(host.sent[1].command, 204);
    EXPECT_EQ(host.sent[1].data, (std::vector<uint8_t>{0x5A, 0xC3, 44, 4, 0}));
    const auto& count = host.sent[2].data;
    EXPECT_EQ(std::vector<uint8_t>(count.begin(), count.begin() + 5), (std::vector<uint8_t>{0x5A, 0xC3, 0x50, 7, 0xF8}));
    EXPECT_EQ(count[5], 0);
    const auto& point = host.sent[3].data;
    EXPECT_EQ(point[2], 0x51);
    EXPECT_EQ(point[3], 10);
    EXPECT_EQ(point[5], 12);
    EXPECT_FLOAT_EQ(FloatAt(point, 11), 2.5f);
    EXPECT_FLOAT_EQ(FloatAt(point, 16), 0.0f);
    EXPECT_EQ(host.sent[4].data[3], 36);
    EXPECT_EQ(host.sent[4].data[4], static_cast<uint8_t>(~36));
}

// Each operation's requests and steps, then the same with each request
// failing in turn: the operation stops there, its step reported failed.
TEST_F(FluvoMaker, BlockOperationsRunInOrderAndStopAtAFailedStep) {
    GpLineImage line{3, {1, 2, 3}, {10, 20, 30}};
    GpCompImage comp;
    comp.temperatures = 2;
    comp.pressures = 2;
    comp.sensorTemperature = {-10, 40};
    comp.referenceTemperature = {-9, 41};
    comp.reference = {0, 100};
    comp.cells = {{{0.1f, 100.2f}, {0.3f, 100.4f}}};
    FlowTrimImage flow{2, {1, 2}, {1.5f, 2.5f}};
    struct Case {
        const char* name;
        std::function<int32_t(const pcore::StepCallback&)> run;
        std::vector<std::pair<int, int>> sent;
        std::vector<uint32_t> steps;
    };
    const Case cases[] = {
        {"clear_low_3", [](auto& s) { return ClearTrimFlagsLow3(s); }, {{204, 40}, {203, 40}, {203, 55}}, {1025, 1026, 1012}},
        {"clear_bit_1", [](auto& s) { return ClearTrimFlagBit1(s); }, {{204, 40}, {203, 40}, {203, 55}}, {8001, 2009, 8003}},
        {"clear_bit_3", [](auto& s) { return ClearTrimFlagBit3(s); },
         {{203, 50}, {204, 40}, {203, 40}, {203, 55}}, {8001, 8001, 8002, 8003}},
        {"zero_trim", [](auto& s) { return WritePressureZeroTrim(1.5f, s); },
         {{204, 40}, {203, 43}, {203, 40}, {203, 55}}, {8001, 4004, 8002, 8003}},
        {"cancel_zero", [](auto& s) { return CancelPressureZeroTrim(s); }, {{204, 40}, {203, 40}, {201, 0xFF}},
         {8001, 8002, 8003}},
        {"temp_shift", [](auto& s) { return WriteTempShift(0.5f, s); },
         {{203, 50}, {204, 40}, {203, 40}, {203, 55}}, {8001, 8001, 8001, 8002}},
        {"shift_from_present", [](auto& s) { return WriteTempShiftFromCurrent(25.0f, s); },
         {{203, 49}, {204, 40}, {203, 40}, {203, 55}, {204, 50}}, {8001, 8001, 8001, 8002, 8002}},
        {"read_line", [](auto& s) { return ReadPressureLinearisation(s); },
         {{204, 40}, {204, 41}, {204, 44}, {204, 44}, {204, 44}, {204, 44}, {204, 44}},
         {4001, 4002, 4003, 4003, 4003, 4003, 4003}},
        {"write_line", [&](auto& s) { return WritePressureLinearisation(line, s); },
         {{204, 40}, {203, 40}, {203, 41}, {203, 44}, {203, 44}, {203, 44}, {203, 40}, {203, 56}, {203, 55}},
         {1025, 1026, 1027, 1028, 1028, 1028, 1029, 1011, 1012}},
        {"write_comp", [&](auto& s) { return WritePressureTempCompensation(comp, s); },
         {{204, 40}, {203, 40}, {203, 42}, {203, 45}, {203, 45}, {203, 46}, {203, 47}, {203, 47}, {204, 40}, {203, 40},
          {203, 57}, {203, 55}},
         {2008, 8001, 2009, 2011, 2013, 2013, 2015, 2017, 2017, 8001, 8002, 2021, 8003}},
        {"factors", [](auto& s) { return WriteTempFactors(-0.02f, 600.0f, s); },
         {{202, 0x00}, {201, 0x08}, {201, 0x00}, {201, 0xFE}, {201, 0xFF}}, {8001, 2019, 2022, 2020, 8003}},
        {"flow_table", [&](auto& s) { return WriteFlowTrimTable(flow, s); }, {{201, 0x51}, {201, 0x51}, {201, 0x50}},
         {1028, 1028, 1027}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.sent.clear();
        steps.clear();
        Data().BlockTrimState.status = pcore::kVariableStale;
        ASSERT_EQ(c.run(Recorder()), 1);
        EXPECT_EQ(Sent(), c.sent);
        EXPECT_EQ(StepCodes(), c.steps);
        for (size_t k = 0; k < c.sent.size(); ++k) {
            SCOPED_TRACE(k);
            host.sent.clear();
            steps.clear();
            Data().BlockTrimState.status = pcore::kVariableStale;
            host.failSendAt = static_cast<int>(k);
            EXPECT_EQ(c.run(Recorder()), 0);
            EXPECT_EQ(host.sent.size(), k + 1);
            ASSERT_FALSE(steps.empty());
            EXPECT_EQ(steps.back().result, 0);
        }
        host.failSendAt = -1;
    }
}

TEST_F(FluvoMaker, FlagWritesChangeOnlyTheirBits) {
    blockFlags = 0x0B;  // linearisation, compensation and shift done
    ASSERT_EQ(WritePressureZeroTrim(1.0f), 1);
    EXPECT_EQ(blockFlags, 0x0F);
    ASSERT_EQ(ClearTrimFlagsLow3(), 1);
    EXPECT_EQ(blockFlags, 0x08);
    ASSERT_EQ(ClearTrimFlagBit3(), 1);
    EXPECT_EQ(blockFlags, 0x00);
}

TEST_F(FluvoMaker, TablesOutOfRuleAreRefusedBeforeAnyRequest) {
    struct Case {
        const char* name;
        std::function<int32_t()> run;
        uint32_t step;
    };
    GpCompImage comp;
    comp.temperatures = 6;
    comp.pressures = 2;
    GpCompImage onePressureBad;
    onePressureBad.temperatures = 2;
    onePressureBad.pressures = 3;
    GpCompImage flatRow;
    flatRow.temperatures = 2;
    flatRow.pressures = 2;
    flatRow.sensorTemperature = {0, 10};
    flatRow.reference = {0, 100};
    flatRow.cells = {{{1, 2}, {3, 3}}};
    const Case cases[] = {
        {"line_count_0", [] { return WritePressureLinearisation(GpLineImage{0}); }, 1002},
        {"line_count_6", [] { return WritePressureLinearisation(GpLineImage{6}); }, 1002},
        {"line_equal_neighbours", [] { return WritePressureLinearisation(GpLineImage{3, {1, 2, 2}, {}}); }, 1001},
        {"line_turning", [] { return WritePressureLinearisation(GpLineImage{3, {1, 3, 2}, {}}); }, 1001},
        {"comp_six_temperatures", [&] { return WritePressureTempCompensation(comp); }, 2001},
        {"comp_three_pressures", [&] { return WritePressureTempCompensation(onePressureBad); }, 2002},
        {"comp_flat_row", [&] { return WritePressureTempCompensation(flatRow); }, 2004},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.sent.clear();
        steps.clear();
        pcore::StepCallback rec = Recorder();
        (void)rec;
        EXPECT_EQ(c.run(), 0);
        EXPECT_TRUE(host.sent.empty());
    }
    EXPECT_EQ(comp.temperatures, 5);
    EXPECT_EQ(onePressureBad.pressures, 2);
    // The failing step is reported.
    steps.clear();
    EXPECT_EQ(WritePressureLinearisation(GpLineImage{6}, Recorder()), 0);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].step, 1002u);
    // A flow table of 12 points writes none and sends the count 0.
    host.sent.clear();
    ASSERT_EQ(WriteFlowTrimTable(FlowTrimImage{12}), 1);
    ASSERT_EQ(host.sent.size(), 1u);
    EXPECT_EQ(host.sent[0].data[2], 0x50);
    EXPECT_EQ(host.sent[0].data[3], 0);
}

// 127 reads, a request each, under a progress of as many steps (the flag
// bytes' and the cut-off's a step each); any failed request, the first
// included, fails the whole read at once.
TEST_F(FluvoMaker, ReadingTheWholeDeviceFailsWhenAnyReadFails) {
    ASSERT_EQ(ReadAllDeviceData(), 1);
    EXPECT_EQ(host.sent.size(), static_cast<size_t>(kReadAllReads));
    ASSERT_FALSE(host.progressTotals.empty());
    EXPECT_EQ(host.progressTotals.back(), kReadAllReads);
    EXPECT_EQ(host.sent.front().command, 0);
    EXPECT_EQ(host.sent.back().command, 202);
    EXPECT_EQ(host.sent.back().data[2], 0x51);
    EXPECT_EQ(host.sent.back().data[3], 10);
    for (int failAt : {0, 1, 20, 38, 39, 125}) {
        SCOPED_TRACE(failAt);
        host.sent.clear();
        host.failSendAt = failAt;
        EXPECT_EQ(ReadAllDeviceData(), 0);
        EXPECT_EQ(host.sent.size(), static_cast<size_t>(failAt + 1));
    }
}
