# The shared start of the package tests: strict mode, a temporary folder $work removed at the
# end, and fail() that says what failed.
set -uo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}
