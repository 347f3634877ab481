#!/usr/bin/env bash
# scripts/deps/sources.sh against a small Debian source package made here with dpkg-source,
# served from a BB_DEPS_DIR as a machine without the archive would have it: what it hands
# out is the pinned package, checked (the .dsc by its pinned SHA-256, the tarball by the
# .dsc), unpacked once into the cache; anything else is refused with a reason.
set -euo pipefail
sources=$(cd "$(dirname "$0")/../.." && pwd)/scripts/deps/sources.sh
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# A native source package bbtest 1.0 holding one file; $1 is that file's text.
make_package() {
  local dir=$tmp/src/$2 tree
  tree=$dir/bbtest-1.0
  rm -rf "$dir"
  mkdir -p "$tree/debian/source"
  echo "$1" >"$tree/hello.txt"
  echo "3.0 (native)" >"$tree/debian/source/format"
  printf 'Source: bbtest\nMaintainer: Test <test@example.org>\n\nPackage: bbtest\nArchitecture: all\nDescription: test\n test\n' \
    >"$tree/debian/control"
  printf 'bbtest (1.0) unstable; urgency=medium\n\n  * Test.\n\n -- Test <test@example.org>  Sat, 02 Jan 2027 12:00:00 +0000\n' \
    >"$tree/debian/changelog"
  (cd "$dir" && dpkg-source -b bbtest-1.0 >/dev/null 2>&1)
  rm -rf "$tree"
  echo "$dir"
}
good=$(make_package "hello from the pinned package" good)
sha=$(sha256sum "$good/bbtest_1.0.dsc" | cut -d' ' -f1)
printf 'bbtest 1.0 %s bbtest-dev\n' "$sha" >"$tmp/pins"
printf 'bbtest 1.0 %s bbtest-dev\n' "$(printf '0%.0s' {1..64})" >"$tmp/wrong-pins"
# The same name and .dsc, another tarball: what a tampered mirror or a bad copy gives.
swapped=$(make_package "something else" swapped)
cp "$good/bbtest_1.0.dsc" "$swapped/"

run() {  # pins deps-dir cache package -> output and status in $out, $status
  status=0
  out=$(BB_SOURCES_PINS=$1 BB_DEPS_DIR=$2 BB_SOURCES_CACHE=$3 "$sources" "$4" 2>&1) || status=$?
}

# case | pins | folder | expected status | expected text in the output
while IFS='|' read -r name pins folder want text; do
  cache=$tmp/cache-$name
  run "$tmp/$pins" "$folder" "$cache" bbtest
  [ "$status" = "$want" ] || fail "$name: status $status, expected $want: $out"
  [[ "$out" == *"$text"* ]] || fail "$name: output lacks '$text': $out"
  [ ! -e "$cache/apt" ] || fail "$name: asked the archive although the folder has the package"
  if [ "$want" = 0 ]; then
    [ "$(cat "$out/hello.txt" 2>/dev/null)" = "hello from the pinned package" ] || fail "$name: $out is not the package's tree"
  else
    [ -z "$(find "$cache" -mindepth 1 -maxdepth 1 -name 'bbtest*')" ] || fail "$name: a refused package was cached"
  fi
done <<EOT
pinned|pins|$good|0|bbtest_1.0-${sha:0:12}/tree
dsc_not_the_pinned_one|wrong-pins|$good|1|pinned 0000
tarball_not_the_dsc_s|pins|$swapped|1|dpkg-source could not check and unpack
EOT

# A second call is served from the cache, with the folder gone.
cache=$tmp/cache-pinned
run "$tmp/pins" "$tmp/nowhere" "$cache" bbtest
[ "$status" = 0 ] && [ "$out" = "$cache/bbtest_1.0-${sha:0:12}/tree" ] || fail "cache hit: $status $out"
run "$tmp/pins" "$good" "$cache" nosuch
[ "$status" = 1 ] && [[ "$out" == *"nosuch is not pinned"* ]] || fail "unknown package: $status $out"

# An archive that has moved on: a signed file: archive holding bbtest 1.0-2, 1.0-3 and 2.0-1
# (the Release signed by a key made here, its Sources listing each .dsc's SHA-256), the way
# a security update leaves Debian's. A pin it no longer holds is served by the newest of the
# same upstream version, with one warning, through apt's own checks, and cached under that
# package's own checksum; a pin of an upstream version the archive lacks is refused.
archive=$tmp/archive
make_revision() {  # upstream revision -> the package's files in the archive's pool
  local dir=$tmp/rev/$1-$2 tree
  tree=$dir/bbtest-$1
  mkdir -p "$tree/debian/source" "$archive/pool"
  echo "bbtest $1" >"$tree/hello.txt"
  if [ -f "$archive/pool/bbtest_$1.orig.tar.gz" ]; then
    cp "$archive/pool/bbtest_$1.orig.tar.gz" "$dir/"
  else
    tar -C "$dir" -czf "$dir/bbtest_$1.orig.tar.gz" "bbtest-$1"
  fi
  echo "3.0 (quilt)" >"$tree/debian/source/format"
  printf 'Source: bbtest\nMaintainer: Test <test@example.org>\n\nPackage: bbtest\nArchitecture: all\nDescription: test\n test\n' \
    >"$tree/debian/control"
  printf 'bbtest (%s-%s) unstable; urgency=medium\n\n  * Test.\n\n -- Test <test@example.org>  Sat, 02 Jan 2027 12:00:00 +0000\n' \
    "$1" "$2" >"$tree/debian/changelog"
  (cd "$dir" && dpkg-source -b "bbtest-$1" >/dev/null 2>&1)
  cp -n "$dir"/bbtest_* "$archive/pool/"
}
make_revision 1.0 2
make_revision 1.0 3
make_revision 2.0 1
export GNUPGHOME=$tmp/gnupg
mkdir -m 700 "$GNUPGHOME"
gpg --batch -q --passphrase '' --quick-gen-key 'bbtest archive <test@example.org>' default sign never 2>/dev/null
gpg --batch -q --export >"$tmp/archive.gpg"
mkdir -p "$archive/dists/test/main/source"
(cd "$archive" && dpkg-scansources pool /dev/null >dists/test/main/source/Sources 2>/dev/null)
index=$archive/dists/test/main/source/Sources
{ printf 'Origin: bbtest\nSuite: test\nCodename: test\nDate: %s\nComponents: main\nArchitectures: all\nSHA256:\n' \
    "$(date -Ru)"
  printf ' %s %s main/source/Sources\n' "$(sha256sum <"$index" | cut -d' ' -f1)" "$(stat -c %s "$index")"
} >"$archive/dists/test/Release"
gpg --batch -q --clearsign -o "$archive/dists/test/InRelease" "$archive/dists/test/Release"
printf 'Types: deb-src\nURIs: file:%s\nSuites: test\nComponents: main\nSigned-By: %s\n' "$archive" "$tmp/archive.gpg" \
  >"$tmp/archive.sources"
dsc_sha() { sha256sum "$archive/pool/bbtest_$1.dsc" | cut -d' ' -f1; }
newest=$(dsc_sha 1.0-3)
printf 'bbtest 1.0-1 %s bbtest-dev\n' "$sha" >"$tmp/old-pins"
printf 'bbtest 1.0-3 %s bbtest-dev\n' "$newest" >"$tmp/current-pins"
printf 'bbtest 1.0-2 %s bbtest-dev\n' "$newest" >"$tmp/wrong-current-pins"
printf 'bbtest 0.9-1 %s bbtest-dev\n' "$sha" >"$tmp/other-upstream-pins"

archive_run() {  # pins cache -> $out, $status
  status=0
  out=$(BB_SOURCES_PINS=$1 BB_SOURCES_LIST=$tmp/archive.sources BB_SOURCES_CACHE=$2 "$sources" bbtest 2>&1) || status=$?
}
# case | pins | expected status | expected tree (or text) | warnings expected
while IFS='|' read -r name pins want text warnings; do
  cache=$tmp/cache-$name
  archive_run "$tmp/$pins" "$cache"
  tree=$(tail -1 <<<"$out")
  [ "$status" = "$want" ] || fail "$name: status $status, expected $want: $out"
  [ "$(grep -c 'warning' <<<"$out")" = "$warnings" ] || fail "$name: $warnings warning lines expected: $out"
  if [ "$want" = 0 ]; then
    [ "$tree" = "$cache/$text/tree" ] || fail "$name: handed out $tree, expected $cache/$text/tree"
    [ "$(cat "$tree/hello.txt" 2>/dev/null)" = "bbtest 1.0" ] || fail "$name: $tree is not bbtest 1.0's tree"
    [ -f "$tree/debian/changelog" ] && [[ "$(head -1 "$tree/debian/changelog")" == "bbtest (1.0-3)"* ]] ||
      fail "$name: $tree is not the 1.0-3 package"
  else
    [[ "$out" == *"$text"* ]] || fail "$name: output lacks '$text': $out"
    [ -z "$(find "$cache" -mindepth 1 -maxdepth 1 -name 'bbtest*' ! -name '*.instead')" ] || fail "$name: a refused package was cached"
  fi
done <<EOT
pin_in_the_archive|current-pins|0|bbtest_1.0-3-${newest:0:12}|0
pin_superseded|old-pins|0|bbtest_1.0-3-${newest:0:12}|1
pin_of_another_upstream|other-upstream-pins|1|no longer in the archive, which holds no other 0.9-*|0
dsc_not_the_pinned_one|wrong-current-pins|1|pinned ${newest:0:12}|0
EOT
archive_run "$tmp/old-pins" "$tmp/cache-pin_superseded"
[[ "$out" == *"warning: bbtest 1.0-1 (pinned) is no longer in the archive; taking"* ]] || fail "superseded: the warning does not name the pin: $out"

# A mirror that serves a .dsc other than the one its signed index lists: apt refuses it.
cp -r "$archive" "$tmp/tampered"
echo " " >>"$tmp/tampered/pool/bbtest_1.0-3.dsc"
sed "s|^URIs: .*|URIs: file:$tmp/tampered|" "$tmp/archive.sources" >"$tmp/tampered.sources"
status=0
out=$(BB_SOURCES_PINS=$tmp/old-pins BB_SOURCES_LIST=$tmp/tampered.sources BB_SOURCES_CACHE=$tmp/cache-tampered \
      "$sources" bbtest 2>&1) || status=$?
[ "$status" = 1 ] && [[ "$out" == *"apt-get source bbtest=1.0-3 failed"* ]] || fail "tampered mirror: $status $out"
[ -z "$(find "$tmp/cache-tampered" -mindepth 1 -maxdepth 1 -name 'bbtest*')" ] || fail "tampered mirror: its package was cached"

# The superseded pin's second call is served from its cache entry, the archive gone, and warned again.
mv "$archive" "$archive.gone"
archive_run "$tmp/old-pins" "$tmp/cache-pin_superseded"
[ "$status" = 0 ] && [ "$(tail -1 <<<"$out")" = "$tmp/cache-pin_superseded/bbtest_1.0-3-${newest:0:12}/tree" ] &&
  [ "$(grep -c warning <<<"$out")" = 1 ] || fail "superseded cache hit: $status $out"
# The pinned entry itself is never made from the fallback.
[ ! -e "$tmp/cache-pin_superseded/bbtest_1.0-1-${sha:0:12}" ] || fail "the fallback was cached under the pin's checksum"

[ "$failures" = 0 ] && echo "sources.sh: all checks passed"
exit "$failures"
