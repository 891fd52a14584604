#!/usr/bin/env bash
# Installs what is missing, builds and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --test
scripts/build.sh
# A test that fails is run once more: an end-to-end test on a loaded machine
# can miss its time; one that fails twice fails the run. The end-to-end
# tests spend most of their time waiting on the line and the pages (the
# whole suite keeps about a quarter of the cores busy), so two run per core.
ctest --test-dir build -j"$(($(nproc) * 2))" --output-on-failure --timeout 600 --repeat until-pass:2
