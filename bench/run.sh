#!/usr/bin/env bash
# Line-time benchmark: builds the program folder (scripts/build.sh --app) and
# the benchmark, then runs the real program headless against fieldsim --paced
# and prints its table. Arguments go to line_bench
# (--cycles N, --monitor-seconds S, --keep). It passes or fails nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh --app
cmake --build build -j"$(nproc)" --target line_bench
build/bin/line_bench "$@"
