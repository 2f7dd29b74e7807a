#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer, runs every test, runs the concurrency tests again under
# ThreadSanitizer, then runs each fuzz target briefly.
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

# ThreadSanitizer: the concurrency tests once more, in a build of their own that makes only
# their executables. A test file that starts threads (or sets the image library's thread
# count) is one; within it, the cases that say "Thread" in their name are the concurrency
# tests. Its target is named after its folder: imagelib/tests/x_test.cpp is imagelib_x_test,
# platform/core/tests/x_test.cpp platform_core_x_test. Tests that run Qt are left to the
# AddressSanitizer run: Qt is not built for ThreadSanitizer, whose reports then show Qt's own
# worker threads racing through locks it cannot see.
if [ "${KORVO_SKIP_TSAN:-0}" != 1 ]; then
  tsan_build=${build}-tsan
  tsan_flags=-fsanitize=thread
  cmake -S . -B "$tsan_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVO_BENCH=OFF \
    -DCMAKE_C_FLAGS="$tsan_flags" -DCMAKE_CXX_FLAGS="$tsan_flags" \
    -DCMAKE_EXE_LINKER_FLAGS="$tsan_flags" -DCMAKE_SHARED_LINKER_FLAGS="$tsan_flags" \
    -DCMAKE_MODULE_LINKER_FLAGS="$tsan_flags" >/dev/null
  tsan_targets=()
  while IFS= read -r source; do
    folder=${source%/tests/*}
    unit=$(basename "$source" .cpp)
    tsan_targets+=("${folder//\//_}_$unit")
  done < <(git grep -lE 'std::(j)?thread|std::async|PELORIX_THREADS' -- '*/tests/*_test.cpp' |
           xargs -r grep -LE '#include <Q|"platform/forms/')
  [ ${#tsan_targets[@]} -gt 0 ] && cmake --build "$tsan_build" -j "$jobs" --target "${tsan_targets[@]}"
  for target in "${tsan_targets[@]}"; do
    executable=$(find "$tsan_build" -type f -name "$target" -perm -u+x | head -n 1)
    echo "ThreadSanitizer: $target"
    TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 "$executable" --gtest_filter='*Thread*' \
      --gtest_brief=1
  done
fi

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
