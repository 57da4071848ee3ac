#!/usr/bin/env bash
# Builds both editors for the browser with Debian's emscripten and writes
# the site to build-web/site/: quoboard.html, quopix.html, index.html and
# each program's .js, .wasm and .data (the shipped sheet and sample boards).
# Any static web host serves that folder as it is (scripts/run-web.sh).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

packages=(emscripten cmake make)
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
cp "$pages/index.html" "$pages/style.css" "$pages/files.js" "$root/docs/quoboard-zoomed-in.png" \
  "$root/docs/quopix.png" "$site/"
echo "The site is in $site"
