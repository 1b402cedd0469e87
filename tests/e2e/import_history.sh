# A published draw history made into a results file by "import", then opened on the file
# screen and analysed: the bundled 200-drawing lotto sample written out as an operator would
# publish it (header row, newest first, year-month-day dates, numbers with leading zeros, a
# bonus and a jackpot column) comes back as the very same results file, with --numbers 6 or by
# its header alone; the program loads all of it, and the analysis runs on it.
source "$(dirname "$0")/e2e_lib.bash"

awk -F' ' 'BEGIN { OFS = "," }
  { sub(/\r$/, ""); split($1, d, "/")
    line = sprintf("19%02d-%02d-%02d", d[3], d[1], d[2])
    for (i = 2; i <= NF; ++i) line = line sprintf(",%02d", $i)
    rows[NR] = line "," (NR % 49 + 1) ",\"$" NR ",000\"" }
  END { print "Draw Date,N1,N2,N3,N4,N5,N6,Bonus,Jackpot"
        for (i = NR; i >= 1; --i) print rows[i] }' "$SRC/samples/full649.txt" > "$WORK/history.csv"

(cd "$WORK" && "$BIN" import history.csv lotto.txt --numbers 6 > import.out 2> import.err)
status=$?
[ "$status" = 0 ] || fail "import ended with status $status: $(cat "$WORK/import.err")"
# The summary's sentences, each wrapped to 80 columns, read as one text.
said() { tr '\n' ' ' < "$WORK/$1"; }
said import.out | grep -qF "Wrote lotto.txt: 200 drawings of 6 numbers, largest number 49, from 1/2/91 to 11/28/92. " ||
  fail "summary: $(cat "$WORK/import.out")"
[ -s "$WORK/import.err" ] && fail "refused lines: $(cat "$WORK/import.err")"
cmp -s "$SRC/samples/full649.txt" "$WORK/lotto.txt" || fail "the imported file differs from the sample"

# Without --numbers the header leaves the bonus and the jackpot out, and names them.
(cd "$WORK" && "$BIN" import history.csv header.txt > header.out 2> header.err) || fail "$(cat "$WORK/header.err")"
cmp -s "$SRC/samples/full649.txt" "$WORK/header.txt" || fail "the import by the header differs from the sample"
said header.out |
  grep -qF "Left out column 8 (Bonus): its header names a bonus number (--bonus NAME2 writes it as a results file of its own). " ||
  fail "$(cat "$WORK/header.out")"
grep -qx "Left out column 9 (Jackpot): its header names money or winners." "$WORK/header.out" || fail "$(cat "$WORK/header.out")"

# A second import does not replace the file.
(cd "$WORK" && "$BIN" import history.csv lotto.txt > /dev/null 2> again.err)
[ $? = 1 ] || fail "a second import replaced the file"
grep -qF "lotto.txt exists; add --force to replace it" "$WORK/again.err" || fail "$(cat "$WORK/again.err")"

start_at_main_menu
load_on_file_screen lotto.txt 200 "File Name: LOTTO.TXT" "Last Date: 11/28/92"

tm send-keys -t "$SESSION" 2 Enter
wait_screen "ANALYSIS MENU"
wait_row 25 "Press ENTER to analyze different methods against past lotteries"
tm send-keys -t "$SESSION" Enter
wait_row 25 "Press ENTER to review analyzed methods"
first_method=$(sed -n 2p "$WORK/analysis.lot" 2>/dev/null | tr -d '\r')
case "$first_method" in " Method #A"*) ;; *) fail "the analysis report starts with [$first_method]" ;; esac
tm send-keys -t "$SESSION" Down
wait_row 25 "Press ENTER to review methods ratings"
wait_screen "Average random (J) is"
tm send-keys -t "$SESSION" Escape
leave_from_main_menu
cmp -s "$SRC/samples/full649.txt" "$WORK/lotto.txt" || fail "the results file changed"
echo "PASS"
