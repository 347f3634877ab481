#!/usr/bin/env bash
# Memory over a long headless run: the autoplayer plays timed matches back to back (it
# restarts each one from the game-over window), resident memory is sampled once a second.
# Prints the samples, then the resident memory after the first tenth of the run, at the
# end and at its highest: with nothing kept per frame the line stays flat.
# Usage: bench/soak.sh [build-dir] [hours of game time, default 2]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
hours=${2:-2}
frames=$(awk -v h="$hours" 'BEGIN { printf "%d", h * 3600 * 60 }')
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$build/src/app/basketball" --headless --autoplay --scene PlayMode --frames "$frames" --seed 3 \
  --prefs "$tmp/prefs.sqlite" --log "$tmp/log.txt" --state "$tmp/state.json" &
pid=$!
start=$(date +%s)
echo "wall_seconds resident_kb"
while kill -0 "$pid" 2>/dev/null; do
  rss=$(awk '/^VmRSS/ { print $2 }' "/proc/$pid/status" 2>/dev/null || true)
  [ -n "$rss" ] && echo "$(($(date +%s) - start)) $rss" | tee -a "$tmp/samples"
  sleep 1
done
wait "$pid"
awk -v hours="$hours" -v frames="$frames" '
  { t[NR] = $1; r[NR] = $2; if ($2 > max) max = $2 }
  END {
    early = r[int(NR / 10) + 1]
    printf "%s h of game time (%d frames) in %d s: resident %d kB after the first tenth, %d kB at the end, %d kB at most (%+.1f%% from the first tenth to the end)\n",
      hours, frames, t[NR], early, r[NR], max, 100 * (r[NR] - early) / early
  }' "$tmp/samples"
grep -oE '"(frame|time|errors)": *[0-9.]+' "$tmp/state.json" | tr '\n' ' '; echo
