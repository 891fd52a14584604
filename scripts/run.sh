#!/usr/bin/env bash
# Installs what is missing, builds the program folder (the program, its
# plug-ins, fieldsim and the data; not the tests), starts a simulated
# transmitter (a HART 7 one unless --model names another) on a
# pseudo-terminal, maps it to the COM number of com.ini and runs the program
# on your display, in RS485 mode for a Modbus model and in HART mode for any
# other. The simulator stops when the program exits, and what this script
# made for the run (the control FIFO, its temporary files) goes with it.
#
#   scripts/run.sh [--model NAME] [program arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."

MODEL=PraxoP
if [ "${1:-}" = "--model" ] && [ -n "${2:-}" ]; then
  MODEL=$2
  shift 2
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run.sh: no display (DISPLAY and WAYLAND_DISPLAY are empty); the program needs one." >&2
  echo "run.sh: build with scripts/build.sh and run the tests with scripts/test.sh instead." >&2
  exit 1
fi

scripts/install-deps.sh
scripts/build.sh --app

APP=build/app
# Commands written to this FIFO change the line while the program runs
# (fieldsim --help lists them): echo silent > build/app/line-control
CONTROL=$APP/line-control

# What this run made, removed when it ends however it ends.
MADE=()
SIM_PID=""
cleanup() {
  if [ -n "$SIM_PID" ]; then
    kill "$SIM_PID" 2>/dev/null || true
    wait "$SIM_PID" 2>/dev/null || true
  fi
  if [ ${#MADE[@]} -gt 0 ]; then rm -f "${MADE[@]}"; fi
  # fieldsim makes the FIFO where nothing is; it belongs to this script.
  if [ -p "$CONTROL" ]; then rm -f "$CONTROL"; fi
}
trap cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# Sets KEY=VALUE in [SECTION] of an INI file, adding what is missing.
ini_set() {
  local file=$1 section=$2 key=$3 value=$4 tmp
  tmp=$(mktemp "$file.XXXXXX")
  MADE+=("$tmp")
  touch "$file"
  awk -v s="$section" -v k="$key" -v v="$value" '
    function trim(t) { gsub(/^[ \t\r]+|[ \t\r]+$/, "", t); return t }
    BEGIN { insec = 0; done = 0; seen = 0 }
    {
      line = trim($0)
      if (substr(line, 1, 1) == "[") {
        if (insec && !done) { print k "=" v; done = 1 }
        insec = (toupper(line) == "[" toupper(s) "]")
        if (insec) seen = 1
      } else if (insec && !done && index(line, "=") > 0 &&
                 toupper(trim(substr(line, 1, index(line, "=") - 1))) == toupper(k)) {
        print k "=" v; done = 1; next
      }
      print
    }
    END { if (!done) { if (!seen) print "[" s "]"; print k "=" v } }' "$file" > "$tmp"
  mv "$tmp" "$file"
}

# The COM number the program opens (com.ini, section COM, key PORT).
PORT=$(awk -F= 'toupper($0) ~ /^[[:space:]]*\[COM\]/ { s = 1; next } /^[[:space:]]*\[/ { s = 0 }
                s && toupper($1) ~ /^[[:space:]]*PORT[[:space:]]*$/ { gsub(/[^0-9]/, "", $2); print $2; exit }' \
        "$APP/com.ini" 2>/dev/null || true)
if [ -z "$PORT" ] || [ "$PORT" -lt 1 ] || [ "$PORT" -gt 255 ]; then
  PORT=1
  ini_set "$APP/com.ini" COM PORT "$PORT"
fi

SIM_OUT=$(mktemp)
MADE+=("$SIM_OUT")
"$APP/fieldsim" --model "$MODEL" --control "$CONTROL" > "$SIM_OUT" &
SIM_PID=$!

PTY=""
for _ in $(seq 1 100); do
  PTY=$(head -n 1 "$SIM_OUT" 2>/dev/null || true)
  [ -n "$PTY" ] && break
  if ! kill -0 "$SIM_PID" 2>/dev/null; then break; fi
  sleep 0.1
done
if [ -z "$PTY" ]; then
  echo "run.sh: the simulator did not start (model $MODEL; 'build/app/fieldsim --list' shows the models)." >&2
  exit 1
fi

# A Modbus device (fieldsim's Darvex models) is reached in RS485 mode, any
# other in HART mode.
case "$MODEL" in
  Darvex*) MODE=RS485 ;;
  *) MODE=HART ;;
esac

ini_set "$APP/comports.ini" PORTS "COM$PORT" "$PTY"
ini_set "$APP/config.ini" TRANSMITTER TYPE "$MODE"
echo "run.sh: simulated $MODEL on $PTY as COM$PORT, $MODE mode"
echo "run.sh: change the line with e.g. 'echo silent > $CONTROL', 'echo answer > $CONTROL'"

"$APP/MARBOLT" "$@"
