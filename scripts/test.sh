#!/usr/bin/env bash
# Builds the game and runs the whole test suite.
# Usage: scripts/test.sh [build-dir] [extra cmake args...]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}; shift || true
scripts/setup.sh "$build" "$@"
export MESA_SHADER_CACHE_DISABLE=true SDL_AUDIODRIVER=dummy
cd "$build"
ctest --output-on-failure -j "$(nproc 2>/dev/null || echo 2)"
