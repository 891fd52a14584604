#!/usr/bin/env bash
# Installs what is missing, builds and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --test
scripts/build.sh
# A failed test runs once more; the end names the tests that passed only on
# their second try (scripts/suite-lib.sh).
. scripts/suite-lib.sh
run_suite build
