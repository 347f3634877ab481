#!/usr/bin/env bash
# The Debian package as a player gets it: made by CPack from this build, unpacked into a
# scratch root (as dpkg would install it), then the installed game run headless from there,
# finding its data beside its program, and started as its desktop entry says.
# Usage: tests/package/run.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack could not make the package"; }
debs=("$work"/out/basketball_*.deb)
[ ${#debs[@]} = 1 ] && [ -f "${debs[0]}" ] || fail "no single basketball_*.deb in the package folder"
deb=${debs[0]}

info=$(dpkg-deb -f "$deb" Package Version Depends)
grep -q '^Package: basketball$' <<<"$info" || fail "package name: $info"
for lib in libsdl2-2.0-0 libbullet libsqlite3-0 libgl1; do
  grep -q "$lib" <<<"$info" || fail "Depends lacks $lib: $info"
done

root=$work/root
dpkg -x "$deb" "$root"
for f in usr/bin/basketball usr/share/applications/basketball.desktop \
         usr/share/icons/hicolor/256x256/apps/basketball.png usr/share/doc/basketball/copyright \
         usr/share/basketball/assets/scenes/scenes.json usr/share/basketball/built/catalog.json \
         usr/share/basketball/built/fonts/LICENSE; do
  [ -e "$root/$f" ] || fail "the package has no /$f"
done
grep -q "Bitstream" "$root/usr/share/doc/basketball/copyright" || fail "copyright lacks the font's licence"

# The desktop entry starts the installed program by name, with the icon the package holds.
entry=$root/usr/share/applications/basketball.desktop
exe=$(sed -n 's/^Exec=//p' "$entry" | cut -d' ' -f1)
icon=$(sed -n 's/^Icon=//p' "$entry")
[ -x "$root/usr/bin/$exe" ] || fail "Exec=$exe is not an installed program"
[ -f "$root/usr/share/icons/hicolor/256x256/apps/$icon.png" ] || fail "Icon=$icon is not an installed icon"
desktop-file-validate "$entry" || fail "the desktop entry is not valid (desktop-file-validate)"

# Headless from the scratch root, with a home of its own: a whole menu-to-match run.
home=$work/home
mkdir -p "$home"
export XDG_DATA_HOME=$home
unset BB_ASSETS BB_BUILT_ASSETS
game=$root/usr/bin/$exe
"$game" --version | grep -q '^basketball ' || fail "--version"
"$game" --headless --scene PlayMode --autoplay --frames 600 --state "$work/state.json" --log "$work/log.txt" ||
  fail "the installed game did not run: $(cat "$work/log.txt" 2>/dev/null)"
grep -q '"scene": *"PlayMode"' "$work/state.json" || fail "state: $(head -c 300 "$work/state.json")"
grep -q '"errors": *0' "$work/state.json" || fail "the run had errors: $(cat "$work/log.txt")"

# It is the installed data it plays from: without it, it says where it looked.
mv "$root/usr/share/basketball/built" "$work/built-aside"
if "$game" --headless --frames 5 2>"$work/err.txt"; then fail "ran without its generated art"; fi
grep -q "$root/usr/share/basketball/built" "$work/err.txt" || fail "message: $(cat "$work/err.txt")"
echo "package ok: $(basename "$deb"), $(stat -c %s "$deb") bytes"
