// Trim-table transfers end to end: the plug-in framework's routines through
// the host's real callback and HART master, over a pseudo-terminal, to the
// simulated maker transmitter.
#include <gtest/gtest.h>

#include "../host/host_fixture.h"
#include "field_simulator.h"
#include "host_callback.h"
#include "maker_device.h"
#include "plugincore/hart_decoder.h"
#include "plugincore/maker_commands.h"

using namespace pcore;

namespace {

class TrimTransfer : public hosttest::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        sim_.AddModel("PraxoP", 0);
        std::string error;
        ASSERT_TRUE(sim_.Start(&error)) << error;
        folder.Write("comports.ini", "[PORTS]\nCOM3=" + sim_.PortPath() + "\n");
        // A fast line: the host holds the line for each frame's air time.
        ASSERT_EQ(host::Global().serialPort.Open(3, 38400, 8, 0, 1), 1) << host::Global().serialPort.LastError();
        g_HostCallback = host::DispatchHostCallback;
        g_DeviceData.MarkAllStale();
        // Command 0 at address 0 gives the host the device's long address.
        HartReplyBuffer reply{};
        uint8_t address = 0;
        ASSERT_EQ(CallHost(marbolt::HostIdentifyAtAddress, &address, 1, reply, sizeof reply), 1);
        DecodeReplyFrame(0, reply);
        ASSERT_TRUE(g_DeviceData.DeviceId.IsValid());
    }
    void TearDown() override {
        g_HostCallback = nullptr;
        sim_.Stop();
        HostTest::TearDown();
    }

    template <class F>
    auto Device(F&& f) {
        return sim_.With<sim::MakerHartDevice>(0, [&](sim::MakerHartDevice& d) { return f(d.maker); });
    }

    StepCallback Recorder() {
        return [this](uint32_t step, int32_t result, uint32_t, intptr_t) {
            steps.push_back(step);
            results.push_back(result);
            return 0u;
        };
    }

    sim::FieldSimulator sim_;
    std::vector<uint32_t> steps;
    std::vector<int32_t> results;
};

TEST_F(TrimTransfer, LinearisationTableWrittenAndReadBack) {
    Device([](sim::MakerState& m) { m.trimFlags = 0x7E; });
    LineTrimTable table;
    table.count = 3;
    table.collected = {30.0f, 20.0f, 10.0f};
    table.reference = {300.0f, 200.0f, 100.0f};
    ASSERT_EQ(WriteLineTrimTable(table, Recorder()), 1);
    EXPECT_EQ(steps, (std::vector<uint32_t>{1025, 1026, 1027, 1028, 1028, 1028, 1029, 1011, 1012}));
    EXPECT_EQ(results, std::vector<int32_t>(9, 1));
    Device([](sim::MakerState& m) {
        EXPECT_EQ(m.trimFlags, 0x41);  // every trim cleared, linearisation applied
        EXPECT_EQ(m.trimDirections & 0x01, 0x01);
        EXPECT_EQ(m.linePointCount, 3);
        EXPECT_FLOAT_EQ(m.line[2].first, 10.0f);
        EXPECT_FLOAT_EQ(m.line[2].second, 100.0f);
        EXPECT_EQ(m.lastStoreSub, 0xFA);
        return 0;
    });

    g_DeviceData.MarkAllStale();
    steps.clear();
    results.clear();
    ASSERT_EQ(ReadLineTrimTable(Recorder()), 1);
    EXPECT_EQ(steps, (std::vector<uint32_t>{1025, 1023, 1024, 1024, 1024}));
    EXPECT_FLOAT_EQ(g_DeviceData.LineTrimCollected[0].Float(), 30.0f);
    EXPECT_FLOAT_EQ(g_DeviceData.LineTrimReference[1].Float(), 200.0f);
    EXPECT_TRUE(g_DeviceData.LineTrimReference[2].IsValid());
    EXPECT_FALSE(g_DeviceData.LineTrimReference[3].IsValid());
}

TEST_F(TrimTransfer, CompensationWriteInterruptedByATimeOut) {
    Device([](sim::MakerState& m) {
        m.trimFlags = 0x03;
        for (auto& row : m.cells) row.fill(-1.0f);
    });
    host::Global().hart.attempts = 1;
    TempTrimTable table;
    table.temperatureCount = 2;
    table.pressureCount = 3;
    table.temperatureA = {-20.0f, 60.0f};
    table.temperatureB = {1.0f, 2.0f};
    table.pressureReference = {0.0f, 50.0f, 100.0f};
    table.cells[0] = {0.1f, 50.2f, 100.3f};
    table.cells[1] = {0.4f, 50.5f, 100.6f};

    // The reply to the first cell row is lost: the device has taken the
    // row, the plug-in sees a time-out.
    const StepCallback record = Recorder();
    const StepCallback cb = [&](uint32_t step, int32_t result, uint32_t index, intptr_t extra) {
        if (step == kStepPressureRefWrite) {
            sim::Fault lost(sim::FaultKind::NoReply, 1);
            lost.command = 201;
            sim_.InjectFault(lost);
        }
        return record(step, result, index, extra);
    };
    EXPECT_EQ(WriteTempTrimTables(table, cb), 0);
    EXPECT_EQ(steps, (std::vector<uint32_t>{2008, 8001, 2009, 2011, 2013, 2013, 2015, 2017}));
    EXPECT_EQ(results.back(), 0);

    Device([](sim::MakerState& m) {
        EXPECT_EQ(m.trimFlags, 0x01);  // compensation cleared, not applied again
        EXPECT_EQ(m.tempPointCount, 2);
        EXPECT_FLOAT_EQ(m.temperature[1].first, 60.0f);
        EXPECT_FLOAT_EQ(m.pressureReference[2], 100.0f);
        EXPECT_FLOAT_EQ(m.cells[0][1], 50.2f);  // taken before the reply was lost
        EXPECT_FLOAT_EQ(m.cells[1][0], -1.0f);  // never sent
        EXPECT_FALSE(m.lastStoreSub.has_value());
        return 0;
    });

    // What the device holds is what the plug-in reads back.
    host::Global().hart.attempts = 3;
    ASSERT_EQ(ReadTempTrimTables(), 1);
    int32_t t = 0, p = 0;
    GetTempCompPointCounts(t, p);
    EXPECT_EQ(t, 11);  // compensation not applied: the full table
    EXPECT_FLOAT_EQ(g_DeviceData.TempCompCell(0, 1).Float(), 50.2f);
    EXPECT_FLOAT_EQ(g_DeviceData.TempCompCell(1, 0).Float(), -1.0f);
}

}  // namespace
