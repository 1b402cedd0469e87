#!/usr/bin/env bash
# The completion script as bash-completion loads it, driven through bash's completion
# machinery: the function that `complete -p quorvantixel` names is called with COMP_WORDS,
# COMP_CWORD, COMP_LINE and COMP_POINT set as readline sets them, and COMPREPLY is compared.
# The commands and options expected come from the program's own usage, so that a command or
# an option added to the program is expected here too.
#   bash bash_completion.sh COMPLETION_SCRIPT PROGRAM
set -uo pipefail
script=$1
program=$2
bc=/usr/share/bash-completion/bash_completion
[ -r "$bc" ] || { echo "bash-completion is not installed ($bc)"; exit 1; }
# shellcheck source=/dev/null
source "$bc"
# shellcheck source=/dev/null
source "$script"
registered=$(complete -p quorvantixel) || { echo "the script registers no completion for quorvantixel"; exit 1; }
func=$(sed -n 's/.*-F \([^ ]*\) .*/\1/p' <<< "$registered")
[ -n "$func" ] || { echo "no completion function in: $registered"; exit 1; }

failures=0
# Completes the line as typed (the cursor at its end) and prints the offers sorted, blank separated.
offers() {
  local line=$1
  COMP_LINE=$line
  COMP_POINT=${#line}
  read -r -a COMP_WORDS <<< "$line"
  [[ $line == *' ' ]] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  "$func" quorvantixel "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  printf '%s\n' "${COMPREPLY[@]}" | sed '/^$/d' | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//'
}
expect() {
  local line=$1 want=$2 got
  got=$(offers "$line")
  if [ "$got" != "$want" ]; then
    echo "FAIL: '$line' offers '$got', expected '$want'"
    failures=$((failures + 1))
  fi
}
sorted() { tr ' ' '\n' | sed '/^$/d' | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//'; }

# The program's usage lists each command as "  quorvantixel NAME ..." and each command's usage
# its options as "      --name ...".
commands=$("$program" --help | sed -n 's/^  quorvantixel \([a-z][a-z-]*\).*/\1/p' | grep -vx COMMAND)
[ -n "$commands" ] || { echo "no command in the usage"; exit 1; }
expect "quorvantixel " "$(echo "$commands help --help --version" | sorted)"
expect "quorvantixel --v" "--version"
expect "quorvantixel help " "$(echo "$commands" | sorted)"
expect "quorvantixel help w" "wheel"
for command in $commands; do
  options=$("$program" "$command" --help | sed -n 's/^      \(--[a-z][a-z-]*\).*/\1/p')
  expect "quorvantixel $command --" "$(echo "$options --help" | sorted)"
  # A command cut short offers it and the longer commands it begins (check, check-wheel).
  prefix=${command:0:${#command}-1}
  expect "quorvantixel $prefix" "$(for c in $commands; do [[ $c == "$prefix"* ]] && echo "$c"; done | sorted)"
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
mkdir sub
printf '1/2/91 4 11 34 41 43 44\r\n1/5/91 8 28 36 41 45 49\r\n' > lotto.txt
printf '9/1/92 9 7 8\r\n' > DAILY3.CA
printf 'Draw Date,Winning Numbers\n2026-12-19,03 12 19 27 33 41\n' > history.csv
printf 'notes of mine\n' > notes.txt
printf 'lotto.txt491036 N' > quorvant.cfg
printf 'WHEEL OF 12 NUMBERS\r\n' > wheel.lot
printf 'x' > OLD.LOT
: > lpt1.prn

# Where a results file is expected (the file import writes): the results files only.
expect "quorvantixel import history.csv " "DAILY3.CA lotto.txt"
expect "quorvantixel import history.csv l" "lotto.txt"
expect "quorvantixel import --numbers 6 history.csv " "DAILY3.CA lotto.txt"
expect "quorvantixel import --numbers=6 history.csv " "DAILY3.CA lotto.txt"
expect "quorvantixel import history.csv lotto.txt --bonus " "DAILY3.CA lotto.txt"
expect "quorvantixel analyze " "DAILY3.CA lotto.txt"
expect "quorvantixel predict --best 5 l" "lotto.txt"
expect "quorvantixel predict lotto.txt --start " "A B C D E F G H I J"
expect "quorvantixel backtest " "DAILY3.CA lotto.txt"
expect "quorvantixel backtest --trials 100 --json " "DAILY3.CA lotto.txt"
# A short option with its value, before the command's other argument.
expect "quorvantixel wheel -o " "DAILY3.CA OLD.LOT history.csv lotto.txt lpt1.prn notes.txt quorvant.cfg sub wheel.lot"
expect "quorvantixel wheel -o mine.lot 1-12 --pick " ""
expect "quorvantixel import - " "DAILY3.CA lotto.txt"
# Where any file is (the source of an import): every file and folder.
expect "quorvantixel import " "DAILY3.CA OLD.LOT history.csv lotto.txt lpt1.prn notes.txt quorvant.cfg sub wheel.lot"
expect "quorvantixel import h" "history.csv"
# An option's value: the words of a choice; nothing for a number.
expect "quorvantixel import history.csv lotto.txt --date-format " "DMY MDY"
expect "quorvantixel import history.csv lotto.txt --date-format D" "DMY"
expect "quorvantixel import history.csv lotto.txt --numbers " ""
# check-wheel: the wheel reports (.lot in any case), the printer's file with its printed
# wheels, and folders (readline adds the slash).
expect "quorvantixel check-wheel " "OLD.LOT lpt1.prn sub wheel.lot"
expect "quorvantixel check-wheel --index 2 " "OLD.LOT lpt1.prn sub wheel.lot"
expect "quorvantixel check-wheel w" "wheel.lot"
# check: the tickets in any file, then the results files; --from of wheel: the reports.
expect "quorvantixel check " "DAILY3.CA OLD.LOT history.csv lotto.txt lpt1.prn notes.txt quorvant.cfg sub wheel.lot"
expect "quorvantixel check wheel.lot " "DAILY3.CA lotto.txt"
expect "quorvantixel check wheel.lot lotto.txt --last " ""
expect "quorvantixel wheel --from " "OLD.LOT lpt1.prn sub wheel.lot"
# Beyond the arguments a command takes, nothing.
expect "quorvantixel check-wheel wheel.lot " ""
expect "quorvantixel samples " ""
# With no results file in the folder, the file names.
rm lotto.txt DAILY3.CA
expect "quorvantixel import history.csv n" "notes.txt"

[ "$failures" = 0 ] || exit 1
echo "PASS"
