# Ten thousand keys typed ahead at the main menu: the keyboard buffer keeps 15 of them and
# drops the rest with the bell, so the flood is over within a second of its end and a key
# typed after it is acted on.
source "$(dirname "$0")/e2e_lib.bash"

start_at_main_menu
flood=$(printf 'x%.0s' $(seq 10000))
tm send-keys -t "$SESSION" -l "$flood"
flood_end=$(date +%s%N)

# Esc shows the exit prompt; any "x" still waiting would blank it again. So the prompt stays
# only once the flood has drained.
prompt_after_esc() {
  tm send-keys -t "$SESSION" Escape
  sleep 0.1
  row_has 25 "Press ENTER to Confirm Exit to DOS"
}
wait_until "the flood to drain" prompt_after_esc
drained_ms=$((($(date +%s%N) - flood_end) / 1000000))
[ "$drained_ms" -le 1000 ] || fail "the flood took ${drained_ms} ms to drain"

tm send-keys -t "$SESSION" Enter
wait_end
grep -qx "EXIT=0" "$WORK/exit" || fail "exit status: $(cat "$WORK/exit")"
expect_terminal_restored
echo "PASS (drained ${drained_ms} ms after the flood)"
