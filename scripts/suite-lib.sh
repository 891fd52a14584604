# Sourced by scripts/test.sh, scripts/test-sanitized.sh, scripts/stress.sh
# and .ci/run: how the suite runs, and the tests that needed a second try.

# Two tests per core: the end-to-end tests spend most of their time waiting
# on the line and the pages (the whole suite keeps about a quarter of the
# cores busy).
suite_jobs=$(($(nproc) * 2))
# How every run of the suite calls ctest (a test's own time-out, where it has
# one, wins over this one).
suite_ctest=(-j"$suite_jobs" --output-on-failure --timeout 600)

# run_suite DIR [CTEST-ARGS...]: runs the tests of the build folder DIR. A
# test that fails is run once more: an end-to-end test on a loaded machine
# can miss its time; one that fails twice fails the run. At the end it names
# the tests that passed only on their second try. Returns ctest's status.
run_suite() {
  local dir=$1 status=0
  shift
  # The log of an earlier run would name its own retries.
  rm -f "$dir/Testing/Temporary/LastTest.log"
  ctest --test-dir "$dir" "${suite_ctest[@]}" --repeat until-pass:2 "$@" || status=$?
  echo
  second_tries "$dir"
  return "$status"
}

# second_tries DIR: names the tests of the last run in DIR that failed and
# then passed. CTest's log (Testing/Temporary/LastTest.log) has an entry for
# every run of a test, the second try included, each ending in its verdict;
# the test's output inside an entry is left out of the reading.
second_tries() {
  local log=$1/Testing/Temporary/LastTest.log names=()
  if [ ! -f "$log" ]; then
    echo "No test log in $1: no test ran there."
    return 0
  fi
  mapfile -t names < <(awk '
    out { if (/<end of output>$/) out = 0; next }
    /^[0-9]+\/[0-9]+ Testing: / { name = substr($0, index($0, " Testing: ") + 10); next }
    /^Output:$/ { out = 1; next }
    /^Test (Failed\.|Fail Reason:)$/ { failed[name] = 1; next }
    /^Test (Passed\.|Pass Reason:)$/ { if (name in failed) again[name] = 1; next }
    END { for (n in again) print n }' "$log" | sort)
  if [ "${#names[@]}" -eq 0 ]; then
    echo "No test needed its second try."
  else
    echo "Passed only on the second try (${#names[@]}): ${names[*]}"
  fi
}
