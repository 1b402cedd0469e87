#!/usr/bin/env bash
# Builds the program and starts it in demo/, a working directory of its own that holds the
# sample results files and, on a first start, a configuration naming the lotto sample.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh build -DQV_TESTS=OFF -DQV_BENCH=OFF
mkdir -p demo
for f in samples/*.txt samples/*.ca; do
  [ -e "$f" ] || continue
  [ -e "demo/$(basename "$f")" ] || cp "$f" demo/
done
if [ ! -e demo/quorvant.cfg ] && [ -e demo/lotto649.txt ]; then
  printf 'lotto649.txt491036 N' > demo/quorvant.cfg
fi
cd demo
exec ../build/quorvantixel
