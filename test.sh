#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer, runs every test, then runs each fuzz target briefly.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
korvo_install_packages

jobs=$(nproc)
build=${KORVO_TEST_BUILD:-build-test}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKORVO_SANITIZE=ON -DKORVO_BENCH=ON
cmake --build "$build" -j "$jobs"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure -j "$jobs"

# libFuzzer: a short run of every target from its seed corpus, built with clang.
if [ "${KORVO_SKIP_FUZZ:-0}" != 1 ]; then
  fuzz_build=${build}-fuzz
  CC=clang CXX=clang++ cmake -S . -B "$fuzz_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKORVO_FUZZ=ON -DKORVO_SANITIZE=ON -DKORVO_TESTS=OFF -DKORVO_BENCH=OFF
  cmake --build "$fuzz_build" -j "$jobs"
  for target in "$fuzz_build"/fuzz/fuzz_*; do
    [ -x "$target" ] || continue
    name=$(basename "$target")
    name=${name#fuzz_}
    work=$(mktemp -d)
    seeds=()
    [ -d "fuzz/corpus/$name" ] && seeds=("fuzz/corpus/$name")
    echo "fuzzing $name"
    "$target" -max_total_time="${KORVO_FUZZ_SECONDS:-10}" -timeout=10 -rss_limit_mb=4096 \
      -print_final_stats=0 -close_fd_mask=3 "$work" "${seeds[@]}"
    rm -rf "$work"
  done
fi
echo "All tests passed."
