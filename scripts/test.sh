#!/usr/bin/env bash
# Sets up, builds and runs every test: the desktop build, and both editors
# built for the browser with what the browser tests need (Debian's chromium,
# playwright-core from npm).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
bash "$root/scripts/build-web.sh"
bash "$root/scripts/install-packages.sh" chromium nodejs npm
(cd "$root/tests/web" && npm ci --no-audit --no-fund --loglevel=error)
cd "$root"
ctest --test-dir build --output-on-failure -j"$(nproc)"
