#!/usr/bin/env bash
# Remakes the README's pictures (docs/*.png) from the real editors running
# on the headless machine with the shipped content.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/build/tools/readme_pictures" "$root/content" "$root/docs"
# The board picture of the quotool section, by quotool itself.
(cd "$root/content" && "$root/build/quotool/quotool" board render dat/showcase --rows 1:6 --scale 2 \
    -o "$root/docs/quotool-board-render.png")
# The same rows as a Tiled map, drawn by Tiled's own tmxrasterizer.
map_dir="$(mktemp -d)"
tail -n 6 "$root/content/dat/showcase" > "$map_dir/showcase"
"$root/build/quotool/quotool" board export "$map_dir/showcase" -s "$root/content/default.pix" -o "$map_dir/showcase.tmx"
QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$map_dir" tmxrasterizer --no-smoothing --scale 2 "$map_dir/showcase.tmx" \
    "$root/docs/quotool-board-tiled.png"
rm -rf "$map_dir"
