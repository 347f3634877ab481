#!/usr/bin/env bash
# Runs the libFuzzer targets of a clang build made with -DBB_SANITIZE=ON -DBB_FUZZ=ON, all
# at once, each for SECONDS, on seed corpora made from the game's own files (scenes and
# templates, the style sheet, the input scripts in scripts/inputs/, stores the game itself wrote,
# the build settings, the key bindings and the animation clips).
# New inputs collect in BUILD/fuzz-run/corpus; a crash leaves its input in BUILD/fuzz-run
# and fails the script. Prints each target's runs.
# BB_FUZZ_CORES="1 2 3 4 5 6 7" pins each target to a core of its own (for measuring runs a
# second); scene inputs are capped at 8 KB, as a scene that includes the court and changes a
# few of its objects is, so that the corpus does not grow into copies of the whole court.
# Usage: scripts/fuzz.sh [build-dir] [seconds, default 60]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-clang}
secs=${2:-60}
out=$build/fuzz-run
targets=(scene_loader input_script style_sheet prefs_open build_settings input_settings animation_clips)
for t in "${targets[@]}"; do mkdir -p "$out/seeds/$t" "$out/corpus/$t"; done

# The court itself comes in through the match scenes that include it.
cp assets/scenes/*.json assets/templates/*.json "$out/seeds/scene_loader/"
rm "$out/seeds/scene_loader/court.json"
cp assets/ui/styles.json "$out/seeds/style_sheet/"
cp scripts/inputs/*.txt "$out/seeds/input_script/"
cp "$build/assets/ads.json" "$out/seeds/build_settings/" 2>/dev/null || echo '{"bannerId": "x"}' > "$out/seeds/build_settings/ads.json"
cp assets/input.json "$out/seeds/input_settings/"
cp assets/animations.json "$out/seeds/animation_clips/"
printf '0 touch 1 began 640 400\n0.2 touch 1 moved 700 200\n1.1 touch 1 ended 700 200\n0.5 button Player1 down\n3 back\n4 quit\n' \
  > "$out/seeds/input_script/swipe.txt"
# Stores as the game leaves them: fresh from the menu, and after a match with a best score.
: > "$out/seeds/prefs_open/empty"
for run in "Main Menu:2" "PlayMode:3700"; do
  scene=${run%:*} frames=${run#*:}
  db="$out/seeds/prefs_open/${scene// /_}.sqlite"
  rm -f "$db"
  "$build/src/app/basketball" --headless --autoplay --scene "$scene" --frames "$frames" --prefs "$db" \
    --log /dev/null >/dev/null
done

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
read -r -a cores <<< "${BB_FUZZ_CORES:-}"
pids=()
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  pin=()
  [ -n "${cores[$i]:-}" ] && pin=(taskset -c "${cores[$i]}")
  limit=()
  [ "$t" = scene_loader ] && limit=(-max_len=8192)
  "${pin[@]}" "$build/fuzz/fuzz_$t" -max_total_time="$secs" -timeout=10 -rss_limit_mb=1024 -print_final_stats=1 \
    "${limit[@]}" -artifact_prefix="$out/$t-" "$out/corpus/$t" "$out/seeds/$t" > "$out/$t.log" 2>&1 &
  pids+=($!)
done
failed=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  if wait "${pids[$i]}"; then status=ok; else status=FAILED; failed=1; fi
  runs=$(awk '/stat::number_of_executed_units/ { print $2 }' "$out/$t.log")
  echo "fuzz_$t: ${runs:-?} runs in ${secs} s ($(( ${runs:-0} / secs ))/s), corpus $(ls "$out/corpus/$t" | wc -l) inputs: $status"
  [ "$status" = ok ] || tail -40 "$out/$t.log"
done
exit "$failed"
