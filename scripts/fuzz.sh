#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz into ./build-fuzz (clang, with
# the address and undefined-behaviour sanitizers) and runs every target,
# each for the given time on its seed corpus: the project's golden files
# (tests/data, the installation data) and the frames and rows in
# tests/fuzz/seeds. The targets run in batches of at most one per core (or
# the --jobs given, which also bounds the build), so that each has a core
# to itself and the inputs per second are the target's, not the machine's
# load. Any finding (a crash, a sanitizer report, a wrong result, a hang or
# a leak) fails the run; its input is kept in build-fuzz/fuzz-run/ with the
# target's log.
#   scripts/fuzz.sh [--seconds N] [--jobs N] [--build-only] [TARGET...]
#   (default 30 s, one job per core, every target; --build-only runs none)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
seconds=30
jobs=$(nproc)
targets=()
build_only=0
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --build-only) build_only=1; shift ;;
    *) targets+=("$1"); shift ;;
  esac
done

scripts/install-deps.sh --fuzz
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
# In CI (CI=true) a warning fails the build, and the build keeps the line
# tables alone of the debugging information (the findings' stacks still
# name files and lines).
werror=OFF; flags="-O2 -g -DNDEBUG"
if [ "${CI:-}" = true ]; then werror=ON; flags="-O2 -g1 -DNDEBUG"; fi
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMARBOLT_FUZZ=ON -DMARBOLT_WERROR="$werror" \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="$flags" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$flags" \
  -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_C_COMPILER=clang-14 "${launcher[@]}" >/dev/null
cmake --build build-fuzz --target fuzz_targets -j"$jobs"
if [ "$build_only" = 1 ]; then exit 0; fi

bin=$root/build-fuzz/fuzz
run=$root/build-fuzz/fuzz-run
rm -rf "$run"
mkdir -p "$run"
if [ ${#targets[@]} -eq 0 ]; then
  for f in "$bin"/fuzz_*; do targets+=("$(basename "$f" | sed 's/^fuzz_//')"); done
fi

# seed TARGET NAME PREFIX FILE: the file with the target's leading input
# bytes (PREFIX, as printf escapes) before it.
seed() {
  mkdir -p "$run/$1/seeds"
  { printf "$3"; cat "$4"; } > "$run/$1/seeds/$2"
}
data=$root/tests/data
app=$root/data/app
for t in "${targets[@]}"; do
  mkdir -p "$run/$t/seeds" "$run/$t/corpus"
  own=$root/tests/fuzz/seeds/$t
  case "$t" in reply_decoder_*) own=$root/tests/fuzz/seeds/reply_decoder ;; esac
  if [ -d "$own" ]; then cp "$own"/* "$run/$t/seeds/"; fi
  case "$t" in
    ini_file)
      for f in "$data"/accuracy_normal.tpl "$data"/accuracy_v3.tv3 "$data"/temp_trim_plan.ttf "$data"/review_report.inf \
               "$data"/tromek_layout.ftpl \
               "$app"/config.ini "$app"/comports.ini; do
        seed "$t" "$(basename "$f")" '\005' "$f"
      done ;;
    dictionary)
      seed "$t" pages_test_cn "\\000" "$data/pages_test.dct"
      seed "$t" hart_en "\\001" "$app/Dict/hart.dct"
      seed "$t" hart_ru "\\002" "$app/Dict/hart.dct" ;;
    link_file)
      seed "$t" hart '\247\140\241\140\002\000\005\000\000\000\000\000\000' "$app/Driver/00000001/Device.link"
      seed "$t" modbus '\001\000\002\000\000\000\003\000\000\000\000\000\000' "$app/Driver/00000002/device.link" ;;
    clone_file)
      seed "$t" praxop '\000\000' "$data/clone_praxop_trimmed.cf7"
      seed "$t" praxot4 '\001\000' "$data/clone_praxot4_trimmed.cf7"
      seed "$t" praxos3vb0 '\002\000' "$data/clone_praxos3vb0_trimmed.cf7"
      seed "$t" praxot2v0b '\003\000' "$data/clone_praxot2v0b_trimmed.cf7"
      seed "$t" cirntv70 '\006\000' "$data/clone_cirntv70_trimmed.cf7"
      seed "$t" tromek '\013\000' "$data/clone_tromek.cf7" ;;
    trim_file)
      seed "$t" line '\000' "$data/line_trim_points.ltf"
      seed "$t" line_21 '\000' "$data/line_trim_points_21.ltf"
      seed "$t" user_5 '\001' "$data/praxot2v0b_user_trim_points.utf"
      seed "$t" user_11 '\002' "$data/user_trim_points_11.utf"
      seed "$t" user_15 '\003' "$data/user_trim_points.utf"
      seed "$t" plan_11x15 '\005' "$data/temp_trim_plan.ttf"
      seed "$t" plan_7x5 '\006' "$data/praxos3vb0_temp_trim_plan.ttf"
      seed "$t" plan_8x3 '\007' "$data/cirntv70_temp_trim_plan.ttf"
      seed "$t" flow '\010' "$data/fluvot3v20_flows.ftf" ;;
    word_template)
      for n in TemplateNormal TemplateV1EN TemplateV3RU; do
        seed "$t" "$n" '\000' "$app/Template/$n/word/document.xml"
      done
      seed "$t" rels '\001' "$app/Template/common/word/_rels/document.xml.rels"
      seed "$t" content_types '\002' "$app/Template/common/[Content_Types].xml"
      seed "$t" styles '\003' "$app/Template/common/word/styles.xml" ;;
  esac
  if [ -z "$(ls -A "$run/$t/seeds")" ]; then
    echo "fuzz: no seeds for $t" >&2
    exit 1
  fi
done

# The targets' files (tests/fuzz/fuzz_support.h) in memory where there is
# such a folder: no disk flush per input.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:abort_on_error=0"
export LSAN_OPTIONS="suppressions=$root/scripts/sanitizers/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="suppressions=$root/scripts/sanitizers/ubsan.supp:print_stacktrace=1:halt_on_error=1:print_suppressions=0"
failed=()
for ((first = 0; first < ${#targets[@]}; first += jobs)); do
  batch=("${targets[@]:first:jobs}")
  pids=()
  for t in "${batch[@]}"; do
    (cd "$run/$t" && exec "$bin/fuzz_$t" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2560 \
       -print_final_stats=1 -artifact_prefix="$run/$t/" corpus seeds >"$run/$t/log.txt" 2>&1) &
    pids+=($!)
  done
  for i in "${!batch[@]}"; do
    if ! wait "${pids[$i]}"; then failed+=("${batch[$i]}"); fi
  done
done
fuzz_stat() { grep -m1 -o "stat::$1: *[0-9]*" "$run/$2/log.txt" | grep -o '[0-9]*$' || echo '?'; }
for t in "${targets[@]}"; do
  printf '%-28s %8s runs %7s inputs/s\n' "$t" "$(fuzz_stat number_of_executed_units "$t")" "$(fuzz_stat average_exec_per_sec "$t")"
done
if [ ${#failed[@]} -gt 0 ]; then
  for t in "${failed[@]}"; do
    echo "=== fuzz_$t found something (build-fuzz/fuzz-run/$t):" >&2
    grep -E -A25 'ERROR:|FINDING:|runtime error|deadly signal|timeout after' "$run/$t/log.txt" | head -60 >&2 || tail -40 "$run/$t/log.txt" >&2
    ls "$run/$t" | grep -E '^(crash|leak|timeout|oom|slow-unit)-' >&2 || true
  done
  exit 1
fi
echo "fuzz: ${#targets[@]} targets, ${seconds} s each, no findings"
