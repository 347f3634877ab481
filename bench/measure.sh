#!/usr/bin/env bash
# How fast the windowed game starts, how smooth it plays and what it costs, at 1280x800,
# as ratios from one interleaved batch: every round runs each case once, so the machine's
# load falls on all of them alike. Cases: the floors (bench/gl_floor: a bare window with a
# GL context and one clear; and one shader drawing one textured quad), the game from its
# menu and from PlayMode (warm and cold shader cache: cold is an empty cache of its own,
# as on a first start; "no disk cache" is Mesa told to keep none; and warm with the system's
# own sound driver instead of SDL's dummy one), autoplayed matches with
# a cold cache (from PlayMode, and from the menu through the tap on Play), the idle menu and an
# open pause window at the game's own pace (CPU read from /proc between 3 and 6 s, and
# what the idle menu holds resident at 6 s), what a trip menu -> match -> menu holds in
# each (xdotool's clicks), the CPU per PlayMode frame over all threads
# at 1280x800, 1920x1080 and 2560x1440 (the fill a software GL pays for), and
# Neverball's start when it is installed (it is never installed by this script). With
# --base, the same game cases of an earlier build run in the same rounds.
#   bench/measure.sh [-n RUNS] [-f FRAMES] [-a FRAMES] [-b BUILD_DIR] [--base BUILD_DIR] [--no-build] [--memory] [--start]
#     -n RUNS      rounds (default 7)
#     -f FRAMES    frames of a start-up run (default 300)
#     -a FRAMES    frames of an autoplayed run (default 600)
#     -b DIR       Release build to use or make (default build-release)
#     --base DIR   an earlier Release build to set beside it ("before")
#     --no-build   use the binaries as they are
#     --memory     only the memory cases: the floors, the PlayMode start's peak, the idle
#                  menu and a trip menu -> match -> menu (a round takes about 45 s)
#     --start      only the start-up cases: the floors, and the menu's and PlayMode's first
#                  frames, warm, cold, without a disk cache and with the system's sound
#                  driver (a round takes a few seconds)
# Needs Xvfb when there is no DISPLAY and xdotool for the pause case; /usr/bin/time -v
# gives the peak memory when installed (else VmHWM is watched in /proc).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
runs=7 frames=300 autoFrames=600 build="$root/build-release" base="" make=1 memoryOnly=0 startOnly=0
absdir() { (cd "$1" && pwd); }
while (($#)); do
  case "$1" in
    -n) runs="$2"; shift 2 ;;
    -f) frames="$2"; shift 2 ;;
    -a) autoFrames="$2"; shift 2 ;;
    -b) mkdir -p "$2"; build="$(absdir "$2")"; shift 2 ;;
    --base) base="$(absdir "$2")"; shift 2 ;;
    --no-build) make=0; shift ;;
    --memory) memoryOnly=1; shift ;;
    --start) startOnly=1; shift ;;
    -h|--help) sed -n '2,29p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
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
[[ -z "$base" || -x "$base/src/app/basketball" ]] || { echo "measure.sh: no game at $base/src/app/basketball" >&2; exit 2; }
command -v xdotool >/dev/null || echo "measure.sh: no xdotool, so no pause case (scripts/setup.sh installs it)" >&2

scratch="$(mktemp -d)"
xvfb=""
cleanup() {
  [[ -n "$xvfb" ]] && kill "$xvfb" 2>/dev/null || true
  # BB_MEASURE_KEEP=1 keeps every run's stats and logs.
  if [[ -n "${BB_MEASURE_KEEP:-}" ]]; then echo "runs kept in $scratch" >&2; else rm -rf "$scratch"; fi
}
trap cleanup EXIT
if [[ -z "${DISPLAY:-}" ]]; then
  for n in $(seq 90 140); do
    [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] || break
  done
  # Large enough for the biggest window measured below. -noreset: by default the server
  # starts itself over (its keymap compiled again by a child process) each time its last
  # client goes, so a run that follows another at once waited 8-10 ms for the server in its
  # video start; a desktop's server never does that.
  Xvfb ":$n" -screen 0 2560x1440x24 -nolisten tcp -noreset >"$scratch/xvfb.log" 2>&1 &
  xvfb=$!
  for _ in $(seq 100); do [[ -e /tmp/.X11-unix/X$n ]] && break; sleep 0.05; done
  export DISPLAY=":$n"
fi
# No sound card is needed; the game runs its mixer on SDL's dummy device.
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
tick="$(getconf CLK_TCK)"

# key FILE NAME: a number from a stats file.
key() { sed -n "s/^ *\"$2\": *\(-\{0,1\}[0-9.eE+-]*\).*/\1/p" "$1" 2>/dev/null | head -n1; }
median() { sort -g | awk '{v[NR]=$1} END {if (NR) printf "%.2f\n", v[int((NR+1)/2)]; else print "-"}'; }
ms() { date +%s%N | awk '{printf "%.3f", $1 / 1e6}'; }
# CPU seconds of a process so far, all its threads: the scheduler's nanosecond count where
# the kernel keeps one (clock ticks are 10 ms, a third of a percent of the 3 s window),
# else user and system ticks.
cpuSeconds() {
  if compgen -G "/proc/$1/task/*/schedstat" >/dev/null; then
    cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {printf "%.6f\n", s / 1e9}'
  else
    awk -v t="$tick" '{sub(/.*\) /, ""); printf "%.6f\n", ($12 + $13) / t}' "/proc/$1/stat" 2>/dev/null || echo 0
  fi
}

# start LABEL ROUND ENV... -- PROGRAM ARGS...: one start-up run; writes LABEL.ROUND.json
# (the program's stats) and LABEL.ROUND.out ("ms-from-launch peak-MB").
start() {
  local label="$1" i="$2"; shift 2
  local envs=() e
  while [[ "$1" != -- ]]; do envs+=("$1"); shift; done
  shift
  # A cache folder named for the run starts empty, and so does the build's own folder of
  # the GL's program binaries (beside its store): a cold start is a first start, or one
  # after the driver changed, which refuses the binaries of the last.
  for e in "${envs[@]}"; do [[ "$e" == MESA_SHADER_CACHE_DIR=* ]] && rm -rf "${e#*=}" "$own/gl-programs"; done
  local out="$scratch/$label.$i" status=0 t0 peak=0
  t0="$(ms)"
  if [[ -x /usr/bin/time ]]; then
    env "${envs[@]}" /usr/bin/time -v -o "$out.time" "$@" --stats "$out.json" >"$out.log" 2>&1 || status=$?
    peak="$(sed -n 's/.*Maximum resident set size (kbytes): *\([0-9]*\).*/\1/p' "$out.time")"
  else
    env "${envs[@]}" "$@" --stats "$out.json" >"$out.log" 2>&1 &
    local pid=$! v
    while kill -0 "$pid" 2>/dev/null; do
      v="$(sed -n 's/^VmHWM:[[:space:]]*\([0-9]*\).*/\1/p' "/proc/$pid/status" 2>/dev/null || true)"
      [[ -n "$v" ]] && peak="$v"
      sleep 0.02
    done
    wait "$pid" || status=$?
  fi
  if ((status)) || [[ ! -s "$out.json" ]]; then
    echo "measure.sh: $label run $i failed (exit $status):" >&2
    tail -n 20 "$out.log" >&2
    exit 1
  fi
  awk -v a="$(key "$out.json" firstFrameUnixMs)" -v b="$t0" -v k="${peak:-0}" \
    'BEGIN {printf "%.1f %.1f\n", (a > 0 ? a - b : -1), k / 1024}' >"$out.out"
}

# idle LABEL ROUND PAUSE PROGRAM ARGS...: the game at its own pace; with PAUSE=1 the
# pause button is clicked after 2.5 s. Writes the CPU share of 3-6 s (100 = one core).
idle() {
  local label="$1" i="$2" pause="$3"; shift 3
  "$@" --frames 100000 >"$scratch/$label.$i.log" 2>&1 &
  local pid=$!
  if ((pause)); then
    sleep 2.5
    # The HUD's pause button, 56 px in from the bottom-right corner of the 1280x800 window
    # (wherever the screen, larger for the fill runs, puts it).
    local win
    win="$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n1 || true)"
    [[ -n "$win" ]] && xdotool mousemove --window "$win" --sync 1224 744 click 1 >/dev/null 2>&1 || true
    sleep 0.5
  else
    sleep 3
  fi
  local a b
  # A build that refuses an option (an older one) has ended: no figure rather than a 0.
  if ! kill -0 "$pid" 2>/dev/null; then wait "$pid" 2>/dev/null || true; return 0; fi
  a="$(cpuSeconds "$pid")"
  sleep 3
  b="$(cpuSeconds "$pid")"
  # What it holds once settled, 6 s in (the peak of a start-up run is another figure).
  sed -n 's/^VmRSS:[[:space:]]*\([0-9]*\).*/\1/p' "/proc/$pid/status" 2>/dev/null | awk '{printf "%.1f\n", $1 / 1024}' \
    >"$scratch/$label.$i.rss" || true
  # Of it, the pages only it has written (heap, images, the driver's state): what a phone's
  # kernel cannot drop and read back from a file, as it can a library's code.
  sed -n 's/^Private_Dirty:[[:space:]]*\([0-9]*\).*/\1/p' "/proc/$pid/smaps_rollup" 2>/dev/null | awk '{printf "%.1f\n", $1 / 1024}' \
    >"$scratch/$label.$i.dirty" || true
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  awk -v a="$a" -v b="$b" 'BEGIN {printf "%.2f\n", (b - a) / 3 * 100}' >"$scratch/$label.$i.cpu"
}

# trip LABEL ROUND PROGRAM ARGS...: from the menu, Play clicked at 2 s and the HUD's back
# button at 8 s; writes what is resident 6 s into the match and 6 s after it ("MB MB"): a
# scene that holds another's images shows here, not in a run that stays in one scene.
trip() {
  local label="$1" i="$2"; shift 2
  "$@" --frames 100000 >"$scratch/$label.$i.log" 2>&1 &
  local pid=$! win inMatch after
  sleep 2
  win="$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n1 || true)"
  # Play, and the HUD's back button, in the 1280x800 window.
  [[ -n "$win" ]] && xdotool mousemove --window "$win" --sync 640 645 click 1 >/dev/null 2>&1 || true
  sleep 6
  inMatch="$(sed -n 's/^VmRSS:[[:space:]]*\([0-9]*\).*/\1/p' "/proc/$pid/status" 2>/dev/null || true)"
  [[ -n "$win" ]] && xdotool mousemove --window "$win" --sync 56 744 click 1 >/dev/null 2>&1 || true
  sleep 6
  after="$(sed -n 's/^VmRSS:[[:space:]]*\([0-9]*\).*/\1/p' "/proc/$pid/status" 2>/dev/null || true)"
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  [[ -n "$inMatch" && -n "$after" ]] && awk -v a="$inMatch" -v b="$after" 'BEGIN {printf "%.1f %.1f\n", a / 1024, b / 1024}' \
    >"$scratch/$label.$i.trip"
  return 0
}

# fill LABEL ROUND SIZE PROGRAM ARGS...: CPU per PlayMode frame over all threads (the
# software GL's raster threads too) at a window size, unpaced and autoplayed: the
# difference of a long and a short run over their difference in frames, so the start-up
# drops out. Writes ms a frame.
fillFrames=(60 300)
fill() {
  local label="$1" i="$2" size="$3"; shift 3
  local n cpu=()
  for n in "${fillFrames[@]}"; do
    "$@" --scene PlayMode --screen "$size" --frames "$n" --no-vsync --autoplay --seed 3 \
      --stats "$scratch/$label.$i.$n.json" >/dev/null 2>&1 || return 0
    cpu+=("$(key "$scratch/$label.$i.$n.json" processCpuMs)")
  done
  awk -v a="${cpu[0]}" -v b="${cpu[1]}" -v n="$((fillFrames[1] - fillFrames[0]))" \
    'BEGIN {printf "%.2f\n", (b - a) / n}' >"$scratch/$label.$i.fill"
}
fillSizes=(1280x800 1920x1080 2560x1440)

# Neverball's time to its first frame is not reported by it; its start is timed to the
# window's appearance instead, for the reader's scale only.
neverball="$(command -v neverball || true)"
nbStart() {
  local i="$1" t0 t1
  t0="$(ms)"
  "$neverball" >"$scratch/nb.$i.log" 2>&1 &
  local pid=$!
  xdotool search --sync --onlyvisible --pid "$pid" >/dev/null 2>&1 || true
  t1="$(ms)"
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  awk -v a="$t1" -v b="$t0" 'BEGIN {printf "%.1f 0\n", a - b}' >"$scratch/nb.$i.out"
}

cold=(MESA_SHADER_CACHE_DIR="$scratch/cold-cache")
nocache=(MESA_SHADER_CACHE_DISABLE=true)
warm=(BB_MEASURE=1)
# The system's own sound driver instead of the dummy one: what a player's start pays to open
# it (with no sound card, SDL probes PulseAudio, then ALSA's cards).
sound=(BB_MEASURE=1 SDL_AUDIODRIVER=)
# Each build keeps a store folder of its own (the first frame's images, the GL's program
# binaries): useStoreOf TAG before its runs.
own="" common=() startArgs=() autoArgs=() menuAutoArgs=()
useStoreOf() {
  own="$scratch/$1"
  mkdir -p "$own"
  common=(--screen 1280x800 --prefs "$own/prefs.sqlite" --log "$own/game.log")
  startArgs=(--frames "$frames" --no-vsync "${common[@]}")
  autoArgs=(--frames "$autoFrames" --no-vsync --autoplay --seed 3 "${common[@]}")
  # From the menu at the display's pace: unpaced, its still frames take microseconds and the
  # run ends long before the autoplayer's tap on Play (about a second in), measuring the menu only.
  menuAutoArgs=(--frames "$((autoFrames + 120))" --autoplay --seed 3 "${common[@]}")
}
builds=("new:$game")
[[ -n "$base" ]] && builds+=("old:$base/src/app/basketball")

# One uncounted round warms the disk, the shader cache and each build's store folder (it
# once passed --frames twice, which the game refuses: it warmed nothing).
for b in "${builds[@]}"; do
  useStoreOf "${b%%:*}"
  for scene in "" PlayMode; do
    "${b#*:}" ${scene:+--scene "$scene"} --frames 5 --no-vsync "${common[@]}" >/dev/null 2>&1 ||
      echo "measure.sh: the uncounted ${scene:-menu} start of ${b%%:*} failed" >&2
  done
done
for i in $(seq "$runs"); do
  echo "round $i of $runs" >&2
  if [[ -x "$floor" ]]; then
    start floor "$i" "${warm[@]}" -- "$floor" --screen 1280x800
    start quad "$i" "${warm[@]}" -- "$floor" --quad --screen 1280x800
  fi
  for b in "${builds[@]}"; do
    tag="${b%%:*}" bin="${b#*:}"
    useStoreOf "$tag"
    if ((memoryOnly)); then
      start "$tag-play" "$i" "${warm[@]}" -- "$bin" --scene PlayMode "${startArgs[@]}"
      idle "$tag-idle-menu" "$i" 0 "$bin" "${common[@]}"
      command -v xdotool >/dev/null && trip "$tag-trip" "$i" "$bin" "${common[@]}"
      continue
    fi
    start "$tag-menu" "$i" "${warm[@]}" -- "$bin" "${startArgs[@]}"
    start "$tag-menu-sound" "$i" "${sound[@]}" -- "$bin" "${startArgs[@]}"
    start "$tag-play" "$i" "${warm[@]}" -- "$bin" --scene PlayMode "${startArgs[@]}"
    start "$tag-menu-cold" "$i" "${cold[@]}" -- "$bin" "${startArgs[@]}"
    start "$tag-play-cold" "$i" "${cold[@]}" -- "$bin" --scene PlayMode "${startArgs[@]}"
    if ((startOnly)); then
      start "$tag-menu-nocache" "$i" "${nocache[@]}" -- "$bin" "${startArgs[@]}"
      continue
    fi
    start "$tag-auto-play" "$i" "${cold[@]}" -- "$bin" --scene PlayMode "${autoArgs[@]}"
    start "$tag-auto-menu" "$i" "${cold[@]}" -- "$bin" "${menuAutoArgs[@]}"
    start "$tag-menu-nocache" "$i" "${nocache[@]}" -- "$bin" "${startArgs[@]}"
    start "$tag-auto-menu-nocache" "$i" "${nocache[@]}" -- "$bin" "${menuAutoArgs[@]}"
    idle "$tag-idle-menu" "$i" 0 "$bin" "${common[@]}"
    command -v xdotool >/dev/null && trip "$tag-trip" "$i" "$bin" "${common[@]}"
    command -v xdotool >/dev/null && idle "$tag-idle-pause" "$i" 1 "$bin" --scene PlayMode "${common[@]}"
    # The same with no ad filled: the pause opens an interstitial, whose first frame falls
    # inside the window above; this is the pause window alone.
    command -v xdotool >/dev/null && idle "$tag-idle-pause-noad" "$i" 1 "$bin" --scene PlayMode --no-ad-fill "${common[@]}"
    for size in "${fillSizes[@]}"; do
      fill "$tag-fill-$size" "$i" "$size" "$bin" --prefs "$own/prefs.sqlite" --log "$own/game.log"
    done
  done
  [[ -n "$neverball" ]] && nbStart "$i"
done

# med LABEL KEY: the median of a stats key over the rounds ("-" when none has it).
med() {
  local f
  for f in "$scratch/$1".[0-9]*.json; do [[ -f "$f" ]] && key "$f" "$2"; done | { grep . || true; } | median || true
}
# out LABEL COLUMN: from the outside view (1: ms from launch to the first frame, 2: peak MB).
out() {
  local f
  for f in "$scratch/$1".[0-9]*.out; do [[ -f "$f" ]] && awk -v c="$2" '{print $c}' "$f"; done | median || true
}
cpu() { cat "$scratch/$1".[0-9]*.cpu 2>/dev/null | median || true; }
rss() { cat "$scratch/$1".[0-9]*.rss 2>/dev/null | median || true; }
dirty() { cat "$scratch/$1".[0-9]*.dirty 2>/dev/null | median || true; }
tripMB() { for f in "$scratch/$1".[0-9]*.trip; do [[ -f "$f" ]] && awk -v c="$2" '{print $c}' "$f"; done | median || true; }
fillMs() { cat "$scratch/$1".[0-9]*.fill 2>/dev/null | median || true; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {if (a == "-" || b == "-" || b + 0 == 0) print "-"; else printf "%.2f\n", a / b}'; }
# The frame time of drawn frames where the build reports it (a still menu skips the rest).
drawn() { local v; v="$(med "$1" drawnFrameMsMedian)"; [[ "$v" == - ]] && v="$(med "$1" frameMsMedian)"; echo "$v"; }
# sceneMs LABEL KEY: the median over the rounds of the first scene change's loadMs or
# firstFrameMs (the tap on Play: the frame that loads the court, and the court's first).
sceneMs() {
  local f
  for f in "$scratch/$1".[0-9]*.json; do
    [[ -f "$f" ]] && { tr -d ' \n' <"$f"; echo; } | sed -n "s/.*\"sceneChanges\":\[{[^}]*\"$2\":\([0-9.eE+-]*\).*/\1/p"
  done | { grep . || true; } | median || true
}

renderer="$(sed -n 's/.*"renderer": "\(.*\)".*/\1/p' "$scratch"/floor.1.json 2>/dev/null || true)"
period=16.67
echo "basketball at 1280x800: $runs interleaved rounds, medians; GL: ${renderer:-unknown}; CPUs: $(nproc);" \
  "load at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
line() { printf '%-52s %12s %12s %12s\n' "$@"; }
tags=(new)
[[ -n "$base" ]] && tags=(old new)
heads=()
for t in "${tags[@]}"; do [[ $t == new ]] && heads+=("this build") || heads+=("base build"); done
line "" "${heads[@]}" "target"
declare -A R
for tag in "${tags[@]}"; do
  R[$tag.menuLaunch]="$(out "$tag-menu" 1)"
  R[$tag.menuSoundLaunch]="$(out "$tag-menu-sound" 1)"
  R[$tag.playLaunch]="$(out "$tag-play" 1)"
  R[$tag.menuColdLaunch]="$(out "$tag-menu-cold" 1)"
  R[$tag.playColdLaunch]="$(out "$tag-play-cold" 1)"
  R[$tag.menuFrame]="$(drawn "$tag-menu")"
  R[$tag.playFrame]="$(drawn "$tag-play")"
  R[$tag.autoPlayWorst]="$(med "$tag-auto-play" frameMsWorstAfterFirst)"
  R[$tag.autoMenuWorst]="$(med "$tag-auto-menu" frameMsWorstAfterFirst)"
  R[$tag.menuNoCacheLaunch]="$(out "$tag-menu-nocache" 1)"
  R[$tag.autoMenuNoCacheWorst]="$(med "$tag-auto-menu-nocache" frameMsWorstAfterFirst)"
  R[$tag.tapLoad]="$(sceneMs "$tag-auto-menu" loadMs)"
  R[$tag.tapFirst]="$(sceneMs "$tag-auto-menu" firstFrameMs)"
  R[$tag.tapBefore]="$(sceneMs "$tag-auto-menu" worstBeforeMs)"
  R[$tag.idleMenu]="$(cpu "$tag-idle-menu")"
  R[$tag.idlePause]="$(cpu "$tag-idle-pause")"
  R[$tag.idlePauseNoAd]="$(cpu "$tag-idle-pause-noad")"
  R[$tag.menuMB]="$(out "$tag-menu" 2)"
  R[$tag.playMB]="$(out "$tag-play" 2)"
  R[$tag.outsideGl]="$(med "$tag-play" outsideGlCpuMsMedian)"
  R[$tag.idleMenuMB]="$(rss "$tag-idle-menu")"
  R[$tag.idleMenuDirtyMB]="$(dirty "$tag-idle-menu")"
  R[$tag.tripMatchMB]="$(tripMB "$tag-trip" 1)"
  R[$tag.tripMenuMB]="$(tripMB "$tag-trip" 2)"
  for size in "${fillSizes[@]}"; do R[$tag.fill$size]="$(fillMs "$tag-fill-$size")"; done
done
floorLaunch="$(out floor 1)" quadLaunch="$(out quad 1)" floorMB="$(out floor 2)" quadMB="$(out quad 2)"
print() {  # NAME TARGET KEY [DIVISOR]
  local vals=() t
  for t in "${tags[@]}"; do
    local x="${R[$t.$3]}"
    [[ -n "${4:-}" ]] && x="$(ratio "$x" "$4")"
    vals+=("$x")
  done
  line "$1" "${vals[@]}" "$2"
}
echo "-- ratios"
print "first menu frame from launch / bare-GL floor" "" menuLaunch "$floorLaunch"
print "first PlayMode frame from launch / floor" "" playLaunch "$floorLaunch"
for t in "${tags[@]}"; do R[$t.coldRatio]="$(ratio "${R[$t.playColdLaunch]}" "${R[$t.menuColdLaunch]}")"; done
print "cold cache: first PlayMode frame / first menu frame" "<= 1.3" coldRatio
print "cold cache: worst frame after the first, autoplayed match / refresh" "<= 2" autoPlayWorst "$period"
print "cold cache: worst frame, menu -> tap Play -> match / refresh" "<= 3" autoMenuWorst "$period"
print "  of it, the frame that loads the court / refresh" "<= 3" tapLoad "$period"
print "  of it, the court's first frame / refresh" "<= 3" tapFirst "$period"
print "  of it, the menu's worst frame before the tap / refresh" "<= 3" tapBefore "$period"
print "peak resident (menu) / floor" "" menuMB "$floorMB"
print "cold cache: first menu frame / floor" "<= 2.0" menuColdLaunch "$floorLaunch"
print "warm: first menu frame / floor" "<= 1.3" menuLaunch "$floorLaunch"
print "warm, the system's sound driver: first menu frame / floor" "" menuSoundLaunch "$floorLaunch"
print "no disk cache: first menu frame / floor" "" menuNoCacheLaunch "$floorLaunch"
print "no disk cache: worst frame, menu -> tap Play -> match / refresh" "" autoMenuNoCacheWorst "$period"
for t in "${tags[@]}"; do
  R[$t.idleMenuOver]="$(awk -v a="${R[$t.idleMenuMB]}" -v b="$floorMB" 'BEGIN {if (a == "-" || b == "-") print "-"; else printf "%.1f\n", a - b}')"
  R[$t.playOver]="$(awk -v a="${R[$t.playMB]}" -v b="$floorMB" 'BEGIN {if (a == "-" || b == "-") print "-"; else printf "%.1f\n", a - b}')"
done
print "idle menu resident (6 s in) - floor's peak, MB" "<= 30" idleMenuOver
print "PlayMode peak resident - floor's peak, MB" "<= 30" playOver
if [[ -n "$base" ]]; then
  line "this build / base build:" "" "" ""
  for k in menuLaunch playLaunch menuColdLaunch playColdLaunch playFrame menuMB playMB; do
    line "  $k" "" "$(ratio "${R[new.$k]}" "${R[old.$k]}")" ""
  done
fi
echo "-- CPU, % of one core (3 s from 3 s after start, at the game's own pace)"
print "idle menu" "< 5" idleMenu
print "open pause window (the interstitial it opens shows)" "< 5" idlePause
print "open pause window, no ad filled" "< 5" idlePauseNoAd
echo "-- medians"
line "floor: first frame from launch, ms" "$floorLaunch" "" ""
line "floor + quad: first frame from launch, ms" "$quadLaunch" "" ""
print "first menu frame from launch, ms" "" menuLaunch
print "first PlayMode frame from launch, ms" "" playLaunch
print "the same, cold cache: menu, ms" "" menuColdLaunch
print "the same, cold cache: PlayMode, ms" "" playColdLaunch
print "drawn frame, menu, ms" "" menuFrame
print "drawn frame, PlayMode, ms" "" playFrame
print "worst frame after the first, autoplay from PlayMode, ms" "" autoPlayWorst
print "worst frame after the first, autoplay from the menu, ms" "" autoMenuWorst
print "the same, no disk cache: first menu frame, ms" "" menuNoCacheLaunch
print "the same, no disk cache: worst frame from the menu, ms" "" autoMenuNoCacheWorst
print "PlayMode CPU per frame outside GL (loop thread), ms" "" outsideGl
for size in "${fillSizes[@]}"; do print "PlayMode CPU per frame, all threads, $size, ms" "" "fill$size"; done
print "idle menu resident, 6 s in, MB" "" idleMenuMB
print "  of it written by the process alone (private dirty), MB" "" idleMenuDirtyMB
print "menu -> Play: resident 6 s into the match, MB" "" tripMatchMB
print "  -> back to the menu: resident 6 s after, MB" "" tripMenuMB
print "peak resident, menu, MB" "" menuMB
print "peak resident, PlayMode, MB" "" playMB
line "peak resident, floor, MB" "$floorMB" "" ""
line "peak resident, floor + quad (one shader drawn), MB" "$quadMB" "" ""
if [[ -n "$neverball" ]]; then
  line "Neverball: window shown from launch, ms" "$(out nb 1)" "" ""
else
  echo "Neverball: not installed (not measured)"
fi
# The spread over the rounds of one figure of each round: "median [min-max]".
spread() { sort -g | awk '{v[NR]=$1} END {if (NR) printf "%.2f [%.2f-%.2f]\n", v[int((NR+1)/2)], v[1], v[NR]; else print "-"}'; }
# perRound EXPR: EXPR evaluated for each round i (a shell snippet that prints one number or nothing).
perRound() { local i; for i in $(seq "$runs"); do eval "$1"; done | { grep -E '^-?[0-9.]+$' || true; } | spread; }
col() { [[ -f "$scratch/$1.$2.out" ]] && awk -v c="$3" '{print $c}' "$scratch/$1.$2.out"; }
over() { local a b; a="$(col "$1" "$2" "$3")" b="$(col floor "$2" "$3")"; [[ -n "$a" && -n "$b" ]] && awk -v a="$a" -v b="$b" -v op="$4" 'BEGIN {if (op == "/") {if (b > 0) printf "%.3f\n", a / b} else printf "%.1f\n", a - b}'; }
keyOf() { key "$scratch/$1.$2.json" "$3"; }
echo "-- each round's figure: median [min-max] over the $runs rounds (this build)"
line2() { printf '%-64s %s\n' "$@"; }
line2 "cold (empty cache): first menu frame / floor" "$(perRound 'over new-menu-cold $i 1 /')"
line2 "warm: first menu frame / floor" "$(perRound 'over new-menu $i 1 /')"
line2 "warm, the system's sound driver: first menu frame / floor" "$(perRound 'over new-menu-sound $i 1 /')"
line2 "no disk cache: first menu frame / floor" "$(perRound 'over new-menu-nocache $i 1 /')"
line2 "cold: first PlayMode frame / first menu frame" "$(perRound 'a=$(col new-play-cold $i 1); b=$(col new-menu-cold $i 1); [[ -n $a && -n $b ]] && awk -v a=$a -v b=$b "BEGIN {printf \"%.3f\n\", a / b}"')"
line2 "cold: worst frame after the first, autoplayed match / refresh" "$(perRound 'v=$(keyOf new-auto-play $i frameMsWorstAfterFirst); [[ -n $v ]] && awk -v v=$v "BEGIN {printf \"%.3f\n\", v / $period}"')"
line2 "cold: worst frame, menu -> tap Play -> match / refresh" "$(perRound 'v=$(keyOf new-auto-menu $i frameMsWorstAfterFirst); [[ -n $v ]] && awk -v v=$v "BEGIN {printf \"%.3f\n\", v / $period}"')"
line2 "no disk cache: worst frame, menu -> tap Play -> match / refresh" "$(perRound 'v=$(keyOf new-auto-menu-nocache $i frameMsWorstAfterFirst); [[ -n $v ]] && awk -v v=$v "BEGIN {printf \"%.3f\n\", v / $period}"')"
for size in "${fillSizes[@]}"; do
  line2 "PlayMode CPU per frame, all threads, $size, ms" "$(perRound "cat \"\$scratch/new-fill-$size.\$i.fill\" 2>/dev/null")"
done
line2 "idle menu resident (6 s in) - floor's peak, MB" "$(perRound 'r=$(cat "$scratch/new-idle-menu.$i.rss" 2>/dev/null); b=$(col floor $i 2); [[ -n $r && -n $b ]] && awk -v a=$r -v b=$b "BEGIN {printf \"%.1f\n\", a - b}"')"
line2 "PlayMode peak resident - floor's peak, MB" "$(perRound 'over new-play $i 2 -')"
mb() { du -sb "$@" 2>/dev/null | awk '{s += $1} END {printf "%.1f", s / 1048576}'; }
echo "size, MB: binary $(mb "$game") + generated assets $(mb "$build/assets") + assets/ $(mb "$root/assets")" \
  "= $(mb "$game" "$build/assets" "$root/assets")"
