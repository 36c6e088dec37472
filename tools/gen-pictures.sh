#!/usr/bin/env bash
# Regenerates the committed pictures under resources/pictures/ with
# mj-picgen. The build compiles them into bin/mj-pictures.rcc.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" -j4 --target mj-picgen
rm -rf resources/pictures
"$build/bin/mj-picgen" resources/pictures
