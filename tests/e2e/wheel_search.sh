# A smaller wheel searched for by "wheel", written as a wheel report and read back by
# "check-wheel": 12 numbers, 6 a ticket, 4 if 6 are drawn, in the 6 tickets of the smallest
# known wheel where the wheeling system builds 8.
source "$(dirname "$0")/e2e_lib.bash"

(cd "$WORK" && "$BIN" wheel 1-12 --pick 6 --guarantee 4 --seconds 1 --threads 2 > wheel.out 2> wheel.err)
status=$?
[ "$status" = 0 ] || fail "wheel ended with status $status: $(cat "$WORK/wheel.err")"
[ -s "$WORK/wheel.err" ] && fail "wheel wrote to standard error: $(cat "$WORK/wheel.err")"
for line in "  the wheeling system's wheel           8 tickets" \
            "  the wheel found                       6 tickets" \
            "  the smallest known                    6 tickets" \
            "Wrote best.lot."; do
  grep -qxF "$line" "$WORK/wheel.out" || fail "wheel printed: $(cat "$WORK/wheel.out")"
done

(cd "$WORK" && "$BIN" check-wheel best.lot > check.out 2> check.err)
status=$?
[ "$status" = 0 ] || fail "check-wheel ended with status $status: $(cat "$WORK/check.err")"
expected="best.lot: 12 numbers, 6 tickets of 6, promising 4 if 6 are drawn.
The promise holds: 4 if 6 are drawn."
got=$(grep -E "^best.lot:|^The promise|interrupted" "$WORK/check.out")
[ "$got" = "$expected" ] || fail "check-wheel printed: $(cat "$WORK/check.out")"

# The report is not replaced without --force.
before=$(md5sum < "$WORK/best.lot")
(cd "$WORK" && "$BIN" wheel 1-12 --pick 6 --guarantee 4 --seconds 1 > again.out 2> again.err)
[ $? = 1 ] || fail "a second run did not refuse"
grep -qxF "quorvantixel wheel: best.lot exists; add --force to replace it" "$WORK/again.err" ||
  fail "$(cat "$WORK/again.err")"
[ "$(md5sum < "$WORK/best.lot")" = "$before" ] || fail "best.lot was changed"

# On a terminal the search shows one progress line (the time left, the smallest wheel so far)
# and blanks it before the outcome; --quiet shows none. All the pane receives is logged.
cat > "$WORK/run.sh" <<RUN
cd "$WORK" || exit 99
until [ -f go ]; do sleep 0.05; done
"$BIN" wheel 1-16 --pick 5 --guarantee 4 --seconds 1 --threads 2 --quiet -o quiet.lot > quiet.out
echo "QUIET-END"
"$BIN" wheel 1-16 --pick 5 --guarantee 4 --seconds 1 --threads 2 -o loud.lot > loud.out
echo "EXIT=\$?" > exit2
exec cat > /dev/null
RUN
tm new-session -d -s "$SESSION" -x 80 -y 25 "bash --norc --noprofile $WORK/run.sh" || fail "tmux did not start"
tm pipe-pane -t "$SESSION" -o "cat >> '$WORK/pane.log'"
touch "$WORK/go"
wait_until "both runs to end" test -f "$WORK/exit2"
sleep 0.2
grep -qx "EXIT=0" "$WORK/exit2" || fail "the run with progress: $(cat "$WORK/exit2")"
awk '/QUIET-END/ { exit } { print }' "$WORK/pane.log" | grep -q "wheel:" &&
  fail "--quiet showed progress: $(cat -v "$WORK/pane.log")"
awk 'after { print } /QUIET-END/ { after = 1 }' "$WORK/pane.log" |
  grep -qE "wheel: [0-9]+[.][0-9] s left, the smallest wheel so far [0-9]+ tickets" ||
  fail "no progress line: $(cat -v "$WORK/pane.log")"
pane | grep -q "wheel:" && fail "the progress line was left on the terminal: $(pane)"
grep -q "Wrote loud.lot." "$WORK/loud.out" || fail "$(cat "$WORK/loud.out")"
echo "PASS"
