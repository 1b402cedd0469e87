# The command-line options and the terminals the program refuses, in a real terminal: each
# answers with its text and status, and leaves the terminal's modes and screen alone (no
# escape sequence reaches the terminal).
source "$(dirname "$0")/e2e_lib.bash"

REFUSAL="Quorvantixel: this terminal cannot move its cursor (TERM=%s); the program needs a full-screen terminal"

# Runs the program once with the given arguments and environment, recording every byte the
# pane receives; the pane's echo of a marker typed afterwards shows that all has arrived.
run_once() {
  PROGRAM_ARGS=$1
  PROGRAM_ENV=$2
  rm -f "$WORK/exit" "$WORK/stderr" "$WORK/tty.before" "$WORK/tty.after" "$WORK/raw" "$WORK/go"
  BEFORE_START='until [ -f go ]; do sleep 0.05; done'
  start_program
  tm pipe-pane -t "$SESSION" -o "cat >> '$WORK/raw'"
  : > "$WORK/go"
  wait_end
  tm send-keys -t "$SESSION" -l "end-of-case"
  wait_until "the output to arrive" grep -q "end-of-case" "$WORK/raw"
  sed -i 's/end-of-case//' "$WORK/raw"
  grep -q $'\e' "$WORK/raw" && fail "escape sequences reached the terminal for '$1 $2'"
  expect_terminal_restored
  [ "$(pane_var alternate_on)" = 0 ] || fail "the alternate screen is on"
}

end_case() {
  tm kill-session -t "$SESSION" 2>/dev/null
}

run_once --help ""
grep -qx "EXIT=0" "$WORK/exit" || fail "--help: $(cat "$WORK/exit")"
grep -q "^Usage: quorvantixel " "$WORK/raw" || fail "--help printed no usage"
grep -q -- "--version" "$WORK/raw" || fail "the usage does not list --version"
[ -s "$WORK/stderr" ] && fail "--help wrote to standard error"
end_case

run_once --version ""
grep -qx "EXIT=0" "$WORK/exit" || fail "--version: $(cat "$WORK/exit")"
[ "$(tr -d '\r' < "$WORK/raw")" = "Quorvantixel version 2.5s" ] || fail "--version printed: $(cat -A "$WORK/raw")"
[ -s "$WORK/stderr" ] && fail "--version wrote to standard error"
end_case

# A mistyped option: two lines on standard error, the first naming it and the option meant,
# the second naming --help, so the error stays on the screen.
run_once --versoin ""
grep -qx "EXIT=2" "$WORK/exit" || fail "unknown option: $(cat "$WORK/exit")"
[ -s "$WORK/raw" ] && fail "an unknown option printed on standard output: $(cat -A "$WORK/raw")"
[ "$(wc -l < "$WORK/stderr")" = 2 ] || fail "the error is not two lines: $(cat "$WORK/stderr")"
head -n 1 "$WORK/stderr" | grep -qF -- "'--versoin'; did you mean --version?" || fail "the error does not name the option and the one meant"
tail -n 1 "$WORK/stderr" | grep -qF -- "quorvantixel --help" || fail "the error does not name --help"
end_case

run_once -h ""
grep -qx "EXIT=0" "$WORK/exit" || fail "-h: $(cat "$WORK/exit")"
grep -q "^Usage: quorvantixel " "$WORK/raw" || fail "-h printed no usage"
end_case

run_once "" TERM=dumb
grep -qx "EXIT=0" "$WORK/exit" && fail "TERM=dumb was taken"
[ "$(cat "$WORK/stderr")" = "$(printf "$REFUSAL" dumb)" ] || fail "refusal of dumb: $(cat "$WORK/stderr")"
[ -s "$WORK/raw" ] && fail "something was sent to a dumb terminal: $(cat -A "$WORK/raw")"
end_case

# A terminal whose description has no cursor movement, compiled from its source.
if command -v tic > /dev/null; then
  printf 'qvplain|a terminal without cursor movement,\n\tam, cols#80, lines#25, bel=^G, cr=\\r, cud1=\\n,\n' |
    tic -o "$WORK/terminfo" - 2> /dev/null || fail "tic could not compile the description"
  run_once "" "TERM=qvplain TERMINFO=$WORK/terminfo"
  grep -qx "EXIT=0" "$WORK/exit" && fail "a terminal without cursor movement was taken"
  [ "$(cat "$WORK/stderr")" = "$(printf "$REFUSAL" qvplain)" ] || fail "refusal of qvplain: $(cat "$WORK/stderr")"
  [ -s "$WORK/raw" ] && fail "something was sent: $(cat -A "$WORK/raw")"
  end_case
else
  echo "no tic here: the terminal description case is skipped"
fi
echo "PASS"
