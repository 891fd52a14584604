// The request data a stand-in host stages from host codes 131, 129 and 130,
// as the real host does.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "marbolt/plugin_abi.h"

namespace pcore_test {

// Applies a staging code to data; false for any other code.
inline bool StageHostRequest(std::vector<uint8_t>& data, int32_t code, const uint8_t* in) {
    switch (code) {
    case marbolt::HostBeginRequest: data.assign(in[0], 0); return true;
    case marbolt::HostSetRequestByte:
        if (in[0] < data.size()) data[in[0]] = in[1];
        return true;
    case marbolt::HostSetRequestUInt32: {
        uint32_t v;
        std::memcpy(&v, in + 1, 4);
        for (int k = 0; k < 4; ++k)
            if (in[0] + k < static_cast<int>(data.size())) data[in[0] + k] = uint8_t(v >> (24 - 8 * k));
        return true;
    }
    default: return false;
    }
}

}  // namespace pcore_test
