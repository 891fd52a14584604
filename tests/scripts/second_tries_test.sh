#!/usr/bin/env bash
# The naming of second tries (scripts/suite-lib.sh) on a small CTest project
# of its own: a test that fails once, one that always fails, one that runs
# ctest in its build folder as the suite's TestNames test does (rewriting
# CTest's own log), a skipped one and a plain one.
#
#   second_tries_test.sh SUITE-LIB
set -uo pipefail
lib=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$lib"
suite_ctest=(-j4 --output-on-failure --timeout 60)

cat >"$work/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.19)
project(second_tries NONE)
enable_testing()
add_test(NAME Flaky.FailsOnce COMMAND sh -c "if [ -f flaky.done ]; then exit 0; fi; touch flaky.done; echo '1/1 Test #9: Fake.Line ....   Passed    0.01 sec'; exit 1")
add_test(NAME Broken.AlwaysFails COMMAND sh -c "echo broken; exit 1")
add_test(NAME Lister.RunsCtest COMMAND ${CMAKE_CTEST_COMMAND} -N)
add_test(NAME "Odd/Name.With[Signs](1)" COMMAND sh -c "if [ -f odd.done ]; then exit 0; fi; touch odd.done; exit 1")
add_test(NAME Skipped.One COMMAND sh -c "echo SKIPPED")
set_tests_properties(Skipped.One PROPERTIES SKIP_REGULAR_EXPRESSION SKIPPED)
add_test(NAME Plain.Passes COMMAND true)
CMAKE
if ! cmake -S "$work" -B "$work/b" >"$work/cmake.log" 2>&1; then
  cat "$work/cmake.log"
  exit 1
fi

failures=0
# check NAME OUTPUT WANTED-LINE...: every wanted line is a line of OUTPUT.
check() {
  local name=$1 out=$2 line
  shift 2
  for line in "$@"; do
    if ! grep -Fqx -- "$line" <<<"$out"; then
      echo "FAILED: $name: no line '$line' in:"
      echo "$out" | sed 's/^/    /'
      failures=$((failures + 1))
    fi
  done
}
refuse() {
  local name=$1 out=$2 text=$3
  if grep -Fq -- "$text" <<<"$out"; then
    echo "FAILED: $name: '$text' in:"
    echo "$out" | sed 's/^/    /'
    failures=$((failures + 1))
  fi
}
fresh() { rm -f "$work/b/flaky.done" "$work/b/odd.done"; }

# Two tests pass on their second try, one fails both; the lister's rewrite of
# CTest's log does not hide them.
fresh
out=$(run_suite "$work/b" 2>&1)
status=$?
[ "$status" != 0 ] || { echo "FAILED: a test failing both tries left run_suite with status 0"; failures=$((failures + 1)); }
check "mixed run" "$out" \
  "Passed only on the second try (2): Flaky.FailsOnce Odd/Name.With[Signs](1)" \
  "Failed both tries (1): Broken.AlwaysFails"
check "the naming read again" "$(second_tries "$work/b")" \
  "Passed only on the second try (2): Flaky.FailsOnce Odd/Name.With[Signs](1)" \
  "Failed both tries (1): Broken.AlwaysFails"

# Without the broken test the run passes and still names its second tries.
fresh
out=$(run_suite "$work/b" -E Broken 2>&1)
status=$?
[ "$status" = 0 ] || { echo "FAILED: run_suite failed ($status) where every test passed on a try"; failures=$((failures + 1)); }
check "passing run" "$out" "Passed only on the second try (2): Flaky.FailsOnce Odd/Name.With[Signs](1)"
refuse "passing run" "$out" "Failed both tries"

# A run with no failure at all.
out=$(run_suite "$work/b" -R 'Lister|Plain|Skipped' 2>&1)
check "clean run" "$out" "No test needed its second try."

# A record cut short, or missing, is told apart from a run with no second try.
record=$(suite_record_dir "$work/b")
head -c 200 "$record/first.xml" >"$record/cut.xml" && mv "$record/cut.xml" "$record/first.xml"
out=$(second_tries "$work/b")
check "cut record" "$out" \
  "The record of the run in $work/b ($record/first.xml) cannot be read: which tests needed a second try is not known."
rm "$record/first.xml"
check "lost record" "$(second_tries "$work/b")" \
  "The run in $work/b left no record ($record/first.xml): which tests needed a second try is not known."
rm -rf "$record"
check "no run" "$(second_tries "$work/b")" "No record of a run in $work/b: no test ran there."

# The second try's record lost.
fresh
run_suite "$work/b" -R Flaky >/dev/null 2>&1
rm "$record/second.xml"
check "lost second record" "$(second_tries "$work/b")" \
  "1 tests failed the first pass in $work/b, and the record of their second try ($record/second.xml) cannot be read: Flaky.FailsOnce"

if [ "$failures" -gt 0 ]; then
  echo "$failures checks failed"
  exit 1
fi
echo "every check passed"
