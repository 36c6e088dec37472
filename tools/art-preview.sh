#!/usr/bin/env bash
# Builds the art preview and renders the tile sampler and the contact sheet
# of all pictures into docs/ (offscreen, no display needed). MJ_ART_BUILD
# names the build tree (build-art by default); a tree configured before
# keeps its options.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${MJ_ART_BUILD:-build-art}
if [ -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" >/dev/null
else
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMJ_TESTS=OFF -DMJ_BENCH=OFF >/dev/null
fi
cmake --build "$build" -j4 --target mj-artpreview
QT_QPA_PLATFORM=offscreen "$build/bin/mj-artpreview" docs
