#!/usr/bin/env bash
# Configures and builds into ./build; the runnable program folder is build/app.
set -euo pipefail
cd "$(dirname "$0")/.."
# CI keeps the line tables alone of the debugging information: its stack
# traces name files and lines, and the build takes a fifth less.
ci=()
if [ "${CI:-}" = true ]; then
  ci+=(-DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG")
fi
cmake -S . -B build -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" "${ci[@]}" >/dev/null
cmake --build build -j"$(nproc)"
