#!/usr/bin/env bash
# The game's own instructions per PlayMode frame against Bullet's step in the same frames,
# counted by callgrind (deterministic on a loaded machine, unlike a clock): bench/court_frame
# plays the real court with a throw every three seconds and gathers every frame for a
# renderer that draws nothing; only its counted frames are collected. "Game" is all of a
# frame but btDiscreteDynamicsWorld::stepSimulation: our components, the engine's loop,
# the GUI passes, physics glue, gathering the picture.
#   bench/instructions.sh [-f FRAMES] [-b BUILD_DIR] [--no-build] [--top N] [--keep FILE]
# --keep FILE leaves callgrind's output there, for callgrind_annotate --inclusive=yes.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
frames=600 build="$root/build-release" make=1 top=0 keep=""
while (($#)); do
  case "$1" in
    -f) frames="$2"; shift 2 ;;
    -b) mkdir -p "$2"; build="$(cd "$2" && pwd)"; shift 2 ;;
    --no-build) make=0; shift ;;
    --top) top="$2"; shift 2 ;;
    --keep) keep="$2"; shift 2 ;;
    -h|--help) sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "instructions.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done
command -v valgrind >/dev/null || { echo "instructions.sh: needs valgrind" >&2; exit 2; }
if ((make)); then
  [[ -f "$build/CMakeCache.txt" ]] || cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBB_TESTS=OFF >/dev/null
  cmake --build "$build" -j"$(nproc)" --target court_frame >/dev/null
fi
out="$(mktemp)"
trap 'rm -f "$out" "$out.log"' EXIT
valgrind --tool=callgrind --callgrind-out-file="$out" --toggle-collect=courtFrames \
  "$build/bench/court_frame" "$frames" >"$out.log" 2>&1 || { tail -20 "$out.log" >&2; exit 1; }
[[ -n "$keep" ]] && cp "$out" "$keep"
annotated="$(callgrind_annotate --inclusive=yes --threshold=100 "$out" 2>/dev/null)"
# inclusive FUNCTION-PATTERN: the first matching line's count.
inclusive() { grep -m1 -E "$1" <<<"$annotated" | awk '{gsub(",", "", $1); print $1}'; }
total="$(inclusive ':courtFrames')"
bullet="$(inclusive 'btDiscreteDynamicsWorld::stepSimulation')"
awk -v t="${total:-0}" -v b="${bullet:-0}" -v n="$frames" 'BEGIN {
  if (t == 0 || b == 0) { print "instructions.sh: no counts (was court_frame built?)" > "/dev/stderr"; exit 1 }
  printf "PlayMode, %d frames, instructions per frame: all %.0f, Bullet step %.0f, the game alone %.0f\n", n, t / n, b / n, (t - b) / n
  printf "game / Bullet step: %.2f (target at most 1.5)\n", (t - b) / b
}'
((top)) && grep -E '^ *[0-9,]+ ' <<<"$(callgrind_annotate --threshold=100 "$out" 2>/dev/null)" | sed -n "2,$((top + 1))p" | cut -c1-160
exit 0
