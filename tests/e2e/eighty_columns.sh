#!/usr/bin/env bash
# Every line the companion commands print in their text form fits a terminal of 80 columns:
# the usages, and each command on the bundled samples (the widest wheel check too, 9 numbers a
# ticket, and its notes), on standard output and standard error alike. Counted in characters.
#   bash eighty_columns.sh PROGRAM SOURCE_DIR
set -uo pipefail
BIN=$(realpath "$1")
export LC_ALL=C.UTF-8
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1

failures=0
ran=0
# Runs the command line given, its output and errors kept, and lists every line wider than 80.
check() {
  "$BIN" "$@" > out 2> err < /dev/null
  ran=$((ran + 1))
  local stream line
  for stream in out err; do
    while IFS= read -r line || [ -n "$line" ]; do
      line=${line%$'\r'}
      if [ "${#line}" -gt 80 ]; then
        echo "FAIL: quorvantixel $* ($stream): ${#line} columns: $line"
        failures=$((failures + 1))
      fi
    done < "$stream"
  done
}

check --help
check --version
commands=$("$BIN" --help | sed -n 's/^  quorvantixel \([a-z][a-z-]*\).*/\1/p' | grep -vx COMMAND)
[ -n "$commands" ] || { echo "FAIL: no command in the usage"; exit 1; }
for command in $commands; do check "$command" --help; done

check samples
samples=(lotto649.txt full649.txt daily3.ca decco.txt)
for i in "${!samples[@]}"; do
  f=${samples[i]}
  [ -f "$f" ] || { echo "FAIL: samples did not copy $f"; exit 1; }
  check import "$f" "in$i.txt"
  check analyze "$f"
  check predict "$f"
  check predict "$f" --amount 30 --best 99
  check backtest "$f" --trials 20 --quiet
done

check wheel 1-12 --pick 6 --guarantee 4 --steps 200 --threads 2 -o small.lot
check wheel 3,11,17,22,28,34,39,45,51,58,63,67,72,79,84,88,93,99 --pick 9 --guarantee 6 --steps 50 \
  --threads 1 -o wide.lot
for report in small.lot wide.lot; do
  [ -f "$report" ] || { echo "FAIL: wheel wrote no $report"; exit 1; }
  check check-wheel "$report"
done
# The notes: a report cut short, and a heading that counts a number the tickets hold twice.
sed '/combinations checked/,$d' wide.lot > cut.lot
check check-wheel cut.lot
printf '   Wheel 12 numbers to pick 6, guarantee 4\r\n\r\n1:   1  2  3  4  5  6\r\n2:   6  7  8  9 10 11\r\n' > twice.lot
printf '3:   1  2  7  8 11 11\r\n\r\nTotal 924 combinations checked\r\n' >> twice.lot
check check-wheel twice.lot

# A prediction's pick wheeled, and tickets checked against drawings: a wheel, a prediction (its
# long combined pick named as a ticket no drawing can match in full) and prizes.
check predict lotto649.txt
check wheel --from predict.lot --pick 6 --guarantee 3 --steps 50 --threads 1 -o fromp.lot
check check fromp.lot lotto649.txt --all --prizes 3=10,4=100,5=5000,6=jackpot --cost 2.50
check check predict.lot lotto649.txt --last 5
check check predict.lot daily3.ca
check check wide.lot full649.txt --all

# What is said when a file cannot be used.
mkdir folder
check analyze missing.txt
check backtest folder
check check-wheel folder
check import missing.csv new.txt
# A command line that cannot be understood: its one error line wrapped too.
check import missing.csv 'a name with blanks.txt'
check check missing.lot lotto649.txt
printf '1 2 3 4 5 6\nthree four\n' > bad.txt
check check bad.txt lotto649.txt
check check predict.lot folder
check wheel --from folder --pick 6 --guarantee 3

echo "$ran command lines checked"
[ "$failures" = 0 ] || exit 1
echo "PASS"
