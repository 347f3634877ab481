#!/usr/bin/env bash
# The browser tests: npm's puppeteer-core (from the cache), Debian's chromium, the built page.
# Usage: tests/web/run.sh PAGE_DIR [OUT_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
modules=$("$here/../../scripts/web/puppeteer.sh")
BB_NODE_MODULES=$modules exec node "$here/browser_test.js" "$@"
