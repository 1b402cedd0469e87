# The full-screen program in a locale whose character set is not UTF-8 (LC_ALL=C): every byte
# it sends is ASCII, the frames are drawn in the terminal's line-drawing set (tmux keeps such
# cells in its own), the arrows of the key hints as ^ v; on a terminal whose description has
# no line-drawing set the frames are + - |. The main menu, a paged view and the farewell.
source "$(dirname "$0")/e2e_lib.bash"

cp "$SRC/samples/full649.txt" "$WORK/"

# Starts the program with the environment given, every byte it sends kept in the file named.
start_recorded() {
  local bytes=$1
  rm -f "$WORK/go" "$WORK/exit" "$WORK/tty.before" "$WORK/tty.after" "$WORK/$bytes"
  BEFORE_START="until [ -f go ]; do sleep 0.05; done" PROGRAM_ENV=$2 start_program
  tm pipe-pane -t "$SESSION" -o "cat >> '$WORK/$bytes'" || fail "tmux does not pass on the bytes"
  : > "$WORK/go"
  wait_row 24 "Press any key to start"
  tm send-keys -t "$SESSION" x
  wait_screen "MAIN MENU"
}

# Nothing but ASCII among the bytes the program sent.
expect_ascii() {
  [ -s "$WORK/$1" ] || fail "no bytes recorded"
  local above
  above=$(LC_ALL=C tr -d '\000-\177' < "$WORK/$1" | wc -c)
  [ "$above" = 0 ] || fail "$above bytes above ASCII were sent: $(LC_ALL=C grep -ao '[^ -~]*' "$WORK/$1" | head -3)"
}

# --- The terminal tmux names (TERM=screen or tmux-256color), with its line-drawing set ---
start_recorded set.bytes "LC_ALL=C"
# The main menu's box, its corners and lines in the line-drawing set (SO ... SI as tmux
# shows such cells) and its title in the normal set between them.
pane_colours | sed -n 4,6p | grep -q $'\016lqqqqqqqqqqqk' || fail "the menu's box is not in the line-drawing set: $(pane_colours | sed -n 4,6p | cat -v)"
pane_colours | sed -n 5p | grep -q $'\016x\017 MAIN MENU \016x' || fail "the menu's title row: $(pane_colours | sed -n 5p | cat -v)"
row_has 1 "Quorvantixel version 2.5s" || fail "the title line"

# A paged view: the results of a file, and its key hints with the arrows as ^ v.
load_on_file_screen full649.txt 200
tm send-keys -t "$SESSION" 1 Enter
wait_screen "FILE MENU"
tm send-keys -t "$SESSION" Down
wait_row 25 "Press ENTER to view next or previous lottery results"
tm send-keys -t "$SESSION" Enter
wait_row 25 "Press ESC to return to the FILE MENU"
tm send-keys -t "$SESSION" PageDown
wait_row 7 "$(sed -n 15p "$SRC/samples/full649.txt" | cut -d' ' -f1):"
row_has 24 "Keys: ^v PgDn, PgUp Home End TAB ESC" || fail "the paging keys: $(row 24)"
tm send-keys -t "$SESSION" Escape
wait_row 25 "Press ENTER to view next or previous lottery results"
tm send-keys -t "$SESSION" Escape
leave_from_main_menu
expect_terminal_restored
# The farewell stays, in ASCII too.
wait_screen "HAVE A NICE"
expect_ascii set.bytes
grep -qa $'\016' "$WORK/set.bytes" || fail "the line-drawing set was never used"
tm kill-session -t "$SESSION"

# --- A terminal whose description has no line-drawing set: ASCII frames ---
command -v tic > /dev/null && command -v infocmp > /dev/null || fail "tic and infocmp (ncurses-bin) are needed"
infocmp -1 -x xterm | sed -e '/^[[:space:]]*\(acsc\|smacs\|rmacs\|enacs\)=/d' -e '/^#/d' \
  -e '1s/^[^,]*,/qvplain|a terminal without a line-drawing set,/' > "$WORK/qvplain.src"
tic -x -o "$WORK/terminfo" "$WORK/qvplain.src" 2> "$WORK/tic.err" || fail "tic: $(cat "$WORK/tic.err")"
start_recorded plain.bytes "LC_ALL=C TERM=qvplain TERMINFO=$WORK/terminfo"
[ "$(row 2)" = "+$(printf '%78s' '' | tr ' ' -)+" ] || fail "the screen's frame: $(row 2)"
screen_has "| MAIN MENU |" || fail "the menu's box"
tm send-keys -t "$SESSION" 4 Enter
wait_screen "Keys: ^v ESC"
tm send-keys -t "$SESSION" Escape
leave_from_main_menu
expect_ascii plain.bytes
grep -qa $'\016\|\033(0' "$WORK/plain.bytes" && fail "a line-drawing set was used on a terminal without one"
echo "PASS"
