#!/usr/bin/env bash
# Compares the library's thumbnail loads with libvips' vipsthumbnail over the same folder of
# 200 copies of a 12-megapixel JPEG, on one thread and on every core. The library loads each
# file at an eighth (bench/thumbnail_bench, threads taking the next file); vipsthumbnail makes
# a 128-pixel thumbnail of each (--size 128: it too decodes at an eighth, then shrinks that
# to 128 pixels and writes it). Prints medians and ratios (library / tool; below 1 means the
# library is faster); it neither passes nor fails.
#
# "The same number of threads" for vipsthumbnail is given two ways on every core: the files
# split among one process per core, each with VIPS_CONCURRENCY=1 (as the library splits
# files among threads), and one process over all the files with VIPS_CONCURRENCY set to the
# number of cores. The tool's times are whole processes, start-up included.
#
# Builds bench/thumbnail_bench in Release (KORVO_BENCH_BUILD, default build-bench) unless it
# is there, and installs vipsthumbnail (libvips-tools) and hyperfine with apt-get when
# missing. The files go to a temporary folder, removed at the end.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KORVO_BENCH_BUILD:-$root/build-bench}
runs=${KORVO_BENCH_RUNS:-3}
cores=$(nproc)

source "$root/bench/bench_tools.sh"
missing=()
command -v vipsthumbnail >/dev/null || missing+=(libvips-tools)
command -v hyperfine >/dev/null || missing+=(hyperfine)
install_packages "${missing[@]}"
build_bench thumbnail_bench

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export KORVO_THUMBNAIL_BENCH_DIR=$work/pictures
mkdir -p "$work/out"

# The benchmark makes the files before it times anything.
"$build/bench/thumbnail_bench" --benchmark_repetitions="$runs" \
  --benchmark_report_aggregates_only=true --benchmark_format=csv >"$work/library.csv" 2>/dev/null
library_ms() {  # median in milliseconds: threads argument (0 for every core)
  awk -F, -v name="\"BM_Thumbnails200Files/threads:$1/real_time_median\"" \
    '$1 == name { print $3 }' "$work/library.csv"
}

# Median wall time in milliseconds of a shell command line.
time_ms() {
  if command -v hyperfine >/dev/null; then
    hyperfine --warmup 1 --runs "$runs" --export-json "$work/t.json" "$1" >/dev/null 2>&1 &&
      awk -F: '/"median"/ { gsub(/[ ,]/, "", $2); printf "%.1f", $2 * 1000; exit }' "$work/t.json"
  else
    for _ in $(seq "$runs"); do
      local start end
      start=$(date +%s%N)
      bash -c "$1" >/dev/null 2>&1
      end=$(date +%s%N)
      echo $(((end - start) / 1000))
    done | sort -n | awk '{ a[NR] = $1 } END { printf "%.1f", a[int((NR + 1) / 2)] / 1000 }'
  fi
}

row() {  # label, library ms, tool ms
  awk -v l="$1" -v a="$2" -v b="$3" 'BEGIN {
    printf "%-44s %10.1f %10.1f %7.2f\n", l, a, b, (b > 0 ? a / b : 0) }'
}

files=$(ls "$KORVO_THUMBNAIL_BENCH_DIR"/*.jpg | wc -l)
echo "$files copies of a 12-megapixel JPEG at an eighth, median of $runs runs, $cores cores"
printf '%-44s %10s %10s %7s\n' "threads" "library ms" "vips ms" "ratio"
if ! command -v vipsthumbnail >/dev/null; then
  echo "(vipsthumbnail is not available: library only)"
  echo "1 thread: $(library_ms 1) ms; $cores threads: $(library_ms 0) ms"
  exit 0
fi
out="$work/out/%s.v"
row "1 thread" "$(library_ms 1)" \
  "$(time_ms "VIPS_CONCURRENCY=1 vipsthumbnail --size 128 -o '$out' '$KORVO_THUMBNAIL_BENCH_DIR'/*.jpg")"
per_process=$(((files + cores - 1) / cores))
row "$cores threads (vips: $cores processes)" "$(library_ms 0)" \
  "$(time_ms "ls '$KORVO_THUMBNAIL_BENCH_DIR'/*.jpg | VIPS_CONCURRENCY=1 xargs -P $cores -n $per_process vipsthumbnail --size 128 -o '$out'")"
row "$cores threads (vips: 1 process, $cores threads)" "$(library_ms 0)" \
  "$(time_ms "VIPS_CONCURRENCY=$cores vipsthumbnail --size 128 -o '$out' '$KORVO_THUMBNAIL_BENCH_DIR'/*.jpg")"
