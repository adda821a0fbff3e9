#!/usr/bin/env bash
# Builds the project with ThreadSanitizer in build/tsan and runs the tests labelled "threaded" there.
# Run by hand, not in CI; extra arguments go to ctest (for example -j4 or --repeat until-fail:20).
# Without -Werror: the instrumentation changes what GCC's flow warnings see; CI keeps warnings clean.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/tsan
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZARN_TSAN=ON \
  -DCMAKE_CXX_FLAGS="-O1" >/dev/null
cmake --build "$build"

export QT_QPA_PLATFORM=offscreen
export TSAN_OPTIONS="suppressions=$PWD/cmake/tsan.supp:second_deadlock_stack=1"
ctest --test-dir "$build" --output-on-failure -L threaded "$@"
