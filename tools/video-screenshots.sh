#!/usr/bin/env bash
# Renders docs/video-seats.png: two real clients in one process, offscreen on
# a 1280 x 1024 screen, each at its own stand-in table where the other joins,
# both sending the camera test pattern through a video relay on loopback; the
# picture is the first client's table with its own video over its avatar and
# the other's by theirs (the in-process end-to-end test of the video seats
# takes it).
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/e2e-snap.sh
e2e_snap 1280 1024 'VideoSeatsEndToEnd.*'
