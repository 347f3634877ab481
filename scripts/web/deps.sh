#!/usr/bin/env bash
# Builds the libraries the browser build links (SDL2, SDL2_mixer with WAV and OGG, Bullet,
# SQLite) from Debian's source packages of the versions the desktop build links, once: the
# result is cached outside the checkout under a key made of the packages' .dsc checksums
# (those pinned in scripts/deps/sources.txt, or what replaced a pin the archive dropped),
# this script and the compiler version, and reused.
# Prints the cached prefix (include/, lib/) on its last line.
#
# Settings (environment):
#   BB_DEPS_DIR        a folder of the source packages' files, instead of the archive
#                      (see scripts/deps/sources.sh, which fetches and checks them)
#   BB_WEB_DEPS_CACHE  the cache folder (default ${XDG_CACHE_HOME:-~/.cache}/basketball/web-deps)
#   BB_JOBS            parallel compiles (default: the number of cores)
#
# SDL2 is compiled straight from its sources with the emscripten configuration header it
# ships: its own CMake configure runs the compiler for every check and takes ~12 minutes.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
pins=$here/../deps/sources.txt
mixer_list=$here/../deps/mixer.txt
cache=${BB_WEB_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/basketball/web-deps}
jobs=${BB_JOBS:-$(nproc 2>/dev/null || echo 2)}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

say() { echo "web-deps: $*" >&2; }
command -v emcc >/dev/null || { say "emcc not found (Debian package emscripten)"; exit 1; }

packages=(libsdl2 libsdl2-mixer bullet sqlite3)
# key ENTRY... -> the cache key of a build from those source packages (sources.sh's cache
# entries: package_version-first digits of the .dsc's SHA-256).
key_of() { { printf '%s\n' "$@"; cat "$0" "$mixer_list"; emcc --version | sed -n 1p; } | sha256sum | cut -c1-16; }
key=$(key_of $(for p in "${packages[@]}"; do
                 awk -v p="$p" '$1 == p { print p "_" $2 "-" substr($3, 1, 12); exit }' "$pins"; done))
prefix=$cache/$key
if [ -f "$prefix/.done" ]; then
  echo "$prefix"
  exit 0
fi

mkdir -p "$cache"
exec 9>"$cache/.lock"
flock 9
if [ -f "$prefix/.done" ]; then echo "$prefix"; exit 0; fi

start=$SECONDS
trees=$("$here/../deps/sources.sh" "${packages[@]}") || { say "the source packages could not be had"; exit 1; }
{ read -r sdl; read -r mix; read -r bullet; read -r sqlite; } <<<"$trees"
# A pin the archive no longer holds is served by another revision: its build is kept under
# the key of the packages actually used.
key=$(key_of $(for t in $trees; do basename "$(dirname "$t")"; done))
prefix=$cache/$key
if [ -f "$prefix/.done" ]; then echo "$prefix"; exit 0; fi
bt=$bullet/src
command -v tclsh >/dev/null || { say "tclsh not found (Debian package tcl): SQLite's sources need it"; exit 1; }

work=$(mktemp -d "$cache/.build-$key.XXXXXX")
trap 'rm -rf "$work"' EXIT
say "building SDL2, SDL2_mixer, Bullet and SQLite for the browser into $prefix ($jobs jobs)"
# SQLite's source tree makes its one-file amalgamation with tclsh, built for this machine.
sq=$work/sqlite
mkdir -p "$sq"
(cd "$sq" && CC=cc "$sqlite/configure" --disable-tcl --disable-readline >configure.log 2>&1 &&
  make -j "$jobs" sqlite3.c sqlite3.h >make.log 2>&1) || {
  cat "$sq"/*.log >&2
  say "SQLite's amalgamation could not be made"
  exit 1
}

out=$work/prefix
mkdir -p "$out/lib" "$out/include/SDL2" "$out/include/bullet" "$work/obj"
mixer_defines=$(sed -n 's/^defines //p' "$mixer_list")

# One task a line: library, source. The sources follow SDL's own lists for emscripten.
tasks=$work/tasks
{
  s=$sdl/src
  for f in "$s"/*.c "$s"/{atomic,audio,cpuinfo,dynapi,events,file,joystick,haptic,hidapi,libm,locale,misc}/*.c \
           "$s"/{power,render,sensor,stdlib,thread,timer,video,video/yuv2rgb}/*.c "$s"/render/*/*.c \
           "$s"/audio/{disk,dummy,emscripten}/*.c "$s"/{joystick,video,power,filesystem,locale,misc}/emscripten/*.c \
           "$s"/{sensor,haptic}/dummy/*.c "$s"/loadso/dlopen/*.c "$s"/thread/generic/*.c "$s"/timer/unix/*.c; do
    echo "SDL2 $f"
  done
  grep -E '^[^# ]+$' "$mixer_list" | sed "s|^|SDL2_mixer $mix/src/|"
  echo "BulletCollision $bt/btBulletCollisionAll.cpp"
  echo "BulletDynamics $bt/btBulletDynamicsAll.cpp"
  echo "LinearMath $bt/btLinearMathAll.cpp"
  echo "sqlite3 $sq/sqlite3.c"
} >"$tasks"

compile() {  # library source
  local lib=$1 src=$2 flags=(-O2) d
  case $lib in
    SDL2) flags+=(-I"$sdl/include" -Wno-warn-absolute-paths) ;;
    SDL2_mixer) flags+=(-I"$sdl/include" -I"$mix/include" -I"$mix/src" -I"$mix/src/codecs" -DBUILD_SDL)
                for d in $mixer_defines; do flags+=(-D"$d"); done ;;
    Bullet*|LinearMath) flags+=(-I"$bt" -DBT_NO_PROFILE) ;;
    # One connection per file and no threads; exclusive locking lets WAL run without
    # shared memory, which a browser's file system does not have.
    sqlite3) flags+=(-DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_LOCKING_MODE=1 \
                     -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_OMIT_DEPRECATED) ;;
  esac
  local rel=${src#"$sdl"/}
  rel=${rel#"$mix"/}; rel=${rel#"$bt"/}; rel=${rel#"$WORK"/}
  local obj=$lib.${rel//\//_}
  emcc "${flags[@]}" -c "$src" -o "$WORK/obj/$obj.o" 2>"$WORK/obj/$obj.log" || {
    cat "$WORK/obj/$obj.log" >&2
    return 1
  }
}
export -f compile
export WORK=$work sdl mix bt sq mixer_defines
# The big single-file libraries first, so they do not end up last on their own core.
{ grep -E '^(sqlite3|Bullet|LinearMath)' "$tasks"; grep -vE '^(sqlite3|Bullet|LinearMath)' "$tasks"; } |
  xargs -P "$jobs" -L1 bash -c 'compile "$@"' _ || { say "a compile failed"; exit 1; }

for lib in SDL2 SDL2_mixer BulletCollision BulletDynamics LinearMath sqlite3; do
  emar rcs "$out/lib/lib$lib.a" "$work/obj/$lib."*.o
done
cp "$sdl"/include/*.h "$mix/include/SDL_mixer.h" "$out/include/SDL2/"
cp "$sq/sqlite3.h" "$out/include/"
(cd "$bt" && find . -name '*.h' -exec cp --parents {} "$out/include/bullet/" \;)
touch "$out/.done"
rm -rf "$prefix"
mv "$out" "$prefix"
say "done in $((SECONDS - start)) s"
echo "$prefix"
