#!/usr/bin/env bash
# Builds the libraries the browser build links (SDL2, SDL2_mixer with WAV only, Bullet,
# SQLite) from the source tarballs, once: the result is cached outside the checkout under
# a key made of the tarballs' checksums, this script and the compiler version, and reused.
# Prints the cached prefix (include/, lib/) on its last line.
#
# Settings (environment):
#   BB_DEPS_DIR        where the tarballs are (default: ../shared/deps beside the checkout)
#   BB_WEB_DEPS_CACHE  the cache folder (default ${XDG_CACHE_HOME:-~/.cache}/basketball/web-deps)
#   BB_JOBS            parallel compiles (default: the number of cores)
#
# SDL2 is compiled straight from its sources with the emscripten configuration header it
# ships: its own CMake configure runs the compiler for every check and takes ~12 minutes.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# The tarballs sit beside the checkout (../shared/deps) unless BB_DEPS_DIR says otherwise.
deps=${BB_DEPS_DIR:-}
if [ -z "$deps" ]; then
  for d in "$here/../../../shared/deps" /work/shared/deps; do
    if [ -d "$d" ]; then deps=$(cd "$d" && pwd); break; fi
  done
  deps=${deps:-$here/../../../shared/deps}
fi
cache=${BB_WEB_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/basketball/web-deps}
jobs=${BB_JOBS:-$(nproc 2>/dev/null || echo 2)}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

say() { echo "web-deps: $*" >&2; }
if [ ! -d "$deps" ]; then
  say "no dependency tarballs in $deps: set BB_DEPS_DIR to the folder that holds them"
  exit 1
fi
# --where: only say where the tarballs are (exit 1 when there are none).
if [ "${1:-}" = --where ]; then echo "$deps"; exit 0; fi
command -v emcc >/dev/null || { say "emcc not found (Debian package emscripten)"; exit 1; }

# The checksums we build against are ours, kept beside this script; the tarballs must match.
(cd "$deps" && sha256sum --quiet -c "$here/deps.sha256") || {
  say "the tarballs in $deps do not match scripts/web/deps.sha256"
  exit 1
}
key=$( { cat "$here/deps.sha256" "$0"; emcc --version | head -1; } | sha256sum | cut -c1-16)
prefix=$cache/$key
if [ -f "$prefix/.done" ]; then
  echo "$prefix"
  exit 0
fi

mkdir -p "$cache"
exec 9>"$cache/.lock"
flock 9
if [ -f "$prefix/.done" ]; then echo "$prefix"; exit 0; fi

work=$(mktemp -d "$cache/.build-$key.XXXXXX")
trap 'rm -rf "$work"' EXIT
say "building SDL2, SDL2_mixer, Bullet and SQLite for the browser into $prefix ($jobs jobs)"
start=$SECONDS
for t in SDL2-2.26.5.tar.xz SDL2_mixer-2.6.3.tar.xz bullet3-3.24.tar.xz sqlite-autoconf-3440200.tar.gz; do
  tar -xf "$deps/$t" -C "$work"
done
sdl=$work/SDL2-2.26.5 mix=$work/SDL2_mixer-2.6.3 bt=$work/bullet3-3.24/src sq=$work/sqlite-autoconf-3440200
out=$work/prefix
mkdir -p "$out/lib" "$out/include/SDL2" "$out/include/bullet" "$work/obj"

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
  for f in mixer.c music.c effect_position.c effect_stereoreverse.c effects_internal.c utils.c \
           codecs/load_aiff.c codecs/load_voc.c codecs/music_wav.c codecs/mp3utils.c; do
    echo "SDL2_mixer $mix/src/$f"
  done
  echo "BulletCollision $bt/btBulletCollisionAll.cpp"
  echo "BulletDynamics $bt/btBulletDynamicsAll.cpp"
  echo "LinearMath $bt/btLinearMathAll.cpp"
  echo "sqlite3 $sq/sqlite3.c"
} >"$tasks"

compile() {  # library source
  local lib=$1 src=$2 flags=(-O2)
  case $lib in
    SDL2) flags+=(-I"$sdl/include" -Wno-warn-absolute-paths) ;;
    SDL2_mixer) flags+=(-I"$sdl/include" -I"$mix/include" -I"$mix/src" -I"$mix/src/codecs" -DMUSIC_WAV -DBUILD_SDL) ;;
    Bullet*|LinearMath) flags+=(-I"$bt" -DBT_NO_PROFILE) ;;
    # One connection per file and no threads; exclusive locking lets WAL run without
    # shared memory, which a browser's file system does not have.
    sqlite3) flags+=(-DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_LOCKING_MODE=1 \
                     -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_OMIT_DEPRECATED) ;;
  esac
  local obj=${src#"$WORK"/}
  obj=$lib.${obj//\//_}
  emcc "${flags[@]}" -c "$src" -o "$WORK/obj/$obj.o" 2>"$WORK/obj/$obj.log" || {
    cat "$WORK/obj/$obj.log" >&2
    return 1
  }
}
export -f compile
export WORK=$work sdl mix bt sq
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
