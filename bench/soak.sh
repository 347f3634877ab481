#!/usr/bin/env bash
# Memory over a long headless run: the autoplayer plays timed matches back to back (it
# restarts each one from the game-over window), resident memory is sampled five times a second.
# Prints the samples, then the resident memory once the first match has been played (the
# game loaded and every kind of object made once: the first "Restart Called" in the log),
# at the end and at its highest: with nothing kept per frame the line stays flat.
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
start=$(date +%s%N)
played=0
echo "wall_seconds resident_kb first_match_played"
while kill -0 "$pid" 2>/dev/null; do
  rss=$(awk '/^VmRSS/ { print $2 }' "/proc/$pid/status" 2>/dev/null || true)
  [ "$played" = 1 ] || { grep -q '^Restart Called$' "$tmp/log.txt" 2>/dev/null && played=1; } || true
  [ -n "$rss" ] && echo "$((($(date +%s%N) - start) / 1000000)) $rss $played" |
    awk '{ printf "%.2f %d %d\n", $1 / 1000, $2, $3 }' | tee -a "$tmp/samples"
  sleep 0.2
done
wait "$pid"
awk -v hours="$hours" -v frames="$frames" '
  { t[NR] = $1; r[NR] = $2; if ($2 > max) max = $2; if ($3 && !early) early = $2 }
  END {
    if (!early) { print "soak.sh: the first match did not end while sampled; run longer" > "/dev/stderr"; exit 1 }
    printf "%s h of game time (%d frames) in %.1f s: resident %d kB after the first match, %d kB at the end, %d kB at most (%+.1f%% from the first match to the end)\n",
      hours, frames, t[NR], early, r[NR], max, 100 * (r[NR] - early) / early
  }' "$tmp/samples"
grep -oE '"(frame|time|errors)": *[0-9.]+' "$tmp/state.json" | tr '\n' ' '; echo
