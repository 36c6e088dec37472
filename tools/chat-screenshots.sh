#!/usr/bin/env bash
# Renders the chat bar's windows (chat log, quick replies, emoticon picker,
# settings) and a speech bubble over the table into docs/, from the
# offscreen widget tests.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMJ_TESTS=ON >/dev/null
cmake --build build -j4 --target test_social_ui
MJ_SNAP_DIR="$PWD/docs" QT_QPA_PLATFORM=offscreen build/bin/test_social_ui --gtest_filter='ChatWindows.*'
