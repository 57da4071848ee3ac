#!/usr/bin/env bash
# What scripts/run-quoboard.sh and scripts/run-quopix.sh share: installs
# what building and running one editor needs (only what is missing), builds
# that editor alone and starts it in the folder of the shipped content.
#   scripts/run-editor.sh quoboard|quopix [ARGUMENTS...]
# The build folder is ./build (BUILD_DIR names another). A new one is
# configured without the tests, benchmarks, fuzzers, quotool and the content
# tools; one that has them (scripts/setup.sh, scripts/test.sh made it) is
# used as it is, so that its tests stay. The terminal shows one line while
# the editor builds, the build's output only when it fails.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
program=$1
shift
case $program in
  quoboard) folder=boardedit ;;
  quopix) folder=spriteedit ;;
  *) echo "run-editor.sh: no editor named '$program'" >&2; exit 2 ;;
esac

# SDL2's development package brings the X11, Wayland and sound libraries a
# window needs; the editors' CMake asks for SDL2 and (for its error
# handler) X11.
bash "$root/scripts/install-packages.sh" cmake g++ make libsdl2-dev libx11-dev

build=${BUILD_DIR:-build}
case $build in /*) ;; *) build="$root/$build" ;; esac
mkdir -p "$build"
log="$build/run-$program.log"
binary="$build/$folder/$program"

# A rebuild after an edit says so when its first step starts; a first build
# says so at once, as configuring is silent too.
note="building $program"
if [ ! -x "$binary" ]; then
  echo "$note (first run: about a minute)"
  note=
fi
failed() {
  echo "$1 failed; the end of $log:" >&2
  tail -n 60 "$log" >&2
  exit 1
}
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUOBBLE_TESTS=OFF -DQUOBBLE_BENCH=OFF \
    -DQUOBBLE_FUZZ=OFF -DQUOBBLE_QUOTOOL=OFF -DQUOBBLE_CONTENT_TOOLS=OFF >"$log" 2>&1 || failed "Configuring the build"
else
  : >"$log"
fi
# Make's and ninja's steps start with "[": every line but "Built target"
# (which a build with nothing to do prints too) means work.
cmake --build "$build" --target "$program" -j"$(nproc)" 2>&1 | tee -a "$log" |
  awk -v note="$note" 'note != "" && /^\[/ && !/Built target/ { print note; fflush(); note = "" }' ||
  failed "Building $program"

cd "$root/content"
exec "$binary" "$@"
