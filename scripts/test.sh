#!/usr/bin/env bash
# Builds the test configuration (AddressSanitizer + UndefinedBehaviorSanitizer, without the
# benchmarks, which the Release tree holds) and the
# Release configuration, then runs every test; then builds the threaded tests (the ad
# plugin's) under ThreadSanitizer and runs them. Exits non-zero when anything fails.
#   ./scripts/test.sh                run everything
#   ./scripts/test.sh -R Timer       pass extra arguments to ctest (here: tests matching "Timer")
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/deps.sh

JOBS=$(nproc)

cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLUMORA_SANITIZE=ON -DLUMORA_WERROR=ON -DLUMORA_BENCH=OFF
cmake --build build/test -j "$JOBS"

# The Release tree holds the programs and the benchmarks; the tests run in the tree above.
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMORA_WERROR=ON -DLUMORA_TESTS=OFF
cmake --build build/release -j "$JOBS"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build/test --output-on-failure -j "$JOBS" "$@"

# ThreadSanitizer, in a tree of its own: only the test programs of the native plugin and
# the ads, whose plugin calls back from its own thread. From cold this takes about 6 minutes
# on 2 cores (the ads tests link the whole game); the runs take about a second.
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLUMORA_TSAN=ON -DLUMORA_WERROR=ON -DLUMORA_BENCH=OFF
cmake --build build/tsan -j "$JOBS" --target native_tests ads_tests
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
for program in build/tsan/tests/platform/native/native_tests build/tsan/tests/ads/ads_tests; do
  LUMORA_SOURCE_DIR="$PWD" "$program" --gtest_brief=1
done
