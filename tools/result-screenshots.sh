#!/usr/bin/env bash
# Renders the round result window and the history window over the table
# into docs/.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j4 --target mj-resultsnap
QT_QPA_PLATFORM=offscreen build/bin/mj-resultsnap docs
