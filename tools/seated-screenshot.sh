#!/usr/bin/env bash
# Renders docs/table-seated.png, docs/table-chat.png and
# docs/table-watching.png: the real client, offscreen on a 1280 x 1024
# screen, seated at the stand-in's demo table, the same table with a relayed
# chat line and emoticon, and a client watching the stand-in's watched
# table mid-round (the end-to-end tests of the seated table, the chat and
# watching take the pictures).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMJ_TESTS=ON >/dev/null
cmake --build build -j4 --target test_app_ui mj-table mj-standin
conf=$(mktemp --suffix=.json)
trap 'rm -f "$conf"' EXIT
cat >"$conf" <<'JSON'
{ "synchronousWindowSystemEvents": false, "windowFrameMargins": false,
  "screens": [ { "name": "OffscreenScreen", "x": 0, "y": 0, "width": 1280, "height": 1024,
                 "logicalDpiX": 96, "logicalDpiY": 96, "dpr": 1 } ] }
JSON
QT_QPA_PLATFORM="offscreen:configfile=$conf" MJ_SNAP_DIR=docs \
  build/bin/test_app_ui --gtest_filter='SeatedTableEndToEnd.*:ChatEndToEnd.*:WatchingEndToEnd.*'
