#!/usr/bin/env bash
# Installs the Debian 12 packages the project needs to build and run the
# program (scripts/run.sh).
# --test adds what the tests use: googletest, a headless word processor and
# the PDF tools with which the report tests check that an inspection report
# opens, the second Modbus stack (pymodbus) the Modbus plug-in is checked
# against, and an X server with a window manager and the X tools (xvfb,
# openbox, x11-utils) on which the main window is checked inside its frame.
# --fuzz adds googletest (the fuzz build configures the tests' folder) and
# clang with its libFuzzer and sanitizer runtimes and the symbolizer of
# their reports (scripts/fuzz.sh).
set -euo pipefail
PKGS=(cmake g++ make mold pkg-config qt6-base-dev libxcb1-dev libsqlite3-dev libzip-dev zlib1g-dev libpugixml-dev
      fonts-wqy-microhei fonts-dejavu-core fonts-dejavu-extra qt6-translations-l10n)
GTEST_PKGS=(googletest libgtest-dev libgmock-dev)
if [ "${1:-}" = "--test" ]; then
  PKGS+=("${GTEST_PKGS[@]}" libreoffice-writer-nogui poppler-utils python3-pymodbus python3-serial python3-serial-asyncio
        xvfb openbox x11-utils)
fi
if [ "${1:-}" = "--fuzz" ]; then
  PKGS+=("${GTEST_PKGS[@]}" clang-14 libclang-rt-14-dev llvm-14)
fi
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
