#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs each for a bounded time (FUZZ_SECONDS, default 30)
# from its seeds in fuzz/seeds/<name without _fuzz>. A crash or a broken check fails the run.
# FUZZ_SECONDS=0 skips the fuzzing (libFuzzer itself would read 0 as no limit at all).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-30}
if ! [[ $seconds =~ ^[0-9]+$ ]]; then
  echo "FUZZ_SECONDS must be a whole number of seconds, not '$seconds'" >&2
  exit 2
fi
seconds=$((10#$seconds))
if [ "$seconds" -eq 0 ]; then
  echo "FUZZ_SECONDS=0: fuzzing skipped"
  exit 0
fi
if ! command -v clang++ >/dev/null || ! dpkg -s libclang-rt-dev >/dev/null 2>&1; then
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq clang libclang-rt-dev
fi
bash scripts/setup.sh build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DQV_FUZZ=ON -DQV_SANITIZE=ON \
  -DQV_TESTS=OFF -DQV_BENCH=OFF -DQV_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
for target in build-fuzz/fuzz/*_fuzz; do
  name=$(basename "$target")
  seeds="fuzz/seeds/${name%_fuzz}"
  corpus=$(mktemp -d)
  log="build-fuzz/$name.log"
  echo "Fuzzing $name for $seconds s"
  if ! ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "$target" -max_total_time="$seconds" -max_len=20000 -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="build-fuzz/$name-" -print_final_stats=1 "$corpus" "$seeds" > "$log" 2>&1; then
    tail -n 60 "$log"
    rm -rf "$corpus"
    echo "$name failed; the input that broke it is in build-fuzz/$name-*"
    exit 1
  fi
  grep -E '^(Done|stat::number_of_executed_units)' "$log" || true
  rm -rf "$corpus"
done
