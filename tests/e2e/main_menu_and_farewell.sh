# Start screen, main menu, the break key, leaving through Esc and Enter: the farewell stays
# on the terminal, the configuration is written, the exit status is 0.
source "$(dirname "$0")/e2e_lib.bash"

start_at_main_menu

tm send-keys -t "$SESSION" C-c
tm send-keys -t "$SESSION" Down
highlight_on_item_2() { pane_colours | grep -q $'42m2\\. Lottery Analysis/Predictions'; }
wait_until "the highlight on item 2 after Ctrl+C" highlight_on_item_2
[ "$(pane_var pane_dead)" = 0 ] || fail "Ctrl+C ended the program"
[ -f "$WORK/exit" ] && fail "Ctrl+C ended the program"

tm send-keys -t "$SESSION" Escape
wait_row 25 "Press ENTER to Confirm Exit to DOS"
tm send-keys -t "$SESSION" Enter
wait_end

grep -qx "EXIT=0" "$WORK/exit" || fail "exit status: $(cat "$WORK/exit")"
row_has 5 "HAVE A NICE" || fail "no farewell banner on row 5"
row_has 13 '$$$$    $$$    $$    $   $    $$$' || fail "no banner on row 13"
screen_has "MAIN MENU" && fail "the main menu is still on the terminal"
expect_terminal_restored
[ -f "$WORK/quorvant.cfg" ] || fail "no quorvant.cfg"
size=$(stat -c %s "$WORK/quorvant.cfg")
[ "$size" = 20 ] || fail "quorvant.cfg has $size characters"
[ -s "$WORK/stderr" ] && fail "unexpected error output"
echo "PASS"
