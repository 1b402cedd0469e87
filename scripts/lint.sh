#!/usr/bin/env bash
# The checks the code is kept to: every source file as the checked-in .clang-format writes it
# (checked, nothing changed), and the program's sources clean of the checks .clang-tidy enables,
# run in parallel on the compile commands of the given build directory.
#   bash scripts/lint.sh build-dir
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build}
jobs=$(nproc)

mapfile -t sources < <(find src tests bench fuzz -name '*.cpp' -o -name '*.h' | sort)
echo "clang-format: ${#sources[@]} files"
clang-format --dry-run --Werror "${sources[@]}"

mapfile -t program < <(find src -name '*.cpp' | sort)
echo "clang-tidy: ${#program[@]} files of src/ with ${jobs} jobs"
log=$(mktemp)
if ! printf '%s\0' "${program[@]}" |
  xargs -0 -P "$jobs" -n 2 clang-tidy -p "$build_dir" --quiet --warnings-as-errors='*' >"$log" 2>&1; then
  grep -E -A4 'warning:|error:' "$log" | head -n 80
  rm -f "$log"
  echo "clang-tidy found faults"
  exit 1
fi
rm -f "$log"
