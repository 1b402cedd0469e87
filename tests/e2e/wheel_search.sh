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
echo "PASS"
