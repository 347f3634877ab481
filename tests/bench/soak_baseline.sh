#!/usr/bin/env bash
# bench/soak.sh measures memory from the loaded game (after the first match), not from
# before it loaded: a short soak of a game that keeps nothing per frame reports a flat line.
# Usage: tests/bench/soak_baseline.sh BUILD_DIR
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
out=$("$root/bench/soak.sh" "$1" 2 | tail -2 | head -1)
echo "$out"
change=$(sed -n 's/.*(\([-+][0-9.]*\)% from the first match to the end).*/\1/p' <<<"$out")
[ -n "$change" ] || { echo "FAIL: no change figure in: $out" >&2; exit 1; }
awk -v c="$change" 'BEGIN { exit !(c > -20 && c < 20) }' ||
  { echo "FAIL: resident memory moved $change % over the soak" >&2; exit 1; }
