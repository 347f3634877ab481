#!/usr/bin/env bash
# Builds the game and runs the whole test suite.
# Usage: scripts/test.sh [build-dir] [extra cmake args...]
# The browser build and its tests in headless Chromium run too (see scripts/web.sh); when
# the browser build cannot be made the command fails, after the rest of the suite has run.
# BB_WEB=0 leaves the browser build and its tests out.
set -euo pipefail
cd "$(dirname "$0")/.."
case ${1:-} in
  -h|--help) sed -n '2,6p' "$0" | cut -c3-; exit 0 ;;
  -*) echo "test.sh: unknown option $1 (the first argument is the build folder; see --help)" >&2; exit 2 ;;
esac
build=${1:-build}; shift || true
web=${BB_WEB:-1}
app=$(realpath -m "$build")/web/game/src/app
page=$app/site  # what scripts/web/pack.js lays out for a server
if [ "$web" = 1 ]; then
  export BB_WEB_PACKAGES=1
  set -- "$@" -DBB_WEB_PAGE="$page"
else
  # An earlier configure's page setting would keep the browser test defined.
  set -- "$@" -DBB_WEB_PAGE=
fi
scripts/setup.sh "$build" "$@"

export MESA_SHADER_CACHE_DISABLE=true SDL_AUDIODRIVER=dummy
jobs=$(nproc 2>/dev/null || echo 2)
web_failed=0
if [ "$web" = 1 ]; then
  # Whatever an earlier build left in the page folder goes first (CMake's own files stay),
  # so that the browser test can only ever see the page this run made.
  if [ -d "$app" ]; then
    find "$app" -mindepth 1 -maxdepth 1 ! -name CMakeFiles ! -name '*.cmake' ! -name Makefile \
         ! -name '*.a' -exec rm -rf {} +
  fi
  # The browser build takes the same warnings-as-errors setting as the desktop one.
  werror=()
  for a in "$@"; do [ "$a" = -DBB_WERROR=ON ] && werror=(--werror); done
  scripts/web.sh --build-only "${werror[@]}" --assets "$build/assets" "$build/web" || web_failed=1
fi
status=0
if [ "$web_failed" = 1 ]; then
  (cd "$build" && ctest --output-on-failure -j "$jobs" -E '^web_') || status=$?
  {
    echo
    echo "test.sh: FAILED: the browser build could not be made (its messages are above), so its"
    echo "tests (web_browser, web_app, web_tabs) did not run. BB_WEB=0 scripts/test.sh leaves the browser build out."
  } >&2
  exit 1
fi
(cd "$build" && ctest --output-on-failure -j "$jobs") || status=$?
exit "$status"
