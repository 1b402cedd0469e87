# A first start in the working directory the run command prepares: the description of the
# methods is there, the lotto sample is loaded and has room, and a drawing added to it through
# the file screen is written to the file.
source "$(dirname "$0")/e2e_lib.bash"

bash "$SRC/scripts/prepare_demo.sh" "$WORK" || fail "the working directory was not prepared"
[ -s "$WORK/methods.txt" ] || fail "no methods.txt in the working directory"
cmp -s "$SRC/samples/methods.txt" "$WORK/methods.txt" || fail "methods.txt differs from the one that comes with the program"
drawings=$(wc -l < "$WORK/lotto649.txt")
[ "$drawings" -lt 200 ] || fail "the lotto sample has no room: $drawings drawings"

start_at_main_menu
tm send-keys -t "$SESSION" Enter
wait_screen "FILE MENU"
wait_screen "Total lottos: $drawings"
tm send-keys -t "$SESSION" Enter
wait_row 25 "ENTER name of file with lotto results or name of file to create"
tm send-keys -t "$SESSION" Down Down
wait_row 25 "ENTER NEW date to ADD next lottery drawing or OLD date to EDIT or DELETE"
tm send-keys -t "$SESSION" -l "12/30/92"
tm send-keys -t "$SESSION" Enter
for n in 5 10 15 20 25 30; do
  wait_row 25 "ENTER winning number for above date"
  tm send-keys -t "$SESSION" -l "$n"
  tm send-keys -t "$SESSION" Enter
done
wait_screen "Total lottos: $((drawings + 1))"
screen_has "Maximum 200 drawings" && fail "the drawing was refused"
screen_has "Last Date: 12/30/92" || fail "the new drawing is not the last one"

tm send-keys -t "$SESSION" Escape
wait_row 25 "Press ENTER to create/load new file or add new lottery results"
tm send-keys -t "$SESSION" Escape
leave_from_main_menu
[ "$(wc -l < "$WORK/lotto649.txt")" = $((drawings + 1)) ] || fail "the file does not hold the new drawing"
[ "$(tail -n 1 "$WORK/lotto649.txt")" = $'12/30/92 5 10 15 20 25 30 \r' ] ||
  fail "last line of the file: $(tail -n 1 "$WORK/lotto649.txt" | od -c | head -3)"
cmp -s <(head -n "$drawings" "$WORK/lotto649.txt") "$SRC/samples/lotto649.txt" || fail "the earlier drawings changed"
echo "PASS"
