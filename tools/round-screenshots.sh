#!/usr/bin/env bash
# Renders docs/table-round-1280.png and docs/table-round-800.png: the real
# client, offscreen on a 1280 x 1024 and an 800 x 600 screen, in the middle
# of a round against the stand-in's table (the end-to-end test of a played
# round takes the pictures).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMJ_TESTS=ON >/dev/null
cmake --build build -j4 --target test_app_ui mj-table mj-standin
conf=$(mktemp --suffix=.json)
trap 'rm -f "$conf"' EXIT
for size in 1280x1024 800x600; do
  w=${size%x*}
  h=${size#*x}
  cat >"$conf" <<JSON
{ "synchronousWindowSystemEvents": false, "windowFrameMargins": false,
  "screens": [ { "name": "OffscreenScreen", "x": 0, "y": 0, "width": $w, "height": $h,
                 "logicalDpiX": 96, "logicalDpiY": 96, "dpr": 1 } ] }
JSON
  QT_QPA_PLATFORM="offscreen:configfile=$conf" MJ_SNAP_DIR=docs \
    build/bin/test_app_ui --gtest_filter='PlayRoundEndToEnd.*'
done
