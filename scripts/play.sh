#!/usr/bin/env bash
# Builds the game (the program and its art, not the tests or benchmarks) and starts it in
# its window.
set -euo pipefail
cd "$(dirname "$0")/.."
BB_BUILD_TARGET=basketball scripts/setup.sh build -DCMAKE_BUILD_TYPE=Release
exec build/src/app/basketball "$@"
