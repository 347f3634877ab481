#!/bin/sh
# Draws the library graph of docs/architecture.md from the build's own target graph: a
# scratch configure (no build) with `cmake --graphviz`, then tools/architecture.py.
#   scripts/architecture.sh           rewrites the graph in docs/architecture.md
#   scripts/architecture.sh --check   exits 1 when it is not current (a test runs this)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/architecture.XXXXXX")
trap 'rm -rf "$work"' EXIT
cmake -S "$root" -B "$work" -DBB_TESTS=OFF -DBB_BENCH=OFF -DBB_FUZZ=OFF -DBB_SANITIZE=OFF \
  --graphviz="$work/graph.dot" >"$work/configure.log" 2>&1 || { cat "$work/configure.log" >&2; exit 2; }
python3 "$root/tools/architecture.py" "$@" "$work/graph.dot" "$root/docs/architecture.md"
