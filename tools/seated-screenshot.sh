#!/usr/bin/env bash
# Renders docs/table-seated.png and docs/table-chat.png: the real client,
# offscreen on a 1280 x 1024 screen, seated at the stand-in's demo table,
# and the same table with a relayed chat line and emoticon (the end-to-end
# tests of the seated table and of the chat take the pictures).
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/e2e-snap.sh
e2e_snap 1280 1024 'SeatedTableEndToEnd.*:ChatEndToEnd.*'
