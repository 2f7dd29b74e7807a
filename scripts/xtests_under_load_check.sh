#!/usr/bin/env bash
# xtests_under_load_check.sh <build folder> [runs] [ctest regex] [cores]
# Runs the real-X tests of a build folder again and again, each run alone on a few cores that
# stress-ng keeps busy all the while, as a busy CI machine runs them, and counts the red runs.
# A test that waits for a time rather than for the state it needs turns red here first. The
# build is any configured with tests: the sanitizer build test.sh makes, or an optimised one
# (-DCMAKE_BUILD_TYPE=Release), whose faster code meets other orders of events.
# runs: how many times (10); ctest regex: which tests ("" or none: every test on a real X
# server, those labelled real_x); cores: how many cores the tests and the load share (2), the
# first ones this script may use. Prints each red run's failures, then the runs and the red ones;
# fails when one was red. Not a ctest: it takes many minutes and loads the machine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:?"usage: $0 <build folder> [runs] [ctest regex] [cores]"}
runs=${2:-10}
regex=${3:-}
count=${4:-2}
build=$(cd "$build" && pwd)

source "$root/scripts/deps.sh"
korvo_install_packages

# The first `count` cores of those this script may run on.
cores=()
IFS=, read -ra ranges <<<"$(taskset -pc $$ | sed 's/.*: //')"
for range in "${ranges[@]}"; do
  for core in $(seq "${range%-*}" "${range#*-}"); do
    [ ${#cores[@]} -lt "$count" ] && cores+=("$core")
  done
done
list=$(IFS=,; echo "${cores[*]}")
if [ -n "$regex" ]; then
  chosen=(-R "$regex")
else
  chosen=(-L '^real_x$')
  regex="every real-X test"
fi
tests=$(ctest --test-dir "$build" -N "${chosen[@]}" | grep -c 'Test *#' || true)
if [ "$tests" = 0 ]; then
  echo "No test of $build matches $regex." >&2
  exit 1
fi

work=$(mktemp -d)
load=
cleanup() {
  if [ -n "$load" ]; then
    kill "$load" 2>/dev/null || true
    wait "$load" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

echo "$runs runs of $regex ($tests tests) in $build on cores $list, kept busy by stress-ng"
red=0
for run in $(seq 1 "$runs"); do
  stress-ng --cpu "${#cores[@]}" --taskset "$list" --quiet &
  load=$!
  status=0
  started=$SECONDS
  taskset -c "$list" ctest --test-dir "$build" "${chosen[@]}" -j 1 --output-on-failure \
    >"$work/run.log" 2>&1 || status=$?
  kill "$load" 2>/dev/null || true
  wait "$load" 2>/dev/null || true
  load=
  if [ "$status" = 0 ]; then
    echo "run $run: green ($((SECONDS - started)) s)"
  else
    red=$((red + 1))
    echo "run $run: red ($((SECONDS - started)) s)"
    grep -E 'Failure$|^Value of|Actual|^Expected|waited|Google Test trace|^/.*: [a-z_]+$|\*\*\*|Timeout|the X focus on' \
      "$work/run.log" | sed 's/^/    /' | head -60
  fi
done
echo "runs: $runs, red: $red"
[ "$red" = 0 ]
