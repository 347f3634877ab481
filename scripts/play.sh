#!/usr/bin/env bash
# Builds the game (the program and its art, not the tests or benchmarks) and starts it in
# its window.
set -euo pipefail
cd "$(dirname "$0")/.."
# No window can open without a display: say so before a build that would be for nothing.
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${SDL_VIDEODRIVER:-}" ] && [[ " $* " != *" --headless "* ]]; then
  echo "play.sh: no display to open the window on: neither DISPLAY nor WAYLAND_DISPLAY is set;" \
       "start it from a desktop session, or run it with --headless" >&2
  exit 1
fi
BB_BUILD_TARGET=basketball scripts/setup.sh build -DCMAKE_BUILD_TYPE=Release
exec build/src/app/basketball "$@"
