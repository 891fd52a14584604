/*
 * Transfers the flow calibration table between the host and the device as a fixed sequence of
 * maker commands. Both directions first read the range and the medium data, from which the density
 * factor is worked out. A write checks the table, converts the flows, clears the calibration flag,
 * sends the count and points, sets the flag again and stores the result. Steps are reported
 * through an optional callback, and a result other than 1 ends the sequence, except that a table
 * read goes on after a failed density read.
 */
#include "zomilv50/flow_trim.h"

#include <cmath>

#include "platform/sync.h"
#include "plugincore/host_link.h"
#include "zomilv50/flow_units.h"

namespace zomilv50 {

using pcore::HartRequest;
using pcore::MakerRequestFrame;
using pcore::RunCommandStep;

// Changeable at run time; WriteFlowTrimTable takes its wait after the store from here.
FlowTrimTiming g_FlowTrimTiming;

namespace {

constexpr uint8_t kCmdRangeRead = 15;
constexpr uint8_t kDirectionFalling = 0x02;  // FunctionFlags bit 1
// Trim flags that survive the clearing before a write: 0xC5, for example, becomes 0xC0.
constexpr uint8_t kKeptFlags = 0xC0;

// Reports a step to the optional callback and hands its result back.
int32_t Report(const pcore::StepCallback& cb, uint32_t code, int32_t result, uint32_t value = 0) {
    if (cb) cb(code, result, value, 0);
    return result;
}

// Both helpers give the last decoded state and send nothing, so the session state must have been
// read before they are relied on.
uint8_t Flags() { return static_cast<uint8_t>(Data().TrimFlags.UInt()); }
uint8_t Functions() { return static_cast<uint8_t>(Data().FunctionFlags.UInt()); }

// HART 15 and both 144 reads, each reported.
int32_t ReadDensityInputs(const pcore::StepCallback& cb) {
    // The order is fixed, and the first failure ends the list, so a later read is then not tried.
    const std::pair<uint8_t, HartRequest> reads[] = {{kCmdRangeRead, HartRequest()},
                                                      {kCmdReadMedium, HartRequest().Byte(kMediumGas)},
                                                      {kCmdReadMedium, HartRequest().Byte(kMediumLiquid)}};
    for (const auto& [command, request] : reads)
        if (int32_t r = Report(cb, kStepFlowDensityRead, RunCommandStep(command, request)); r != 1) return r;
    return 1;
}

}  // namespace

// Number of points worth reading. The stored count is used if the calibration flag is set and the
// count lies between 2 and the table size; otherwise the whole table is read, so a count of 1 also
// reads every point.
int FlowTrimReadPoints() {
    const ZomilV50DeviceData& d = Data();
    const int count = d.FlowTrimPointCount.Int();
    return (Flags() & kTrimFlowCalibration) && count >= 2 && count <= kFlowTrimPoints ? count : kFlowTrimPoints;
}

int32_t ReadFlowTrimTable(const pcore::StepCallback& cb) {
    // A failed density read leaves K as it was; the table is read anyway.
    if (ReadDensityInputs(cb) == 1) UpdateDensityFactor();
    // The flags and the count must be read before FlowTrimReadPoints looks at their records, or
    // the number of points would rest on old values.
    if (int32_t r = Report(cb, kStepFlowFlagsRead, pcore::ReadMakerSessionState()); r != 1) return r;
    if (int32_t r = Report(cb, kStepFlowCountRead,
                           RunCommandStep(pcore::kCmdMakerRead, MakerRequestFrame::Read(kSubFlowTrimCount)));
        r != 1)
        return r;
    const int n = FlowTrimReadPoints();
    int32_t r = 1;
    for (int i = 0; i < n; ++i) {
        r = Report(cb, kStepFlowPointRead,
                   RunCommandStep(pcore::kCmdMakerRead, MakerRequestFrame::Read(kSubFlowTrimPoint, static_cast<uint8_t>(i))),
                   static_cast<uint32_t>(i));
        // Points read before a failure stay in their records; the later ones are not asked for.
        if (r != 1) break;
    }
    return r;
}

// Sends the flow as given if noConversion is 1, and otherwise converts it with the range unit. The
// third float is always 0.
int32_t WriteFlowTrimPoint(float sensor, float flow, int index, int noConversion) {
    const float sent = noConversion == 1 ? flow : DeviceFlowValue(flow, static_cast<uint8_t>(Data().RangeUnit.UInt()));
    return RunCommandStep(pcore::kCmdMakerWrite,
                          MakerRequestFrame::WriteFloats(kSubFlowTrimPoint, static_cast<uint8_t>(index), 0,
                                                         pcore::kUnitKpa, {sensor, sent, 0.0f}));
}

// Comes to points + 9, so 5 points take 14 requests.
int FlowTrimWriteRequests(int points) {
    // The density inputs (3), the flags' read and clearing, the count, the
    // points, the flags' setting, the store and the end.
    return 3 + 3 + points + 3;
}

int32_t WriteFlowTrimTable(const FlowTrimTable& table, int noConversion, const pcore::StepCallback& cb) {
    // A table the device cannot take is refused before anything is sent
    // (the clone's record reaches here unchecked).
    const int n = table.count;
    if (n < 1 || n > kFlowTrimPoints) return Report(cb, kStepFlowCountRange, 0);
    // A result of 0 means that the sensor values have no usable order, and such a table is
    // refused.
    const int order = GetSortOrder(table.sensor.data(), n);
    if (order == 0) return Report(cb, kStepFlowSortOrder, 0);

    if (int32_t r = ReadDensityInputs(cb); r != 1) return r;
    UpdateDensityFactor();
    // The conversion works on a copy, so the caller's table keeps its original flows.
    FlowTrimTable sent = table;
    if (noConversion != 1) {
        // A density factor of 0, infinity or NaN would go into the table
        // and be divided by: nothing is written.
        bool usable = DensityFactorUsable();
        const uint8_t unit = static_cast<uint8_t>(Data().RangeUnit.UInt());
        for (int i = 0; i < n && usable; ++i) {
            sent.flow[i] = DeviceFlowValue(table.flow[i], unit);
            usable = std::isfinite(sent.flow[i]);
        }
        if (!usable) return Report(cb, kStepFlowDensityUnusable, 0);
    }

    if (int32_t r = Report(cb, kStepFlowFlagsRead, pcore::ReadMakerSessionState()); r != 1) return r;
    // The calibration flag goes off before the first point is sent, so the device is not told to
    // apply a table that is half old and half new.
    if (int32_t r = Report(cb, kStepFlowFlagClear, pcore::BeginMakerSession(Flags() & kKeptFlags, Functions())); r != 1)
        return r;
    if (int32_t r = Report(cb, kStepFlowCountWrite,
                           RunCommandStep(pcore::kCmdMakerWrite,
                                          MakerRequestFrame::Write(kSubFlowTrimCount, static_cast<uint8_t>(n))));
        r != 1)
        return r;
    for (int i = 0; i < n; ++i) {
        // The flows in the copy are already in the form to be sent, so the conversion is switched
        // off here; otherwise it would be applied twice.
        const int32_t r = Report(cb, kStepFlowPointWrite, WriteFlowTrimPoint(sent.sensor[i], sent.flow[i], i, 1),
                                 static_cast<uint32_t>(i));
        if (r != 1) return r;
    }
    // Bit 1 records the direction: functions 0x03 become 0x01 for a rising table, and 0x01 become
    // 0x03 for a falling one.
    const uint8_t functions = static_cast<uint8_t>(order == 1 ? Functions() & ~kDirectionFalling
                                                              : Functions() | kDirectionFalling);
    // Set after the last point has been accepted; a failure before this returns with the flag not
    // set again.
    if (int32_t r = Report(cb, kStepFlowFlagSet, pcore::BeginMakerSession(Flags() | kTrimFlowCalibration, functions));
        r != 1)
        return r;
    int32_t r = RunCommandStep(pcore::kCmdMakerWrite, MakerRequestFrame::Write(pcore::kSubStoreUserTrim));
    // Gives the device time to store before the session is ended; a failed store needs no wait.
    if (r == 1) plat::Pause(g_FlowTrimTiming.storeWaitMs);
    if (Report(cb, kStepFlowStore, r) != 1) return r;
    return Report(cb, kStepFlowEnd, pcore::EndMakerSession());
}

}  // namespace zomilv50
