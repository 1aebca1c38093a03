#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the unit and end-to-end tests, the unit
# tests again under AddressSanitizer and UndefinedBehaviorSanitizer, the game built that way
# under a minute of random input (tools/soak.sh), the script tests under ThreadSanitizer, and the
# fuzz targets for a bounded time each (KELVANOR_FUZZ_SECONDS, default 30).
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
cd "$top"
jobs=$(nproc)

step() { printf '\n=== %s\n' "$*"; }

step "dependencies"
tools/install-deps.sh

step "build"
# E2E on by name: ./kelvanor.sh configures the same folder without the end-to-end tests.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVANOR_E2E=ON -DKELVANOR_WERROR=ON
cmake --build build -j "$jobs"

step "tests"
ctest --test-dir build --output-on-failure -j "$jobs"

step "unit tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKELVANOR_SANITIZE=ON -DKELVANOR_E2E=OFF -DKELVANOR_WERROR=ON
cmake --build build-asan -j "$jobs" --target unit_tests
# The sanitizers slow the program down; the tests' wall-clock bounds stretch by this factor.
ASAN_OPTIONS=halt_on_error=1:abort_on_error=0:detect_stack_use_after_return=1 \
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 KELVANOR_TEST_TIME_FACTOR=4 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs" -L unit

step "the game under a minute of random input, with the same sanitizers"
tools/soak.sh 60

step "script tests under ThreadSanitizer"
# The script threads against the main loop's frame lock; each test has two minutes at most.
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVANOR_TSAN=ON -DKELVANOR_E2E=OFF -DKELVANOR_WERROR=ON
cmake --build build-tsan -j "$jobs" --target test_Scripting
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 KELVANOR_TEST_TIME_FACTOR=4 \
  ctest --test-dir build-tsan --output-on-failure -j "$jobs" -R '^Scripting[.]' --timeout 120

step "fuzz targets"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVANOR_FUZZ=ON -DKELVANOR_WERROR=ON
cmake --build build-fuzz -j "$jobs" --target fuzz_targets
fuzz/run.sh build-fuzz "${KELVANOR_FUZZ_SECONDS:-30}"

step "all tests passed"
