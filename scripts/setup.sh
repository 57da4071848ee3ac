#!/usr/bin/env bash
# Installs what the build and the tests need on a Debian machine (only what
# is missing), then configures and builds into ./build.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake g++ make pkg-config libsdl2-dev libpng-dev libgif-dev libgtest-dev libgmock-dev libbenchmark-dev
          xvfb xdotool imagemagick x11-utils clang libclang-rt-14-dev llvm
          libpugixml-dev nlohmann-json3-dev zlib1g-dev tiled)
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${missing[@]}" >/dev/null
fi

build_dir=${BUILD_DIR:-build}
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUOBBLE_BENCH=ON ${CMAKE_EXTRA:-} >/dev/null
cmake --build "$build_dir" -j"$(nproc)"
