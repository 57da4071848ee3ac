#!/usr/bin/env bash
# Remakes the README's pictures (docs/*.png) from the real editors running
# on the headless machine with the shipped content.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/build/tools/readme_pictures" "$root/content" "$root/docs"
