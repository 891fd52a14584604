#include "zomilv50/read_all.h"

#include "marbolt/plugin_abi.h"
#include "plugincore/host_link.h"
#include "plugincore/maker_commands.h"
#include "plugincore/page_reads.h"
#include "plugincore/page_routines.h"
#include "plugincore/pages/settings_routines.h"
#include "praxot4/maker_operations.h"
#include "zomilv50/device_data.h"
#include "zomilv50/flow_trim.h"

namespace zomilv50 {

using pcore::HartRequest;
using pcore::MakerRequestFrame;
using pcore::RunPageStep;

namespace {

bool HasFlowTable() { return (Data().TrimFlags.UInt() & kTrimFlowCalibration) != 0; }

int32_t ReadFlowTrimCount() {
    return pcore::RunCommandStep(pcore::kCmdMakerRead, MakerRequestFrame::Read(kSubFlowTrimCount));
}

// The read's steps with the table as the device variables hold it: the
// table read's are the density inputs (3), the flags, the count and the
// points; and the count's read of a table the device gained since the
// total was first told.
int32_t ReadAllSteps(bool countReadAgain = false) {
    return kReadAllSteps + (HasFlowTable() ? FlowTrimReadPoints() + 5 : 0) + (countReadAgain ? 1 : 0);
}

}  // namespace

int32_t ReadAllParameters() {
    const bool table = HasFlowTable();
    const int32_t result = table ? ReadFlowTrimCount() : 1;
    const int32_t announced = ReadAllSteps();
    return pcore::RunProgressBracket(announced, [result, table, announced]() -> int32_t {
        if (result != 1) return result;
        // The flags decide what the record and the report hold: a failed
        // read fails the whole read as any other does.
        if (int32_t r = pcore::Stepped(pcore::ReadMakerSessionState()); r != 1) return r;
        // A table the device has gained since the flags were last read
        // needs its count before the total can be told.
        const bool gained = HasFlowTable() && !table;
        if (gained)
            if (int32_t r = pcore::Stepped(ReadFlowTrimCount()); r != 1) return r;
        if (const int32_t now = ReadAllSteps(gained); now != announced) pcore::RestartProgress(now);
        const std::pair<uint8_t, HartRequest> first[] = {
            {1, {}}, {0, {}}, {pcore::kCmdMakerRead, MakerRequestFrame::Read(pcore::kSubEndSession)}, {2, {}},
            {12, {}}, {13, {}}, {14, {}}, {15, {}}, {16, {}}, {20, {}}, {kCmdReadConstruction, {}},
            {kCmdReadMedium, HartRequest().Byte(kMediumGas)}, {kCmdReadMedium, HartRequest().Byte(kMediumLiquid)},
            {kCmdReadAlarmLimits, {}}, {162, {}}, {164, {}}, {kCmdReadProduction, {}},
        };
        for (const auto& [command, request] : first)
            if (int32_t r = RunPageStep(command, request); r != 1) return r;
        if ((Data().TrimFlags.UInt() & kTrimFlowCalibration) != 0) {
            const int32_t r = ReadFlowTrimTable([](uint32_t, int32_t stepResult, uint32_t, intptr_t) -> uint32_t {
                if (stepResult == 1) pcore::CallHost(marbolt::HostStepProgress);
                return 0;
            });
            if (r != 1) return r;
        }
        // The cut-off after the flag bytes it is read with, a step each.
        if (int32_t r = pcore::Stepped(pcore::ReadMakerSessionState()); r != 1) return r;
        if (int32_t r = RunPageStep(pcore::kCmdMakerRead, MakerRequestFrame::Read(kSubCutoff)); r != 1)
            return r;
        if (int32_t r = RunPageStep(kCmdReadUserUnit); r != 1) return r;
        return RunPageStep(pcore::kCmdMakerRead, MakerRequestFrame::Read(kSubAlarmCurrentMode));
    });
}

}  // namespace zomilv50
