#!/usr/bin/env bash
# Sets up, builds every library and test with AddressSanitizer and UndefinedBehaviorSanitizer
# (warnings as errors) and runs all tests.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
# The program's own build (scripts/run.sh) configures without tests: keep that configuration valid.
cmake -S . -B build/notests -G Ninja -DZARN_TESTS=OFF >/dev/null
build=build/test
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZARN_SANITIZE=ON -DZARN_WERROR=ON \
  -DCMAKE_CXX_FLAGS="-O1" >/dev/null
cmake --build "$build"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" "$@"
