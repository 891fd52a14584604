// The program folder of the build and the tests' data folder. They are
// compiled into one source only, so that a test source's object does not
// depend on where the tree was checked out.
#pragma once

namespace marbolt_test {
const char* AppDir();
const char* TestDataDir();
// The shipped program data (the tree's data/app), the script that stages
// it into a program folder, and the cmake that runs that script.
const char* ShippedDataDir();
const char* StageScript();
const char* CMakeCommand();
}  // namespace marbolt_test
