#!/usr/bin/env bash
# Installs what is missing, builds the client twice (a normal tree and a
# clang AddressSanitizer + UndefinedBehaviorSanitizer tree) and runs every
# test in both, then runs each fuzz target briefly. A test that fails is run
# once more on its own: when it passes then, it is named as FLAKY and the
# run goes on; when it fails again, the script stops and exits 1. A build
# that fails, or a fuzz target that finds a fault, also exits 1; all passed
# ends with "all trees passed" and exit 0.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/setup.sh

JOBS=$(nproc)
FUZZ_SECONDS=${MJ_FUZZ_SECONDS:-5}
export QT_QPA_PLATFORM=offscreen

# Runs the tests of one tree. A test that fails is run once more on its
# own, and the ones that pass then are named as flaky: a run that needed
# this is a fault to find, never a pass to rely on. When any
# fails again, the script stops there (what comes after it, named by 'rest',
# does not run) and says which tests failed, after their output.
run_tests() {
  local tree=$1 label=$2 rest=$3
  if ctest --test-dir "$tree" -j "$JOBS" --output-on-failure --no-tests=error; then
    return 0
  fi
  local failed
  failed=$(sed 's/^[0-9]*:/  /' "$tree/Testing/Temporary/LastTestsFailed.log" 2>/dev/null || true)
  echo "== $label: these tests failed; each runs once more on its own:"
  echo "$failed"
  if [ -n "$failed" ] && ctest --test-dir "$tree" --rerun-failed --output-on-failure --no-tests=error; then
    echo "== $label: FLAKY, passed on the second run:"
    echo "$failed"
    return 0
  fi
  # The second run's list holds those that failed again; the others of the
  # first list passed on their second run and are named as flaky too.
  local again passed
  again=$(sed 's/^[0-9]*:/  /' "$tree/Testing/Temporary/LastTestsFailed.log" 2>/dev/null || true)
  passed=$(comm -23 <(printf '%s\n' "$failed" | sort) <(printf '%s\n' "$again" | sort) | sed '/^$/d')
  if [ -n "$passed" ]; then
    echo "== $label: FLAKY, passed on the second run:"
    echo "$passed"
  fi
  echo "== $label: these tests FAILED:"
  echo "${again:-  (see the list above)}"
  echo "stopped after the $label; $rest did not run"
  exit 1
}

echo "== normal tree"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMJ_TESTS=ON -DMJ_BENCH=ON
cmake --build build -j "$JOBS"
run_tests build "normal tree" "the sanitizer tree and the fuzz targets"

echo "== sanitizer tree"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_COMPILER=clang++ -DMJ_SANITIZE=ON -DMJ_FUZZ=ON -DMJ_BENCH=OFF -DMJ_TESTS=ON
cmake --build build-asan -j "$JOBS"
run_tests build-asan "sanitizer tree" "the fuzz targets"

echo "== fuzz targets (${FUZZ_SECONDS}s each)"
corpus_root=$(mktemp -d)
trap 'rm -rf "$corpus_root"' EXIT
for fz in build-asan/bin/fuzz_*; do
  [ -x "$fz" ] || continue
  name=$(basename "$fz")
  mkdir -p "$corpus_root/$name"
  seeds="fuzz/corpus/${name#fuzz_}"
  args=("$corpus_root/$name")
  [ -d "$seeds" ] && args+=("$seeds")
  echo "-- $name"
  "$fz" -max_total_time="$FUZZ_SECONDS" -print_final_stats=0 "${args[@]}" 2>&1 | tail -n 3
  [ "${PIPESTATUS[0]}" -eq 0 ] || { echo "fuzz target $name failed"; exit 1; }
done
echo "all trees passed"
