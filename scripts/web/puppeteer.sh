#!/usr/bin/env bash
# Installs npm's puppeteer-core (it downloads no browser; the tests drive Debian's chromium)
# once into the cache outside the checkout and prints its node_modules folder.
set -euo pipefail
version=24.43.1  # the last line that runs on Debian's Node 18
dir=${BB_WEB_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/basketball}/npm/puppeteer-core-$version
if [ ! -f "$dir/.done" ]; then
  mkdir -p "$dir"
  exec 9>"$dir/.lock"
  flock 9
  if [ ! -f "$dir/.done" ]; then
    echo "puppeteer: installing puppeteer-core $version into $dir" >&2
    npm install --prefix "$dir" --no-save --no-audit --no-fund --loglevel=error "puppeteer-core@$version" >&2
    touch "$dir/.done"
  fi
fi
echo "$dir/node_modules"
