#!/usr/bin/env bash
# Configures and builds into ./build; the runnable program folder is build/app.
set -euo pipefail
cd "$(dirname "$0")/.."
# In CI (CI=true) a warning fails the build.
werror=OFF; if [ "${CI:-}" = true ]; then werror=ON; fi
cmake -S . -B build -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" -DMARBOLT_WERROR="$werror" >/dev/null
cmake --build build -j"$(nproc)"
