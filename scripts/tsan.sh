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

# The canary: a race of our own that the suppressions must not hide.
${CXX:-c++} -std=c++20 -O0 -g -fsanitize=thread scripts/tsancanary.cpp -o "$build/tsancanary" -pthread
if canary=$("$build/tsancanary" 2>&1) || ! grep -q "WARNING: ThreadSanitizer: data race" <<<"$canary"; then
  echo "ThreadSanitizer did not report the canary's race: the suppressions hide races of our own" >&2
  exit 1
fi
ctest --test-dir "$build" --output-on-failure -L threaded "$@"
