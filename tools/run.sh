#!/usr/bin/env bash
# Installs what is missing, builds, starts the local table-server stand-in and
# the video relay beside it, and runs the client on its table until the
# client ends (its exit button) or Ctrl+C is pressed here.
#
#   tools/run.sh          the ordinary table: round after round
#   tools/run.sh stakes   stakes and prizes: cigarettes, the prize amount,
#                         a ticker line, one round
#   tools/run.sh match    a tournament room: the stand-in serves the
#                         tournament configuration file and announces it
#   tools/run.sh watch    a table watched from a player's seat
#
# The stand-in's frames go to a log file in the run's folder, which is kept
# after the run; the terminal shows its other lines. The exit status is the
# client's: 0 after its exit button or Ctrl+C. One run at a time per
# checkout: the client's video setting (build/bin/vidiosetting.ini) is
# shared, so a second run stops at once.
set -euo pipefail
cd "$(dirname "$0")/.."

room=${1:-table}
case "$room" in
  table) script=tools/scripts/play.script; serve=() ;;
  match) script=tools/scripts/match.script; serve=(--serve tools/scripts/data) ;;
  stakes) script=tools/scripts/stakes.script; serve=(--serve tools/scripts/data) ;;
  watch) script=tools/scripts/watch.script; serve=() ;;
  *) echo "usage: tools/run.sh [match|stakes|watch]" >&2; exit 2 ;;
esac

mkdir -p build
exec 9>build/.run.lock
if ! flock -n 9; then
  echo "tools/run.sh or tools/docs-pictures.sh already runs from this checkout (both build and run in build/, and share the client's video setting build/bin/vidiosetting.ini): end it first" >&2
  exit 1
fi

bash tools/setup.sh
# A tree configured before (by tools/test.sh or by hand) keeps its options.
if [ -f build/CMakeCache.txt ]; then
  cmake -S . -B build
else
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMJ_TESTS=OFF -DMJ_BENCH=OFF
fi
cmake --build build -j "$(nproc)" --target mj-table mj-standin mj-videorelay

# The client keeps its video setting beside the program.
setting=build/bin/vidiosetting.ini
rundir=$(mktemp -d "${TMPDIR:-/tmp}/mj-run.XXXXXX")
standin=""
relay=""

# Sets the key of section [vidiosetting] in the setting file to a value, or
# removes the key when the value is empty (the file's lines end in CR LF).
video_setting() {
  local key=$1 value=$2
  [ -f "$setting" ] || printf '[vidiosetting]\r\nvidiovalue=1\r\n' >"$setting"
  awk -v key="$key" -v value="$value" '
    { sub(/\r$/, "") }
    /^\[/ {
      if (insec && !done && value != "") { print key "=" value; done = 1 }
      insec = (tolower($0) == "[vidiosetting]")
    }
    insec && index($0, key "=") == 1 { if (value != "") print key "=" value; done = 1; next }
    { print }
    END {
      if (!done && value != "") {
        if (!insec) print "[vidiosetting]"
        print key "=" value
      }
    }' "$setting" | sed 's/$/\r/' >"$rundir/setting.new"
  cat "$rundir/setting.new" >"$setting"
}

# Ends the stand-in and the relay, takes the relay's certificate out of the
# setting and keeps only the logs of the run's folder.
finish() {
  [ -n "$standin" ] && kill "$standin" 2>/dev/null || true
  [ -n "$relay" ] && kill "$relay" 2>/dev/null || true
  video_setting relaycafile "" || true
  find "$rundir" -mindepth 1 ! -name '*.log' -delete 2>/dev/null || true
  echo "the run's logs stay in $rundir"
}
trap finish EXIT

# The stand-in logs every frame (RECV, SEND) to its log; the terminal gets
# the lines a person reads: connections, rounds settled and played, faults.
# The stand-in and the filter of its lines ignore the terminal's Ctrl+C, so
# they log the client's leaving to the end (the end of the run stops them).
portfile="$rundir/standin.port"
log="$rundir/standin.log"
build/bin/mj-standin --port 0 --port-file "$portfile" --script "$script" "${serve[@]}" 9>&- \
  > >(trap '' INT; tee "$log" | grep --line-buffered -v '^\(RECV\|SEND\|PORT\|HTTP\) ' | sed -u 's/^/stand-in: /') &
standin=$!
for _ in $(seq 1 50); do [ -s "$portfile" ] && break; sleep 0.1; done
port=$(cat "$portfile")
echo "stand-in on port $port, playing $script; its frames go to $log"

# The video relay on the stand-in's host: port 8888, or a free port when 8888
# is taken (the client is then told with its test switch). It makes a
# certificate for this run in the run folder; the client trusts it through
# its setting. It runs in a session of its own, so the terminal's Ctrl+C
# does not end it under the client (the end of the run does).
start_relay() {
  : >"$rundir/relay.out"
  TMPDIR="$rundir" setsid build/bin/mj-videorelay --port "$1" >"$rundir/relay.out" 2>"$rundir/relay.log" 9>&- &
  relay=$!
  for _ in $(seq 1 300); do
    grep -q '^\(PORT\|FAIL\) ' "$rundir/relay.out" && break
    kill -0 "$relay" 2>/dev/null || break
    sleep 0.1
  done
  grep -q '^PORT ' "$rundir/relay.out"
}
if ! start_relay 8888; then
  kill "$relay" 2>/dev/null || true
  start_relay 0 || { echo "the video relay did not start:"; cat "$rundir/relay.out" "$rundir/relay.log"; exit 1; }
fi
relayport=$(sed -n 's/^PORT //p' "$rundir/relay.out")
[ "$relayport" = 8888 ] || export MJ_TEST_VIDEO_PORT="$relayport"
video_setting relaycafile "$(sed -n 's/^CERT //p' "$rundir/relay.out")"
echo "video relay on port $relayport"
if [ "$relayport" = 8888 ]; then
  echo "(it holds port 8888 for the whole machine: until the run ends, any other client with video on whose game server is this machine meets this relay)"
fi

# Without a camera a seated client sends a test pattern instead (a watching
# client opens no camera).
if [ "$room" != watch ] && ! compgen -G '/dev/video*' >/dev/null; then
  echo "no camera found: the client sends a test pattern"
  export MJ_TEST_CAMERA=pattern
fi

# The lobby's line: 15 fields, each closed by '$' (see README). Watching: the
# first five fields and the number of the player watched (watch.script's
# laozhang), without the closing '$'.
if [ "$room" = watch ]; then
  line="player1\$token123\$127.0.0.1\$${port}\$Table 1\$100003"
else
  line="player1\$token123\$127.0.0.1\$${port}\$Table 1\$0\$\$0\$\$\$1\$\$Mahjong table 1\$0\$0\$"
fi
# Waits for the process PID and exits with its status. A signal's trap ends
# a wait early, so it waits again until the process is gone.
wait_until_gone() {
  local status=0
  while :; do
    wait "$1" && status=0 || status=$?
    kill -0 "$1" 2>/dev/null || break
  done
  exit "$status"
}

if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  # A virtual screen of 1280 x 1024: the table window at its full size. The
  # client runs inside xvfb-run, which knows the display it took, in a
  # session of its own: the terminal's Ctrl+C would also end Xvfb under the
  # client, so this script passes it to the client alone, which leaves the
  # table and ends; xvfb-run then ends Xvfb.
  # Its display is the first number from 99 up that neither an X socket nor
  # a lock file names: a socket left by a server that has gone, without its
  # lock, still draws the clients set to that display, which would meet
  # this run's Xvfb (xvfb-run -a looks at the locks alone).
  clientpid="$rundir/client.pid"
  xdisplay=99
  while [ -e "/tmp/.X11-unix/X$xdisplay" ] || [ -e "/tmp/.X$xdisplay-lock" ]; do
    xdisplay=$((xdisplay + 1))
  done
  setsid xvfb-run -n "$xdisplay" -a -s "-screen 0 1280x1024x24" bash -c '
    echo "no display found: the client runs on the virtual display $DISPLAY (Xvfb, 1280 x 1024)."
    echo "To see and click it, run this from another terminal (x11vnc, installed by tools/setup.sh), then a VNC viewer on localhost:5900:"
    echo "  x11vnc -display $DISPLAY -auth $XAUTHORITY -localhost -nopw -forever"
    echo "(-localhost: the viewer runs on this machine; from another one, through an SSH tunnel: ssh -L 5900:localhost:5900 <this machine>, then its viewer on localhost:5900)"
    echo "Ctrl+C here ends the client, the stand-in and the relay."
    echo $$ >"$0"
    exec "$@"' "$clientpid" build/bin/mj-table "$line" 9>&- &
  xvfb=$!
  pass_on() { [ -s "$clientpid" ] && kill -"$1" "$(cat "$clientpid")" 2>/dev/null || true; }
  trap 'pass_on INT' INT
  trap 'pass_on TERM' TERM HUP
  wait_until_gone "$xvfb"
else
  # The terminal's Ctrl+C reaches the client itself (it is in this script's
  # process group); SIGTERM and SIGHUP to this script are passed on to it,
  # so that it leaves the table before the stand-in and the relay end.
  echo "Ctrl+C here, or the exit button of the table, ends the client, the stand-in and the relay."
  build/bin/mj-table "$line" 9>&- &
  client=$!
  trap : INT
  trap 'kill -TERM "$client" 2>/dev/null || true' TERM HUP
  wait_until_gone "$client"
fi
