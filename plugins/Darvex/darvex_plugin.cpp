// The Darvex plug-in library: its one export hands every request to the
// model's dispatcher.
#include "darvex/plugin.h"
#include "marbolt/plugin_abi.h"

MARBOLT_EXPORT int32_t DataExchangeEx(int32_t reserved, int32_t code, void* in, int32_t inLen, void* out,
                                      int32_t outMax, int32_t* outLen) {
    return darvex::DLLFuncControl(reserved, code, in, inLen, out, outMax, outLen);
}
