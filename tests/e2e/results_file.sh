# The file screen in a real terminal: typing the name of a sample results file loads it, the
# file menu previews its drawings, and the display pages through them.
source "$(dirname "$0")/e2e_lib.bash"

cp "$SRC/samples/full649.txt" "$WORK/"
start_at_main_menu

tm send-keys -t "$SESSION" 1 Enter
wait_screen "FILE MENU"
wait_screen "File Name: none"
tm send-keys -t "$SESSION" Enter
wait_row 25 "ENTER name of file with lotto results or name of file to create"
tm send-keys -t "$SESSION" -l "full649"
wait_screen "Matching Files:"
wait_screen "full649.txt"
tm send-keys -t "$SESSION" -l ".txt"
tm send-keys -t "$SESSION" Enter
wait_screen "Total lottos: 200"
wait_screen "File Name: FULL649.TXT"
screen_has "Last Date: 11/28/92" || fail "the last date of the file is not shown"

tm send-keys -t "$SESSION" Escape
wait_row 25 "Press ENTER to create/load new file or add new lottery results"
tm send-keys -t "$SESSION" Down
wait_screen "1/2/91:      4  11  34  41  43  44"
wait_row 25 "Press ENTER to view next or previous lottery results"
tm send-keys -t "$SESSION" Enter
wait_row 25 "Press ESC to return to the FILE MENU"
tm send-keys -t "$SESSION" PageDown
wait_row 7 "$(sed -n 15p "$SRC/samples/full649.txt" | cut -d' ' -f1):"
tm send-keys -t "$SESSION" End
wait_row 21 "11/28/92:    7   8  14  26  28  36"
row_has 7 "$(sed -n 186p "$SRC/samples/full649.txt" | cut -d' ' -f1):" || fail "End does not show the last 15 drawings"

tm send-keys -t "$SESSION" Escape
wait_row 25 "Press ENTER to view next or previous lottery results"
tm send-keys -t "$SESSION" Escape
leave_from_main_menu
[ "$(cut -c1-12 "$WORK/quorvant.cfg")" = "FULL649.TXT " ] || fail "configuration: $(cat "$WORK/quorvant.cfg")"
cmp -s "$SRC/samples/full649.txt" "$WORK/full649.txt" || fail "the results file changed"
echo "PASS"
