# SIGTERM ends the program cleanly: the terminal as it was, a non-zero exit status and no
# configuration written.
source "$(dirname "$0")/e2e_lib.bash"

start_at_main_menu
pid=$(program_pid) || fail "program not found"
kill -TERM "$pid"
wait_end

status=$(sed 's/EXIT=//' "$WORK/exit")
[ "$status" != 0 ] || fail "exit status 0 after SIGTERM"
expect_terminal_restored
screen_has "MAIN MENU" && fail "the program's screen is left on the terminal"
[ -f "$WORK/quorvant.cfg" ] && fail "the configuration was written"
echo "PASS (exit status $status)"
