#!/usr/bin/env bash
# update-test-costs.sh [build folder]: writes cmake/test_costs.txt, which gives ctest each test's
# cost (cmake/KorvoTargets.cmake), from the seconds each test took in the folder's last ctest
# run (ctest's own record, Testing/Temporary/CTestCostData.txt). Run it after a whole ctest run
# of the sanitizer build (./test.sh, default folder build-test), on a machine at rest.
# Fails when the folder holds no such record.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-test}
record=$build/Testing/Temporary/CTestCostData.txt
if [ ! -s "$record" ]; then
  echo "$record holds no test times: run ctest in $build first." >&2
  exit 1
fi
{
  echo "# Seconds each test took in a ctest run of the sanitizer build: ctest -j starts the"
  echo "# longest first. Written by scripts/update-test-costs.sh."
  # The record's lines are "<test> <runs> <average seconds>" up to a line "---".
  sed '/^---/q' "$record" | awk 'NF == 3 { printf "%s %.1f\n", $1, $3 }' | LC_ALL=C sort
} >cmake/test_costs.txt.new
mv cmake/test_costs.txt.new cmake/test_costs.txt
