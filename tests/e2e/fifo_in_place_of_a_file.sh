# A FIFO in place of the configuration file neither blocks the start nor the exit: it reads as
# absent, and writing it is an I/O error reported after the terminal is given back.
source "$(dirname "$0")/e2e_lib.bash"

mkfifo "$WORK/quorvant.cfg"
start_at_main_menu
tm send-keys -t "$SESSION" Escape
wait_row 25 "Press ENTER to Confirm Exit to DOS"
tm send-keys -t "$SESSION" Enter
wait_end

grep -qx "EXIT=0" "$WORK/exit" && fail "exit status 0 after an I/O error"
expect_terminal_restored
grep -qE '^Quorvantixel: I/O error [0-9]+ \([a-z -]+\) on quorvant.cfg$' "$WORK/stderr" || fail "no error report"
[ -p "$WORK/quorvant.cfg" ] || fail "the FIFO was replaced"
echo "PASS: $(cat "$WORK/stderr")"
