#!/usr/bin/env bash
# Installs what building and testing need, then builds and runs every test: once in a normal
# build with g++, once with clang++, AddressSanitizer and UndefinedBehaviorSanitizer; every build
# treats a warning as an error. After the first build the format and lint checks run
# (scripts/lint.sh), and the readers of outside files are fuzzed for a bounded time
# (scripts/fuzz.sh). Then the Windows program is cross-built with MinGW-w64 and its tests run
# under Wine, the Linux build's program beside it for the tests that compare the two. The tests
# are switched on explicitly, since the run command builds into the same directory without them.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --for-tests build -DCMAKE_CXX_COMPILER=g++ -DQV_TESTS=ON -DQV_BENCH=ON -DQV_WERROR=ON
bash scripts/lint.sh build
ctest --test-dir build --output-on-failure --no-tests=error -j "$(nproc)"
bash scripts/fuzz.sh
bash scripts/setup.sh --for-tests build-asan -DCMAKE_CXX_COMPILER=clang++ -DQV_TESTS=ON -DQV_SANITIZE=ON \
  -DQV_BENCH=OFF -DQV_WERROR=ON -DCMAKE_BUILD_TYPE=Debug
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --test-dir build-asan --output-on-failure --no-tests=error -j "$(nproc)"
bash scripts/setup.sh --for-tests build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DQV_TESTS=ON \
  -DQV_BENCH=OFF -DQV_WERROR=ON -DQV_LINUX_PROGRAM="$PWD/build/quorvantixel"
bash scripts/lint.sh build-windows
# Wine's prefix made and its server ended before any test starts: the listing of the test cases
# runs Wine as ctest starts, beside the first cases, and those that made the prefix at the same
# moment could fail to start.
WINEPREFIX="$PWD/build-windows/wineprefix" WINEDEBUG=-all wine wineboot -u
WINEPREFIX="$PWD/build-windows/wineprefix" wineserver -w
# The cases that cannot apply on Windows carry the label posix-only (cmake/windows_tests.cmake
# gives each one's reason). Wine, with every core starting Windows processes at once, now and
# then fails to start one (its server's folder gone, "failed to map the shared user data"): a
# failed case is run once more, and a case that fails twice fails the run.
ctest --test-dir build-windows --output-on-failure --no-tests=error -j "$(nproc)" -LE posix-only \
  --repeat until-pass:2
