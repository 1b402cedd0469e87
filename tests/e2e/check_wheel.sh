# The wheel the program builds for 18 numbers, 6 picks and a guarantee of 5, checked by
# "check-wheel" from the wheel.lot the program leaves and from its printed copy in lpt1.prn: the
# promise holds, and the table shows what the 756 tickets give beyond it; the first tickets
# alone break it, with status 3.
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
# The wheel printed from its review: Ctrl+P puts it into the printer file.
tm send-keys -t "$SESSION" Enter
wait_screen "CTRL+P to Print"
tm send-keys -t "$SESSION" C-p
wait_until "the wheel on the printer" grep -q "^Total 18564 combinations checked" "$WORK/lpt1.prn"
tm send-keys -t "$SESSION" Escape
wait_row 25 "Press ENTER to review wheeled numbers"
tm send-keys -t "$SESSION" Escape
leave_from_main_menu
grep -q "^Total 18564 combinations checked" "$WORK/wheel.lot" || fail "the wheel run did not complete"

(cd "$WORK" && "$BIN" check-wheel > check.out 2> check.err)
status=$?
[ "$status" = 0 ] || fail "check-wheel ended with status $status: $(cat "$WORK/check.err")"
expected="wheel.lot: 18 numbers, 756 tickets of 6, promising 5 if 6 are drawn.
  6   18564     5 100.0% 100.0% 100.0% 100.0% 100.0%   4.0%
The promise holds: 5 if 6 are drawn."
got=$(grep -E "^wheel.lot:|^  6 |^The promise" "$WORK/check.out")
[ "$got" = "$expected" ] || fail "check-wheel printed: $(cat "$WORK/check.out")"

# The printed copy and a copy with its spacing squeezed give the same table.
(cd "$WORK" && "$BIN" check-wheel lpt1.prn > printed.out 2> printed.err)
status=$?
[ "$status" = 0 ] || fail "check-wheel lpt1.prn ended with status $status: $(cat "$WORK/printed.err")"
got=$(grep -E "^lpt1.prn:|^  6 |^The promise" "$WORK/printed.out")
[ "$got" = "${expected//wheel.lot/lpt1.prn}" ] || fail "check-wheel lpt1.prn printed: $(cat "$WORK/printed.out")"
sed 's/  */ /g; s/\r$/ \r/' "$WORK/wheel.lot" > "$WORK/squeezed.lot"
(cd "$WORK" && "$BIN" check-wheel squeezed.lot > squeezed.out 2>&1) || fail "squeezed copy: $(cat "$WORK/squeezed.out")"
[ "$(sed 1d "$WORK/squeezed.out")" = "$(sed 1d "$WORK/check.out")" ] || fail "the squeezed copy reads otherwise"

# The first 300 tickets alone break the promise: status 3, and the output says so.
head -n 302 "$WORK/wheel.lot" > "$WORK/cut.lot"
(cd "$WORK" && "$BIN" check-wheel cut.lot > cut.out 2> cut.err)
status=$?
[ "$status" = 3 ] || fail "check-wheel of a broken promise ended with status $status: $(cat "$WORK/cut.err")"
grep -q "^The promise does not hold: 5 if 6 are drawn is promised" "$WORK/cut.out" || fail "$(cat "$WORK/cut.out")"
echo "PASS"
