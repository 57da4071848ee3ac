#!/usr/bin/env bash
# Builds both editors for the browser (scripts/build-web.sh) and serves the
# site on http://127.0.0.1:8000/ (another port: scripts/run-web.sh 8080).
# The site is plain static files: any web host serves build-web/site as it is.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
port=${1:-8000}
bash "$root/scripts/build-web.sh"
bash "$root/scripts/install-packages.sh" python3
echo "Serving the editors on http://127.0.0.1:$port/ (Ctrl+C ends)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$root/build-web/site"
