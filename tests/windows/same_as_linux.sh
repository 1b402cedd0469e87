# The companion commands of the Windows program, run under Wine, make the same bytes as the
# Linux program's on the same files: standard output and every file they write.
#   bash same_as_linux.sh WINDOWS_PROGRAM LINUX_PROGRAM SOURCE_DIR
set -uo pipefail
export WINEDEBUG=-all
win=$(realpath "$1")
linux=$(realpath "$2")
src=$(realpath "$3")
[ -x "$linux" ] || { echo "the Linux build's program is needed beside the Windows one (QV_LINUX_PROGRAM): $linux"; exit 1; }
work=$(mktemp -d)
trap '[ -n "${QV_KEEP:-}" ] || rm -rf "$work"' EXIT
failures=0
cases=0

# same NAME "FILES WRITTEN" COMMAND...: runs the command in a folder of the samples for each
# program and compares standard output, the exit status and the files named.
same() {
  local name=$1 files=$2
  shift 2
  cases=$((cases + 1))
  local l="$work/$name/linux" w="$work/$name/windows"
  mkdir -p "$l" "$w"
  cp "$src"/samples/*.txt "$src"/samples/*.ca "$src"/fuzz/seeds/results_import/* "$l"/
  cp "$src"/samples/*.txt "$src"/samples/*.ca "$src"/fuzz/seeds/results_import/* "$w"/
  [ -n "${SETUP:-}" ] && (cd "$l" && eval "$SETUP") && (cd "$w" && eval "$SETUP")
  (cd "$l" && "$linux" "$@" > stdout.out 2> stderr.out; echo $? > status.out)
  (cd "$w" && wine "$win" "$@" > stdout.out 2> stderr.out; echo $? > status.out)
  local f
  for f in status.out stdout.out stderr.out $files; do
    [ ! -e "$l/$f" ] && [ ! -e "$w/$f" ] && continue  # written by neither (a refused import)
    if ! cmp -s "$l/$f" "$w/$f"; then
      echo "DIFFERS: $name: $f"
      diff <(od -c "$l/$f" 2>&1) <(od -c "$w/$f" 2>&1) | head -n 8
      failures=$((failures + 1))
    fi
  done
}

same analyze analysis.lot analyze lotto649.txt
same analyze-daily analysis.lot analyze daily3.ca
same predict "predict.lot analysis.lot" predict full649.txt
same backtest "" backtest lotto649.txt --json --trials 40 --seed 7
same wheel best.lot wheel 3,7,12,19,23,31,38,44,45 --pick 6 --guarantee 4 --steps 3000 --threads 2 --seed 5
same check-wheel-missing "" check-wheel nothing.lot
for source in "$src"/fuzz/seeds/results_import/*; do
  base=$(basename "$source")
  same "import-$base" "imported.txt" import "$base" imported.txt
done
same import-pick3-digits "imported.txt" import pick3_day_columns.csv imported.txt --split-digits
SETUP="cp '$src/samples/lotto649.txt' lotto.txt" same import-force "lotto.txt" import powerball.csv lotto.txt --force
# A wheel report written by the Linux program, checked by both.
linux_wheel="$work/made"
mkdir -p "$linux_wheel"
(cd "$linux_wheel" && "$linux" wheel 1-10 --pick 5 --guarantee 3 --steps 2000 --threads 1 > /dev/null 2>&1)
SETUP="cp '$linux_wheel/best.lot' best.lot" same check-wheel "" check-wheel best.lot

echo "$cases cases, $failures differences"
[ "$failures" = 0 ]
