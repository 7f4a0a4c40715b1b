#!/usr/bin/env bash
# Builds the test configuration (AddressSanitizer + UndefinedBehaviorSanitizer) and the
# Release configuration, then runs every test. Exits non-zero when anything fails.
#   ./scripts/test.sh                run everything
#   ./scripts/test.sh -R Timer       pass extra arguments to ctest (here: tests matching "Timer")
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/deps.sh

JOBS=$(nproc)

cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLUMORA_SANITIZE=ON -DLUMORA_WERROR=ON
cmake --build build/test -j "$JOBS"

# The Release tree holds the programs and the benchmarks; the tests run in the tree above.
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMORA_WERROR=ON -DLUMORA_TESTS=OFF
cmake --build build/release -j "$JOBS"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build/test --output-on-failure -j "$JOBS" "$@"
