#!/bin/sh
# Plays a fixed set of headless runs with two builds of the game and compares what each
# wrote: the debug log, the end-of-run state and the record of what the facilities were
# asked to do. A change that only moves code must leave all three byte for byte the same.
#
#   tests/same_runs.sh OLD NEW
#
# OLD and NEW are build folders (each holding src/app/basketball) or git revisions of this
# repository; a revision is checked out into a temporary worktree and built headless
# (the default build type, no tests, no benchmarks), which takes a few minutes.
# Exits 0 when every run matches, 1 with the first differing lines of each run otherwise.
set -eu

if [ $# -ne 2 ]; then
  echo "usage: $0 OLD NEW   (build folders or git revisions)" >&2
  exit 2
fi
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/same_runs.XXXXXX")
# The revisions' worktrees live in $work: once it is gone, prune forgets them.
cleanup() {
  rm -rf "$work"
  git -C "$root" worktree prune >/dev/null 2>&1 || true
}
trap cleanup EXIT

# A build folder, or a revision built in a worktree of its own.
binary_of() {
  if [ -x "$1/src/app/basketball" ]; then
    echo "$(cd "$1" && pwd)/src/app/basketball"
    return
  fi
  rev=$(git -C "$root" rev-parse --verify --quiet "$1^{commit}") || {
    echo "$0: '$1' is neither a build folder nor a revision" >&2
    exit 2
  }
  tree="$work/tree-$rev"
  git -C "$root" worktree add --detach "$tree" "$rev" >/dev/null 2>&1
  cmake -S "$tree" -B "$tree/build" -DBB_TESTS=OFF -DBB_BENCH=OFF -DBB_JVM=OFF \
    >"$work/configure-$rev.log" 2>&1
  cmake --build "$tree/build" -j8 --target basketball >"$work/build-$rev.log" 2>&1 || {
    echo "$0: building $1 failed, see:" >&2
    tail -20 "$work/build-$rev.log" >&2
    exit 2
  }
  echo "$tree/build/src/app/basketball"
}

# The inputs live here, not in the tree: both builds must play exactly the same script.
cat >"$work/throw.txt" <<'EOF'
# A swipe up at 0.5 s, lifted at 0.9 s: at frame 75 the ball is in flight.
0.5 touch 1 began 320 100
0.55 touch 1 moved 320 200
0.9 touch 1 ended 320 210
EOF
cat >"$work/pause.txt" <<'EOF'
# A throw, the pause button two seconds in, its interstitial closed by its close box,
# the back key, then another throw.
0.5 touch 1 began 640 150
0.55 touch 1 moved 640 300
1.2 touch 1 ended 640 310
2.0 touch 1 began 1224 56
2.05 touch 1 ended 1224 56
5.0 touch 2 began 1240 760
5.05 touch 2 ended 1240 760
5.5 back
6.5 touch 3 began 640 150
6.55 touch 3 moved 600 300
7.0 touch 3 ended 600 310
EOF

# name | arguments (after --headless, and the run's own log, state, record and prefs)
runs='
play-seed1|--scene PlayMode --autoplay --frames 4000 --seed 1
play-seed7|--scene PlayMode --autoplay --frames 4000 --seed 7
arcade-seed3|--scene ArcadeMode --autoplay --frames 3000 --seed 3
vs-seed2|--scene VsModeL2 --autoplay --frames 2400 --seed 2
menu-autoplay|--autoplay --frames 3000 --seed 4
throw|--scene PlayMode --frames 75 --input ../throw.txt --seed 5
pause|--scene PlayMode --frames 600 --input ../pause.txt --seed 6
'

play() {  # side binary
  echo "$runs" | while IFS='|' read -r name args; do
    [ -n "$name" ] || continue
    dir="$work/$1/$name"
    mkdir -p "$dir"
    # Relative names in the run's own folder: no path of either side reaches a log.
    # shellcheck disable=SC2086
    (cd "$dir" && rc=0 && { "$2" --headless $args --log log.txt --state state.json --record record.txt \
      --prefs prefs.db >stdout.txt 2>stderr.txt || rc=$?; } && echo $rc >exit.txt)
    rm -f "$dir/prefs.db"
  done
}

old=$(binary_of "$1")
new=$(binary_of "$2")
mkdir -p "$work/old" "$work/new"
cp "$work/throw.txt" "$work/pause.txt" "$work/old/"
cp "$work/throw.txt" "$work/pause.txt" "$work/new/"
play old "$old"
play new "$new"

status=0
for dir in "$work"/old/*/; do
  name=$(basename "$dir")
  for f in exit.txt log.txt state.json record.txt stdout.txt stderr.txt; do
    if ! cmp -s "$work/old/$name/$f" "$work/new/$name/$f"; then
      echo "DIFFERS: $name $f"
      diff "$work/old/$name/$f" "$work/new/$name/$f" | head -10
      status=1
    fi
  done
  lines=$(cat "$work/old/$name/log.txt" "$work/old/$name/record.txt" | wc -l)
  echo "$name: exit $(cat "$work/old/$name/exit.txt"), log+record $lines lines, $(wc -c <"$work/old/$name/state.json") bytes of state"
done
if [ $status -eq 0 ]; then
  echo "same runs: every log, state and record is byte for byte the same"
fi
exit $status
