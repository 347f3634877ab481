#!/usr/bin/env bash
# How fast the windowed game starts, how smooth it runs and how much it takes, at
# 1280x800: RUNS runs from the menu (the default start) and RUNS in PlayMode, each with
# --stats, next to two floors on the same driver (bench/gl_floor): a bare window with a
# GL context and one clear, and that plus one shader drawing one textured quad, the
# least any picture costs. Prints medians over the runs, and the worst run where it says.
#   bench/measure.sh [-n RUNS] [-f FRAMES] [-b BUILD_DIR] [--cold] [--no-build]
#     -n RUNS      runs per start (default 5)
#     -f FRAMES    frames per run (default 300)
#     -b DIR       Release build to use or make (default build-release)
#     --cold       no shader cache: every run compiles its shaders from scratch
#     --no-build   use the binaries as they are
# Needs cmake and a C++ compiler to build, and Xvfb when there is no DISPLAY; the stats
# files are read with sed and awk. /usr/bin/time -v cross-checks the peak memory when
# installed; otherwise the script watches VmHWM in /proc while the game runs.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
runs=5 frames=300 build="$root/build-release" cold=0 make=1
while (($#)); do
  case "$1" in
    -n) runs="$2"; shift 2 ;;
    -f) frames="$2"; shift 2 ;;
    -b) build="$(cd "$(dirname "$2")" && pwd)/$(basename "$2")"; shift 2 ;;
    --cold) cold=1; shift ;;
    --no-build) make=0; shift ;;
    -h|--help) sed -n '2,15p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "measure.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done

game="$build/src/app/basketball"
floor="$build/bench/gl_floor"
if ((make)); then
  if [[ ! -f "$build/CMakeCache.txt" ]]; then
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBB_TESTS=OFF >/dev/null
  elif ! grep -q '^CMAKE_BUILD_TYPE:STRING=Release$' "$build/CMakeCache.txt"; then
    echo "measure.sh: $build is not a Release build; pick another with -b" >&2
    exit 2
  fi
  cmake --build "$build" -j"$(nproc)" --target basketball gl_floor >/dev/null
fi
[[ -x "$game" ]] || { echo "measure.sh: no game at $game" >&2; exit 2; }

scratch="$(mktemp -d)"
xvfb=""
cleanup() {
  [[ -n "$xvfb" ]] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
if [[ -z "${DISPLAY:-}" ]]; then
  for n in $(seq 90 140); do
    [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] || break
  done
  Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp >"$scratch/xvfb.log" 2>&1 &
  xvfb=$!
  for _ in $(seq 100); do [[ -e /tmp/.X11-unix/X$n ]] && break; sleep 0.05; done
  export DISPLAY=":$n"
fi
# No sound card is needed; the game runs its mixer on SDL's dummy device.
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
((cold)) && export MESA_SHADER_CACHE_DISABLE=true

# key FILE NAME: a number from a stats file.
key() { sed -n "s/^ *\"$2\": *\(-\{0,1\}[0-9.eE+-]*\).*/\1/p" "$1" | head -n1; }
# Over one number a line; "-" when there is none.
median() { sort -g | awk '{v[NR]=$1} END {if (NR) printf "%.2f\n", v[int((NR+1)/2)]; else print "-"}'; }
maximum() { sort -g | awk '{v=$1} END {if (NR) printf "%.2f\n", v; else print "-"}'; }
ms() { date +%s%N | awk '{printf "%.3f", $1 / 1e6}'; }

# run LABEL PROGRAM ARGS...: one run, its stats in $scratch/LABEL.N.json plus the
# launch-to-first-frame time and the peak memory seen from outside.
run() {
  local label="$1" i="$2"; shift 2
  local out="$scratch/$label.$i"
  local start peak
  start="$(ms)"
  local status=0
  if [[ -x /usr/bin/time ]]; then
    /usr/bin/time -v -o "$out.time" "$@" --stats "$out.json" >"$out.log" 2>&1 || status=$?
    peak="$(sed -n 's/.*Maximum resident set size (kbytes): *\([0-9]*\).*/\1/p' "$out.time")"
  else
    "$@" --stats "$out.json" >"$out.log" 2>&1 &
    local pid=$! hwm=0 v
    while kill -0 "$pid" 2>/dev/null; do
      v="$(sed -n 's/^VmHWM:[[:space:]]*\([0-9]*\).*/\1/p' "/proc/$pid/status" 2>/dev/null || true)"
      [[ -n "$v" ]] && hwm="$v"
      sleep 0.02
    done
    wait "$pid" || status=$?
    peak="$hwm"
  fi
  if ((status)) || [[ ! -s "$out.json" ]]; then
    echo "measure.sh: $label run $i failed (exit $status):" >&2
    tail -n 20 "$out.log" >&2
    exit 1
  fi
  local shown
  shown="$(key "$out.json" firstFrameUnixMs)"
  awk -v a="$shown" -v b="$start" -v k="${peak:-0}" 'BEGIN {printf "%.1f %.1f\n", (a > 0 ? a - b : -1), k / 1024}' >"$out.outside"
}

gameArgs=(--frames "$frames" --no-vsync --screen 1280x800 --prefs "$scratch/prefs.sqlite" --log "$scratch/game.log")
starts=("menu" "PlayMode")
for label in "${starts[@]}"; do
  scene=()
  [[ "$label" == menu ]] || scene=(--scene "$label")
  # One run first that nobody counts: it warms the disk and the shader cache.
  ((cold)) || run "$label" warm "$game" "${scene[@]}" "${gameArgs[@]}"
  for i in $(seq "$runs"); do run "$label" "$i" "$game" "${scene[@]}" "${gameArgs[@]}"; done
done
if [[ -x "$floor" ]]; then
  ((cold)) || run quad warm "$floor" --quad --screen 1280x800
  for i in $(seq "$runs"); do
    run floor "$i" "$floor" --screen 1280x800
    run quad "$i" "$floor" --quad --screen 1280x800
  done
fi

# column LABEL KEY median|maximum: over the runs of LABEL.
column() {
  local f
  for f in "$scratch/$1".[0-9]*.json; do
    [[ -f "$f" ]] || continue
    key "$f" "$2"
  done | "$3"
}
outside() {
  local f
  for f in "$scratch/$1".[0-9]*.outside; do
    [[ -f "$f" ]] || continue
    awk -v c="$2" '{print $c}' "$f"
  done | "$3"
}

renderer="$(sed -n 's/.*"renderer": "\(.*\)".*/\1/p' "$scratch"/floor.1.json 2>/dev/null || true)"
echo "basketball at 1280x800, $runs runs of $frames frames each$( ((cold)) && echo ", no shader cache")"
echo "GL: ${renderer:-unknown}   CPUs: $(nproc)   load: $(cut -d' ' -f1-3 /proc/loadavg)"
line() { printf '%-44s %10s %10s %10s %10s\n' "$@"; }
line "" "menu" "PlayMode" "floor" "floor+quad"
row() {
  local name="$1" k="$2" how="$3" floors=("" "")
  [[ "$k" == firstFrameMs || "$k" == peakResidentMB ]] && floors=("$(column floor "$k" "$how")" "$(column quad "$k" "$how")")
  line "$name" "$(column menu "$k" "$how")" "$(column PlayMode "$k" "$how")" "${floors[@]}"
}
outsideRow() { line "$1" "$(outside menu "$2" median)" "$(outside PlayMode "$2" median)" "$(outside floor "$2" median)" "$(outside quad "$2" median)"; }
row "first frame, ms from main (median)" firstFrameMs median
row "first frame, ms from main (worst)" firstFrameMs maximum
outsideRow "first frame, ms from launch (median)" 1
row "frame time, ms (median)" frameMsMedian median
row "worst frame after the first, ms (median run)" frameMsWorstAfterFirst median
row "CPU per frame outside GL, ms (median)" outsideGlMsMedian median
row "CPU per frame outside drawing, ms (median)" gameMsMedian median
row "peak resident, MB (getrusage, median)" peakResidentMB median
outsideRow "peak resident, MB ($( [[ -x /usr/bin/time ]] && echo "time -v" || echo "/proc VmHWM"), median)" 2
mb() { du -sb "$@" 2>/dev/null | awk '{s += $1} END {printf "%.1f", s / 1048576}'; }
echo "size, MB: binary $(mb "$game") + generated assets $(mb "$build/assets") + assets/ $(mb "$root/assets")" \
  "= $(mb "$game" "$build/assets" "$root/assets")"
