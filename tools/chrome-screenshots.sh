#!/usr/bin/env bash
# Renders the chrome's screenshots (player card over the table, exit dialog)
# into docs/.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j4 --target mj-chromesnap
QT_QPA_PLATFORM=offscreen build/bin/mj-chromesnap docs
