# shellcheck shell=bash
# Sourced by the screenshot scripts whose pictures an end-to-end test takes,
# from the source root: builds what those tests run; then
# `e2e_snap WIDTH HEIGHT FILTER` runs the tests of test_app_ui that FILTER
# names with the real client offscreen on a WIDTH x HEIGHT screen, saving
# their pictures in docs/.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMJ_TESTS=ON >/dev/null
cmake --build build -j4 --target test_app_ui mj-table mj-standin
e2e_snap_conf=$(mktemp --suffix=.json)
trap 'rm -f "$e2e_snap_conf"' EXIT

e2e_snap() {
  cat >"$e2e_snap_conf" <<JSON
{ "synchronousWindowSystemEvents": false, "windowFrameMargins": false,
  "screens": [ { "name": "OffscreenScreen", "x": 0, "y": 0, "width": $1, "height": $2,
                 "logicalDpiX": 96, "logicalDpiY": 96, "dpr": 1 } ] }
JSON
  QT_QPA_PLATFORM="offscreen:configfile=$e2e_snap_conf" MJ_SNAP_DIR=docs \
    build/bin/test_app_ui --gtest_filter="$3"
}
