#!/usr/bin/env bash
# Runs one fuzz target of build/fuzz by hand: fuzz/run.sh TARGET SECONDS [libFuzzer options...]
# The corpus grows in $FUZZ_WORK/corpus/TARGET (default $TMPDIR or /tmp/zarn-fuzz-work), seeded
# from fuzz/data/seeds/TARGET; failing inputs are kept in $FUZZ_WORK/artifacts/TARGET and the
# run goes on after them. The log is $FUZZ_WORK/TARGET.log; its last line is the CPU time the
# target took (user and system, children included).
set -euo pipefail
cd "$(dirname "$0")/.."
target=$1 seconds=$2
shift 2
work=${FUZZ_WORK:-${TMPDIR:-/tmp}/zarn-fuzz-work}
mkdir -p "$work/corpus/$target" "$work/artifacts/$target"
cp -n fuzz/data/seeds/"$target"/* "$work/corpus/$target/" 2>/dev/null || true
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
status=0
TIMEFORMAT="cpu (user, system): %U s, %S s"
{ time nice -n 19 build/fuzz/fuzz/zarn_fuzz_"$target" "$work/corpus/$target" -fork=1 -ignore_crashes=1 \
  -ignore_timeouts=1 -ignore_ooms=1 -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 \
  -max_len=8192 -artifact_prefix="$work/artifacts/$target/" "$@" > "$work/$target.log" 2>&1 || status=$?; } \
  2>> "$work/$target.log"
exit $status
