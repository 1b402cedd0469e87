# The wheel the program builds for 18 numbers, 6 picks and a guarantee of 5, checked by
# "check-wheel" from the wheel.lot the program leaves: the promise holds, and the table
# shows what the 756 tickets give beyond it.
source "$(dirname "$0")/e2e_lib.bash"

start_at_main_menu
tm send-keys -t "$SESSION" 3 Enter
wait_screen "WHEELING MENU"
tm send-keys -t "$SESSION" Enter
wait_row 25 "Enter number of picks for each ticket"
tm send-keys -t "$SESSION" 6 Enter
wait_screen "Picks: 6"
tm send-keys -t "$SESSION" Down
wait_row 25 "Enter how many hits you want to be guaranteed"
tm send-keys -t "$SESSION" 5 Enter
wait_screen "Guarantee: 5"
tm send-keys -t "$SESSION" F1
wait_screen "Number: 18"
tm send-keys -t "$SESSION" Escape
wait_row 25 "Press ENTER to Choose Parameters for wheeling"
tm send-keys -t "$SESSION" Down Enter
wait_row 25 "Press ENTER to review wheeled numbers"
tm send-keys -t "$SESSION" Escape
wait_screen "5. Going to play lotto!"
tm send-keys -t "$SESSION" Escape Enter
wait_end
grep -qx "EXIT=0" "$WORK/exit" || fail "exit status: $(cat "$WORK/exit")"
grep -q "^Total 18564 combinations checked" "$WORK/wheel.lot" || fail "the wheel run did not complete"

(cd "$WORK" && "$BIN" check-wheel > check.out 2> check.err)
status=$?
[ "$status" = 0 ] || fail "check-wheel ended with status $status: $(cat "$WORK/check.err")"
expected="wheel.lot: 18 numbers, 756 tickets of 6, promising 5 if 6 are drawn.
  6      18564      5  100.0%  100.0%  100.0%  100.0%  100.0%    4.0%
The promise holds: 5 if 6 are drawn."
got=$(grep -E "^wheel.lot:|^  6 |^The promise" "$WORK/check.out")
[ "$got" = "$expected" ] || fail "check-wheel printed: $(cat "$WORK/check.out")"
echo "PASS"
