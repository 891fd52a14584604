/*
 * Hands out paths fixed at build time: each function returns a string macro that the build has to
 * define.
 */
#include "test_dirs.h"

namespace marbolt_test {
const char* AppDir() { return MARBOLT_APP_DIR_PATH; }
const char* TestDataDir() { return MARBOLT_TEST_DATA_DIR_PATH; }
const char* ShippedDataDir() { return MARBOLT_SHIPPED_DATA_DIR_PATH; }
const char* StageScript() { return MARBOLT_STAGE_SCRIPT_PATH; }
const char* CMakeCommand() { return MARBOLT_CMAKE_COMMAND_PATH; }
}  // namespace marbolt_test
