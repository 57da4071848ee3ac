#!/usr/bin/env bash
# Installs what the build and the tests need on a Debian machine (only what
# is missing), then configures and builds into ./build.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake g++ make pkg-config libsdl2-dev libx11-dev libpng-dev libgif-dev libgtest-dev libgmock-dev libbenchmark-dev
          xvfb xdotool xclip imagemagick x11-utils clang libclang-rt-14-dev llvm
          libpugixml-dev nlohmann-json3-dev libsimdjson-dev zlib1g-dev tiled strace)
bash scripts/install-packages.sh "${packages[@]}"

build_dir=${BUILD_DIR:-build}
# Everything on by name: a build folder that the run scripts made for one
# editor has the tests, quotool and the content tools off.
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUOBBLE_TESTS=ON -DQUOBBLE_QUOTOOL=ON \
  -DQUOBBLE_CONTENT_TOOLS=ON -DQUOBBLE_BENCH=ON ${CMAKE_EXTRA:-} >/dev/null
cmake --build "$build_dir" -j"$(nproc)"
