#!/usr/bin/env bash
# Sets up, builds and starts the board editor in the folder of the shipped
# content (default.pix and the sample boards under dat/). Arguments go to
# quoboard, e.g. a board name: scripts/run-quoboard.sh level1
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
cd "$root/content"
exec "$root/build/boardedit/quoboard" "$@"
