#!/usr/bin/env bash
# Renders docs/ad-panes.png: the real client, offscreen on a 1024 x 768
# screen, at the stand-in's demo table whose login answer names a page the
# stand-in serves, during a seat change: pane 1 on the bird picture, pane 2
# under the seat-change picture, each showing a page of one colour (the
# advertisement panes' end-to-end scenario takes the picture). The web
# engine's sandbox is off for the run, as it has to be for root, for the
# stand-in's own pages on loopback.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/e2e-snap.sh
MJ_TEST_AD_PANES_SCREEN=1024x768 QTWEBENGINE_DISABLE_SANDBOX=1 e2e_snap 1024 768 'AdPanesScenario.*'
