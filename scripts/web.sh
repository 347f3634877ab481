#!/usr/bin/env bash
# Builds the browser version of the game and serves it on this machine.
# Usage: scripts/web.sh [--lan] [--port N] [--build-only] [--werror] [--assets DIR] [build-dir]
#   --lan          serve to phones on the local network too (all addresses, not only 127.0.0.1)
#   --port N       the port (default 8080)
#   --build-only   build, do not serve
#   --werror       compile with warnings as errors (as CI does)
#   --assets DIR   generated art and sound of an existing desktop build (its assets/ folder);
#                  by default a desktop build of the art tool goes into <build-dir>/host
# The page lands in <build-dir>/game/src/app/site (default build-dir: build-web), ready for any
# static server (see the README).
# The libraries it links are built from Debian's source packages by scripts/web/deps.sh, once.
set -euo pipefail
cd "$(dirname "$0")/.."
host=127.0.0.1 port=8080 serve=1 assets="" dir=build-web werror=OFF
while [ $# -gt 0 ]; do
  case $1 in
    --lan) host=0.0.0.0 ;;
    --port) port=$2; shift ;;
    --build-only) serve=0 ;;
    --werror) werror=ON ;;
    --assets) assets=$2; shift ;;
    -h|--help) sed -n '2,11p' "$0" | cut -c3-; exit 0 ;;
    -*) echo "web.sh: unknown option $1" >&2; exit 2 ;;
    *) dir=$1 ;;
  esac
  shift
done
# A busy port is found before the build, not after it.
if [ "$serve" = 1 ]; then
  case $port in ''|*[!0-9]*) echo "web.sh: --port takes a number, got '$port'" >&2; exit 2 ;; esac
  if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
    echo "web.sh: port $port is in use by another program: stop it, or pick another with --port N" >&2
    exit 1
  fi
fi
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}  # emscripten's optimiser needs Debian's acorn
jobs=${BB_JOBS:-$(nproc 2>/dev/null || echo 2)}

if [ -z "$assets" ]; then
  # The art is drawn by a desktop tool; this also installs the packages both builds need.
  BB_WEB_PACKAGES=1 BB_BUILD_TARGET=bb_assets scripts/setup.sh "$dir/host" -DBB_TESTS=OFF -DBB_BENCH=OFF
  assets=$dir/host/assets
else
  BB_WEB_PACKAGES=1 BB_PACKAGES_ONLY=1 scripts/setup.sh
fi
assets=$(cd "$assets" && pwd)

prefix=$(scripts/web/deps.sh | tail -1)
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
[ -f "$dir/game/CMakeCache.txt" ] && generator=()
emcmake cmake -S . -B "$dir/game" "${generator[@]}" -DBB_WEB_DEPS="$prefix" -DBB_HOST_ASSETS="$assets" \
  -DBB_WERROR="$werror" >/dev/null
cmake --build "$dir/game" -j "$jobs"
out=$dir/game/src/app/site
node -e 'for (const f of require(process.argv[1]).files)
  console.log(`${f.name.padEnd(40)} ${String(f.bytes).padStart(9)} bytes` + (f.br ? `, ${String(f.br).padStart(9)} brotli` : ""))' \
  "$(realpath "$out/files.json")"
[ "$serve" = 1 ] || exit 0

if [ "$host" = 0.0.0.0 ]; then
  for a in $(hostname -I 2>/dev/null); do
    case $a in *:*) ;; *) echo "On a phone on this network, open http://$a:$port/" ;; esac
  done
fi
echo "Open http://127.0.0.1:$port/ in a browser."
exec node scripts/web/serve.js "$out" --host "$host" --port "$port"
