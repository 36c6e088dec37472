#!/usr/bin/env bash
# Renders docs/match-panel.png, docs/match-ranks.png and docs/match-goods.png:
# the real client, offscreen on a 1024 x 768 screen, in the stand-in's
# tournament room after the player's round is over (the end-to-end test of
# the tournament panels takes the pictures).
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/e2e-snap.sh
e2e_snap 1024 768 'MatchPanelsEndToEnd.TheFinishedRound*'
