# SIGTERM ends the program cleanly: the terminal as it was, a non-zero exit status and no
# configuration written. So does every other signal that ends a process by default: those the
# program can act on end it as SIGTERM does, a fault gives the terminal back in its handler.
source "$(dirname "$0")/e2e_lib.bash"

for sig in TERM HUP QUIT USR1 ALRM XCPU RTMIN SEGV; do
  rm -f "$WORK/exit" "$WORK/tty.before" "$WORK/tty.after"
  start_at_main_menu
  pid=$(program_pid) || fail "program not found"
  kill -s "$sig" "$pid"
  wait_end

  status=$(sed 's/EXIT=//' "$WORK/exit")
  [ "$status" != 0 ] || fail "exit status 0 after SIG$sig"
  expect_terminal_restored
  screen_has "MAIN MENU" && fail "the program's screen is left on the terminal after SIG$sig"
  [ -f "$WORK/quorvant.cfg" ] && fail "the configuration was written after SIG$sig"
  tm kill-session -t "$SESSION"
  echo "SIG$sig: exit status $status"
done
echo "PASS"
