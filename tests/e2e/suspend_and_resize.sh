# Ctrl+Z gives the terminal back until the program is continued; a terminal made too small
# shows a notice until it is enlarged again, and keys pressed meanwhile are not acted on; both
# come back to the screen as it was.
source "$(dirname "$0")/e2e_lib.bash"

start_at_main_menu
pid=$(program_pid) || fail "program not found"

tm resize-window -t "$SESSION" -x 60 -y 20
wait_screen "Please enlarge the terminal"
screen_has "MAIN MENU" && fail "the screen is drawn on a terminal too small for it"
tm send-keys -t "$SESSION" Down
sleep 0.3  # the key arrives while the notice is shown
tm resize-window -t "$SESSION" -x 90 -y 30
wait_screen "MAIN MENU"
wait_screen "5. Going to play lotto!"
screen_has "Please enlarge" && fail "the notice stayed"
pane_colours | grep -q $'42m1\\. Load/Create Working File' || fail "a key pressed behind the notice moved the highlight"
tm resize-window -t "$SESSION" -x 80 -y 25

tm send-keys -t "$SESSION" C-z
stopped() { [ -f "$WORK/stopped" ] && [ "$(awk '{print $3}' "/proc/$pid/stat")" = T ]; }
wait_until "the program to stop" stopped
[ "$(pane_var alternate_on)" = 0 ] || fail "the alternate screen kept while stopped"
[ "$(pane_var cursor_flag)" = 1 ] || fail "the cursor left hidden while stopped"
: > "$WORK/resume"  # the shell's fg
on_alternate_screen() { [ "$(pane_var alternate_on)" = 1 ]; }
wait_until "the screen to come back" on_alternate_screen
wait_screen "1. Load/Create Working File"

tm send-keys -t "$SESSION" Escape
wait_row 25 "Press ENTER to Confirm Exit to DOS"
tm send-keys -t "$SESSION" Enter
wait_end
grep -qx "EXIT=0" "$WORK/exit" || fail "exit status: $(cat "$WORK/exit")"
expect_terminal_restored
echo "PASS"
