#!/usr/bin/env bash
# Renders docs/exit-countdown.png: the table during the start countdown with
# the exit confirmation that Esc opens.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j4 --target mj-inputsnap
QT_QPA_PLATFORM=offscreen build/bin/mj-inputsnap docs
