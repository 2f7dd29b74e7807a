#!/usr/bin/env bash
# Tells whether this checkout's library scales, distorts, dodges and burns pictures to the same
# bytes as the library of an earlier commit: bench/scaled_pixels_digest prints a digest per case
# (random pictures of many sizes; every filter; every dodge and burn curve, strength and form
# of Effect mask; at each thread count) once with this checkout's library and once with the
# commit's, and the two lists are compared. Prints the cases that differ and
# a closing line; exits 1 when any case differs, or when one library's results depend on the
# thread count.
#
#   bench/compare_scaled_pixels.sh COMMIT [THREADS...]
#
# THREADS default to 1 and the processors this process may run on. The program and this
# checkout's library are built in Release under KORVO_BENCH_BUILD (default build-types/release);
# the commit's library is built from its sources unpacked under build-types/<commit>/src, the
# place bench/compare_build_types.sh builds it too.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
[ $# -ge 1 ] || { echo "usage: $0 COMMIT [THREADS...]" >&2; exit 2; }
rev=$(git -C "$root" rev-parse --short "$1^{commit}")
shift
threads=("$@")
[ ${#threads[@]} -gt 0 ] || threads=(1 "$(nproc)")
build=${KORVO_BENCH_BUILD:-$root/build-types/release}
folder=$root/build-types
source "$root/bench/bench_tools.sh"
source "$root/scripts/deps.sh"
korvo_use_ccache

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVO_SANITIZE=OFF \
  -DKORVO_TESTS=OFF -DKORVO_BENCH=ON "${korvo_cmake_launcher[@]}" >/dev/null
cmake --build "$build" -j "${KORVO_BUILD_JOBS:-3}" --target scaled_pixels_digest >&2
# Built for its library only: the program path it prints is not used.
build_bench_at "$rev" "$folder/$rev" pelorix >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
"$build/bench/scaled_pixels_digest" "${threads[@]}" >"$work/here" || status=1
LD_LIBRARY_PATH=$folder/$rev/src/build-release/imagelib${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH} \
  "$build/bench/scaled_pixels_digest" "${threads[@]}" >"$work/then" || status=1
grep -h "threads differ" "$work/here" "$work/then" || true
if ! diff "$work/then" "$work/here" >"$work/diff"; then
  grep '^[<>]' "$work/diff"
  status=1
fi
echo "$(wc -l <"$work/here") cases at threads ${threads[*]}:" \
  "$(grep -c '^>' "$work/diff" || true) differ from $rev"
exit "$status"
