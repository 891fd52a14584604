#include "test_dirs.h"

namespace marbolt_test {
const char* AppDir() { return MARBOLT_APP_DIR_PATH; }
const char* TestDataDir() { return MARBOLT_TEST_DATA_DIR_PATH; }
}  // namespace marbolt_test
