#!/usr/bin/env bash
# What an ordinary session costs the client over its figure when the first
# advertisement page opened: ROUNDS rounds (200 by default) against the
# stand-in on a virtual X display at 1280 x 1024, both panes on ordinary
# pages, a seat change every round (so the seat-change pane opens its page
# every round) and, after every settlement, one of the room's panels opened
# by its button and closed again. ROOM is stakes (the purchase, rules and
# prize-list panels; the default) or match (the tournament room's match and
# rank panels). Prints a line per round (the client's RssAnon over the
# pages' base, and the highest rise so far) and a closing SOAK DONE line
# with the highest rise against the guard's trip and the bound, the seconds
# a round took and any page the guard stopped. Takes long (a round is 20
# to 35 s, two hours for 200 rounds): it is no part of the test suite.
#
#   tools/page-soak.sh [ROUNDS] [ROOM]
#
# The web engine's sandbox is off for the run, as it has to be for root, for
# the stand-in's own pages on loopback.
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-200}
room=${2:-stakes}
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMJ_TESTS=ON >/dev/null
cmake --build build -j4 --target test_app_ui mj-standin
# A free display number from 300 up, the server's lock taken as it starts.
for n in $(seq 300 399); do
  [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || { display=":$n"; break; }
done
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.2; done
DISPLAY=$display QT_QPA_PLATFORM=xcb QTWEBENGINE_DISABLE_SANDBOX=1 \
  MJ_PAGE_SOAK_ROUNDS=$rounds MJ_PAGE_SOAK_ROOM=$room \
  build/bin/test_app_ui --gtest_filter='PageSoak.*'
