# Prediction in a real terminal: a sample results file loaded, the analysis run, two methods
# chosen, the prediction computed, paged and printed, and one of the chosen methods filling the
# wheel's numbers with F2.
source "$(dirname "$0")/e2e_lib.bash"

cp "$SRC/samples/lotto649.txt" "$WORK/"
start_at_main_menu
load_on_file_screen lotto649.txt 180

tm send-keys -t "$SESSION" 2 Enter
wait_screen "ANALYSIS MENU"
tm send-keys -t "$SESSION" Enter
wait_row 25 "Press ENTER to review analyzed methods"

# Choose Methods: D5 in the first slot, A12 in the second.
tm send-keys -t "$SESSION" 4
wait_row 25 "Press ENTER to choose which methods will be used for predictions"
tm send-keys -t "$SESSION" Enter
wait_row 25 "ENTER number of best methods to use for predictions"
tm send-keys -t "$SESSION" Down
wait_row 25 "ENTER method to to be used for predictions"
tm send-keys -t "$SESSION" -l "D5"
tm send-keys -t "$SESSION" Enter Down
tm send-keys -t "$SESSION" -l "A12"
tm send-keys -t "$SESSION" Enter
wait_screen "Method: A12"
row_has 10 "Method: D5" || fail "slot 1 does not show D5"
tm send-keys -t "$SESSION" Escape

# Highlighting "Predict!" computes the prediction: the ten best methods, then the two chosen.
tm send-keys -t "$SESSION" 5
wait_row 25 "Press ENTER to review predicted numbers"
wait_until "the prediction report" test -s "$WORK/predict.lot"
tr -d '\r' < "$WORK/predict.lot" > "$WORK/predict.txt"
head -n 1 "$WORK/predict.txt" | grep -q "^Best Numbers for after " || fail "heading: $(head -n 1 "$WORK/predict.txt")"
methods=$(grep -c "^By method " "$WORK/predict.txt")
[ "$methods" = 12 ] || fail "$methods method lines"
grep -n "^By method " "$WORK/predict.txt" | sed -n 11p | grep -q "By method D5: " || fail "D5 is not the 11th method"
a12_line=$(grep "^By method A12: " "$WORK/predict.txt") || fail "no line for A12"
grep -qx "By all above methods: " "$WORK/predict.txt" || fail "no combined pick"
row_has 6 "$(head -n 1 "$WORK/predict.txt")" || fail "the window does not show the heading"

# Enter pages the report by 16 lines; Ctrl+P prints it.
lines=$(wc -l < "$WORK/predict.txt")
tm send-keys -t "$SESSION" Enter
wait_row 25 "Press ESC to return to the ANALYSIS MENU"
tm send-keys -t "$SESSION" PageDown
top=$((lines > 16 ? lines - 16 : 1))
wait_row 6 "$(sed -n "${top}p" "$WORK/predict.txt" | sed 's/ *$//')"
tm send-keys -t "$SESSION" C-p
wait_until "the prediction on the printer" test -s "$WORK/lpt1.prn"
sed -n 3p "$WORK/lpt1.prn" | grep -q "PREDICTIONS for file LOTTO649.TXT" || fail "printout: $(head -3 "$WORK/lpt1.prn")"
grep -qF "$a12_line" "$WORK/lpt1.prn" || fail "the printout lacks the A12 line"
tm send-keys -t "$SESSION" Escape
wait_row 25 "Press ENTER to review predicted numbers"
tm send-keys -t "$SESSION" Escape
wait_screen "5. Going to play lotto!"

# F2 on the wheel parameters with A12 fills the slots with the numbers of its line.
tm send-keys -t "$SESSION" 3 Enter
wait_screen "WHEELING MENU"
tm send-keys -t "$SESSION" Enter
wait_row 24 "F1= FILL/CLEAR"
tm send-keys -t "$SESSION" F2
wait_screen "Enter Method: A"
tm send-keys -t "$SESSION" -l "12"
tm send-keys -t "$SESSION" Enter
want=$(echo "${a12_line#By method A12: }" | tr -s ' ' '\n' | grep . | sort -n | tr '\n' ' ')
[ "$(echo "$want" | wc -w)" = 6 ] || fail "A12 predicts [$want], not six numbers"
wheel_numbers() { pane | grep -o "Number: *[0-9]*" | grep -o "[0-9]*" | sort -n | tr '\n' ' '; }
wheel_has_a12() { [ "$(wheel_numbers)" = "$want" ]; }
wait_until "the numbers of A12 ($want) in the wheel's slots" wheel_has_a12
tm send-keys -t "$SESSION" Escape
wait_row 25 "Press ENTER to Choose Parameters for wheeling"
tm send-keys -t "$SESSION" Escape
leave_from_main_menu
echo "PASS"
