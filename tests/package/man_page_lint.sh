#!/usr/bin/env bash
# The man page passes Debian's mandoc linter without a warning, and groff's checks without one.
# At least one of them must be there (scripts/setup.sh installs both).
set -uo pipefail
page=$1
ran=0
if command -v mandoc > /dev/null; then
  ran=1
  out=$(mandoc -T lint -W warning "$page" 2>&1)
  [ -z "$out" ] || { echo "mandoc -T lint:"; echo "$out"; exit 1; }
fi
if command -v groff > /dev/null; then
  ran=1
  out=$(groff -man -ww -z "$page" 2>&1)
  [ -z "$out" ] || { echo "groff -ww -z:"; echo "$out"; exit 1; }
fi
[ "$ran" = 1 ] || { echo "neither mandoc nor groff is installed"; exit 1; }
echo "PASS"
