# Shared by the end-to-end scripts: runs the built program in a tmux pane of 80 x 25 on a tmux
# server of its own, in a fresh working directory, and reads the pane back.
# Arguments of every script: the path of the built program, the source directory.
set -u
# The program sends UTF-8 only in a UTF-8 locale, and tmux shows the pane in UTF-8 only in one:
# the tests run in one whatever the machine's locale (a test sets another for the program alone).
export LC_ALL=C.UTF-8

BIN=$(realpath "$1")
SRC=$2
WORK=$(mktemp -d)
SOCKET="qv-e2e-$$"
SESSION=qv
TIMEOUT_S=${E2E_TIMEOUT_S:-15}

printf 'set -g remain-on-exit on\nset -g status off\nset -g history-limit 0\n' > "$WORK/tmux.conf"

tm() { tmux -L "$SOCKET" -f "$WORK/tmux.conf" "$@"; }

cleanup() {
  local socket_path
  socket_path=$(tm display-message -p '#{socket_path}' 2>/dev/null)
  tm kill-session -t "$SESSION" 2>/dev/null
  [ -n "$socket_path" ] && rm -f "$socket_path"
  rm -rf "$WORK"
}
trap cleanup EXIT

pane() { tm capture-pane -t "$SESSION" -p; }
pane_colours() { tm capture-pane -t "$SESSION" -p -e; }
row() { pane | sed -n "${1}p"; }
pane_var() { tm display-message -t "$SESSION" -p "#{$1}"; }

fail() {
  echo "FAIL: $*"
  echo "--- pane ---"
  pane 2>/dev/null | cat -n
  [ -f "$WORK/stderr" ] && { echo "--- stderr ---"; cat "$WORK/stderr"; }
  exit 1
}

# Runs the program in the working directory from a shell with job control, as a user would:
# the terminal's modes are saved before and after, the exit status and standard error are kept
# in files (the modes after it under their name only once written whole, since that file's
# appearing tells that the program ended). When the program is suspended, the shell marks it
# with the file "stopped" and brings it back to the foreground once the file "resume" appears.
# Afterwards the pane stays open until the session is killed, so that the terminal can be read
# as the program left it.
# Optional: BEFORE_START, a command run in the pane first; PROGRAM_ENV, variable assignments
# for the program (TERM=dumb); PROGRAM_ARGS, its arguments.
start_program() {
  cat > "$WORK/run.sh" <<RUN
cd "$WORK" || exit 99
set -m
${BEFORE_START:-}
stty -g > tty.before
${PROGRAM_ENV:-} "$BIN" ${PROGRAM_ARGS:-} 2> stderr
status=\$?
while jobs -s | grep -q .; do
  : > stopped
  until [ -f resume ]; do sleep 0.05; done
  rm -f resume stopped
  fg > /dev/null
  status=\$?
done
echo "EXIT=\$status" > exit
stty -g > tty.after.part && mv tty.after.part tty.after
exec cat > /dev/null
RUN
  tm new-session -d -s "$SESSION" -x 80 -y 25 "bash --norc --noprofile $WORK/run.sh" || fail "tmux did not start"
}

# Polls until the command succeeds or the time runs out.
wait_until() {
  local what=$1
  shift
  local deadline=$((SECONDS + TIMEOUT_S))
  until "$@"; do
    [ $SECONDS -ge $deadline ] && fail "timed out waiting for $what"
    sleep 0.05
  done
}

row_has() { row "$1" | grep -qF -- "$2"; }
screen_has() { pane | grep -qF -- "$1"; }
wait_row() { wait_until "\"$2\" on row $1" row_has "$1" "$2"; }
wait_screen() { wait_until "\"$1\" on the screen" screen_has "$1"; }
program_ended() { [ -f "$WORK/tty.after" ]; }
wait_end() { wait_until "the program to end" program_ended; }

# The process id of the program (the child of the pane's shell).
program_pid() {
  local shell_pid
  shell_pid=$(pane_var pane_pid)
  pgrep -P "$shell_pid" -x "$(basename "$BIN" | cut -c1-15)"
}

expect_terminal_restored() {
  cmp -s "$WORK/tty.before" "$WORK/tty.after" ||
    fail "terminal modes changed: $(cat "$WORK/tty.before") -> $(cat "$WORK/tty.after")"
  [ "$(pane_var alternate_on)" = 0 ] || fail "still on the alternate screen"
  [ "$(pane_var cursor_flag)" = 1 ] || fail "cursor left hidden"
}

start_at_main_menu() {
  start_program
  wait_row 24 "Press any key to start"
  tm send-keys -t "$SESSION" x
  wait_screen "MAIN MENU"
  wait_screen "1. Load/Create Working File"
}

# From the main menu: the file screen loads the results file $1 of $2 drawings, shows every
# further text given with it, and the main menu is back.
load_on_file_screen() {
  tm send-keys -t "$SESSION" 1 Enter
  wait_screen "FILE MENU"
  tm send-keys -t "$SESSION" Enter
  wait_row 25 "ENTER name of file with lotto results or name of file to create"
  tm send-keys -t "$SESSION" -l "$1"
  tm send-keys -t "$SESSION" Enter
  wait_screen "Total lottos: $2"
  local text
  for text in "${@:3}"; do wait_screen "$text"; done
  tm send-keys -t "$SESSION" Escape
  wait_row 25 "Press ENTER to create/load new file or add new lottery results"
  tm send-keys -t "$SESSION" Escape
  wait_screen "5. Going to play lotto!"
}

# From the main menu: Esc and Enter leave the program, which ends with status 0.
leave_from_main_menu() {
  wait_screen "5. Going to play lotto!"
  tm send-keys -t "$SESSION" Escape Enter
  wait_end
  grep -qx "EXIT=0" "$WORK/exit" || fail "exit status: $(cat "$WORK/exit")"
}
