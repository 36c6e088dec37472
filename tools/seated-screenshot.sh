#!/usr/bin/env bash
# Renders docs/table-seated.png, docs/table-chat.png,
# docs/table-watching.png and docs/table-seat-layout.png: the real client,
# offscreen on a 1280 x 1024 screen, seated at the stand-in's demo table,
# the same table with a relayed chat line and emoticon, a client watching
# the stand-in's watched table mid-round, and a round in progress laid out
# from the four seat frames (the end-to-end tests of the seated table, the
# chat, watching and departures take the pictures).
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/e2e-snap.sh
e2e_snap 1280 1024 'SeatedTableEndToEnd.*:ChatEndToEnd.*:WatchingEndToEnd.*:DeparturesEndToEnd.*'
