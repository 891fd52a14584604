// The flow calibration table's device sequences: the read (the density
// inputs, the flags, the count and the points) and the write (the flags
// cleared, the count, the points, the flags set with the column's
// direction, the store and the end of the maker sequence). Each step is
// reported through a StepCallback, so that the calibration page, the
// read-all sequence and the clone page drive the same sequences with their
// own progress and messages. Worker thread only.
#pragma once

#include <array>
#include <cstdint>

#include "plugincore/maker_commands.h"
#include "zomilv50/device_data.h"

namespace zomilv50 {

enum FlowTrimStep : uint32_t {
    kStepFlowCountRead = 3001,
    kStepFlowPointRead = 3002,   // value: the point index
    kStepFlowFlagsRead = 3003,
    kStepFlowFlagClear = 3004,
    kStepFlowCountWrite = 3005,
    kStepFlowPointWrite = 3006,  // value: the point index
    kStepFlowFlagSet = 3007,
    kStepFlowSortOrder = 3008,   // the sensor column is not strictly monotonic
    kStepFlowCountRange = 3009,  // the count is outside 1 to 16
    kStepFlowStore = 3011,
    kStepFlowEnd = 3012,
    kStepFlowDensityRead = 3013, // HART 15 or one of the two 144 reads
    // The density factor (or a flow converted with it) is no usable
    // number: the table is not written (nothing of it sent).
    kStepFlowDensityUnusable = 3014,
};

// The waits of the sequences (tests shorten them).
struct FlowTrimTiming {
    uint32_t storeWaitMs = 1500;  // after the store, before the end
};
extern FlowTrimTiming g_FlowTrimTiming;

struct FlowTrimTable {
    int32_t count = 0;
    std::array<float, kFlowTrimPoints> sensor{};
    std::array<float, kFlowTrimPoints> flow{};
};

// The points a table read asks for: the count when the table is valid and
// holds 2 to 16 points, else 16.
int FlowTrimReadPoints();

// Returns the result of the last step run (1 success).
int32_t ReadFlowTrimTable(const pcore::StepCallback& step = {});
// noConversion 1: the flow values are the device's own (a clone record);
// 0: they are in the range unit and go out as FlowToBase x K.
// The requests of the table write of points points that nothing refused.
int FlowTrimWriteRequests(int points);
int32_t WriteFlowTrimTable(const FlowTrimTable& table, int noConversion, const pcore::StepCallback& step = {});
// One point (maker 201, sub-command 0x05); returns the send result.
int32_t WriteFlowTrimPoint(float sensor, float flow, int index, int noConversion);

}  // namespace zomilv50
