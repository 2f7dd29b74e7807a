#!/usr/bin/env bash
# Compares the Zoom View window's picture analysis and masked-paint wand with libvips on the
# same 24-megapixel picture: an area analysis of the whole picture with its four histograms
# beside `vips stats` and `vips hist_find`, and a global HSV wand click with its mask preview
# beside the two library calls alone. Prints medians in milliseconds and the ratio window /
# tool (below 1 means the window is faster); it neither passes nor fails.
#
# Builds bench/zoom_view_analysis_bench in Release (KORVO_BENCH_BUILD, default build-bench)
# unless it is there, and installs libvips-tools and hyperfine with apt-get when missing. The
# window's times are calls inside one process on a picture in memory; the tools' are whole
# processes, so `vips avg` (reading the picture alone) is printed as "io" and "net" compares
# with the tool's time less that.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KORVO_BENCH_BUILD:-$root/build-bench}
export KORVO_ANALYSIS_BENCH_PPM=${KORVO_ANALYSIS_BENCH_PPM:-/tmp/korvo-analysis-bench-24mp.ppm}
runs=${KORVO_BENCH_RUNS:-5}
bench=zoom_view_analysis_bench
bench_filter='.'
picture=$KORVO_ANALYSIS_BENCH_PPM
export QT_QPA_PLATFORM=offscreen
source "$root/bench/compare_common.sh"

window_ms() {  # the median of a benchmark, or its one run's time
  awk -F, -v median="\"$1_median\"" -v one="\"$1\"" \
    '$1 == median { m = $3 } $1 == one { o = $3 } END { printf "%.1f", m != "" ? m : o }' \
    "$work/library.csv"
}

echo "6000 x 4000 RGB picture ($picture), median of $runs runs, $cores cores"
printf '%-40s %9s %9s %8s %7s %7s\n' "operation" "window" "tool" "io" "ratio" "net"
area=$(window_ms Analysis/Area/24MP)
if command -v vips >/dev/null; then
  use_threads 0
  io=$(time_ms env "$vips_env" vips avg "$vips_picture")
  row "area analysis vs vips stats" "$area" "$(time_ms env "$vips_env" vips stats "$vips_picture" "$work/stats.v")" "$io"
  row "area analysis vs vips hist_find" "$area" \
    "$(time_ms env "$vips_env" vips hist_find "$vips_picture" "$work/hist.v")" "$io"
else
  echo "(vips is not available)"
fi
printf '%-40s %9s\n' "area ranges, library call alone" "$(window_ms Analysis/MaskedRange/24MP)"
printf '%-40s %9s\n' "global HSV wand click with preview" "$(window_ms MaskedPaint/WandClick/24MP)"
printf '%-40s %9s\n' "tolerance mask and edge preview alone" "$(window_ms MaskedPaint/WandAlone/24MP)"
rm -f "$picture"
