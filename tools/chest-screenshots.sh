#!/usr/bin/env bash
# Renders the treasure chests on the table into docs/.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j4 --target mj-chestsnap
QT_QPA_PLATFORM=offscreen build/bin/mj-chestsnap docs
