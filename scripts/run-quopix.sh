#!/usr/bin/env bash
# Builds and starts the sprite editor on the shipped sheet, installing what
# it needs first. Saving writes content/default.pix; pass another name to
# work on a copy.
set -euo pipefail
exec bash "$(dirname "$0")/run-editor.sh" quopix "${@:-default.pix}"
