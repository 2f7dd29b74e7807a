#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer, runs every test, runs the concurrency tests again under
# ThreadSanitizer, then runs each fuzz target briefly while it compiles the image library as a
# distribution does (-O2 -g). Every phase prints its time; every build goes through ccache
# (scripts/deps.sh) and prints the cache's statistics before and after.
# A compiler warning is an error in every build made here, and a build that prints a warning
# (the linker's too) fails the run.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
korvo_install_packages
korvo_use_ccache

jobs=$(nproc)
build=${KORVO_TEST_BUILD:-build-test}

phase_start=$SECONDS
phase_done() {
  echo "== phase $1: $((SECONDS - phase_start)) s"
  phase_start=$SECONDS
}

# Debug information as line tables only: the sanitizers' reports still name every frame's file
# and line, while objects and executables shrink several-fold, so links take a fraction of the
# time and a build folder a fraction of the disk.
# The sanitizer build is optimised lightly (-O1, as the sanitizers' own guides advise): the
# checks are the same, while unoptimised the window tests took up to 1.8 times as long. The
# test and benchmark programs' own code is compiled unoptimised (korvo_compile_quickly): it is
# most of what this build compiles and little of what its tests run. The test files a folder
# declares OPTIMISED, whose cases spend their time in the test's own code, are compiled at this
# -O1 instead. ARCHITECTURE.md's table of what this build does differently lists every such case.
debug_info=("-DCMAKE_C_FLAGS_DEBUG=-O1 -g1" "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1"
            "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"
            "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG")

# Every build here makes a compiler's warnings errors: an object that warns is never written,
# so the next run compiles it again and fails again (ninja passes over what it has made).
warnings_fail=(-DCMAKE_COMPILE_WARNING_AS_ERROR=ON)

# What the run writes for itself (build logs, fuzzing logs) goes here and is removed however the
# run ends.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# korvo_build <folder> [cmake --build arguments...]: builds, and fails when the build failed or
# printed a warning, listing them. The compiler's warnings are errors already (above), so what
# is left to show here is the linker's, which no option makes errors, and any other tool's.
korvo_build() {
  local folder=$1 log=$scratch/build.log warnings status=0
  shift
  korvo_ccache_stats "before building $folder"
  cmake --build "$folder" -j "$jobs" "$@" 2>&1 | tee "$log" || status=$?
  korvo_ccache_stats "after building $folder"
  [ "$status" = 0 ] || exit "$status"
  warnings=$(grep -c 'warning:' "$log" || true)
  if [ "$warnings" != 0 ]; then
    echo "The build of $folder printed $warnings warnings; the tests need none:" >&2
    grep -A3 'warning:' "$log" >&2
    exit 1
  fi
}

# The image library compiled once as a distribution compiles it: no build type, its flags from
# the environment (-O2 -g), no sanitizers. The sanitizers' own code hides some of the
# optimiser's warnings (a value that may be read before it is set) from the other builds here,
# and a warning is an error in this build as in every other. The library's objects only:
# linking would compile the platform library as well, which the other builds compile. It runs
# beside the fuzzers (below), which fuzz for a set time whatever share of the cores they get:
# only their replay of the seeds waits for the cores, so it adds about three quarters of what it
# takes as a phase of its own, which it is when the fuzzers are skipped.
distribution_build=${build}-distribution
korvo_distribution_build() {
  CFLAGS="-O2 -g" CXXFLAGS="-O2 -g" cmake -S . -B "$distribution_build" -G Ninja \
    -DKORVO_TESTS=OFF -DKORVO_BENCH=OFF "${warnings_fail[@]}" "${korvo_cmake_launcher[@]}" \
    >/dev/null || return 1
  # The loops files are compiled at -O3 there too, after the environment's -O2
  # (imagelib/CMakeLists.txt).
  scripts/check-loops-compiled-at-o3.sh "$distribution_build/compile_commands.json" || return 1
  local objects
  mapfile -t objects < <(ninja -C "$distribution_build" -t targets all |
    sed -n 's|^\(imagelib/CMakeFiles/[^/]*\.dir/.*\.o\): .*|\1|p')
  if [ ${#objects[@]} = 0 ]; then
    echo "The build in $distribution_build lists no objects of the image library."
    return 1
  fi
  korvo_build "$distribution_build" --target "${objects[@]}"
}

# The program's own libraries are shared here: each test program then links only its own code.
# clang compiles this build: the same sanitizers' checks (its UndefinedBehaviorSanitizer checks a
# few more kinds), its own warnings made errors, in a little over half the time GCC took for the
# same objects. GCC's warnings still fail the run for the libraries the ThreadSanitizer build
# compiles, optimised, and for the image library's distribution build: both are GCC's.
# The fuzz targets (below) are built here too, linked to this build's libraries: a build of their
# own compiled those libraries a second time. The libraries that hold the parsers they fuzz
# carry libFuzzer's coverage counters, and only those (fuzz/CMakeLists.txt): the tests of the
# others run without paying for them.
fuzz_targets=(-DKORVO_FUZZ=ON)
[ "${KORVO_SKIP_FUZZ:-0}" = 1 ] && fuzz_targets=(-DKORVO_FUZZ=OFF)
# CMake keeps the compiler a build folder was first configured with and ignores CC and CXX
# afterwards: a folder an earlier run made with GCC is made again, or it would stay GCC's.
if [ -f "$build/CMakeCache.txt" ] &&
   ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++$' "$build/CMakeCache.txt"; then
  echo "$build was configured with another compiler than clang: it is made again."
  rm -rf "$build"
fi
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKORVO_SANITIZE=ON -DKORVO_BENCH=ON \
  -DKORVO_SHARED_LIBRARIES=ON "${fuzz_targets[@]}" "${debug_info[@]}" "${warnings_fail[@]}" \
  "${korvo_cmake_launcher[@]}"
phase_done configure
korvo_build "$build"
phase_done "AddressSanitizer build"

# Each test executable is one ctest test; its cases run inside it.
# Allocation and free stacks are kept 16 frames deep (30 by default): a report still shows
# the allocating code and its callers well into the program, and the slowest window tests,
# which allocate the most, run a quarter to a third faster.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1:malloc_context_size=16
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure -j "$jobs"
phase_done ctest

# ThreadSanitizer: the concurrency tests once more, in a build of their own that makes only
# their programs. The test files that start threads (or set the image library's thread count)
# are declared THREADED in their folder's korvo_add_tests; within them, the cases that say
# "Thread" in their name are the concurrency tests. The ctest test
# test_files.threaded_ones_are_declared fails when a file that uses threads is not declared, or
# a case of one that starts threads or sets the thread count does not say "Thread".
# Tests that run Qt are left to the AddressSanitizer run (THREADED_WITH_QT): Qt is not built
# for ThreadSanitizer, whose reports then show Qt's own worker threads racing through locks it
# cannot see.
if [ "${KORVO_SKIP_TSAN:-0}" != 1 ]; then
  tsan_build=${build}-tsan
  tsan_flags=-fsanitize=thread
  cmake -S . -B "$tsan_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVO_BENCH=OFF \
    -DCMAKE_C_FLAGS="$tsan_flags" -DCMAKE_CXX_FLAGS="$tsan_flags" \
    -DCMAKE_EXE_LINKER_FLAGS="$tsan_flags" -DCMAKE_SHARED_LINKER_FLAGS="$tsan_flags" \
    -DCMAKE_MODULE_LINKER_FLAGS="$tsan_flags" -DKORVO_TEST_UNITS=OFF "${debug_info[@]}" \
    "${warnings_fail[@]}" "${korvo_cmake_launcher[@]}" >/dev/null
  korvo_build "$tsan_build" --target korvo_thread_tests
  scripts/check-loops-compiled-at-o3.sh "$tsan_build/compile_commands.json"
  phase_done "ThreadSanitizer build"
  # None listed means the list itself went wrong: say so rather than pass without them.
  if [ ! -s "$tsan_build/thread_tests.txt" ]; then
    echo "No test files were declared to start threads." >&2
    exit 1
  fi
  # tsan_one <program> <file>: the file's concurrency cases; prints what they printed, and
  # fails when they failed or when none ran. The files run nproc side by side: much of each
  # case is one thread's work.
  tsan_one() {
    local program=$1 file=$2 log status=0
    log=$(mktemp)
    TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 "$program" --test_file="$file" \
      --gtest_filter='*Thread*' --gtest_brief=1 </dev/null >"$log" 2>&1 || status=$?
    echo "ThreadSanitizer: $file"
    cat "$log"
    # The program fails when the file has no case, or none that says "Thread" (its filter
    # then picks none); a summary without a case that passed means that each one it ran was
    # skipped.
    if [ "$status" != 0 ]; then
      echo "$file failed under ThreadSanitizer ($status)."
    elif ! grep -q '^\[  PASSED  \] [1-9]' "$log"; then
      echo "ThreadSanitizer ran no case of $file."
      status=1
    fi
    rm -f "$log"
    return "$status"
  }
  export -f tsan_one
  xargs -a "$tsan_build/thread_tests.txt" -r -P "$jobs" -L 1 bash -c 'tsan_one "$1" "$2"' _
  phase_done "ThreadSanitizer run"
fi

# libFuzzer: a short run of every target from its seed corpus (every seed runs first, so a
# seed that fails fails the run), built in the sanitizer build above, nproc targets side by
# side.
if [ "${KORVO_SKIP_FUZZ:-0}" != 1 ]; then
  fuzz_logs=$scratch/fuzz
  mkdir "$fuzz_logs"
  # Seven seconds a target: every seed still runs first, and the run pays for the distribution
  # build beside it and the newer window tests out of the search time, not on top of it.
  export KORVO_FUZZ_SECONDS=${KORVO_FUZZ_SECONDS:-7} fuzz_logs
  # fuzz_one <target>: fuzzes from the target's seeds in a scratch folder (libFuzzer adds what
  # it finds to the first folder it is given); prints the target's log only when it fails.
  fuzz_one() {
    local target=$1 name work status=0
    name=$(basename "$target")
    name=${name#fuzz_}
    work=$(mktemp -d)
    local seeds=()
    [ -d "fuzz/corpus/$name" ] && seeds=("fuzz/corpus/$name")
    "$target" -max_total_time="$KORVO_FUZZ_SECONDS" -timeout=10 -rss_limit_mb=4096 \
      -print_final_stats=0 -close_fd_mask=3 "$work" "${seeds[@]}" >"$fuzz_logs/$name.log" 2>&1 ||
      status=$?
    rm -rf "$work"
    if [ "$status" != 0 ]; then
      echo "fuzzing $name failed ($status):"
      cat "$fuzz_logs/$name.log"
      return 1
    fi
    echo "fuzzed $name"
  }
  export -f fuzz_one
  # A run that stops early waits for the distribution build before its scratch folder goes.
  korvo_distribution_build >"$scratch/distribution.log" 2>&1 &
  distribution=$!
  trap 'wait "$distribution" || true; rm -rf "$scratch"' EXIT
  find "$build/fuzz" -maxdepth 1 -type f -name 'fuzz_*' -perm -u+x | sort |
    xargs -r -P "$jobs" -I{} bash -c 'fuzz_one "$1"' _ {}
  status=0
  wait "$distribution" || status=$?
  echo "The image library built as a distribution builds it, beside the fuzzers:"
  cat "$scratch/distribution.log"
  [ "$status" = 0 ] || exit "$status"
  phase_done "fuzz runs and the distribution build of the image library"
else
  korvo_distribution_build
  phase_done "distribution build of the image library"
fi
echo "All tests passed."
