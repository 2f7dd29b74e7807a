#!/usr/bin/env bash
# Compares the library's TIFF reading and writing with libtiff's tiffcp on the same
# uncompressed 12-megapixel RGB file in one run: tiffcp reads the file and writes an
# uncompressed copy; the library's figure is one load plus one save of the same picture.
# Prints medians and the ratio; it neither passes nor fails.
#
# Builds bench/tiff_bench in Release (KORVO_BENCH_BUILD, default build-bench) unless it is
# there, and installs tiffcp (libtiff-tools) and hyperfine with apt-get when missing.
# tiffcp's times are whole processes (start-up included); the library's are calls inside one
# process. The library's save flushes the file to disk before it renames it into place;
# tiffcp does not flush, so the write figures differ by that flush as well.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KORVO_BENCH_BUILD:-$root/build-bench}
export KORVO_TIFF_BENCH_FILE=${KORVO_TIFF_BENCH_FILE:-/tmp/korvo-tiff-bench-12mp.tif}
runs=${KORVO_BENCH_RUNS:-10}

source "$root/bench/bench_tools.sh"
missing=()
command -v tiffcp >/dev/null || missing+=(libtiff-tools)
command -v hyperfine >/dev/null || missing+=(hyperfine)
install_packages "${missing[@]}"
command -v tiffcp >/dev/null || { echo "tiffcp is not available; nothing to compare"; exit 0; }

build_bench tiff_bench

work=$(mktemp -d)
copy=$(dirname "$KORVO_TIFF_BENCH_FILE")/korvo-tiff-bench-tiffcp-$$.tif
trap 'rm -rf "$work" "$copy"' EXIT

# The benchmark writes the picture first, then reads it and writes it.
"$build/bench/tiff_bench" --benchmark_repetitions="$runs" --benchmark_report_aggregates_only=true \
  --benchmark_format=csv >"$work/library.csv" 2>/dev/null
library_ms() {  # median in milliseconds of one benchmark
  awk -F, -v name="\"$1/real_time_median\"" '$1 == name { print $3 }' "$work/library.csv"
}
read_ms=$(library_ms BM_ReadTiff12Megapixels)
write_ms=$(library_ms BM_WriteTiff12Megapixels)

file=$KORVO_TIFF_BENCH_FILE
if command -v hyperfine >/dev/null; then
  hyperfine -N --warmup 2 --runs "$runs" --export-csv "$work/tiffcp.csv" \
    "tiffcp -c none $file $copy" >/dev/null
  tiffcp_ms=$(awk -F, 'NR == 2 { printf "%.3f", $4 * 1000 }' "$work/tiffcp.csv")
else
  echo "(hyperfine is not available: timing tiffcp with date)"
  tiffcp_ms=$(for _ in $(seq "$runs"); do
    start=$(date +%s%N)
    tiffcp -c none "$file" "$copy"
    end=$(date +%s%N)
    echo $(((end - start) / 1000))
  done | sort -n | awk '{ a[NR] = $1 } END { printf "%.3f", a[int((NR + 1) / 2)] / 1000 }')
fi

echo "Uncompressed 12-megapixel RGB TIFF ($file), median of $runs runs"
awk -v r="$read_ms" -v w="$write_ms" -v t="$tiffcp_ms" 'BEGIN {
  printf "%-28s %10.2f ms\n", "library load", r
  printf "%-28s %10.2f ms\n", "library save (with flush)", w
  printf "%-28s %10.2f ms\n", "library load + save", r + w
  printf "%-28s %10.2f ms\n", "tiffcp -c none", t
  printf "%-28s %10.3f\n", "ratio (library / tiffcp)", (t > 0 ? (r + w) / t : 0)
}'
