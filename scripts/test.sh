#!/usr/bin/env bash
# Builds the game and runs the whole test suite.
# Usage: scripts/test.sh [build-dir] [extra cmake args...]
# The browser build and its tests in headless Chromium run too (see scripts/web.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}; shift || true
# BB_WEB=0 leaves out the browser build and its tests (a second, sanitized run has them already).
web=${BB_WEB:-1}
if [ "$web" = 1 ] && ! scripts/web/deps.sh --where >/dev/null 2>&1; then
  echo "test.sh: SKIPPING the browser build and its tests: no dependency tarballs found" \
       "(set BB_DEPS_DIR to the folder with SDL2, SDL2_mixer, Bullet and SQLite's sources)" >&2
  web=0
fi
if [ "$web" = 1 ]; then
  export BB_WEB_PACKAGES=1
  set -- "$@" -DBB_WEB_PAGE="$(realpath -m "$build")/web/game/src/app"
fi
scripts/setup.sh "$build" "$@"
# A browser build that fails leaves no page (an old one would pass for it), so
# the browser test fails in ctest while the rest of the suite still runs.
if [ "$web" = 1 ]; then
  rm -f "$build/web/game/src/app/basketball.wasm"
  scripts/web.sh --build-only --assets "$build/assets" "$build/web" ||
    echo "test.sh: the browser build failed; its test (web_browser) will fail" >&2
fi
export MESA_SHADER_CACHE_DISABLE=true SDL_AUDIODRIVER=dummy
cd "$build"
ctest --output-on-failure -j "$(nproc 2>/dev/null || echo 2)"
