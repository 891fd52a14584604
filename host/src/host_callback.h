// The host services a plug-in reaches through the callback it is handed at
// load time (code 175): request staging and sending, busy state, progress,
// the last reply, Modbus reads and writes.
#pragma once

#include <marbolt/plugin_abi.h>

#include <cstdint>

namespace host {

struct HostCallbackEntry {
    int32_t code;
    marbolt::HostCallback handler;
};

// The 27 services in their table order.
extern const HostCallbackEntry g_HostCallbackTable[27];

// The function handed to plug-ins. A code not in the table returns 0.
int32_t DispatchHostCallback(int32_t reserved, int32_t code, void* in, int32_t inLen, void* out, int32_t outMax,
                             int32_t* outLen);

}  // namespace host
