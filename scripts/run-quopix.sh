#!/usr/bin/env bash
# Sets up, builds and starts the sprite editor on the shipped sheet.
# Saving writes content/default.pix; pass another name to work on a copy.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
cd "$root/content"
exec "$root/build/spriteedit/quopix" "${@:-default.pix}"
