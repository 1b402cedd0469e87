# A configuration file that cannot be written stops the program with the I/O error report on
# standard error, after the terminal has been given back. In its place: a directory, and a FIFO,
# which neither blocks the start (it reads as absent) nor the exit, and stays a FIFO.
source "$(dirname "$0")/e2e_lib.bash"

for kind in directory fifo; do
  rm -rf "$WORK/quorvant.cfg" "$WORK/exit" "$WORK/tty.before" "$WORK/tty.after" "$WORK/stderr"
  case $kind in
    directory) mkdir "$WORK/quorvant.cfg" ;;
    fifo) mkfifo "$WORK/quorvant.cfg" ;;
  esac
  start_at_main_menu
  tm send-keys -t "$SESSION" Escape
  wait_row 25 "Press ENTER to Confirm Exit to DOS"
  tm send-keys -t "$SESSION" Enter
  wait_end

  grep -qx "EXIT=0" "$WORK/exit" && fail "exit status 0 after an I/O error ($kind)"
  expect_terminal_restored
  grep -qE '^Quorvantixel: I/O error [0-9]+ \([a-z -]+\) on quorvant.cfg$' "$WORK/stderr" ||
    fail "no error report ($kind)"
  [ "$(wc -l < "$WORK/stderr")" = 1 ] || fail "more than the report on standard error ($kind)"
  [ "$kind" = directory ] && { [ -d "$WORK/quorvant.cfg" ] || fail "the directory was replaced"; }
  [ "$kind" = fifo ] && { [ -p "$WORK/quorvant.cfg" ] || fail "the FIFO was replaced"; }
  tm kill-session -t "$SESSION"
  echo "$kind: $(cat "$WORK/stderr")"
done
echo "PASS"
