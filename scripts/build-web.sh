#!/usr/bin/env bash
# Builds both editors for the browser with Debian's emscripten and writes
# the site to build-web/site/: quoboard.html, quopix.html, index.html and
# each program's .js, .wasm and .data (the shipped sheet and sample boards),
# the pages' manifests and icons (drawn from the shipped sheet by the native
# tools/site_icons), and the service worker that keeps the site for use
# without a network. Any static web host serves that folder as it is
# (scripts/run-web.sh).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

packages=(emscripten cmake make g++ libpng-dev)
bash scripts/install-packages.sh "${packages[@]}"

# Debian's emcc finds its node modules only here.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
build="$root/build-web"
site="$build/site"
emcmake cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUOBBLE_SDL=OFF -DQUOBBLE_TESTS=OFF \
  >/dev/null
cmake --build "$build" -j"${QUOBBLE_JOBS:-2}" --target quoboard quopix

mkdir -p "$site"
for program in quoboard quopix; do
  from="$build/$( [ $program = quoboard ] && echo boardedit || echo spriteedit )"
  cp "$from/$program.js" "$from/$program.wasm" "$from/$program.data" "$site/"
done
pages="$root/pc/web/site"
# The page of each program: quopix opens the shipped sheet when the address
# names no file, as scripts/run-quopix.sh does.
sed -e 's/@PROGRAM@/quoboard/g' -e 's/@DEFAULT_ARGUMENTS@//' "$pages/editor.html" >"$site/quoboard.html"
sed -e 's/@PROGRAM@/quopix/g' -e "s/@DEFAULT_ARGUMENTS@/'default.pix'/" "$pages/editor.html" >"$site/quopix.html"
cp "$pages/index.html" "$pages/style.css" "$pages/files.js" "$pages/page.js" "$root/docs/quoboard-zoomed-in.png" \
  "$root/docs/quopix.png" "$site/"

# The icons come from the native build's tool: the project's build folder
# when there is one, else a small one of the site's own.
native=${QUOBBLE_NATIVE_BUILD:-$root/build}
if [ ! -f "$native/CMakeCache.txt" ] || ! grep -q '^QUOBBLE_CONTENT_TOOLS:BOOL=ON' "$native/CMakeCache.txt"; then
  native="$build/native"
  cmake -S "$root" -B "$native" -DCMAKE_BUILD_TYPE=Release -DQUOBBLE_SDL=OFF -DQUOBBLE_TESTS=OFF \
    -DQUOBBLE_QUOTOOL=OFF -DQUOBBLE_CONTENT_TOOLS=ON -DQUOBBLE_BENCH=OFF >/dev/null
fi
cmake --build "$native" -j"${QUOBBLE_JOBS:-2}" --target site_icons >/dev/null
"$native/tools/site_icons" "$root/content/default.pix" "$site"

manifest() {  # file name start_url short_name description
  sed -e "s|@NAME@|$2|" -e "s|@START@|$3|g" -e "s|@SHORT@|$4|" -e "s|@DESCRIPTION@|$5|" "$pages/manifest.json" \
    >"$site/$1"
}
manifest quoboard.webmanifest "Quobble board editor" quoboard.html quoboard "The board editor of Quobble"
manifest quopix.webmanifest "Quobble sprite editor" quopix.html quopix "The sprite editor of Quobble"
manifest index.webmanifest "Quobble editors" index.html Quobble "The content editors of Quobble"

# The service worker keeps every file of the site; its version is the
# files' own hash, so that a changed site is a new worker.
stored=(./ index.html quoboard.html quopix.html style.css files.js page.js favicon.ico icon-32.png icon-192.png
        icon-512.png quoboard.webmanifest quopix.webmanifest index.webmanifest quoboard-zoomed-in.png quopix.png
        quoboard.js quoboard.wasm quoboard.data quopix.js quopix.wasm quopix.data)
version=$(cd "$site" && cat "${stored[@]:1}" | sha256sum | cut -c1-16)
list=$(printf "'%s', " "${stored[@]}")
sed -e "s|@VERSION@|$version|" -e "s|'@FILES@'|${list%, }|" "$pages/sw.js" >"$site/sw.js"
echo "The site is in $site"
