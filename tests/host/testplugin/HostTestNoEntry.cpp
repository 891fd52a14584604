// A library that loads but does not export the plug-in entry point.
#include <marbolt/plugin_abi.h>

MARBOLT_EXPORT int32_t NotTheEntry() { return 1; }
