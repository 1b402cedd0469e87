#!/usr/bin/env bash
# scripts/fuzz.sh with FUZZ_SECONDS=0 skips the fuzzing at once (libFuzzer would read 0 as "no
# limit" and fuzz forever), and refuses a time that is not a whole number.
#   bash tests/scripts/fuzz_seconds.sh SOURCE_DIR
set -uo pipefail
src=$1
fail=0

out=$(FUZZ_SECONDS=0 timeout 30 bash "$src/scripts/fuzz.sh" 2>&1)
rc=$?
if [ $rc -ne 0 ] || [[ $out != *"fuzzing skipped"* ]]; then
  echo "FUZZ_SECONDS=0: exit $rc, expected a quick skip; output:"
  echo "$out" | tail -n 20
  fail=1
fi

out=$(FUZZ_SECONDS=ten timeout 30 bash "$src/scripts/fuzz.sh" 2>&1)
rc=$?
if [ $rc -ne 2 ] || [[ $out != *"whole number"* ]]; then
  echo "FUZZ_SECONDS=ten: exit $rc, expected a refusal; output:"
  echo "$out" | tail -n 20
  fail=1
fi
exit $fail
