#!/usr/bin/env bash
# Installs what building and testing need, then builds and runs every test: once in a normal
# build, once with AddressSanitizer and UndefinedBehaviorSanitizer; between them, fuzzes the
# readers of outside files for a bounded time (scripts/fuzz.sh). The tests are switched on
# explicitly, since the run command builds into the same directory without them.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --for-tests build -DQV_TESTS=ON -DQV_BENCH=ON
ctest --test-dir build --output-on-failure --no-tests=error -j "$(nproc)"
bash scripts/fuzz.sh
bash scripts/setup.sh --for-tests build-asan -DQV_TESTS=ON -DQV_SANITIZE=ON -DQV_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --test-dir build-asan --output-on-failure --no-tests=error -j "$(nproc)"
