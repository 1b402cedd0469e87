#!/usr/bin/env bash
# Makes a directory (demo/ when none is given) a working directory for the program: the sample
# results files, the description of the methods, and on a first start a configuration that
# names the lotto sample, so that the program starts with it loaded. Results files already
# there are kept as they are, with the drawings added to them.
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$src/demo}
mkdir -p "$dir"
for f in "$src"/samples/*.txt "$src"/samples/*.ca; do
  [ -e "$f" ] || continue
  [ -e "$dir/$(basename "$f")" ] || cp "$f" "$dir/"
done
cp "$src/samples/methods.txt" "$dir/"  # the description always as it comes with this version
if [ ! -e "$dir/quorvant.cfg" ] && [ -e "$dir/lotto649.txt" ]; then
  # lotto649.txt, largest number 49, 10 best methods, 3 minimum hits, 6 numbers, numbers not shown
  printf 'lotto649.txt491036 N' > "$dir/quorvant.cfg"
fi
