#!/usr/bin/env bash
# Times the analysis as a player sees it in a real terminal: the program in a tmux pane of
# 80 x 25 started on a sample (named by quorvant.cfg, with the saved settings), Enter on
# "Analyze Methods", and the time until the finished report stands in the results window (the
# prompt "Press ENTER to review analyzed methods" on row 25 and the report's first method on
# row 7). The pane is read back as fast as tmux answers (a reading takes a millisecond or two
# on an idle machine, more on a busy one), so a figure is at most that much late. Prints every run and the median, in milliseconds.
#   bash bench/terminal_analysis_time.sh BUILT-PROGRAM [RUNS] [SAMPLE] [CONFIG]
set -euo pipefail
bin=$(realpath "$1")
runs=${2:-15}
src=$(cd "$(dirname "$0")/.." && pwd)
sample=${3:-full649.txt}
config=${4:-"$(printf '%-12s' "$sample")491036 N"}

work=$(mktemp -d)
socket="qv-timing-$$"
tm() { tmux -L "$socket" -f "$work/tmux.conf" "$@"; }
printf 'set -g status off\nset -g history-limit 0\n' > "$work/tmux.conf"
finish() {
  tm kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap finish EXIT

row() { tm capture-pane -t timing -p | sed -n "${1}p"; }
wait_row() {
  local deadline=$((SECONDS + 20))
  until row "$1" | grep -qF -- "$2"; do
    [ $SECONDS -ge $deadline ] && { echo "timed out waiting for \"$2\" on row $1" >&2; exit 1; }
    sleep 0.02
  done
}

cp "$src/samples/$sample" "$work/"
times=()
for ((run = 1; run <= runs; run++)); do
  rm -f "$work/analysis.lot"
  printf '%s' "$config" > "$work/quorvant.cfg"
  tm new-session -d -s timing -x 80 -y 25 "cd '$work' && exec '$bin'"
  wait_row 24 "Press any key to start"
  tm send-keys -t timing x
  wait_row 10 "1. Load/Create Working File"
  tm send-keys -t timing 2 Enter
  wait_row 25 "Press ENTER to analyze different methods against past lotteries"
  start=$(date +%s%N)
  tm send-keys -t timing Enter
  # One reading of rows 7 to 25 at a time, matched in the shell.
  until
    rows=$(tm capture-pane -t timing -p -S 6 -E 24)
    [[ $rows == *" Method #"* && $rows == *"Press ENTER to review analyzed methods"* ]]
  do :; done
  end=$(date +%s%N)
  times+=($(((end - start) / 1000)))
  printf 'run %2d: %6.1f ms\n' "$run" "$(echo "${times[-1]} / 1000" | bc -l)"
  tm kill-session -t timing
done
median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p")
printf 'median: %.1f ms (%d runs, %s)\n' "$(echo "$median / 1000" | bc -l)" "$runs" "$sample"
