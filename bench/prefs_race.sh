#!/usr/bin/env bash
# The preferences store under copies of the game sharing it, as two windows, a double
# tap or a phone's game and web page do. Three measures, each over ROUNDS rounds:
#   shared  COPIES autoplayed timed matches at once on one store (different seeds, so
#           different scores): the best afterwards must be the highest score any of them
#           finished with, and never below what it was.
#   kill    a match killed (SIGKILL) at a random moment while a second copy plays on the
#           same store: integrity_check stays ok, nothing is moved aside, the best never
#           goes down and the second copy's score is in it.
#   create  COPIES first starts at once on a path with no store yet: none puts the new
#           store aside as another program's, and every copy's start ("Sound") is saved.
# Prints one line per measure: rounds, faults and what they were.
# Usage: bench/prefs_race.sh [build-dir] [shared|kill|create|all] [rounds, default 100] [copies, default 6]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
what=${2:-all}
rounds=${3:-100}
copies=${4:-6}
game="$build/src/app/basketball"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

best() { [ -e "$1" ] && sqlite3 -cmd '.timeout 2000' "$1" "SELECT number FROM prefs WHERE key = 'PlayBestScore'" || echo 0; }
finalScore() { python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["Score.score"])' "$1"; }
match() {  # seed, store, state file: one timed match to its end
  "$game" --headless --autoplay --scene PlayMode --frames 3700 --seed "$1" --prefs "$2" --state "$3" --log /dev/null
}
asideFiles() { find "$tmp" -name '*.bad-*' | wc -l; }

shared() {
  local store="$tmp/shared.sqlite" faults=0 highest=0
  rm -f "$store"*
  for r in $(seq 1 "$rounds"); do
    local pids=()
    for c in $(seq 1 "$copies"); do
      match $((r * 100 + c)) "$store" "$tmp/state$c.json" & pids+=($!)
    done
    wait "${pids[@]}"
    for c in $(seq 1 "$copies"); do
      s=$(finalScore "$tmp/state$c.json"); [ "$s" -gt "$highest" ] && highest=$s
    done
    b=$(best "$store")
    if [ "$b" != "$highest" ]; then faults=$((faults + 1)); echo "round $r: best $b, highest match $highest" >&2; fi
  done
  echo "shared: $rounds rounds of $copies matches at once, $faults with a best other than the highest score; $(asideFiles) files moved aside"
}

kill_test() {
  local store="$tmp/kill.sqlite" faults=0 kills=0 before
  rm -f "$store"*
  for r in $(seq 1 "$rounds"); do
    # Every tenth round on a fresh path: kills during the very first start too.
    [ $((r % 10)) = 1 ] && rm -f "$store"*
    before=$(best "$store")
    match $((r * 7)) "$store" "$tmp/victim.json" & victim=$!
    match $((r * 7 + 1)) "$store" "$tmp/other.json" & other=$!
    # A headless match takes some tens of milliseconds: the kill lands anywhere in it.
    sleep "$(awk -v r="$RANDOM" 'BEGIN { printf "%.4f", r / 32767 * 0.05 }')"
    kill -9 "$victim" 2>/dev/null || true
    wait "$victim" 2>/dev/null && status=0 || status=$?
    [ "$status" = 137 ] && kills=$((kills + 1))
    wait "$other"
    after=$(best "$store")
    theirs=$(finalScore "$tmp/other.json")
    check=$(sqlite3 -cmd '.timeout 2000' "$store" "PRAGMA integrity_check" 2>&1 || true)
    if [ "$check" != ok ] || [ "$after" -lt "${before:-0}" ] || [ "$after" -lt "$theirs" ]; then
      faults=$((faults + 1)); echo "round $r: integrity '$check', best $before -> $after, second copy's score $theirs" >&2
    fi
  done
  echo "kill: $rounds rounds, $kills ended by SIGKILL during their match beside a second writer, $faults faults; $(asideFiles) files moved aside"
}

create() {
  local faults=0
  for r in $(seq 1 "$rounds"); do
    local dir="$tmp/create$r" pids=()
    mkdir -p "$dir"
    for c in $(seq 1 "$copies"); do
      "$game" --headless --frames 3 --prefs "$dir/prefs.sqlite" --log "$dir/log$c.txt" & pids+=($!)
    done
    wait "${pids[@]}"
    sound=$(sqlite3 -cmd '.timeout 2000' "$dir/prefs.sqlite" "SELECT text FROM prefs WHERE key = 'Sound'" 2>&1 || true)
    moved=$(cat "$dir"/log*.txt | grep -c "moved it to" || true)
    if [ "$sound" != ON ] || [ "$moved" != 0 ] || ls "$dir" | grep -q -e '\.bad-' -e '\.new-'; then
      faults=$((faults + 1)); echo "round $r: Sound '$sound', $moved moved aside: $(ls "$dir" | tr '\n' ' ')" >&2
    fi
    rm -rf "$dir"
  done
  echo "create: $rounds rounds of $copies first starts at once, $faults faults"
}

case "$what" in
  shared) shared ;;
  kill) kill_test ;;
  create) create ;;
  all) shared; kill_test; create ;;
  *) echo "usage: $0 [build-dir] [shared|kill|create|all] [rounds] [copies]" >&2; exit 2 ;;
esac
