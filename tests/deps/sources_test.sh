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

[ "$failures" = 0 ] && echo "sources.sh: all checks passed"
exit "$failures"
