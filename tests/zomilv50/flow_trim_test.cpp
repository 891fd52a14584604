// The flow calibration table's sequences and the read-all sequence against
// the simulated flowmeter: the requests in the device's order with the
// bytes of a point write, the direction bit, each sequence failing at each
// of its requests (the failing step reported and nothing sent after it),
// the tables refused before anything is sent, and the read-all's steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "../plugincore/sim_host.h"
#include "marbolt/maker_values.h"
#include "marbolt/plugin_abi.h"
#include "zomilv50/device_data.h"
#include "zomilv50/flow_trim.h"
#include "zomilv50/flow_units.h"
#include "zomilv50/read_all.h"
#include "zomilv50_device.h"

using namespace zomilv50;

namespace {

namespace mk = marbolt::maker;

struct Step {
    uint32_t code;
    int32_t result;
    uint32_t value;
    bool operator==(const Step&) const = default;
};

class ZomilFlowTrim : public ::testing::Test {
protected:
    ZomilFlowTrim() {
        InitialiseModel();
        Data().MarkAllStale();
        Data().DensityFactor = 1.0;
        g_FlowTrimTiming.storeWaitMs = 0;
    }
    sim::ZomilV50Device& Device() { return dynamic_cast<sim::ZomilV50Device&>(host.Device()); }
    pcore::StepCallback Recorder() {
        return [this](uint32_t code, int32_t result, uint32_t value, intptr_t) -> uint32_t {
            steps.push_back({code, result, value});
            return 0;
        };
    }
    static FlowTrimTable Table(std::vector<std::pair<float, float>> points) {
        FlowTrimTable t;
        t.count = static_cast<int32_t>(points.size());
        for (size_t i = 0; i < points.size() && i < t.sensor.size(); ++i) {
            t.sensor[i] = points[i].first;
            t.flow[i] = points[i].second;
        }
        return t;
    }
    static std::vector<uint8_t> Be(float f) {
        uint32_t u;
        std::memcpy(&u, &f, 4);
        return {uint8_t(u >> 24), uint8_t(u >> 16), uint8_t(u >> 8), uint8_t(u)};
    }
    // The sub-command of each maker request, 0 for the others.
    std::vector<std::pair<int, int>> Sent() {
        std::vector<std::pair<int, int>> out;
        const auto cmds = host.Commands();
        const auto data = host.RequestData();
        for (size_t i = 0; i < cmds.size(); ++i) {
            const bool maker = cmds[i] == 201 || cmds[i] == 202;
            out.push_back({cmds[i], maker && data[i].size() > 2 ? data[i][2] : cmds[i] == 144 ? data[i][0] : -1});
        }
        return out;
    }

    pcore_test::SimHost host{"ZomilV50"};
    std::vector<Step> steps;
};

using Sends = std::vector<std::pair<int, int>>;

// A liquid table in l/min: the reads of 15 and both 144, the flags, the
// count, the points (flow = l/min / 16.666667 x K, sensor unchanged), the
// flags with bit 2 and the direction, the store and the end.
TEST_F(ZomilFlowTrim, WriteSendsTheDevicesFormAndTheDirection) {
    Device().state.rangeUnit = 17;  // l/min
    Device().zomil.floatDensity = 7.9f;
    Device().zomil.liquidDensity = 0.8f;
    Device().maker.trimFlags = 0xC4 | 0x20;
    const FlowTrimTable table = Table({{90, 10}, {50, 20}, {10, 30}});
    ASSERT_EQ(WriteFlowTrimTable(table, 0, Recorder()), 1);
    EXPECT_EQ(Sent(), (Sends{{15, -1}, {144, 1}, {144, 0}, {202, 0x00}, {201, 0x00}, {201, 0x03}, {201, 0x05},
                             {201, 0x05}, {201, 0x05}, {201, 0x00}, {201, 0xFB}, {201, 0xFF}}));
    const auto data = host.RequestData();
    // The flags are cleared but for the device's two bits while the table changes.
    EXPECT_EQ(data[4][3], 0xC0);
    EXPECT_EQ(data[5][3], 3);
    const double k = std::sqrt(double((6.9f * 0.8f) / (7.9f - 0.8f)));
    EXPECT_DOUBLE_EQ(Data().DensityFactor, k);
    std::vector<uint8_t> point = {mk::kMakerGuard[0], mk::kMakerGuard[1], 0x05, 1, 0, 12};
    for (uint8_t b : Be(50.0f)) point.push_back(b);
    point.push_back(12);
    for (uint8_t b : Be(static_cast<float>(double(static_cast<float>(20.0 / 16.666667)) * k))) point.push_back(b);
    point.push_back(12);
    point.resize(20, 0);
    EXPECT_EQ(data[7], point);
    // Bit 2 set on what the clearing echoed; a falling sensor column sets bit 1.
    EXPECT_EQ(data[9][3], 0xC4);
    EXPECT_EQ(data[9][4] & 0x02, 0x02);
    EXPECT_EQ(Device().maker.trimDirections & 0x02, 0x02);
    EXPECT_EQ(Device().maker.userPointCount, 3u);
    const std::vector<Step> expected = {
        {3013, 1, 0}, {3013, 1, 0}, {3013, 1, 0}, {3003, 1, 0}, {3004, 1, 0}, {3005, 1, 0}, {3006, 1, 0},
        {3006, 1, 1}, {3006, 1, 2}, {3007, 1, 0}, {3011, 1, 0}, {3012, 1, 0}};
    EXPECT_EQ(steps, expected);

    // Rising again: bit 1 cleared; the clone's values go out as given.
    host.Clear();
    ASSERT_EQ(WriteFlowTrimTable(Table({{10, 1.5f}, {20, 2.5f}}), 1), 1);
    EXPECT_EQ(host.RequestData()[6][11], Be(1.5f)[0]);
    EXPECT_EQ(Device().maker.trimDirections & 0x02, 0);
}

TEST_F(ZomilFlowTrim, WriteFailingAtEachRequestStopsThere) {
    const uint32_t codes[] = {3013, 3013, 3013, 3003, 3004, 3005, 3006, 3006, 3007, 3011, 3012};
    for (int at = 0; at < static_cast<int>(std::size(codes)); ++at) {
        SCOPED_TRACE(at);
        host.Clear();
        steps.clear();
        host.silentSendAt = at;
        EXPECT_EQ(WriteFlowTrimTable(Table({{10, 1}, {20, 2}}), 0, Recorder()), 0);
        EXPECT_EQ(host.Commands().size(), static_cast<size_t>(at + 1));
        ASSERT_FALSE(steps.empty());
        EXPECT_EQ(steps.back().code, codes[at]);
        EXPECT_EQ(steps.back().result, 0);
        if (codes[at] == 3006) {
            EXPECT_EQ(steps.back().value, static_cast<uint32_t>(at - 6));
        }
    }
}

// A table the device cannot take, or a medium without a usable K, is
// refused before the first 201.
TEST_F(ZomilFlowTrim, RefusedTablesSendNoWrite) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* what;
        FlowTrimTable table;
        uint32_t code;
        size_t sent;
    } cases[] = {
        {"no point", Table({}), 3009, 0},
        {"17 points", [] {
             FlowTrimTable t = Table({{1, 1}});
             t.count = 17;
             return t;
         }(), 3009, 0},
        {"unsorted sensor column", Table({{1, 1}, {3, 2}, {2, 3}}), 3008, 0},
        {"equal sensor values", Table({{1, 1}, {1, 2}}), 3008, 0},
        {"only NaN pairs", Table({{nan, 1}, {2, 2}}), 3008, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        host.Clear();
        steps.clear();
        EXPECT_EQ(WriteFlowTrimTable(c.table, 1, Recorder()), 0);
        EXPECT_EQ(host.Commands().size(), c.sent);
        EXPECT_EQ(steps, (std::vector<Step>{{c.code, 0, 0}}));
    }
    const struct {
        const char* what;
        uint8_t medium;
        float floatDensity, liquidDensity, gasPressure, gasTemperature;
    } media[] = {
        {"float density 1", 0, 1.0f, 0.8f, 0.1f, 293.0f},
        {"float as dense as the liquid", 0, 2.0f, 2.0f, 0.1f, 293.0f},
        {"liquid denser than the float", 0, 2.0f, 3.0f, 0.1f, 293.0f},
        {"gas at 0 MPa", 1, 7.9f, 1.0f, 0.0f, 293.0f},
        {"gas at 0 K", 1, 7.9f, 1.0f, 0.1f, 0.0f},
    };
    for (const auto& m : media) {
        SCOPED_TRACE(m.what);
        Device().zomil.medium = m.medium;
        Device().zomil.floatDensity = m.floatDensity;
        Device().zomil.liquidDensity = m.liquidDensity;
        Device().zomil.gasPressure = m.gasPressure;
        Device().zomil.gasTemperature = m.gasTemperature;
        host.Clear();
        steps.clear();
        EXPECT_EQ(WriteFlowTrimTable(Table({{1, 1}, {2, 2}}), 0, Recorder()), 0);
        EXPECT_EQ(host.Commands(), (std::vector<uint8_t>{15, 144, 144}));
        EXPECT_EQ(steps.back(), (Step{kStepFlowDensityUnusable, 0, 0}));
        // The clone's values need no K: its table goes through.
        host.Clear();
        EXPECT_EQ(WriteFlowTrimTable(Table({{1, 1}, {2, 2}}), 1), 1);
    }
}

TEST_F(ZomilFlowTrim, ReadAsksForTheValidCountOrSixteen) {
    const struct {
        uint8_t flags;
        unsigned count;
        size_t points;
    } cases[] = {{0x04, 5, 5}, {0x04, 16, 16}, {0x04, 20, 16}, {0x04, 1, 16}, {0x00, 5, 16}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        Device().maker.trimFlags = c.flags;
        Device().maker.userPointCount = c.count;
        host.Clear();
        ASSERT_EQ(ReadFlowTrimTable(), 1);
        const auto sent = Sent();
        ASSERT_EQ(sent.size(), 5 + c.points);
        EXPECT_EQ(Sends(sent.begin(), sent.begin() + 5), (Sends{{15, -1}, {144, 1}, {144, 0}, {202, 0}, {202, 3}}));
        EXPECT_EQ(host.RequestData().back()[3], c.points - 1);
    }
    EXPECT_FLOAT_EQ(Data().FlowTrimFlowValue[4].Float(), 100.0f);
}

// A failed density read skips the rest of the three and K stays; the
// flags, count and point reads end the sequence.
TEST_F(ZomilFlowTrim, ReadFailingAtEachRequest) {
    Device().maker.userPointCount = 2;
    for (int at = 0; at < 7; ++at) {
        SCOPED_TRACE(at);
        Data().DensityFactor = 3.0;
        host.Clear();
        steps.clear();
        host.silentSendAt = at;
        const int32_t r = ReadFlowTrimTable(Recorder());
        const auto cmds = host.Commands();
        if (at < 3) {
            EXPECT_EQ(r, 1);
            EXPECT_EQ(Data().DensityFactor, 3.0);
            EXPECT_EQ(cmds.size(), static_cast<size_t>(at + 1 + 4));
            EXPECT_EQ(cmds[at + 1], 202);
        } else {
            EXPECT_EQ(r, 0);
            EXPECT_DOUBLE_EQ(Data().DensityFactor, 1.0);
            EXPECT_EQ(cmds.size(), static_cast<size_t>(at + 1));
            const uint32_t code = at == 3 ? 3003u : at == 4 ? 3001u : 3002u;
            EXPECT_EQ(steps.back(), (Step{code, 0, at >= 5 ? static_cast<uint32_t>(at - 5) : 0u}));
        }
    }
}

TEST_F(ZomilFlowTrim, ReadAllStepsAndOrder) {
    const std::vector<uint8_t> list = {202, 1, 0, 202, 2, 12, 13, 14, 15, 16, 20, 128, 144, 144, 138, 162, 164, 172};
    const std::vector<uint8_t> tail = {202, 202, 239, 202};  // the flags and cut-off, user unit, alarm current mode
    // Without a flow calibration: 22 steps, a request each, no point read.
    Device().maker.trimFlags = 0;
    Data().TrimFlags.SetValue(0);
    ASSERT_EQ(ReadAllParameters(), 1);
    std::vector<uint8_t> expected = list;
    expected.insert(expected.end(), tail.begin(), tail.end());
    EXPECT_EQ(host.Commands(), expected);
    EXPECT_EQ(host.ProgressTotals(), std::vector<int32_t>{22});
    const auto stepsMade = [&] {
        const std::vector<int32_t> codes = host.Codes();
        return std::count(codes.begin(), codes.end(), marbolt::HostStepProgress);
    };
    EXPECT_EQ(stepsMade(), 22);
    // With ten points: the count first, ten point reads, 37 steps: the
    // flags, 17, the table's 15, the last 4.
    Device().maker.trimFlags = 0x04;
    Device().maker.userPointCount = 10;
    Data().TrimFlags.SetValue(0x04);
    Data().FlowTrimPointCount.SetValue(10);
    host.Clear();
    ASSERT_EQ(ReadAllParameters(), 1);
    expected = {202};
    expected.insert(expected.end(), list.begin(), list.end());
    for (uint8_t c : {15, 144, 144, 202, 202}) expected.push_back(c);
    for (int i = 0; i < 10; ++i) expected.push_back(202);
    expected.insert(expected.end(), tail.begin(), tail.end());
    EXPECT_EQ(host.Commands(), expected);
    EXPECT_EQ(host.ProgressTotals(), std::vector<int32_t>{37});
    EXPECT_EQ(stepsMade(), 37);
    // A table the device gained since its flags were read: the count is
    // read after the flags, a step of the total announced anew.
    Data().TrimFlags.SetValue(0);
    Data().FlowTrimPointCount.SetValue(0);
    host.Clear();
    ASSERT_EQ(ReadAllParameters(), 1);
    EXPECT_EQ(host.ProgressTotals(), (std::vector<int32_t>{22, 38}));
    EXPECT_EQ(stepsMade(), 38);
    EXPECT_EQ(host.Commands().at(1), 202);  // the count, right after the flags
}

// Any failed read fails the whole read (the flags and the cut-off among
// them); the count read's failure sends nothing else and leaves the host idle.
TEST_F(ZomilFlowTrim, ReadAllFailsAtAnyFailedRead) {
    Device().maker.trimFlags = 0x04;
    Device().maker.userPointCount = 2;
    Data().TrimFlags.SetValue(0x04);
    const struct {
        const char* what;
        int at;
    } cases[] = {{"count", 0}, {"flags", 1}, {"164", 17}, {"cut-off flags", 26}, {"cut-off", 27}, {"last", 29}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        host.Clear();
        host.silentSendAt = c.at;
        EXPECT_EQ(ReadAllParameters(), 0);
        EXPECT_EQ(host.Commands().size(), static_cast<size_t>(c.at + 1));
        const auto codes = host.Codes();
        EXPECT_EQ(codes.back(), marbolt::HostSetIdle);
    }
    host.silentSendAt = -1;
    host.Clear();
    ASSERT_EQ(ReadAllParameters(), 1);
    EXPECT_EQ(host.Commands().size(), 30u);
}

}  // namespace
