#!/usr/bin/env bash
# Renders the screens offscreen with the real renderer into <build>/screenshots/:
# menu.png, help.png, settings.png, hud.png, pause.png and game_over.png, and the ads' places
# (ads_menu_banner.png, ads_interstitial.png, ...). They come from the same scripted runs
# that tests/ui/screens_render_test.cpp and tests/ads/render_test.cpp check, so what is looked at is
# what is tested. Needs no display and no sound card.
#   docs/make_screenshots.sh [build-dir]     (default: build)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
cmake -S "$root" -B "$build" >/dev/null
cmake --build "$build" -j"$(nproc)" --target test_ui test_ads
out="$build/screenshots"
mkdir -p "$out"
MESA_SHADER_CACHE_DISABLE=true SDL_AUDIODRIVER=dummy BB_SCREENSHOT_DIR="$out" \
  "$build/tests/test_ui" --gtest_filter='ScreensRender.*'
MESA_SHADER_CACHE_DISABLE=true SDL_AUDIODRIVER=dummy BB_SCREENSHOT_DIR="$out" \
  "$build/tests/test_ads" --gtest_filter='AdsRender.*'
ls -1 "$out"/*.png
