#!/usr/bin/env bash
# Takes every picture in docs/ again with the tools that make them (the
# screenshot tools and the art preview), all in the build tree build/, where
# it turns the tests on (end-to-end and widget tests take several of the
# pictures) and leaves the tree's other options as they are. Run it after a change
# that alters what the pictures show, look at them and commit them.
#
# Each tool's output goes to build/docs-pictures/<tool>.log; the terminal
# gets one line a tool with its time. It stops with exit status 1 when a
# tool fails (the end of its log is shown), when a picture in docs/ was not
# taken again (no tool makes it), or when a tool left a picture in docs/
# that git does not track.
set -euo pipefail
cd "$(dirname "$0")/.."

# tools/run.sh builds and runs in build/ too: one of the two at a time.
mkdir -p build
exec 9>build/.run.lock
if ! flock -n 9; then
  echo "tools/run.sh or tools/docs-pictures.sh already runs from this checkout (both build and run in build/): end it first" >&2
  exit 1
fi

jobs=${MJ_JOBS:-$(nproc)}
logs=build/docs-pictures
start=$(date +%s)
mkdir -p "$logs"
stamp="$logs/.start"
touch "$stamp"
untracked() { git ls-files --others --exclude-standard -- docs; }
untracked_before=$(untracked)

# One build of what the tools run, configured as the tools configure it;
# each tool's own build then has nothing left to do.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMJ_TESTS=ON >"$logs/configure.log"
echo "building the tools and the tests that take the pictures (-j$jobs) ..."
cmake --build build -j "$jobs" --target mj-table mj-standin mj-artpreview mj-tablesnap mj-chromesnap \
  mj-resultsnap mj-inputsnap mj-chestsnap mj-rewardsnap test_app_ui test_social_ui test_rewards_ui \
  >"$logs/build.log" || { tail -n 40 "$logs/build.log"; exit 1; }

tools=(tools/art-preview.sh tools/*-screenshot.sh tools/*-screenshots.sh)
for tool in "${tools[@]}"; do
  name=$(basename "$tool" .sh)
  t0=$(date +%s)
  if ! MJ_ART_BUILD=build bash "$tool" >"$logs/$name.log" 2>&1; then
    tail -n 40 "$logs/$name.log"
    echo "docs-pictures: $tool failed (its output: $logs/$name.log)"
    exit 1
  fi
  echo "$tool: $(($(date +%s) - t0)) s"
done

status=0
for pic in docs/*.png; do
  if [ ! "$pic" -nt "$stamp" ]; then
    echo "docs-pictures: $pic was not taken again: no tool here makes it"
    status=1
  fi
done
left=$(comm -13 <(echo "$untracked_before") <(untracked))
if [ -n "$left" ]; then
  echo "docs-pictures: the tools left pictures that git does not track:"
  echo "$left" | sed 's/^/  /'
  status=1
fi
[ "$status" -eq 0 ] || exit 1
echo "docs-pictures: every picture in docs/ taken again in $(($(date +%s) - start)) s; look at them (git status docs) before committing"
