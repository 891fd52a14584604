# Sourced by scripts/test.sh, scripts/test-sanitized.sh, scripts/stress.sh
# and .ci/run: how the suite runs, and the tests that needed a second try.

# Two tests per core: the end-to-end tests spend most of their time waiting
# on the line and the pages (the whole suite keeps about a quarter of the
# cores busy).
suite_jobs=$(($(nproc) * 2))
# How every run of the suite calls ctest (a test's own time-out, where it has
# one, wins over this one).
suite_ctest=(-j"$suite_jobs" --output-on-failure --timeout 600)

# The record of a run is the JUnit file ctest writes where it is told, once
# every test has ended: nothing a test does while the suite runs (a test that
# runs ctest itself rewrites Testing/Temporary/LastTest.log, say) reaches it.
# The records of the last run_suite of a build folder: the first pass, and
# the second try of the tests that failed it.
suite_record_dir() {
  local dir=$1
  [ -d "$dir" ] && dir=$(cd "$dir" && pwd)
  echo "$dir/suite-record"
}

# record_tests FILE STATUS: the names of the tests of a JUnit record whose
# verdict is STATUS, one a line: "failed" (failed, timed out, or could not
# run: a missing executable) or "passed". Fails (status 2) when FILE is not a
# whole record: missing, cut short, or holding no test at all.
record_tests() {
  local file=$1 want=$2
  [ -s "$file" ] || return 2
  awk -v want="$want" '
    function attr(line, key,   s) {
      if (!match(line, " " key "=\"[^\"]*\"")) return ""
      s = substr(line, RSTART + length(key) + 3, RLENGTH - length(key) - 4)
      gsub(/&lt;/, "<", s); gsub(/&gt;/, ">", s); gsub(/&quot;/, "\"", s); gsub(/&apos;/, "\047", s)
      gsub(/&amp;/, "\\&", s)
      return s
    }
    function verdict() {
      if (name == "") return
      if (status == "fail" || (status == "notrun" && skip !~ /^SKIP_/)) v = "failed"
      else if (status == "run") v = "passed"
      else v = "skipped"
      if (v == want) print name
      name = ""
    }
    /^[ \t]*<testsuite( |>|$)/ { suite = 1 }
    /^[ \t]*<testcase / { verdict(); name = attr($0, "name"); status = attr($0, "status"); skip = ""; cases++ }
    /^[ \t]*<skipped / { skip = attr($0, "message") }
    /^[ \t]*<\/testcase>/ { verdict() }
    /^[ \t]*<\/testsuite>/ { whole = 1 }
    END { if (!suite || !whole || cases == 0) exit 2 }' "$file"
}

# read_record ARRAY FILE STATUS: the names record_tests gives, into the
# array named ARRAY; fails as record_tests does (ARRAY is then empty).
read_record() {
  local -n into=$1
  local out
  into=()
  out=$(record_tests "$2" "$3") || return
  [ -z "$out" ] || mapfile -t into <<<"$out"
}

# A CMake regular expression that matches exactly the given test names.
names_regex() {
  local n out=""
  for n in "$@"; do
    n=$(printf '%s' "$n" | sed 's/[][\\.^$*+?(){}|]/\\&/g')
    out+="${out:+|}$n"
  done
  echo "^($out)\$"
}

# run_suite DIR [CTEST-ARGS...]: runs the tests of the build folder DIR. The
# tests that fail run once more when the first pass is over: an end-to-end
# test on a loaded machine can miss its time; one that fails twice fails the
# run. At the end it names the tests that passed only on their second try.
# Returns ctest's status: the second pass's where there was one.
run_suite() {
  local dir=$1 status=0 record failed=()
  shift
  record=$(suite_record_dir "$dir")
  # The record of an earlier run would name its own retries.
  rm -rf "$record"
  mkdir -p "$record"
  ctest --test-dir "$dir" "${suite_ctest[@]}" --output-junit "$record/first.xml" "$@" || status=$?
  if [ "$status" != 0 ] && read_record failed "$record/first.xml" failed && [ "${#failed[@]}" -gt 0 ]; then
    echo
    echo "Second try of the ${#failed[@]} tests that failed:"
    status=0
    ctest --test-dir "$dir" "${suite_ctest[@]}" --output-junit "$record/second.xml" \
      -R "$(names_regex "${failed[@]}")" || status=$?
  fi
  echo
  second_tries "$dir"
  return "$status"
}

# second_tries DIR: names the tests of the last run_suite in DIR that failed
# and then passed, and those that failed both tries; says so where the
# run's record cannot be read, instead of naming none.
second_tries() {
  local record first_failed=() again=() twice=() n passed
  record=$(suite_record_dir "$1")
  if [ ! -e "$record/first.xml" ]; then
    if [ -d "$record" ]; then
      echo "The run in $1 left no record ($record/first.xml): which tests needed a second try is not known."
    else
      echo "No record of a run in $1: no test ran there."
    fi
    return 0
  fi
  if ! read_record first_failed "$record/first.xml" failed; then
    echo "The record of the run in $1 ($record/first.xml) cannot be read: which tests needed a second try is not known."
    return 0
  fi
  if [ "${#first_failed[@]}" -eq 0 ]; then
    echo "No test needed its second try."
    return 0
  fi
  if ! passed=$(record_tests "$record/second.xml" passed); then
    echo "${#first_failed[@]} tests failed the first pass in $1, and the record of their second try" \
      "($record/second.xml) cannot be read: ${first_failed[*]}"
    return 0
  fi
  for n in "${first_failed[@]}"; do
    if grep -Fqx -- "$n" <<<"$passed"; then again+=("$n"); else twice+=("$n"); fi
  done
  if [ "${#again[@]}" -gt 0 ]; then
    echo "Passed only on the second try (${#again[@]}): ${again[*]}"
  else
    echo "No test passed only on its second try."
  fi
  if [ "${#twice[@]}" -gt 0 ]; then
    echo "Failed both tries (${#twice[@]}): ${twice[*]}"
  fi
}
