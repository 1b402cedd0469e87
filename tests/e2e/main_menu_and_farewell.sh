# Start screen, main menu, the break key, leaving through Esc and Enter: the farewell stays
# on the terminal, alone on black rows, the configuration is written, the exit status is 0.
source "$(dirname "$0")/e2e_lib.bash"

BEFORE_START='for i in $(seq 1 30); do echo "build output $i"; done'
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
screen_has "build output" && fail "what was printed before the start stays around the farewell"
pane_colours | head -n 1 | grep -q $'\e\\[40m' || fail "row 1 is not cleared to black"
[ "$(pane_var cursor_y)" = 13 ] && [ "$(pane_var cursor_x)" = 0 ] ||
  fail "the cursor is not at the start of row 14: $(pane_var cursor_x),$(pane_var cursor_y)"
expect_terminal_restored
[ -f "$WORK/quorvant.cfg" ] || fail "no quorvant.cfg"
size=$(stat -c %s "$WORK/quorvant.cfg")
[ "$size" = 20 ] || fail "quorvant.cfg has $size characters"
[ -s "$WORK/stderr" ] && fail "unexpected error output"
echo "PASS"
