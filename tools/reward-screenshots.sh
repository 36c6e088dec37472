#!/usr/bin/env bash
# Renders the jade exchange window and a member card over the table into
# docs/, and docs/jade-award.png: a jade award of 2000 playing over the
# table (the widget test of the award takes that picture).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMJ_TESTS=ON >/dev/null
cmake --build build -j4 --target mj-rewardsnap test_rewards_ui
QT_QPA_PLATFORM=offscreen build/bin/mj-rewardsnap docs
QT_QPA_PLATFORM=offscreen MJ_SNAP_DIR=docs build/bin/test_rewards_ui \
  --gtest_filter='JadeAwardWidgetsTest.AnAwardShowsItsDigitsThenGoes'
