// The requests of the static-pressure page's routines: each advances the
// host's progress after success; a sequence ends at the first that fails.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "fluvot3v20/maker_operations.h"
#include "marbolt/plugin_abi.h"
#include "plugincore/host_link.h"

namespace fluvot3v20::gp {

inline int32_t Stepped(int32_t result) {
    if (result == 1) pcore::CallHost(marbolt::HostStepProgress);
    return result;
}
inline int32_t ReadBlock(uint8_t group, uint8_t row = 0) { return Stepped(ReadParameterBlock(group, row)); }
inline int32_t WriteBlock(uint8_t group, uint8_t a1 = 0, uint8_t a2 = 0, float f1 = 0, float f2 = 0) {
    return Stepped(WriteParameterBlock(group, a1, a2, f1, f2, 0.0f));
}
inline int32_t RunSequence(const std::vector<std::function<int32_t()>>& steps) {
    int32_t r = 1;
    for (const auto& s : steps)
        if ((r = s()) != 1) return r;
    return r;
}

}  // namespace fluvot3v20::gp
