#!/usr/bin/env bash
# Runs every test program of a build whole, as one process with all its tests: once in order and
# once shuffled with a fixed seed, a few programs at a time. A test that passes only alone (under
# ctest's one-test-per-process runs) fails here. Usage: scripts/wholeprograms.sh [build folder]
# [programs at a time] [seed] [pattern of program paths]; the logs go to <build>/wholeprograms/
# (or $ZARN_WHOLE_LOGS).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/test}
jobs=${2:-4}
seed=${3:-140}
only=${4:-.}  # a pattern that picks programs by path

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

logs=${ZARN_WHOLE_LOGS:-$build/wholeprograms}
rm -rf "$logs"
mkdir -p "$logs"
# Each test program once, with the folder ctest runs it in, from the test lists the build wrote.
find "$build" -name '*_include.cmake' -print0 | xargs -0 /usr/bin/python3 -c '
import re, sys
seen = set()
for name in sys.argv[1:]:
    text = open(name).read()
    program = re.search(r"TEST_EXECUTABLE \[==\[(.*?)\]==\]", text).group(1)
    folder = re.search(r"TEST_WORKING_DIR \[==\[(.*?)\]==\]", text).group(1)
    if program not in seen:
        seen.add(program)
        print(folder + "\t" + program)
' | sort -u | grep -E "${only}" >"$logs/programs"

run() {
  local folder=$1 program=$2 seed=$3 logs=$4
  local name
  name=$(basename "$program")
  for mode in ordered shuffled; do
    local args=()
    [ "$mode" = shuffled ] && args=(--gtest_shuffle "--gtest_random_seed=$seed")
    local start=$SECONDS
    if (cd "$folder" && "$program" "${args[@]}") >"$logs/$name.$mode.log" 2>&1; then
      echo "pass $name $mode $((SECONDS - start))s"
    else
      echo "FAIL $name $mode $((SECONDS - start))s (log: $logs/$name.$mode.log)"
    fi
  done
}
export -f run
tr '\t' '\n' <"$logs/programs" | xargs -d '\n' -n 2 -P "$jobs" bash -c 'run "$1" "$2" '"$seed"' '"$logs"'' _ |
  tee "$logs/summary"
! grep -q '^FAIL' "$logs/summary"
