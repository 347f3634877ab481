#!/usr/bin/env bash
# Builds the game and starts it in its window.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh build -DCMAKE_BUILD_TYPE=Release
exec build/src/app/basketball "$@"
