#!/usr/bin/env bash
# Compares the library's JPEG load with libjpeg's own djpeg on the same 12-megapixel file in
# one run: full size against `djpeg`, an eighth against `djpeg -scale 1/8`. Both decode with
# the same library, so the ratio shows what the library adds around the decoder. Prints
# medians and ratios; it neither passes nor fails.
#
# Builds bench/jpeg_bench in Release (KORVO_BENCH_BUILD, default build-bench) unless it is
# there, and installs djpeg (libjpeg-turbo-progs) and hyperfine with apt-get when missing.
# djpeg's times are whole processes (start-up included) writing PPM to /dev/null; the
# library's are loads into a bitmap inside one process.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KORVO_BENCH_BUILD:-$root/build-bench}
export KORVO_JPEG_BENCH_FILE=${KORVO_JPEG_BENCH_FILE:-/tmp/korvo-jpeg-bench-12mp.jpg}
runs=${KORVO_BENCH_RUNS:-10}

source "$root/bench/bench_tools.sh"
missing=()
command -v djpeg >/dev/null || missing+=(libjpeg-turbo-progs)
command -v hyperfine >/dev/null || missing+=(hyperfine)
install_packages "${missing[@]}"
command -v djpeg >/dev/null || { echo "djpeg is not available; nothing to compare"; exit 0; }

build_bench jpeg_bench

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The benchmark writes the picture first, then loads it.
"$build/bench/jpeg_bench" --benchmark_repetitions="$runs" --benchmark_report_aggregates_only=true \
  --benchmark_format=csv >"$work/library.csv" 2>/dev/null
library_ms() {  # median in milliseconds for one reduction
  awk -F, -v name="\"BM_LoadJpeg12Megapixels/reduction:$1/real_time_median\"" \
    '$1 == name { print $3 }' "$work/library.csv"
}

file=$KORVO_JPEG_BENCH_FILE
if command -v hyperfine >/dev/null; then
  hyperfine -N --warmup 2 --runs "$runs" --export-csv "$work/djpeg.csv" \
    "djpeg -outfile /dev/null $file" "djpeg -scale 1/8 -outfile /dev/null $file" >/dev/null
  djpeg_ms() {  # median in milliseconds; row 2 is full size, row 3 an eighth
    awk -F, -v row="$1" 'NR == row { printf "%.3f", $4 * 1000 }' "$work/djpeg.csv"
  }
else
  echo "(hyperfine is not available: timing djpeg with date)"
  time_runs() {
    for _ in $(seq "$runs"); do
      local start end
      start=$(date +%s%N)
      djpeg "$@" -outfile /dev/null "$file"
      end=$(date +%s%N)
      echo $(((end - start) / 1000))
    done | sort -n | awk '{ a[NR] = $1 } END { printf "%.3f", a[int((NR + 1) / 2)] / 1000 }'
  }
  full=$(time_runs)
  eighth=$(time_runs -scale 1/8)
  djpeg_ms() { if [ "$1" = 2 ]; then echo "$full"; else echo "$eighth"; fi; }
fi

echo "12-megapixel JPEG ($file), median of $runs runs"
printf '%-10s %12s %12s %8s\n' "reduction" "library ms" "djpeg ms" "ratio"
for pair in "1 2" "8 3"; do
  set -- $pair
  lib=$(library_ms "$1")
  ref=$(djpeg_ms "$2")
  awk -v r="$1" -v a="$lib" -v b="$ref" \
    'BEGIN { printf "%-10s %12.2f %12.2f %8.3f\n", "1/" r, a, b, (b > 0 ? a / b : 0) }'
done
