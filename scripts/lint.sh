#!/usr/bin/env bash
# The checks the code is kept to: every source file as the checked-in .clang-format writes it
# (checked, nothing changed), and the program's sources clean of the checks .clang-tidy enables,
# run in parallel on the compile commands of the given build directory. A Linux build checks
# every source but those of src/platform/windows/; the Windows build (cmake/mingw-w64.cmake)
# checks those, as MinGW-w64 compiles them.
#   bash scripts/lint.sh build-dir
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build}
jobs=$(nproc)

tidy_args=()
if grep -q '^CMAKE_CXX_COMPILER_AR:.*mingw32' "$build_dir/CMakeCache.txt" 2>/dev/null; then
  mapfile -t program < <(find src/platform/windows -name '*.cpp' | sort)
  # clang reads MinGW-w64's headers for the Windows target; the C++ library's are g++'s own.
  cxx_include=$(echo /usr/lib/gcc/x86_64-w64-mingw32/*-posix/include/c++)
  tidy_args=(--extra-arg=--target=x86_64-w64-mingw32 "--extra-arg=-isystem$cxx_include"
    "--extra-arg=-isystem$cxx_include/x86_64-w64-mingw32")
else
  mapfile -t sources < <(find src tests bench fuzz -name '*.cpp' -o -name '*.h' | sort)
  echo "clang-format: ${#sources[@]} files"
  clang-format --dry-run --Werror "${sources[@]}"
  mapfile -t program < <(find src -name '*.cpp' -not -path 'src/platform/windows/*' | sort)
fi

echo "clang-tidy: ${#program[@]} files of src/ with ${jobs} jobs"
log=$(mktemp)
if ! printf '%s\0' "${program[@]}" |
  xargs -0 -P "$jobs" -n 2 clang-tidy -p "$build_dir" --quiet --warnings-as-errors='*' "${tidy_args[@]}" >"$log" 2>&1; then
  grep -E -A4 'warning:|error:' "$log" | head -n 80
  rm -f "$log"
  echo "clang-tidy found faults"
  exit 1
fi
rm -f "$log"
