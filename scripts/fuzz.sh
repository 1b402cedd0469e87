#!/usr/bin/env bash
# Builds the libFuzzer programs of tests/fuzz with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs each of them in turn on a corpus of its own.
#   scripts/fuzz.sh                 ten million inputs each (the long run)
#   scripts/fuzz.sh --runs N        N inputs each
#   scripts/fuzz.sh --seconds N     N seconds each (what the test command does)
# The corpora grow in build-fuzz/corpus/<program> (QV_FUZZ_BUILD names another build folder);
# a failing input is kept in build-fuzz/crashes/ and ends the script with a non-zero status.
set -euo pipefail
cd "$(dirname "$0")/.."

limit=(-runs=10000000)
case "${1:-}" in
  --runs) limit=(-runs="$2") ;;
  --seconds) limit=(-max_total_time="$2") ;;
  "") ;;
  *) echo "usage: $0 [--runs N | --seconds N]" >&2; exit 2 ;;
esac

# clang with its libFuzzer runtime (Debian packages), installed when missing.
can_fuzz() {
  command -v clang++ >/dev/null &&
    echo 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }' |
    clang++ -x c++ -fsanitize=fuzzer,address,undefined -o /dev/null - 2>/dev/null
}
if ! can_fuzz; then
  echo "Installing: clang libclang-rt-dev"
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq clang libclang-rt-dev
fi
command -v cmake >/dev/null && command -v ninja >/dev/null || bash scripts/setup.sh build

build=${QV_FUZZ_BUILD:-build-fuzz}
cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQV_FUZZ=ON -DQV_TESTS=OFF -DQV_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null

# Starting inputs: the sample results files, configurations as the program writes them, and
# key bytes of the common terminals (each byte after a pause byte, see key_decoder_fuzz.cpp).
seed() {
  local dir=$build/corpus/$1
  mkdir -p "$dir"
  [ -n "$(ls -A "$dir")" ] && return
  case $1 in
    results_reader_fuzz)
      cp samples/*.txt samples/*.ca "$dir"/ 2>/dev/null || true
      printf '3/24/93 3 10 7\r\n3/27/93 4 0 45 \r\n\x1a' > "$dir/small"
      ;;
    config_reader_fuzz)
      printf 'lotto649.txt491036 N' > "$dir/lotto"
      printf '            0 1010 N' > "$dir/none"
      printf 'x\r\n123456789012345' > "$dir/lineend"
      ;;
    key_decoder_fuzz)
      printf '\x01\x1b\x01[\x01A\xc0q\x3f\x1b\x80\x1b\x01O\x01P' > "$dir/arrows"
      printf '\x01\x1b\x01[\x011\x01;\x015\x01~\x01\x03\x01\xc3\x01\xa9\xc0\x7f' > "$dir/mixed"
      ;;
  esac
}

mkdir -p "$build/crashes"
for program in results_reader_fuzz config_reader_fuzz key_decoder_fuzz; do
  seed "$program"
  echo "== $program ${limit[*]}"
  log=$build/$program.log
  status=0
  "$build/$program" "${limit[@]}" -print_final_stats=1 -artifact_prefix="$build/crashes/$program-" \
    "$build/corpus/$program" > "$log" 2>&1 || status=$?
  grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)|ERROR|SUMMARY|Test unit written' "$log" || true
  [ "$status" -eq 0 ] || { echo "$program failed (status $status); its output: $log"; exit 1; }
done
