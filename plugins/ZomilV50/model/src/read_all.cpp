#include "zomilv50/read_all.h"

#include "marbolt/plugin_abi.h"
#include "plugincore/host_link.h"
#include "plugincore/maker_commands.h"
#include "plugincore/page_reads.h"
#include "plugincore/pages/settings_routines.h"
#include "praxot4/maker_operations.h"
#include "zomilv50/device_data.h"
#include "zomilv50/flow_trim.h"

namespace zomilv50 {

using pcore::HartRequest;
using pcore::MakerRequestFrame;
using pcore::RunPageStep;

int32_t ReadAllParameters() {
    const bool table = (Data().TrimFlags.UInt() & kTrimFlowCalibration) != 0;
    int32_t result = 1;
    int32_t extra = 0;
    if (table) {
        result = pcore::RunCommandStep(pcore::kCmdMakerRead, MakerRequestFrame::Read(kSubFlowTrimCount));
        // The table read's steps: the density inputs (3), the flags, the
        // count and the points.
        extra = FlowTrimReadPoints() + 5;
    }
    return pcore::RunProgressBracket(kReadAllSteps + extra, [result]() -> int32_t {
        if (result != 1) return result;
        // The flags decide what the record and the report hold: a failed
        // read fails the whole read as any other does.
        if (int32_t r = pcore::ReadMakerSessionState(); r != 1) return r;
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
        if (int32_t r = pcore::Stepped(praxot4::ReadMakerSub0A()); r != 1) return r;
        if (int32_t r = RunPageStep(kCmdReadUserUnit); r != 1) return r;
        return RunPageStep(pcore::kCmdMakerRead, MakerRequestFrame::Read(kSubAlarmCurrentMode));
    });
}

}  // namespace zomilv50
