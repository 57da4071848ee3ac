#!/usr/bin/env bash
# The browser build's figures: the redraws built with emcc and run under
# node against the same program built natively (same machine, same
# sitting), then the pages in chromium (bench/web_page_figures.js).
#   bash bench/web_figures.sh      (after scripts/setup.sh and scripts/test.sh)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
bash "$root/scripts/build-web.sh" >/dev/null
cmake --build "$root/build-web" -j2 --target redraw_figures >/dev/null
cmake --build "$root/build" -j2 --target redraw_figures >/dev/null

sheet="$root/content/default.pix"
native=$("$root/build/bench/redraw_figures" "$sheet")
web=$(node "$root/build-web/redraw_figures.js" "$sheet")
echo "== Redraw, native and emcc under node ($(node --version))"
paste -d'|' <(echo "$native") <(echo "$web") | while IFS='|' read -r n w; do
  name=${n%%:*}
  ns_native=$(echo "$n" | grep -o '[0-9]* ns' | cut -d' ' -f1)
  ns_web=$(echo "$w" | grep -o '[0-9]* ns' | cut -d' ' -f1)
  awk -v name="$name" -v n="$ns_native" -v w="$ns_web" \
    'BEGIN { printf "%-32s native %6d ns, node %6d ns: %.2fx\n", name, n, w, w / n }'
done
echo "== The pages in chromium"
node "$root/bench/web_page_figures.js"
echo "== Pages side by side"
node "$root/bench/web_tabs_figures.js"
