#!/usr/bin/env bash
# Configures and builds into ./build; the runnable program folder is build/app.
#
#   scripts/build.sh        everything, the tests included (needs googletest)
#   scripts/build.sh --app  only what the program folder needs to run against
#                           the simulated device: the program, library-probe,
#                           the plug-ins, fieldsim and the staged data
set -euo pipefail
cd "$(dirname "$0")/.."
# In CI (CI=true) a warning fails the build, and the build keeps the line
# tables alone of the debugging information: stack traces and the
# sanitizers' reports still name files and lines, and it takes a fifth less.
ci=(-DMARBOLT_WERROR=OFF)
if [ "${CI:-}" = true ]; then
  ci=(-DMARBOLT_WERROR=ON -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG")
fi
if [ "${1:-}" = "--app" ]; then
  # A build folder made here leaves the tests out (no googletest needed); one
  # that has them keeps them, unbuilt.
  tests=()
  [ -f build/CMakeCache.txt ] || tests=(-DMARBOLT_BUILD_TESTS=OFF)
  cmake -S . -B build -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" "${ci[@]}" "${tests[@]}" >/dev/null
  cmake --build build -j"$(nproc)" --target marbolt_app
else
  cmake -S . -B build -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" "${ci[@]}" -DMARBOLT_BUILD_TESTS=ON >/dev/null
  cmake --build build -j"$(nproc)"
fi
