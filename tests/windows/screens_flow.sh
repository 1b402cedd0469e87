# One run of the full-screen program in tmux (80 x 25) for the screen comparison: the start
# screen, the main menu (and Ctrl+C there), LOTTO649.TXT loaded, an analysis and a page of its
# report, then Esc and Enter to leave; each screen, with its colours, is kept in OUTDIR as it
# is reached.
#   bash screens_flow.sh PROGRAM SOURCE_DIR OUTDIR
source "$(dirname "$0")/../e2e/e2e_lib.bash"
out=$3
mkdir -p "$out"
keep() { pane_colours > "$out/$1"; }
# Esc goes alone, with a pause after it: a console that reads the terminal's keys (Wine's) takes
# an Esc followed at once by another key for the start of a sequence.
escape() {
  tm send-keys -t "$SESSION" Escape
  sleep 0.5
}

cp "$SRC/samples/lotto649.txt" "$WORK/LOTTO649.TXT"
start_program
wait_row 24 "Press any key to start"
keep 1-start
tm send-keys -t "$SESSION" x
wait_screen "5. Going to play lotto!"
keep 2-main-menu
# Ctrl+C beeps and never stops the program: the keys after it still act. Wine's console passes
# no bell written to it on to the terminal, so the beep itself is not looked for here.
tm send-keys -t "$SESSION" C-c
sleep 0.5
[ -f "$WORK/exit" ] && fail "Ctrl+C ended the program"
tm send-keys -t "$SESSION" 1 Enter
wait_screen "FILE MENU"
tm send-keys -t "$SESSION" Enter
wait_row 25 "ENTER name of file with lotto results or name of file to create"
tm send-keys -t "$SESSION" -l LOTTO649.TXT
tm send-keys -t "$SESSION" Enter
wait_screen "Total lottos: 180"
keep 3-loaded
escape
wait_row 25 "Press ENTER to create/load new file or add new lottery results"
escape
wait_screen "5. Going to play lotto!"
tm send-keys -t "$SESSION" 2 Enter
wait_screen "ANALYSIS MENU"
tm send-keys -t "$SESSION" Enter
wait_row 25 "Press ENTER to review analyzed methods"
keep 4-analysed
tm send-keys -t "$SESSION" Enter
wait_row 25 "Press ESC to return to the ANALYSIS MENU"
keep 5-report-page
escape
wait_row 25 "Press ENTER to review analyzed methods"
escape
wait_screen "5. Going to play lotto!"
escape
keep 6-leaving
tm send-keys -t "$SESSION" Enter
wait_end
grep -qx "EXIT=0" "$WORK/exit" || fail "exit status: $(cat "$WORK/exit")"
keep 7-left
