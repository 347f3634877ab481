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
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
pins=${BB_SOURCES_PINS:-$here/sources.txt}  # another list only for its test
cache=${BB_SOURCES_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/basketball/sources}
say() { echo "sources: $*" >&2; }
die() { say "$*"; exit 1; }

pin() {  # package -> "version sha256 devpackage"
  local line
  line=$(grep -E "^$1[[:space:]]" "$pins" | head -1) || die "$1 is not pinned in scripts/deps/sources.txt"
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
apt_private() {
  local a=$cache/apt
  apt-get -q -o Dir::Etc::sourcelist="$a/sources.list" -o Dir::Etc::sourceparts="$a/sources.list.d" \
    -o Dir::Etc::preferencesparts="$a/preferences.d" -o Dir::State="$a/state" \
    -o Dir::State::status=/dev/null -o Dir::Cache="$a/cache" -o APT::Sandbox::User="$(id -un)" "$@"
}
apt_update() {
  [ "$apt_ready" = 1 ] && return
  local a=$cache/apt
  mkdir -p "$a/sources.list.d" "$a/preferences.d" "$a/state/lists/partial" "$a/cache/archives/partial"
  : >"$a/sources.list"
  write_sources_list >"$a/sources.list.d/debian.sources"
  apt_private update >"$a/update.log" 2>&1 || {
    cat "$a/update.log" >&2
    die "apt-get update of the source lists failed (the sources list is $a/sources.list.d/debian.sources)"
  }
  apt_ready=1
}

# fetch package -> the unpacked tree, made once under the cache.
fetch() {
  local pkg=$1 version sha dev
  read -r version sha dev <<<"$(pin "$pkg")"
  [ -n "$sha" ] || exit 1
  local entry=$cache/${pkg}_$version-${sha:0:12}
  if [ ! -f "$entry/.done" ]; then
    local installed
    installed=$(dpkg-query -W -f='${source:Version}' "$dev" 2>/dev/null || true)
    [ -z "$installed" ] || [ "$installed" = "$version" ] ||
      say "warning: $dev here is $installed, the pinned $pkg source is $version (scripts/deps/sources.sh --pin)"
    local work dsc=${pkg}_${version#*:}.dsc
    work=$(mktemp -d "$cache/.fetch-$pkg.XXXXXX")
    chmod 755 "$work"
    if [ -n "${BB_DEPS_DIR:-}" ] && [ -f "$BB_DEPS_DIR/$dsc" ]; then
      cp "$BB_DEPS_DIR/${pkg}_"* "$work/"
    else
      apt_update
      (cd "$work" && apt_private source --download-only "$pkg=$version") >"$work/.log" 2>&1 || {
        cat "$work/.log" >&2
        rm -rf "$work"
        die "apt-get source $pkg=$version failed; if the archive has moved on, scripts/deps/sources.sh --pin prints the lines for what is installed here"
      }
    fi
    local got
    got=$(sha256sum "$work/$dsc" 2>/dev/null | cut -d' ' -f1) || true
    if [ "$got" != "$sha" ]; then
      rm -rf "$work"
      die "$dsc: SHA-256 ${got:-(missing)}, pinned $sha"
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
    sha=$(apt_private source --print-uris "$pkg=$version" 2>/dev/null |
          awk -v f="${pkg}_${version#*:}.dsc" '$2 == f { sub(/^SHA256:/, "", $4); print $4 }')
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
      dir=$(fetch "$pkg")
      find "$dir" -maxdepth 1 -type f -name "${pkg}_*" -exec cp {} "$2/" \;
    done ;;
  *) for pkg in "$@"; do dir=$(fetch "$pkg"); echo "$dir/tree"; done ;;
esac
