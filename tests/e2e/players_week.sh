# The player's week from the command line on a bundled sample: predict, wheel the combined pick
# as predict.lot holds it, prove the wheel, then check its tickets against every drawing.
source "$(dirname "$0")/e2e_lib.bash"

cp "$SRC/samples/lotto649.txt" "$WORK/"
cd "$WORK" || fail "no working directory"

"$BIN" predict lotto649.txt > predict.out 2> predict.err || fail "predict: $(cat predict.err)"
[ -s predict.lot ] || fail "predict wrote no predict.lot"
# The combined pick: the line after "By all above methods: ".
pick=$(tr -d '\r' < predict.lot | sed -n '/^By all above methods: $/{n;p;}' | sed 's/ *$//')
[ -n "$pick" ] || fail "predict.lot holds no combined pick: $(cat predict.lot)"
wheeled=$(echo "$pick" | tr ' ' '\n' | head -18 | tr '\n' ' ' | sed 's/ $//')
count=$(echo "$wheeled" | wc -w)

"$BIN" wheel --from predict.lot --pick 6 --guarantee 3 --seconds 1 --threads 2 > wheel.out 2> wheel.err ||
  fail "wheel --from: $(cat wheel.err)"
[ -s wheel.err ] && fail "wheel wrote to standard error: $(cat wheel.err)"
# The summary names the numbers taken, in the order of the pick.
summary=$(sed -n '1,/\.$/p' wheel.out | tr '\n' ' ' | sed 's/  */ /g; s/ $//')
[[ $summary == "From predict.lot, the combined pick of \"Best Numbers for after 9/19/92\": $wheeled." ]] ||
  fail "wheel --from began: $summary (the pick: $pick)"
head -1 best.lot | tr -d '\r' | grep -qx "   Wheel $count numbers to pick 6, guarantee 3" ||
  fail "best.lot begins: $(head -1 best.lot)"
"$BIN" check-wheel best.lot > check-wheel.out || fail "check-wheel: $(cat check-wheel.out)"
tickets=$(grep -c '^[0-9]*:' best.lot)

"$BIN" check best.lot lotto649.txt --all > check.out 2> check.err || fail "check: $(cat check.err)"
[ -s check.err ] && fail "check wrote to standard error: $(cat check.err)"
grep -q "^Checked $tickets tickets of best.lot (a wheel report) against lotto649.txt (6 " check.out ||
  fail "check began: $(head -2 check.out)"
grep -qx "Over 180 drawings and $tickets tickets: $((180 * tickets)) ticket-drawings." check.out ||
  fail "check's table: $(grep -A3 '^Over' check.out)"
[ "$(grep -c '^  best: ' check.out)" = 180 ] || fail "not every drawing was listed"
long=$(awk 'length($0) > 80' check.out)
[ -z "$long" ] || fail "lines wider than 80 columns: $long"

# The JSON: every ticket-drawing counted once, the expectation adding up to them as well.
"$BIN" check best.lot lotto649.txt --all --prizes 3=10,4=100,5=5000,6=jackpot --cost 2 --json > check.json ||
  fail "check --json"
python3 - "$tickets" check.json <<'PY' || fail "check --json: $(head -c 400 check.json)"
import json, sys
tickets, data = int(sys.argv[1]), json.load(open(sys.argv[2]))
assert data["drawings"] == 180 and len(data["checked"]) == 180, data["drawings"]
assert len(data["tickets"]) == tickets
observed = sum(m["observed"] for m in data["matched"])
expected = sum(m["expected"] for m in data["matched"])
assert observed == 180 * tickets, observed
assert abs(expected - 180 * tickets) < 1e-6, expected
for d in data["checked"]:
    assert sum(d["by_matched"]) == tickets and d["best"] == max(k for k, n in enumerate(d["by_matched"]) if n)
assert data["prizes"]["cost"] == 2 * 180 * tickets, data["prizes"]
PY
echo "PASS"
