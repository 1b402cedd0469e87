# Under a file-size limit the program is not killed: a drawing that cannot be saved ends the
# program with the I/O error report and its cause, the results file left as it was, and a
# printout that cannot be written takes the printer's error report, with the terminal given
# back each time.
source "$(dirname "$0")/e2e_lib.bash"

cp "$SRC/samples/lotto649.txt" "$WORK/"
printf 'lotto649.txt491036 N' > "$WORK/quorvant.cfg"
BEFORE_START="ulimit -f 1"  # 1024 bytes: the results file is larger, the pane's own files are not
start_at_main_menu

tm send-keys -t "$SESSION" Enter
wait_screen "FILE MENU"
tm send-keys -t "$SESSION" Enter
wait_screen "Total lottos: 180"
tm send-keys -t "$SESSION" End
wait_row 25 "ENTER NEW date to ADD next lottery drawing or OLD date to EDIT or DELETE"
tm send-keys -t "$SESSION" -l "12/1/92"
tm send-keys -t "$SESSION" Enter
for n in 1 2 3 4 5 6; do
  wait_row 25 "ENTER winning number for above date"
  tm send-keys -t "$SESSION" "$n" Enter
done
wait_end
grep -qx "EXIT=0" "$WORK/exit" && fail "exit status 0 after a failed save"
expect_terminal_restored
grep -qx 'Quorvantixel: I/O error 101 (disk write error) on lotto649.txt' "$WORK/stderr" ||
  fail "no report of the failed save: $(cat "$WORK/stderr")"
cmp -s "$SRC/samples/lotto649.txt" "$WORK/lotto649.txt" || fail "the results file changed"
[ "$(cat "$WORK/quorvant.cfg")" = "lotto649.txt491036 N" ] || fail "the configuration changed"
saved=$(cat "$WORK/stderr")

tm kill-session -t "$SESSION"
rm -f "$WORK/tty.after" "$WORK/exit" "$WORK/stderr"
start_at_main_menu
tm send-keys -t "$SESSION" Enter
wait_screen "FILE MENU"
tm send-keys -t "$SESSION" Down
wait_row 25 "Press ENTER to view next or previous lottery results"
tm send-keys -t "$SESSION" Enter
wait_row 25 "Press ESC to return to the FILE MENU"
tm send-keys -t "$SESSION" C-p
wait_end

grep -qx "EXIT=0" "$WORK/exit" && fail "exit status 0 after an I/O error"
expect_terminal_restored
grep -qE '^Quorvantixel: I/O error 160 \([a-z -]+\) on lpt1.prn$' "$WORK/stderr" || fail "no printer error report"
cmp -s "$SRC/samples/lotto649.txt" "$WORK/lotto649.txt" || fail "the results file changed"
[ "$(cat "$WORK/quorvant.cfg")" = "lotto649.txt491036 N" ] || fail "the configuration changed"
echo "PASS: $saved; $(cat "$WORK/stderr")"
