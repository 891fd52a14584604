// The plug-in framework end to end: reads and trim-table transfers through
// the host's real callback and HART master, over a pseudo-terminal, to the
// simulated maker transmitter.
#include <gtest/gtest.h>

#include <optional>

#include "../host/host_fixture.h"
#include "field_simulator.h"
#include "host_callback.h"
#include "maker_device.h"
#include "marbolt/maker_values.h"
#include "platform/sync.h"
#include "plugincore/hart_decoder.h"
#include "plugincore/maker_commands.h"
#include "plugincore/packed_ascii.h"
#include "plugincore/page_reads.h"

using namespace pcore;

namespace {

// Sends plug-in reads and trim-table writes over a serial path to a simulated transmitter and
// compares what both ends hold afterwards. A request goes from the plug-in's step functions
// through g_HostCallback to the host's HART master and over the port to the simulator; the reply
// is decoded into the global g_DeviceData. SetUp has to start the simulator before it opens the
// port, and to identify the device before the tests send their commands. Tests inspect the device
// through Device and the plug-in's progress through Recorder, and mark the variables stale before
// a read-back so that old values cannot satisfy it.
class SimulatedDevice : public hosttest::HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        // The simulator stores at once: the fixed pauses only cost time.
        plat::test::LimitPauses(0);
        sim_.AddModel("PraxoP", 0);
        std::string error;
        // The port path is asked for once the simulator runs, so the file that maps COM3 to it is
        // written after this.
        ASSERT_TRUE(sim_.Start(&error)) << error;
        folder.Write("comports.ini", "[PORTS]\nCOM3=" + sim_.PortPath() + "\n");
        // A fast line: the host holds the line for each frame's air time.
        ASSERT_EQ(host::Global().serialPort.Open(3, 38400, 8, 0, 1), 1) << hosttest::PortOpenFailure(sim_.PortPath());
        g_HostCallback = host::DispatchHostCallback;
        // g_DeviceData is global and may still hold values from an earlier test.
        g_DeviceData.MarkAllStale();
        // Command 0 at address 0 gives the host the device's long address.
        HartReplyBuffer reply{};
        uint8_t address = 0;
        ASSERT_EQ(CallHost(marbolt::HostIdentifyAtAddress, &address, 1, reply, sizeof reply), 1);
        DecodeReplyFrame(0, reply);
        ASSERT_TRUE(g_DeviceData.DeviceId.IsValid());
    }
    // The callback goes first, so that no request can reach the host through it while the
    // simulator stops. The attempts are set back here as well as in the test that lowers them,
    // because a failed assertion can leave that test early.
    void TearDown() override {
        g_HostCallback = nullptr;
        sim_.Stop();
        host::Global().hart.attempts = 3;
        plat::test::LimitPauses(-1);
        HostTest::TearDown();
    }

    // Runs f on the maker state inside the simulator's With call. The result is returned by value,
    // so a test gets a copy and no reference into the device.
    template <class F>
    auto Device(F&& f) {
        return sim_.With<sim::MakerHartDevice>(0, [&](sim::MakerHartDevice& d) { return f(d.maker); });
    }

    // Appends to steps and results together, so equal indexes belong to the same step. The lists
    // build up across transfers and need clearing between two recorded ones. The callback holds
    // this and must not outlive the test.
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

TEST_F(SimulatedDevice, LinearisationTableWrittenAndReadBack) {
    // 0x7E sets bits 1 to 6 and leaves out bit 0, the linearisation. Writing the table clears bits
    // 1 to 5 and sets bit 0, which gives 0x41; bit 6 stays set.
    Device([](sim::MakerState& m) { m.trimFlags = 0x7E; });
    LineTrimTable table;
    table.count = 3;
    // The points run downwards and are stored in the order given: line[2] holds 10 with its
    // reference 100. Bit 0 of trimDirections is set after this table.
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
    // Three points are stored, so the read ends at index 2 and the entry at index 3 stays stale.
    EXPECT_TRUE(g_DeviceData.LineTrimReference[2].IsValid());
    EXPECT_FALSE(g_DeviceData.LineTrimReference[3].IsValid());
}

TEST_F(SimulatedDevice, UserAndSensorTrimsWrittenReadAndCancelled) {
    UserTrimTable table;
    table.count = 2;
    table.valueA = {0.0f, 100.0f};
    table.valueB = {0.02f, 99.97f};
    ASSERT_EQ(WriteUserTrimTable(table), 1);
    ASSERT_EQ(WriteUpperTrim(100.0f, 100.05f), 1);
    Device([](sim::MakerState& m) {
        EXPECT_EQ(m.trimFlags, 0x0C);
        EXPECT_EQ(m.userPointCount, 2);
        EXPECT_FLOAT_EQ(m.user[1].second, 99.97f);
        EXPECT_FLOAT_EQ(m.upper2, 100.05f);
        return 0;
    });

    g_DeviceData.MarkAllStale();
    ASSERT_EQ(ReadUserTrimTable(Recorder()), 1);
    // The writes above had no recorder, so the list holds this read alone; 3002 comes once for
    // each of the two points.
    EXPECT_EQ(steps, (std::vector<uint32_t>{3003, 3001, 3002, 3002}));
    EXPECT_FLOAT_EQ(g_DeviceData.UserTrimValueB[0].Float(), 0.02f);
    ASSERT_EQ(ReadMakerSub07(), 1);
    ASSERT_EQ(RunCommandStep(15, HartRequest()), 1);
    EXPECT_EQ(g_DeviceData.RangeUnit.UInt(), 12u);
    EXPECT_FLOAT_EQ(GetUpperTrimValues()[1], 100.05f);

    ASSERT_EQ(CancelUserTrim(), 1);
    Device([](sim::MakerState& m) {
        EXPECT_EQ(m.trimFlags, 0x00);  // the user trim clears the sensor trims after it
        return 0;
    });
}

TEST_F(SimulatedDevice, CompensationWriteInterruptedByATimeOut) {
    Device([](sim::MakerState& m) {
        m.trimFlags = 0x03;
        // No cell of the table below is -1, so a cell that still holds it was never written.
        for (auto& row : m.cells) row.fill(-1.0f);
    });
    // With a single attempt one lost reply is a time-out; with three the host would repeat the
    // request and the write could go on.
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
    // The callback runs with a step's result, so a fault set after the pressure references hits
    // the next maker write, the first cell row. Set earlier, it would take away the reply to a
    // temperature point or to the references instead.
    const StepCallback cb = [&](uint32_t step, int32_t result, uint32_t index, intptr_t extra) {
        if (step == kStepPressureRefWrite) {
            sim::Fault lost(sim::FaultKind::NoReply, 1);
            lost.command = 201;
            sim_.InjectFault(lost);
        }
        return record(step, result, index, extra);
    };
    EXPECT_EQ(WriteTempTrimTables(table, cb), 0);
    // 2013 is reported for both temperature points and 2017 once, for the first cell row, with
    // result 0. Nothing follows it: no second row, no applying, no storing.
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
    // Row 0 is new and row 1 old, so the read-back shows a half-written table; the compensation
    // bit left clear keeps it from being applied.
    EXPECT_FLOAT_EQ(g_DeviceData.TempCompCell(0, 1).Float(), 50.2f);
    EXPECT_FLOAT_EQ(g_DeviceData.TempCompCell(1, 0).Float(), -1.0f);
}

// Packed ASCII holds four characters in three bytes, so the 6-byte tag gives 8 characters. Padding
// spaces are kept, which is why the longer texts are compared by their start.
std::string Unpacked(const HartTextVariable& v) {
    char chars[128] = {};
    const int n = UnpackPackedAscii(v.TextBytes(), chars, v.size);
    return std::string(chars, static_cast<size_t>(n));
}

// Replies the simulator built from its own state, decoded into the variables.
TEST_F(SimulatedDevice, ReadRepliesDecodeIntoTheDeviceState) {
    struct Read {
        uint8_t command;
        std::vector<uint8_t> data;
        std::function<void(const HartDeviceData&)> check;
    };
    // Measured values get a wide margin, stored settings do not. A pressure of 40 in a range of 0
    // to 100 gives 4 + 16 x 0.4 = 10.4 mA, the current expected from command 2.
    const Read reads[] = {
        {1, {}, [](const HartDeviceData& d) {
             EXPECT_EQ(d.PvUnit.UInt(), 12u);
             EXPECT_NEAR(d.PvValue.Float(), 40.0f, 1.0f);
         }},
        {2, {}, [](const HartDeviceData& d) { EXPECT_NEAR(d.LoopCurrent.Float(), 10.4f, 0.5f); }},
        {7, {}, [](const HartDeviceData& d) { EXPECT_EQ(d.LoopCurrentMode.UInt(), 1u); }},
        {12, {}, [](const HartDeviceData& d) { EXPECT_EQ(Unpacked(d.Message).substr(0, 15), "FIELD SIMULATOR"); }},
        {13, {}, [](const HartDeviceData& d) {
             EXPECT_EQ(Unpacked(d.Tag), "PT-101  ");
             EXPECT_EQ(Unpacked(d.Descriptor).substr(0, 11), "PRESSURE TX");
             EXPECT_EQ(d.Date.Date().year, 2024);
             EXPECT_EQ(d.Date.Date().day, 21);
         }},
        {14, {}, [](const HartDeviceData& d) {
             EXPECT_EQ(d.SensorSerialNumber.UInt(), 0x012345u);
             EXPECT_FLOAT_EQ(d.UpperSensorLimit.Float(), 250.0f);
             EXPECT_FLOAT_EQ(d.LowerSensorLimit.Float(), -100.0f);
             EXPECT_FLOAT_EQ(d.MinimumSpan.Float(), 2.5f);
         }},
        {15, {}, [](const HartDeviceData& d) {
             EXPECT_EQ(d.RangeUnit.UInt(), 12u);
             EXPECT_FLOAT_EQ(d.UpperRangeValue.Float(), 100.0f);
             EXPECT_FLOAT_EQ(d.Damping.Float(), 0.5f);
             EXPECT_EQ(d.PrivateLabelCode.UInt(), 250u);
         }},
        {16, {}, [](const HartDeviceData& d) { EXPECT_EQ(d.FinalAssemblyNumber.UInt(), 0x00A001u); }},
        {20, {}, [](const HartDeviceData& d) { EXPECT_EQ(d.LongTag.GetAnsiText().substr(0, 16), "PT-101 SIMULATED"); }},
        {128, {}, [](const HartDeviceData& d) {
             EXPECT_EQ(d.FlangeType.UInt(), 12u);
             EXPECT_EQ(d.ORingMaterial.UInt(), 10u);
             EXPECT_TRUE(d.InfoByte12.IsValid());
         }},
        {189, {}, [](const HartDeviceData& d) {
             EXPECT_FLOAT_EQ(d.AlarmHighCurrent.Float(), 21.0f);
             EXPECT_FLOAT_EQ(d.SaturationLowCurrent.Float(), 3.8f);
         }},
        {164, {}, [](const HartDeviceData& d) { EXPECT_EQ(d.LcdDecimals1.UInt(), 1u); }},
        {166, {1}, [](const HartDeviceData& d) {
             EXPECT_EQ(d.DensityUnit.UInt(), 91u);
             EXPECT_FLOAT_EQ(d.MediumDensity.Float(), 1.0f);
         }},
        {233, {2, 0x80, 0x84}, [](const HartDeviceData& d) {
             EXPECT_NEAR(d.DevVar80Value.Float(), 40.0f, 1.0f);
             EXPECT_EQ(d.DevVar84Unit.UInt(), 32u);
             EXPECT_NEAR(d.DevVar84Value.Float(), 23.5f, 1.0f);
         }},
        {239, {0x7E, 0x81}, [](const HartDeviceData& d) {
             EXPECT_FLOAT_EQ(d.CustomUnitFactor.Float(), 1.0f);
             EXPECT_EQ(d.CustomUnitText.GetAnsiText(), "kPa   ");
         }},
        {244, {}, [](const HartDeviceData& d) { EXPECT_EQ(d.KeyState1.UInt(), 0x16u); }},
        {202, {0x5A, 0xC3, 0xFF, 0, 0}, [](const HartDeviceData& d) {
             EXPECT_EQ(d.MakerVersion1.UInt(), 3u);
             EXPECT_EQ(d.MakerVersion3.UInt(), 2u);
         }},
    };
    // These two come from the command 0 exchange in SetUp; no read in the table asks for them.
    EXPECT_EQ(g_DeviceData.ManufacturerId.UInt(), marbolt::maker::kOwnManufacturer);
    EXPECT_EQ(g_DeviceData.UniversalRevision.UInt(), 7u);
    for (const Read& r : reads) {
        SCOPED_TRACE(static_cast<int>(r.command));
        HartRequest request;
        request.Bytes(r.data);
        // Stops at the first failing read, so a check does not run on variables that its reply did
        // not fill.
        ASSERT_EQ(RunCommandStep(r.command, request), 1);
        r.check(g_DeviceData);
    }
}

// A write's step answered with a warning (8, 14) was carried out: inside a
// write it is a step done, its reply decoded and its warning kept; outside
// one (a read) it fails as the host reports it. A refusal fails either way.
TEST_F(SimulatedDevice, WarningsAreStepsDoneOnlyInAWrite) {
    struct Case {
        sim::FaultKind kind;
        uint8_t code;
        bool inWrite;
        int32_t result;
    };
    const Case cases[] = {
        {sim::FaultKind::Warn, 8, true, 1},     {sim::FaultKind::Warn, 14, true, 1},
        {sim::FaultKind::Warn, 8, false, 0},    {sim::FaultKind::Warn, 14, false, 0},
        {sim::FaultKind::Refuse, 7, true, 0},   {sim::FaultKind::Refuse, 9, true, 0},
    };
    // Raised for each case, so the first writes 2 and the second 3; a decoded value cannot be one
    // left over from the case before.
    float damping = 1.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(sim::FaultKindName(c.kind)) + " " + std::to_string(c.code) +
                     (c.inWrite ? " in a write" : " outside"));
        damping += 1.0f;
        g_DeviceData.Damping.status = kVariableStale;
        sim_.InjectFault(sim::Fault(c.kind, 1, 34, c.code));
        // The scope is in force while the object exists, hence the optional: it is created for the
        // cases inside a write and gone at the end of each pass.
        std::optional<WriteWarningScope> scope;
        if (c.inWrite) scope.emplace();
        EXPECT_EQ(RunCommandStep(34, HartRequest().Float(damping)), c.result);
        sim_.ClearFaults();
        // The rows with result 1 all have inWrite set, so scope holds a value here.
        if (c.result == 1) {
            ASSERT_EQ(scope->Warnings().size(), 1u);
            EXPECT_EQ(scope->Warnings()[0].command, 34);
            EXPECT_EQ(scope->Warnings()[0].responseCode, c.code);
            EXPECT_FLOAT_EQ(g_DeviceData.Damping.Float(), damping);
        } else if (scope) {
            EXPECT_TRUE(scope->Warnings().empty());
        }
    }
    // The scope ends with the write.
    sim_.InjectFault(sim::Fault(sim::FaultKind::Warn, 1, 34, 8));
    EXPECT_EQ(RunCommandStep(34, HartRequest().Float(2.0f)), 0);
    // A read within a write (a universal one, the maker's, the basic
    // settings') keeps failing on a warning.
    const ReadStep reads[] = {{15, {}, {}}, MakerReadStep(kSubTrimState, {}), {162, {}, {}}, {189, {}, {}}};
    for (const ReadStep& read : reads) {
        SCOPED_TRACE(std::to_string(read.command) + " in a write");
        WriteWarningScope scope;
        sim_.InjectFault(sim::Fault(sim::FaultKind::Warn, 1, read.command, 8));
        EXPECT_EQ(RunCommandStep(read.command, read.request), 0);
        sim_.ClearFaults();
        EXPECT_TRUE(scope.Warnings().empty());
        // Repeating the read without the fault, still inside the scope, shows that the warning
        // alone made it fail.
        EXPECT_EQ(RunCommandStep(read.command, read.request), 1);
    }
}

}  // namespace
