# The full-screen program of the Windows build, in Wine's console in tmux, shows the same
# screens, text and colours, as the Linux build's for the same keys (screens_flow.sh). The
# differences that Wine's console makes and the program does not are listed below with their
# reason and taken out before the screens are compared; any other difference fails.
#   bash screens.sh WINDOWS_PROGRAM LINUX_PROGRAM SOURCE_DIR
set -uo pipefail
win=$(realpath "$1")
linux=$(realpath "$2")
src=$(realpath "$3")
here=$(dirname "$(realpath "$0")")
[ -x "$linux" ] || { echo "the Linux build's program is needed beside the Windows one (QV_LINUX_PROGRAM): $linux"; exit 1; }
work=$(mktemp -d)
trap '[ -n "${QV_KEEP:-}" ] || rm -rf "$work"' EXIT

# The Windows program as a command the flow can start.
printf '#!/bin/sh\nWINEDEBUG=-all exec wine "%s" "$@"\n' "$win" > "$work/windows-program"
chmod +x "$work/windows-program"

bash "$here/screens_flow.sh" "$linux" "$src" "$work/linux" > "$work/linux.log" 2>&1 ||
  { echo "the Linux run failed:"; cat "$work/linux.log"; exit 1; }
E2E_TIMEOUT_S=60 bash "$here/screens_flow.sh" "$work/windows-program" "$src" "$work/windows" > "$work/windows.log" 2>&1 ||
  { echo "the Windows run failed:"; cat "$work/windows.log"; exit 1; }

# The text of every screen must be the same, to the character; trailing blanks aside, which
# tmux keeps where a console wrote coloured blanks.
text() { sed -e 's/\x1b\[[0-9;]*m//g' -e 's/ *$//' "$1"; }
# The colours are compared too, with the known differences of Wine's console taken out:
#  1. Wine's console draws a black background as the terminal's own background (SGR 49 or none
#     where the Linux program sets 40).
#  2. It draws light grey text as the terminal's own foreground (SGR 39 or none for 37).
# Any other difference of colour fails as a difference of text does.
colours() { sed -e 's/\x1b\[40m//g' -e 's/\x1b\[49m//g' -e 's/\x1b\[37m//g' -e 's/\x1b\[39m//g' -e 's/ *$//' "$1"; }

failures=0
colour_differences=0
for screen in "$work/linux"/*; do
  name=$(basename "$screen")
  if ! diff <(text "$screen") <(text "$work/windows/$name") > "$work/diff"; then
    echo "TEXT DIFFERS: $name"
    head -n 20 "$work/diff"
    failures=$((failures + 1))
  elif ! diff <(colours "$screen") <(colours "$work/windows/$name") > "$work/diff"; then
    echo "COLOURS DIFFER beyond the known differences: $name ($(grep -c '^<' "$work/diff") rows)"
    head -n 20 "$work/diff" | sed -e 's/\x1b/^[/g'
    colour_differences=$((colour_differences + 1))
  fi
done
echo "$(ls "$work/linux" | wc -l) screens compared: $failures differ in their text, $colour_differences in colours beyond the known differences"
[ "$failures" = 0 ] && [ "$colour_differences" = 0 ]
