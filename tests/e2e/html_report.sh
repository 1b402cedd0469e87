# The HTML report of a back test, opened in headless Chromium as a player's browser would open
# it: the five charts with the counts of bars, points and rows the back test's JSON gives, the
# verdict, nothing sticking out of the page 390 and 1280 wide, and screenshots of both widths
# (kept in the build folder, artefacts/html-report/) that are not blank. A results file whose
# name and dates hold quotes, ampersands and angle brackets shows them as text. A file that is
# no report stays unless --force; a run stopped by Ctrl+C writes no report.
# Arguments: the path of the built program, the source directory.
set -u

BIN=$(realpath "$1")
SRC=$2
ART="$(dirname "$BIN")/artefacts/html-report"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$ART"

fail() {
  echo "FAIL: $*"
  [ -f "$WORK/err" ] && { echo "--- stderr ---"; cat "$WORK/err"; }
  exit 1
}

# The expected counts and the verdict, from the JSON of the same run.
expectations() {
  python3 - "$1" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))
print("--expect=top=%d" % min(30, len(r["ratings"]["methods"])))
print("--expect=walk=%d" % len(r["walk_forward"]["steps"]))
print("--expect=range=%d" % r["game"]["range"])
print("--expect=drawings=%d" % len(r["hit_dates"]))
print("--expect=strips=%d" % sum(1 for h in r["hit_dates"] if h["methods"] > 0))
print("--expect=trials=%d" % r["options"]["trials"])
print("--verdict=" + r["verdict"])
PY
}

check() {  # results file, artefact name, --dom-only or --all, texts the page shows...
  local results=$1 name=$2 depth=$3
  shift 3
  (cd "$WORK" && "$BIN" backtest "$results" --trials 20 --quiet --json --html "$name.html" > "$name.json" 2> err)
  local status=$?
  [ "$status" = 0 ] || fail "backtest $results ended with status $status"
  [ -s "$WORK/$name.html" ] || fail "no report $name.html"
  expectations "$WORK/$name.json" > "$WORK/$name.expect" || fail "the JSON of $results cannot be read"
  local args=()
  while IFS= read -r line; do args+=("$line"); done < "$WORK/$name.expect"
  for text in "$@"; do args+=("--text=$text"); done
  [ "$depth" = --dom-only ] && args+=(--dom-only)
  python3 "$SRC/tests/e2e/html_check.py" "$WORK/$name.html" "$ART" --name "$name" "${args[@]}" ||
    fail "the report of $results"
}

cp "$SRC/samples/full649.txt" "$SRC/samples/daily3.ca" "$WORK/"
check full649.txt full649 --all "Back test of full649.txt" "6 numbers of 1..49 a drawing, no number twice, listed in rising order"
check daily3.ca daily3 --dom-only "3 numbers of 1..10 a drawing, a number may come twice, listed as drawn"

# Odd names and dates: the page shows them as they are, and they never become markup.
odd="<b>&'\".txt"
awk 'NR <= 40 { $1 = (NR == 7 ? "<i>&\"" : $1); print }' "$SRC/samples/lotto649.txt" > "$WORK/$odd"
check "$odd" odd --dom-only "Back test of $odd" "<i>&\""
grep -q "<b>" "$WORK/odd.html" && fail "the file's name became markup"
grep -q "<i>" "$WORK/odd.html" && fail "a date became markup"

# An existing file that is no report stays, --force or not; so does the results file tested.
echo "my notes" > "$WORK/notes.html"
(cd "$WORK" && "$BIN" backtest full649.txt --trials 5 --quiet --html notes.html > /dev/null 2> err)
status=$?
[ "$status" = 1 ] || fail "backtest over notes.html ended with status $status"
[ "$(cat "$WORK/notes.html")" = "my notes" ] || fail "notes.html was replaced"
grep -q "notes.html" "$WORK/err" || fail "no word of notes.html: $(cat "$WORK/err")"
for target in notes.html full649.txt; do
  before=$(md5sum < "$WORK/$target")
  (cd "$WORK" && "$BIN" backtest full649.txt --trials 5 --quiet --html $target --force > /dev/null 2> err)
  status=$?
  [ "$status" = 1 ] || fail "backtest --force over $target ended with status $status"
  [ "$(md5sum < "$WORK/$target")" = "$before" ] || fail "--force replaced $target"
  [ "$(wc -l < "$WORK/err")" = 1 ] || fail "not one line for $target: $(cat "$WORK/err")"
done
(cd "$WORK" && "$BIN" backtest full649.txt --trials 5 --quiet --force > /dev/null 2> err)
status=$?
[ "$status" = 2 ] || fail "--force without --html ended with status $status"
# A folder that is not there is told before the run.
(cd "$WORK" && "$BIN" backtest full649.txt --trials 5 --quiet --html missing/r.html > /dev/null 2> err)
status=$?
[ "$status" = 1 ] || fail "backtest --html into a missing folder ended with status $status"
grep -q "missing/r.html: there is no such folder" "$WORK/err" || fail "no word of the missing folder: $(cat "$WORK/err")"

# Ctrl+C during the run: status 130, and no report.
(cd "$WORK" && timeout --preserve-status -s INT 2 "$BIN" backtest full649.txt --trials 100000 --quiet \
  --html stopped.html > /dev/null 2> err)
status=$?
[ "$status" = 130 ] || fail "backtest stopped by Ctrl+C ended with status $status"
[ -e "$WORK/stopped.html" ] && fail "a stopped back test wrote its report"
echo "PASS"
