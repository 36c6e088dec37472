#!/usr/bin/env bash
# Renders docs/stakes-purchase.png, docs/stakes-rules.png and
# docs/stakes-prize-list.png: the real client, offscreen on a 1280 x 1024
# screen, in the stand-in's stakes room (the end-to-end test of the stake
# area on the table takes the pictures). Only that test runs: the other
# tests of the stakes room save their own pictures for a look, which have no
# place in docs/.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/e2e-snap.sh
e2e_snap 1280 1024 'StakesTableEndToEnd.TheBarThePurchasePanelTheRulesAndThePrizeList'
