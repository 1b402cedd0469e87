# A configuration file that cannot be written stops the program with the I/O error report on
# standard error, after the terminal has been given back.
source "$(dirname "$0")/e2e_lib.bash"

mkdir "$WORK/quorvant.cfg"  # a directory in its place
start_at_main_menu
tm send-keys -t "$SESSION" Escape
wait_row 25 "Press ENTER to Confirm Exit to DOS"
tm send-keys -t "$SESSION" Enter
wait_end

grep -qx "EXIT=0" "$WORK/exit" && fail "exit status 0 after an I/O error"
expect_terminal_restored
grep -qE '^Quorvantixel: I/O error [0-9]+ \([a-z -]+\) on quorvant.cfg$' "$WORK/stderr" ||
  fail "no error report"
[ "$(wc -l < "$WORK/stderr")" = 1 ] || fail "more than the report on standard error"
echo "PASS: $(cat "$WORK/stderr")"
