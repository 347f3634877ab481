#!/usr/bin/env bash
# The browser tests: npm's puppeteer-core (from the cache), Debian's chromium, the built page.
# Usage: tests/web/run.sh [--test NAME.js] SITE_DIR [OUT_DIR]   (default: browser_test.js)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
test=browser_test.js
if [ "${1:-}" = --test ]; then test=$2; shift 2; fi
modules=$("$here/../../scripts/web/puppeteer.sh")
BB_NODE_MODULES=$modules exec node "$here/$test" "$@"
