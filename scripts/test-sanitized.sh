#!/usr/bin/env bash
# Builds everything (libraries, plug-ins, programs, tests) into ./build-asan
# under AddressSanitizer and UndefinedBehaviorSanitizer (float-to-integer
# overflow included) and runs every test there. Any finding ends its process
# with an error, so the test fails.
# Run after scripts/test.sh (which installs the packages). Arguments go to
# ctest (scripts/test-sanitized.sh -R Monitor runs the monitor tests only);
# --build-only builds and runs nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
# Suppressions name third-party libraries only (see the files).
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:abort_on_error=0:strict_init_order=1"
export LSAN_OPTIONS="suppressions=$root/scripts/sanitizers/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="suppressions=$root/scripts/sanitizers/ubsan.supp:print_stacktrace=1:halt_on_error=1:print_suppressions=0"
# (set before building: the build lists each test executable's tests)
# Optimised as the sanitizers advise (-O1): it compiles in about two thirds
# of the time -O2 takes, and the reports' stacks keep every frame.
# In CI (CI=true) a warning fails the build, and the build keeps the line
# tables alone of the debugging information: stack traces and the
# sanitizers' reports still name files and lines, and it takes a fifth less.
flags="-O1 -g -DNDEBUG"
werror=OFF
if [ "${CI:-}" = true ]; then
  flags="-O1 -g1 -DNDEBUG"
  werror=ON
fi
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMARBOLT_SANITIZE=ON -DMARBOLT_WERROR="$werror" \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="$flags" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$flags" >/dev/null
cmake --build build-asan -j"$(nproc)"
if [ "${1:-}" = "--build-only" ]; then exit 0; fi
# As in scripts/test.sh: two tests per core, a second try for a failed
# test, and at the end the tests that passed only on it.
. scripts/suite-lib.sh
run_suite build-asan "$@"
