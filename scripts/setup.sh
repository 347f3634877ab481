#!/usr/bin/env bash
# Installs the Debian packages the game builds on, then configures and builds it.
# Usage: scripts/setup.sh [build-dir] [extra cmake args...]
# BB_WEB_PACKAGES=1 adds what the browser build and its tests need; BB_PACKAGES_ONLY=1 stops
# after the packages; BB_BUILD_TARGET builds one target instead of all.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}; shift || true

pkgs=(build-essential cmake pkg-config libsdl2-dev libsdl2-mixer-dev libvorbis-dev libbullet-dev libsqlite3-dev
      nlohmann-json3-dev libstb-dev libglm-dev libcli11-dev libgtest-dev libgmock-dev libbenchmark-dev
      libegl-dev libgles-dev libgl-dev libgl1-mesa-dri xvfb xauth x11-utils xdotool desktop-file-utils fonts-dejavu-core
      python3-fonttools gpg  # gpg: the source fetcher's test signs an archive of its own
      sqlite3)  # the store tests and bench/prefs_race.sh look at a store as another program would
# A clang build (CC=clang CXX=clang++, as CI's sanitizer and fuzzing build) needs clang's
# own sanitizer and libFuzzer runtimes, and llvm-symbolizer for readable reports.
case "${CXX:-}" in *clang*) pkgs+=(clang libclang-rt-dev llvm) ;; esac
if [ "${BB_WEB_PACKAGES:-0}" = 1 ]; then
  pkgs+=(emscripten node-acorn chromium tcl)  # tcl: SQLite's sources make their amalgamation with tclsh
fi
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# The native bridge's tests run on a real JVM: any JDK (javac, jni.h, libjvm) will do.
command -v javac >/dev/null 2>&1 || missing+=(default-jdk-headless)
# node and npm may come from elsewhere than Debian (NodeSource's nodejs bundles npm).
if [ "${BB_WEB_PACKAGES:-0}" = 1 ]; then
  command -v node >/dev/null || missing+=(nodejs)
  command -v npm >/dev/null || missing+=(npm)
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""; [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi

[ "${BB_PACKAGES_ONLY:-0}" = 1 ] && exit 0

jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B "$build" "$@"
cmake --build "$build" -j "$jobs" ${BB_BUILD_TARGET:+--target "$BB_BUILD_TARGET"}
