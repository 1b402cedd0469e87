# The analysis in a real terminal: a sample results file loaded on the file screen, the
# analysis run from the analysis menu, its report paged to the end, and the ratings printed.
source "$(dirname "$0")/e2e_lib.bash"

cp "$SRC/samples/lotto649.txt" "$WORK/"
start_at_main_menu
load_on_file_screen lotto649.txt 180

tm send-keys -t "$SESSION" 2 Enter
wait_screen "ANALYSIS MENU"
wait_row 25 "Press ENTER to analyze different methods against past lotteries"
tm send-keys -t "$SESSION" Enter
wait_row 25 "Press ENTER to review analyzed methods"
[ -s "$WORK/analysis.lot" ] || fail "no analysis report"
first_method=$(sed -n 2p "$WORK/analysis.lot" | tr -d '\r')
case "$first_method" in " Method #A"*) ;; *) fail "the report starts with [$first_method]" ;; esac
row_has 7 "$first_method" || fail "the results window does not show the report"

# Enter pages the report; End shows its last 17 lines on rows 6 to 22.
tm send-keys -t "$SESSION" Enter
wait_row 25 "Press ESC to return to the ANALYSIS MENU"
tm send-keys -t "$SESSION" End
last_line=$(tail -n 1 "$WORK/analysis.lot" | tr -d '\r')
wait_row 22 "$last_line"
before_last=$(tail -n 2 "$WORK/analysis.lot" | head -n 1 | tr -d '\r')
row_has 21 "$before_last" || fail "End does not show the report's last page"

# The ratings, best first, printed with Ctrl+P.
tm send-keys -t "$SESSION" Escape
wait_row 25 "Press ENTER to review analyzed methods"
tm send-keys -t "$SESSION" Down
wait_row 25 "Press ENTER to review methods ratings"
wait_screen "Average random (J) is"
tm send-keys -t "$SESSION" Enter
wait_row 25 "Press ESC to return to the ANALYSIS MENU"
tm send-keys -t "$SESSION" C-p
wait_until "the ratings on the printer" test -s "$WORK/lpt1.prn"
sed -n 3p "$WORK/lpt1.prn" | grep -q "METHODS RATINGS for file LOTTO649.TXT" || fail "printout: $(head -3 "$WORK/lpt1.prn")"
top_rating=$(sed -n 5p "$WORK/lpt1.prn" | tr -d '\r')
case "$top_rating" in " Method #"*" rated "*"%   ") ;; *) fail "first rating row [$top_rating]" ;; esac
row_has 7 "$(echo "$top_rating" | sed 's/ *$//')" || fail "the best rating is not below the average row"
rows=$(grep -c " rated " "$WORK/lpt1.prn")
[ "$rows" -gt 17 ] || fail "only $rows ratings printed"

tm send-keys -t "$SESSION" Escape
wait_row 25 "Press ENTER to review methods ratings"
tm send-keys -t "$SESSION" Escape
leave_from_main_menu
echo "PASS"
