#!/usr/bin/env bash
# Renders the table offscreen into docs/table-1024x768.png and
# docs/table-800x600.png (wall built, dice thrown, seat panels filled, the
# prize bar and the prize-list button as at every table).
set -euo pipefail
cd "$(dirname "$0")/.."

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j4 --target mj-tablesnap
QT_QPA_PLATFORM=offscreen build/bin/mj-tablesnap docs
