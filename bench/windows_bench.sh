#!/usr/bin/env bash
# The benchmarks of the program's own work, cross-built for Windows and run under Wine, for
# figures beside the Linux build's: the load of the largest results file, and the analysis of
# the bundled sample as `analyze` runs it. Debian ships Google Benchmark for Linux only, so its
# sources (the version Debian packages) are fetched from Debian's source archive with apt-get,
# through a source list of the build folder's own (the machine's lists stay as they are), and
# built with the cross-compiler. Not part of the test command: the analysis runs take minutes.
#   bash bench/windows_bench.sh [BUILD_DIR] [benchmark options...]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-windows-bench}
shift || true
mkdir -p "$build/benchmark-source/lists/partial"
fetched=$(realpath "$build/benchmark-source")
if ! compgen -G "$fetched/benchmark-*/CMakeLists.txt" > /dev/null; then
  . /etc/os-release
  echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian $VERSION_CODENAME main" \
    > "$fetched/sources.list"
  apt=(apt-get -qq -o "Dir::Etc::SourceList=$fetched/sources.list" -o Dir::Etc::SourceParts=/dev/null
    -o "Dir::State::Lists=$fetched/lists")
  "${apt[@]}" update
  (cd "$fetched" && "${apt[@]}" source --download-only benchmark && tar xzf benchmark_*.orig.tar.gz)
fi
source_dir=$(compgen -G "$fetched/benchmark-*/CMakeLists.txt" | head -n 1)
cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DQV_TESTS=OFF -DQV_BENCH=ON \
  -DQV_WERROR=ON -DQV_BENCHMARK_SOURCE="$(dirname "$source_dir")" > /dev/null
cmake --build "$build" -j "${QV_JOBS:-$(nproc)}" --target results_load_bench analysis_bench
export WINEPREFIX="$(realpath "$build")/wineprefix" WINEDEBUG=-all
for bench in results_load_bench analysis_bench; do
  (cd "$build" && wine "./$bench.exe" "$@")
done
