#!/usr/bin/env bash
# Installs what is missing, builds, starts the local table-server stand-in
# and runs the client on its table.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMJ_TESTS=OFF -DMJ_BENCH=OFF
cmake --build build -j "$(nproc)" --target mj-table mj-standin

portfile=$(mktemp)
build/bin/mj-standin --port 0 --port-file "$portfile" --script tools/scripts/play.script &
standin=$!
trap 'kill $standin 2>/dev/null || true; rm -f "$portfile"' EXIT
for _ in $(seq 1 50); do [ -s "$portfile" ] && break; sleep 0.1; done
port=$(cat "$portfile")

# The lobby's line: 15 fields, each closed by '$' (see README).
line="player1\$token123\$127.0.0.1\$${port}\$Table 1\$0\$\$0\$\$\$1\$\$Mahjong table 1\$0\$0\$"
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "no display found: running the client under Xvfb"
  xvfb-run -a build/bin/mj-table "$line"
else
  build/bin/mj-table "$line"
fi
