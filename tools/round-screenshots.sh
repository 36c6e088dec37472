#!/usr/bin/env bash
# Renders docs/table-round-1280.png and docs/table-round-800.png: the real
# client, offscreen on a 1280 x 1024 and an 800 x 600 screen, in the middle
# of a round against the stand-in's table (the end-to-end test of a played
# round takes the pictures).
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/e2e-snap.sh
e2e_snap 1280 1024 'PlayRoundEndToEnd.ARoundWon*'
e2e_snap 800 600 'PlayRoundEndToEnd.ARoundWon*'
