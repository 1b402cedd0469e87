#!/usr/bin/env bash
# Installs the Debian packages that are missing, then configures and builds into the given
# directory with the given extra CMake options.
#   bash scripts/setup.sh [--for-tests] build-dir [cmake options]
# Without --for-tests only what building and running the program needs is installed; with it
# also what the tests and benchmarks need.
set -euo pipefail
cd "$(dirname "$0")/.."

for_tests=false
if [ "${1:-}" = --for-tests ]; then
  for_tests=true
  shift
fi

need=()
# Building and running.
command -v cmake >/dev/null || need+=(cmake)
command -v ninja >/dev/null || need+=(ninja-build)
command -v g++ >/dev/null || need+=(g++)
if $for_tests; then
  # The unit tests, the benchmarks, and the end-to-end tests that drive the program in tmux.
  dpkg -s libgtest-dev >/dev/null 2>&1 || need+=(libgtest-dev)
  dpkg -s libbenchmark-dev >/dev/null 2>&1 || need+=(libbenchmark-dev)
  command -v tmux >/dev/null || need+=(tmux)
  # tic and infocmp: an end-to-end test compiles a terminal description of its own.
  command -v tic >/dev/null || need+=(ncurses-bin)
  # The samples check; clang for the second build and the sanitizers' runtime; the format and
  # lint checks.
  command -v python3 >/dev/null || need+=(python3)
  command -v clang++ >/dev/null || need+=(clang)
  dpkg -s libclang-rt-dev >/dev/null 2>&1 || need+=(libclang-rt-dev)
  command -v clang-format >/dev/null || need+=(clang-format)
  command -v clang-tidy >/dev/null || need+=(clang-tidy)
  # The installed form: the man page's linter, bash's completion machinery, and the Debian
  # package's tools (dpkg-shlibdeps finds its dependencies, lintian checks it).
  command -v mandoc >/dev/null || need+=(mandoc)
  [ -r /usr/share/bash-completion/bash_completion ] || need+=(bash-completion)
  command -v dpkg-shlibdeps >/dev/null || need+=(dpkg-dev)
  command -v file >/dev/null || need+=(file)  # cpack reads the program's dependencies with it
  command -v lintian >/dev/null || need+=(lintian)
  # The HTML report is opened in a real browser: Debian's chromium, headless; the check that
  # reads what it renders is a Python script.
  command -v chromium >/dev/null || command -v chromium-browser >/dev/null || need+=(chromium)
  command -v python3 >/dev/null || need+=(python3)
  # The Windows build: MinGW-w64 with the posix thread model (std::thread), Wine to run its
  # tests, NSIS for its installer and 7z to read the installer back.
  command -v x86_64-w64-mingw32-g++-posix >/dev/null || need+=(g++-mingw-w64-x86-64-posix)
  command -v wine >/dev/null || need+=(wine)
  command -v makensis >/dev/null || need+=(nsis)
  command -v 7z >/dev/null || need+=(p7zip-full)
fi
if [ ${#need[@]} -gt 0 ]; then
  echo "Installing: ${need[*]}"
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${need[@]}"
fi

build_dir=${1:-build}
shift || true
cmake -S . -B "$build_dir" -G Ninja "$@" >/dev/null
cmake --build "$build_dir" -j "$(nproc)"
