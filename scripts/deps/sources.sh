#!/usr/bin/env bash
# Fetches the Debian source packages pinned in sources.txt beside this script, once, and
# prints the unpacked source tree of each package asked for, one a line.
#
# Usage: scripts/deps/sources.sh PACKAGE...   e.g. libsdl2-mixer
#        scripts/deps/sources.sh --download DIR   copies every pinned package's .dsc and
#                                                 tarballs into DIR (a BB_DEPS_DIR to carry)
#        scripts/deps/sources.sh --pin            prints sources.txt's lines for the versions
#                                                 of the -dev packages installed here
# Settings (environment):
#   BB_DEPS_DIR        a folder of source package files (.dsc and its tarballs) to take them
#                      from instead of the archive
#   BB_SOURCES_CACHE   the cache (default ${XDG_CACHE_HOME:-~/.cache}/basketball/sources)
#
# The packages come from the archive this machine installs from, by `apt-get source`
# through an apt configuration of our own (sources list, lists, cache) in the cache
# folder: the machine's own apt setup is only read, never changed, and no root is needed.
# A package is taken only if its .dsc has the pinned SHA-256; dpkg-source then checks the
# tarballs against the .dsc and applies Debian's patches (its security fixes among them).
# When an update has dropped the pinned version from the archive, the version the installed
# -dev package comes from is taken instead, or else the archive's newest of the same
# upstream version: its .dsc checked by apt against the archive's signed index, one warning
# said, cached under its own checksum. No other upstream version is taken.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
pins=${BB_SOURCES_PINS:-$here/sources.txt}  # another list only for its test
cache=${BB_SOURCES_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/basketball/sources}
say() { echo "sources: $*" >&2; }
die() { say "$*"; exit 1; }

pin() {  # package -> "version sha256 devpackage"
  local line
  line=$(grep -m1 -E "^$1[[:space:]]" "$pins") || die "$1 is not pinned in scripts/deps/sources.txt"
  set -- $line
  echo "$2 $3 $4"
}

# The archive's deb-src entries: the machine's own Debian suites (its mirror too), read
# from apt's configured targets; deb.debian.org when none can be read.
write_sources_list() {
  local codename uris
  codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
  [ -n "$codename" ] || die "cannot tell this machine's Debian suite (no VERSION_CODENAME in /etc/os-release)"
  uris=$(apt-get indextargets --no-release-info --format '$(REPO_URI) $(RELEASE)' 'Created-By: Packages' 2>/dev/null |
         awk -v c="$codename" '$2 == c || $2 == c "-updates" || $2 == c "-security"' | sort -u)
  if [ -z "$uris" ]; then
    uris="http://deb.debian.org/debian/ $codename
http://deb.debian.org/debian/ $codename-updates
http://deb.debian.org/debian-security/ $codename-security"
  fi
  local keyring=/usr/share/keyrings/debian-archive-keyring.gpg
  while read -r uri suite; do
    printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: main\n' "$uri" "$suite"
    [ -f "$keyring" ] && printf 'Signed-By: %s\n' "$keyring"
    echo
  done <<<"$uris"
}

apt_ready=0
apt_private() {  # tool (apt-get, apt-cache) and its arguments
  local a=$cache/apt tool=$1
  shift
  "$tool" -q -o Dir::Etc::sourcelist="$a/sources.list" -o Dir::Etc::sourceparts="$a/sources.list.d" \
    -o Dir::Etc::preferencesparts="$a/preferences.d" -o Dir::State="$a/state" \
    -o Dir::State::status=/dev/null -o Dir::Cache="$a/cache" -o APT::Sandbox::User="$(id -un)" "$@"
}
apt_update() {
  [ "$apt_ready" = 1 ] && return
  local a=$cache/apt
  mkdir -p "$a/sources.list.d" "$a/preferences.d" "$a/state/lists/partial" "$a/cache/archives/partial"
  : >"$a/sources.list"
  if [ -n "${BB_SOURCES_LIST:-}" ]; then  # another archive only for its test
    cp "$BB_SOURCES_LIST" "$a/sources.list.d/debian.sources"
  else
    write_sources_list >"$a/sources.list.d/debian.sources"
  fi
  apt_private apt-get update >"$a/update.log" 2>&1 || {
    cat "$a/update.log" >&2
    die "apt-get update of the source lists failed (the sources list is $a/sources.list.d/debian.sources)"
  }
  apt_ready=1
}

# The SHA-256 of the .dsc the archive's (signed) Sources index lists for package=version;
# nothing when the archive does not hold that version.
listed_sha() {
  { apt_private apt-get source --print-uris "$1=$2" 2>/dev/null || true; } |
    awk -v f="${1}_${2#*:}.dsc" '$2 == f { sub(/^SHA256:/, "", $4); print $4 }'
}

# unpack package version sha [folder] -> the entry made under the cache from the package's
# files, taken from the folder or else from the archive; the .dsc must have that SHA-256.
unpack() {
  local pkg=$1 version=$2 sha=$3 from=${4:-} work dsc=${1}_${2#*:}.dsc got
  local entry=$cache/${pkg}_$version-${sha:0:12}
  work=$(mktemp -d "$cache/.fetch-$pkg.XXXXXX")
  chmod 755 "$work"
  if [ -n "$from" ]; then
    cp "$from/${pkg}_"* "$work/"
  else
    # apt checks the .dsc and the tarballs against the Sources index, whose checksum is in
    # the Release file the archive's key signs.
    (cd "$work" && apt_private apt-get source --download-only "$pkg=$version") >"$work/.log" 2>&1 || {
      cat "$work/.log" >&2
      rm -rf "$work"
      die "apt-get source $pkg=$version failed"
    }
  fi
  got=$(sha256sum "$work/$dsc" 2>/dev/null | cut -d' ' -f1) || true
  if [ "$got" != "$sha" ]; then
    rm -rf "$work"
    die "$dsc: SHA-256 ${got:-(missing)}, ${expected:-pinned} $sha"
  fi
  dpkg-source -x --no-copy "$work/$dsc" "$work/tree" >"$work/.log" 2>&1 || {
    cat "$work/.log" >&2
    rm -rf "$work"
    die "dpkg-source could not check and unpack $dsc"
  }
  rm -f "$work/.log"
  touch "$work/.done"
  rm -rf "$entry"
  mv "$work" "$entry"
  echo "$entry"
}

# The archive drops a version when an update replaces it (a security fix, a point release).
# In the pin's place: the version the -dev package installed here was built from, or else
# the archive's newest of the same upstream version; both come through apt's signed index.
# Another upstream version is refused: its sources may not build the way the pinned ones do.
superseded() {
  local pkg=$1 version=$2 installed=$3 upstream=${2%-*} v newest="" sha candidates
  candidates=$(apt_private apt-cache showsrc --only-source "$pkg" 2>/dev/null |
               awk '/^Version: / { print $2 }' | sort -u) || true
  for v in $candidates; do
    [ "${v%-*}" = "$upstream" ] || continue
    [ -z "$newest" ] || dpkg --compare-versions "$v" gt "$newest" && newest=$v
  done
  for v in "$installed" "$newest"; do
    [ -n "$v" ] && [ "${v%-*}" = "$upstream" ] || continue
    sha=$(listed_sha "$pkg" "$v")
    [ -n "$sha" ] || continue
    say "warning: $pkg $version (pinned) is no longer in the archive; taking $v, .dsc SHA-256 $sha from the archive's signed index (scripts/deps/sources.sh --pin updates the pins)"
    if [ -f "$cache/${pkg}_$v-${sha:0:12}/.done" ]; then
      echo "$cache/${pkg}_$v-${sha:0:12}"
    else
      expected="listed" unpack "$pkg" "$v" "$sha"
    fi
    return
  done
  die "$pkg $version (pinned) is no longer in the archive, which holds no other $upstream-* (it has: ${candidates//$'\n'/ }); scripts/deps/sources.sh --pin prints the lines for what is installed here"
}

# fetch package -> the unpacked tree, made once under the cache.
fetch() {
  local pkg=$1 version sha dev
  read -r version sha dev <<<"$(pin "$pkg")"
  [ -n "$sha" ] || exit 1
  local entry=$cache/${pkg}_$version-${sha:0:12}
  # Names the entry fetched in a superseded pin's place, so that the next builds take it
  # from the cache too.
  local instead=$entry.instead
  if [ ! -f "$entry/.done" ] && [ -f "$instead" ] && [ -f "$cache/$(cat "$instead")/.done" ]; then
    say "warning: $pkg $version (pinned) is no longer in the archive; taking the cached $(cat "$instead") (scripts/deps/sources.sh --pin updates the pins)"
    entry=$cache/$(cat "$instead")
  elif [ ! -f "$entry/.done" ]; then
    local installed dsc=${pkg}_${version#*:}.dsc
    installed=$(dpkg-query -W -f='${source:Version}' "$dev" 2>/dev/null || true)
    differs() {
      [ -z "$installed" ] || [ "$installed" = "$version" ] ||
        say "warning: $dev here is $installed, the pinned $pkg source is $version (scripts/deps/sources.sh --pin)"
    }
    if [ -n "${BB_DEPS_DIR:-}" ] && [ -f "$BB_DEPS_DIR/$dsc" ]; then
      differs
      entry=$(unpack "$pkg" "$version" "$sha" "$BB_DEPS_DIR") || exit 1
    else
      apt_update
      if [ -n "$(listed_sha "$pkg" "$version")" ]; then
        differs
        entry=$(unpack "$pkg" "$version" "$sha") || exit 1
      else
        entry=$(superseded "$pkg" "$version" "$installed") || exit 1
        basename "$entry" >"$instead"
      fi
    fi
  fi
  echo "$entry"
}

# Every package pinned, with the versions installed here and the .dsc checksums the
# archive lists for them.
print_pins() {
  apt_update
  local pkg version sha dev
  while read -r pkg version sha dev; do
    version=$(dpkg-query -W -f='${source:Version}' "$dev" 2>/dev/null) || die "$dev is not installed"
    sha=$(listed_sha "$pkg" "$version")
    [ -n "$sha" ] || die "the archive lists no $pkg $version"
    printf '%-17s %-17s %s  %s\n' "$pkg" "$version" "$sha" "$dev"
  done < <(grep -vE '^(#|$)' "$pins")
}

mkdir -p "$cache"
exec 8>"$cache/.lock"
flock 8
case "${1:-}" in
  "" | -h | --help) sed -n '2,14p' "$0" | sed 's/^# \{0,1\}//'; [ -n "${1:-}" ] ;;
  --pin) print_pins ;;
  --download)
    [ -n "${2:-}" ] || die "--download needs a folder"
    mkdir -p "$2"
    for pkg in $(grep -vE '^(#|$)' "$pins" | awk '{print $1}'); do
      dir=$(fetch "$pkg") || exit 1
      find "$dir" -maxdepth 1 -type f -name "${pkg}_*" -exec cp {} "$2/" \;
    done ;;
  *) for pkg in "$@"; do dir=$(fetch "$pkg") || exit 1; echo "$dir/tree"; done ;;
esac
