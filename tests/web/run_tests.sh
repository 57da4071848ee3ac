#!/usr/bin/env bash
# The browser tests: both editors' pages (scripts/build-web.sh) in Debian's
# chromium, driven by playwright-core (npm ci in tests/web). Anything missing
# is a failure, never a skip: scripts/test.sh makes all of it.
set -u
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
site=${QUOBBLE_SITE:-$root/build-web/site}
fail() { echo "FAIL: $*"; exit 1; }
command -v node >/dev/null || fail "no node (scripts/test.sh installs nodejs)"
[ -x "${QUOBBLE_CHROMIUM:-/usr/bin/chromium}" ] || fail "no chromium (scripts/test.sh installs it)"
[ -d "$here/node_modules/playwright-core" ] || fail "no playwright-core: run npm ci in tests/web (scripts/test.sh does)"
[ -f "$site/quoboard.html" ] && [ -f "$site/quopix.html" ] || fail "no site in $site: run scripts/build-web.sh"
export QUOBBLE_WEB_TEST_OUTPUT=${1:-$root/build-web/test-output}
cd "$here" && exec node --test --test-concurrency=1 ./*.test.js
