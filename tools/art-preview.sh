#!/usr/bin/env bash
# Builds the art preview and renders the tile sampler and the contact sheet
# of all pictures into docs/ (offscreen, no display needed).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${MJ_ART_BUILD:-build-art}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMJ_TESTS=OFF -DMJ_BENCH=OFF >/dev/null
cmake --build "$build" -j4 --target mj-artpreview
QT_QPA_PLATFORM=offscreen "$build/bin/mj-artpreview" docs
