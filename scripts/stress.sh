#!/usr/bin/env bash
# Runs the suite several times in a row on a machine made busy beside it, to
# find the tests whose verdict depends on the load. Busy processes (plain
# processor burners, one per core by default) run at the tests' own
# priority for the whole time; each run is ctest at the suite's concurrency
# (two tests per core, as scripts/test.sh) without a second try for a
# failed test. It builds first (scripts/build.sh; --no-build runs what is
# built), lists every failure of every run and ends with a summary line; it
# fails when any run had a failure.
#
#   scripts/stress.sh [--runs N] [--busy M] [--e2e] [-R REGEX] [--no-build]
#   (default 3 runs, one busy process per core, every test; --e2e runs the
#   end-to-end tests alone, -R those whose names match)
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/suite-lib.sh
runs=3
busy=$(nproc)
select=()
build=1
usage() {
  echo "usage: scripts/stress.sh [--runs N] [--busy M] [--e2e] [-R REGEX] [--no-build]" >&2
  exit 2
}
count() {
  [[ "$2" =~ ^[0-9]+$ ]] || { echo "stress: $1 takes a number, not '$2'" >&2; exit 2; }
}
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) [ $# -ge 2 ] || usage; count "$1" "$2"; runs=$2; shift 2 ;;
    --busy) [ $# -ge 2 ] || usage; count "$1" "$2"; busy=$2; shift 2 ;;
    # The tests of tests/e2e and tests/program carry their area's label.
    --e2e) select+=(-L '^(e2e|program)$'); shift ;;
    -R) [ $# -ge 2 ] || usage; select+=(-R "$2"); shift 2 ;;
    --no-build) build=0; shift ;;
    *) usage ;;
  esac
done

if [ "$build" = 1 ]; then
  scripts/build.sh
fi
[ -f build/CTestTestfile.cmake ] || { echo "stress: build/ has no tests; run scripts/build.sh" >&2; exit 2; }

# Each busy process and each ctest is a job of its own process group (job
# control), so that it ends with every process it started. They stay in
# this session and at this priority: where the kernel shares the processor
# between sessions first (autogroup), a burner in a session of its own
# would compete with the tests as one process, however many there are.
set -m
pids=()
stop() {
  local p
  for p in "${pids[@]}"; do kill -- -"$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
}
trap stop EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP
for ((i = 0; i < busy; i++)); do
  sh -c 'while :; do :; done' </dev/null &
  pids+=("$!")
done
echo "stress: $runs runs of ctest -j$suite_jobs ${select[*]} beside $busy busy processes (nice $(nice))"

failed=()
failed_runs=0
# Each run's record is ctest's JUnit file (scripts/suite-lib.sh).
record=$(suite_record_dir build)/stress.xml
mkdir -p "$(dirname "$record")"
for ((run = 1; run <= runs; run++)); do
  echo "stress: run $run of $runs"
  rm -f "$record"
  ctest --test-dir build "${suite_ctest[@]}" --no-tests=error --output-junit "$record" "${select[@]}" </dev/null &
  ctest_pid=$!
  pids+=("$ctest_pid")
  status=0
  wait "$ctest_pid" || status=$?
  unset 'pids[-1]'
  if [ "$status" = 0 ]; then continue; fi
  failed_runs=$((failed_runs + 1))
  read_record names "$record" failed || true
  if [ "${#names[@]}" -gt 0 ]; then
    for name in "${names[@]}"; do failed+=("run $run: $name"); done
  else
    failed+=("run $run: ctest ended with status $status naming no failed test in its record (see its output)")
  fi
done

echo
if [ "${#failed[@]}" -eq 0 ]; then
  echo "stress: $runs runs beside $busy busy processes, no failure"
else
  echo "stress: failures:"
  printf '  %s\n' "${failed[@]}"
  echo "stress: $runs runs beside $busy busy processes, $failed_runs with failures (${#failed[@]} failures)"
  exit 1
fi
