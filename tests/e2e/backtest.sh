# The back test as a player runs it: on each sample its text (sections, at most 80 columns) and
# its JSON read back and checked against each other; the same output on 1 thread and on many;
# the exit statuses of a file that cannot be tested and of a command line not understood; and
# in a real terminal the progress line, then Ctrl+C, which ends the run at once with status 130
# and nothing on standard output.
source "$(dirname "$0")/e2e_lib.bash"

cd "$WORK" || fail "no working directory"
# The last ten drawings are followed (each is an analysis of its own; the engine's tests follow
# the default from the 6th on), so that the sanitizers' build runs this in good time too.
for sample in lotto649.txt full649.txt daily3.ca decco.txt; do
  cp "$SRC/samples/$sample" .
  from=$(($(wc -l < "$sample") - 9))
  "$BIN" backtest "$sample" --trials 12 --from "$from" > text.out 2> text.err
  status=$?
  [ "$status" = 0 ] || fail "$sample: status $status: $(cat text.err)"
  [ -s text.err ] && fail "$sample: standard error is no terminal, yet: $(cat text.err)"
  awk 'length($0) > 80 { print "line " NR " is " length($0) " columns: " $0; bad = 1 } END { exit bad }' text.out ||
    fail "$sample: text wider than 80 columns"
  for heading in "BACK TEST of $sample" "1. THE RATINGS AGAINST CHANCE" "2. THE ADVICE FOLLOWED, DRAWING BY DRAWING" \
                 "3. THE NUMBERS DRAWN" "4. VERDICT" "Chance: 12 fair histories, seed 1993"; do
    grep -qF -- "$heading" text.out || fail "$sample: no \"$heading\" in the text: $(cat text.out)"
  done
  "$BIN" backtest "$sample" --trials 12 --from "$from" --json > json.out 2> json.err || fail "$sample: --json failed: $(cat json.err)"
  python3 - "$sample" "$from" json.out text.out <<'PY' || fail "$sample: the JSON does not hold what the text says"
import json, re, sys
sample, first, json_path, text_path = sys.argv[1:]
j = json.load(open(json_path))
text = open(text_path).read()
def need(obj, keys, where):
    for k in keys:
        if k not in obj:
            sys.exit(f"{where} has no key {k}")
need(j, ["file", "drawings", "game", "options", "ratings", "walk_forward", "verdict", "verdict_unusual",
         "verdict_tests", "warnings"], "the object")
need(j["game"], ["picks", "range", "repeats", "sorted", "model", "decided_by"], "game")
need(j["options"]["sources"], ["amount", "min_hits", "best", "trials", "seed", "from", "range"], "sources")
assert j["options"]["sources"]["trials"] == "the command line" and j["options"]["sources"]["seed"] == "the default"
need(j["numbers"], ["chi_square", "chi_square_p", "extreme_number", "extreme_p"], "numbers")
need(j["options"], ["amount", "min_hits", "best", "trials", "seed", "from"], "options")
need(j["ratings"], ["best_method", "best_score", "best_p", "tested", "below_05", "chance_below_05",
                    "holm_survivors", "quick_pick_average", "quick_pick_best", "best_of_all_p95",
                    "westfall_young_survivors", "chance_below_05_mean", "chance_below_05_low95",
                    "chance_below_05_high95"], "ratings")
for m in j["ratings"]["methods"]:
    need(m, ["p", "wy_p", "wy_survivor"], "a method")
    assert m["p"] <= m["wy_p"] <= 1, m
# The verdict's decision is its tests': unusual when one adjusted p is 0.05 or less.
for t in j["verdict_tests"]:
    need(t, ["name", "p", "adjusted_p", "unusual"], "a test of the verdict")
    assert t["p"] <= t["adjusted_p"] <= 1 and t["unusual"] == (t["adjusted_p"] <= 0.05), t
assert j["verdict_unusual"] == any(t["unusual"] for t in j["verdict_tests"])
assert j["verdict"].startswith("Unusual" if j["verdict_unusual"] else "Nothing here can be told apart")
# No figure carries the noise of a sum's rounding.
raw = open(json_path).read()
assert not re.search(r"\d\.\d*(0000000|9999999)\d", raw), re.search(r"[\d.]*(0000000|9999999)\d*", raw)[0]
w = j["walk_forward"]
need(w, ["drawings", "pick_hits", "pick_numbers", "pick_chance_mean", "pick_chance_low95",
         "pick_chance_high95", "pick_p", "best_method_hits", "best_method_chance_mean", "best_method_p"],
     "walk_forward")
assert j["file"] == sample, j["file"]
assert j["options"]["trials"] == 12 and j["options"]["seed"] == 1993 and j["options"]["from"] == int(first)
assert len(j["ratings"]["best_score_by_trial"]) == 12
assert w["drawings"] == j["drawings"] - int(first) + 1 == len(w["steps"]) == 10
assert sum(s["pick_hits"] for s in w["steps"]) == w["pick_hits"]
assert w["pick_chance_low95"] <= w["pick_chance_mean"] <= w["pick_chance_high95"]
assert 0 < w["pick_p"] <= 1 and 0 < j["ratings"]["best_p"] <= 1
# The text shows the same figures.
assert f"{j['drawings']} drawings" in text
r = j["ratings"]
if r["best_method"]:
    score = f"{r['best_score'] // 10}.{r['best_score'] % 10}%"
    assert f"Best method of the file: {r['best_method']}, rated {score}" in text, (r["best_method"], score)
row = re.search(r"^  Combined pick +(\d+) +(\d+) +([\d.]+) +(\d+) \.\. +(\d+)", text, re.M)
assert row, "no row of the combined pick"
assert [int(row[1]), int(row[2]), int(row[4]), int(row[5])] == \
    [w["pick_numbers"], w["pick_hits"], w["pick_chance_low95"], w["pick_chance_high95"]], row.groups()
assert abs(float(row[3]) - w["pick_chance_mean"]) < 0.051
verdict = " ".join(text.split("4. VERDICT")[1].split("\n", 2)[2].split("\n\n")[0].split())
assert verdict == j["verdict"], (verdict, j["verdict"])
PY
done

# Saved settings of another game: a 6-number amount from quorvant.cfg on a 5-number file is
# named with its source, and the warning gives the option that matches the file.
mkdir five && cut -d' ' -f1-6 lotto649.txt | head -30 > five/five.txt
printf 'LOTTO.TXT   491036 N' > five/quorvant.cfg
(cd five && "$BIN" backtest five.txt --trials 5 --from 30 > five.out 2> five.err) || fail "5 numbers: $(cat five/five.err)"
tr '\n' ' ' < five/five.out | tr -s ' ' | grep -qF "Options: 6 numbers a method (quorvant.cfg)" || fail "no source of the amount: $(head -8 five/five.out)"
tr '\n' ' ' < five/five.out | tr -s ' ' | grep -qF "a drawing of this file holds 5: --amount 5 tests" || fail "no warning of the amount: $(head -12 five/five.out)"
# Options brought into range, and a combined pick that cannot name a number, are said.
(cd five && "$BIN" backtest five.txt --trials 2 --from 30 --min-hits 1 --best 1 > rules.out) || fail "--min-hits 1 --best 1 failed"
for said in "--min-hits 1 is taken as 2: with more than 4 numbers a drawing" \
            "With the best-rated method alone the combined pick stays empty: a number joins it only when two methods"; do
  tr '\n' ' ' < five/rules.out | tr -s ' ' | grep -qF -- "$said" || fail "not said: $said: $(head -14 five/rules.out)"
done

# The count of threads changes nothing of the output.
"$BIN" backtest lotto649.txt --trials 16 --from 161 --threads 1 > one.out || fail "1 thread failed"
"$BIN" backtest lotto649.txt --trials 16 --from 161 --threads 7 > seven.out || fail "7 threads failed"
cmp -s one.out seven.out || fail "1 and 7 threads differ: $(diff one.out seven.out | head)"

# Exit statuses.
head -4 lotto649.txt > four.txt
"$BIN" backtest four.txt > four.out 2> four.err
status=$?
[ "$status" = 1 ] || fail "a file of 4 drawings: status $status"
[ "$(wc -l < four.err)" = 1 ] && grep -q "four.txt: Not Enough Data!" four.err || fail "four drawings: $(cat four.err)"
[ -s four.out ] && fail "four drawings: something on standard output"
"$BIN" backtest daily3.ca --min-hits 4 > /dev/null 2> hits.err
[ $? = 1 ] && grep -q "minimum hits 4 is more than the 3 numbers of a drawing" hits.err || fail "minimum hits: $(cat hits.err)"
"$BIN" backtest nosuch.txt > /dev/null 2> none.err
[ $? = 1 ] && grep -qx "quorvantixel backtest: nosuch.txt: there is no such file" none.err || fail "no such file: $(cat none.err)"
for bad in "--trials 0" "--threads x" "--seed -1" "--min-hits 10" "--frobnicate" ""; do
  # shellcheck disable=SC2086
  "$BIN" backtest $( [ -n "$bad" ] && echo lotto649.txt ) $bad > /dev/null 2> bad.err
  status=$?
  [ "$status" = 2 ] || fail "'$bad': status $status"
  grep -q "^Try 'quorvantixel backtest --help' for its usage.$" bad.err || fail "'$bad': no line naming --help: $(cat bad.err)"
done

# In a terminal: the progress line on standard error, then Ctrl+C.
cat > "$WORK/run.sh" <<RUN
cd "$WORK" || exit 99
"$BIN" backtest full649.txt --trials 20000 > interrupted.out
echo "EXIT=\$?" > exit
exec cat > /dev/null
RUN
tm new-session -d -s "$SESSION" -x 80 -y 25 "bash --norc --noprofile $WORK/run.sh" || fail "tmux did not start"
wait_screen "backtest: "
wait_until "the progress to count" bash -c "tmux -L '$SOCKET' capture-pane -t '$SESSION' -p | grep -qE 'backtest: trials [0-9]+/20001, drawings followed [0-9]+/195, [0-9.]+ s, about [0-9.]+ s left'"
sent=$SECONDS
tm send-keys -t "$SESSION" C-c
wait_until "the run to end" test -f "$WORK/exit"
[ $((SECONDS - sent)) -le 2 ] || fail "Ctrl+C took $((SECONDS - sent)) s"
grep -qx "EXIT=130" "$WORK/exit" || fail "after Ctrl+C: $(cat "$WORK/exit")"
[ -s "$WORK/interrupted.out" ] && fail "something was written after Ctrl+C: $(head -3 "$WORK/interrupted.out")"
screen_has "trials" && fail "the progress line was left on the terminal"

# --quiet: nothing on the terminal; without it the progress line (all the pane receives is logged).
tm kill-session -t "$SESSION"
cat > "$WORK/run.sh" <<RUN
cd "$WORK" || exit 99
until [ -f go ]; do sleep 0.05; done
"$BIN" backtest lotto649.txt --trials 30 --from 150 --quiet > quiet.out
echo "QUIET-END"
"$BIN" backtest lotto649.txt --trials 30 --from 150 > loud.out
echo "EXIT=\$?" > exit2
exec cat > /dev/null
RUN
tm new-session -d -s "$SESSION" -x 80 -y 25 "bash --norc --noprofile $WORK/run.sh" || fail "tmux did not start"
tm pipe-pane -t "$SESSION" -o "cat >> '$WORK/pane.log'"
touch "$WORK/go"
wait_until "both runs to end" test -f "$WORK/exit2"
sleep 0.2
grep -qx "EXIT=0" "$WORK/exit2" || fail "the run with progress: $(cat "$WORK/exit2")"
awk '/QUIET-END/ { exit } { print }' "$WORK/pane.log" | grep -q "backtest:" && fail "--quiet showed progress: $(cat -v "$WORK/pane.log")"
awk 'after { print } /QUIET-END/ { after = 1 }' "$WORK/pane.log" | grep -q "backtest: trials [0-9]*/31, drawings followed [0-9]*/31" || fail "no progress line: $(cat -v "$WORK/pane.log")"
cmp -s "$WORK/quiet.out" "$WORK/loud.out" || fail "--quiet changed the report"
echo "PASS"
