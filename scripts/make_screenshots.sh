#!/usr/bin/env bash
# Renders the screens offscreen with the real renderer into <build>/screenshots/:
# menu.png, help.png, settings.png, hud.png, pause.png and game_over.png, the ads' places
# (ads_menu_banner.png, ads_interstitial.png, ...), and court_spot1.png ... court_spot5.png
# (each spot's planned throw in flight, seen through its camera). They come from the same
# scripted runs that tests/ui/screens_render_test.cpp, tests/ads/render_test.cpp and
# tests/scenarios/court_screenshot_test.cpp check, so what is looked at is what is tested.
# Needs no display and no sound card. Everything lands in <build>/screenshots/; the tracked
# pictures of the README in docs/screenshots/ change only when asked:
#   scripts/make_screenshots.sh [build-dir] [--readme]    (default: build)
# With --readme it also writes the README's pictures into docs/screenshots/: the court
# JPEGs, the two ad places, and feedback pictures at 640 x 400 (the menu, the first match's
# hint, a clean basket and the start of fire balls, autoplayed; a miss cue) and the power
# bar's marks at 1280 x 800.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
readme="${2:-}"
cmake -S "$root" -B "$build" >/dev/null
cmake --build "$build" -j"$(nproc)" --target test_ui test_ads test_scenarios
out="$build/screenshots"
mkdir -p "$out"
export MESA_SHADER_CACHE_DISABLE=true SDL_AUDIODRIVER=dummy BB_SCREENSHOT_DIR="$out"
"$build/tests/test_ui" --gtest_filter='ScreensRender.*'
"$build/tests/test_ads" --gtest_filter='AdsRender.*'
"$build/tests/test_scenarios" --gtest_filter='*CourtScreenshot.*'
# The two ad places as the README shows them, straight from the program.
game="$build/src/app/basketball"
rm -f "$out/ads_prefs.sqlite"  # a store of its own: the player's saved values stay untouched
"$game" --headless --frames 120 --prefs "$out/ads_prefs.sqlite" --log /dev/null \
  --screenshot "$out/ads_menu_banner.jpg"
printf '2.0 touch 1 began 1224 56\n2.05 touch 1 ended 1224 56\n' > "$out/pause.txt"
"$game" --headless --scene PlayMode --frames 300 --input "$out/pause.txt" --prefs "$out/ads_prefs.sqlite" \
  --log /dev/null --screenshot "$out/ads_interstitial.jpg"
ls -1 "$out"/*.png "$out"/*.jpg
if [[ "$readme" == --readme ]]; then
  mkdir -p "$root/docs/screenshots"
  cp "$out"/court_spot*.jpg "$out"/ads_menu_banner.jpg "$out"/ads_interstitial.jpg "$root/docs/screenshots/"
  game="$build/src/app/basketball" pics="$root/docs/screenshots" prefs="$(mktemp -d)"
  mkdir -p "$pics"
  shot() {  # NAME SIZE ARGS...: a fresh store each time, so the first match's hint shows
    local name="$1" size="$2"; shift 2
    rm -f "$prefs/p.sqlite"
    MESA_SHADER_CACHE_DISABLE=true SDL_AUDIODRIVER=dummy "$game" --headless --screen "$size" \
      --prefs "$prefs/p.sqlite" --log /dev/null --screenshot "$pics/$name.jpg" "$@"
  }
  shot menu 640x400 --frames 3
  shot hint 640x400 --scene PlayMode --frames 30 --seed 5
  shot swish 640x400 --scene PlayMode --autoplay --seed 3 --frames 192
  shot fire 640x400 --scene PlayMode --autoplay --seed 3 --frames 850
  # Seed 5 draws spot 2 first: a flick straight up from there hits the front of the rim.
  printf '0.5 touch 1 began 320 150\n0.52 touch 1 moved 320 230\n0.72 touch 1 ended 320 230\n' > "$prefs/miss.txt"
  shot miss_cue 640x400 --scene PlayMode --seed 5 --frames 150 --input "$prefs/miss.txt"
  # The same drag held on: the bar's fill between its second and third marks (full size, the
  # bar is narrow).
  printf '0.5 touch 1 began 640 300\n0.52 touch 1 moved 640 400\n3.0 touch 1 ended 640 400\n' > "$prefs/hold.txt"
  shot power_bar 1280x800 --scene PlayMode --seed 5 --frames 88 --input "$prefs/hold.txt"
  rm -rf "$prefs"
  ls -1 "$pics"/{menu,hint,swish,fire,miss_cue,power_bar}.jpg
fi
