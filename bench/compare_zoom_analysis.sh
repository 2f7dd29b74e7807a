#!/usr/bin/env bash
# Compares the Zoom View window's picture analysis, masked paint and colour mix with libvips on
# the same 24-megapixel picture: an area analysis of the whole picture with its four histograms
# beside `vips stats` and `vips hist_find`; a global HSV wand click with its mask preview, and a
# paint at 100 % HSV weights over the top half with its preview, each beside the library calls
# alone; and the colour-mix command to the repainted view beside `vips recomb` with the same
# 3 x 3 matrix and the library's colour mix alone. Prints medians in milliseconds and the ratio window /
# tool (below 1 means the window is faster); it neither passes nor fails.
#
# Builds bench/zoom_view_analysis_bench in Release (KORVO_BENCH_BUILD, default build-bench)
# unless it is there, and installs libvips-tools and hyperfine with apt-get when missing. The
# window's times are calls inside one process on a picture in memory; the tools' are whole
# processes, so `vips avg` (reading the picture alone) is printed as "io" and "net" compares
# with the tool's time less that. With KORVO_BENCH_BEFORE set to a commit, the same benchmark
# of that commit is built (under KORVO_BENCH_BEFORE_DIR, default build-before) and run back to
# back with today's, and its area analysis and area ranges are printed after today's.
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

echo "6000 x 4000 RGB picture ($picture), median of $runs runs, $cores cores"
printf '%-40s %9s %9s %8s %7s %7s\n' "operation" "window" "tool" "io" "ratio" "net"
area=$(window_ms Analysis/Area/24MP)
if command -v vips >/dev/null; then
  use_threads 0
  io=$(time_ms env "$vips_env" vips avg "$vips_picture")
  row "area analysis vs vips stats" "$area" "$(time_ms env "$vips_env" vips stats "$vips_picture" "$work/stats.v")" "$io"
  row "area analysis vs vips hist_find" "$area" \
    "$(time_ms env "$vips_env" vips hist_find "$vips_picture" "$work/hist.v")" "$io"
  # The window's mix in percent, as vips wants it: one row of input weights for each output.
  printf '3 3\n0.8 0.2 0\n0.1 0.8 0.1\n0 0.2 0.8\n' >"$work/mix.mat"
  row "colour mix command vs vips recomb" "$(window_ms ColorMix/Command/24MP)" \
    "$(time_ms env "$vips_env" vips recomb "$vips_picture" "$work/mixed.v" "$work/mix.mat")" "$io"
else
  echo "(vips is not available)"
fi
printf '%-40s %9s\n' "area ranges, library call alone" "$(window_ms Analysis/MaskedRange/24MP)"
printf '%-40s %9s\n' "global HSV wand click with preview" "$(window_ms MaskedPaint/WandClick/24MP)"
printf '%-40s %9s\n' "tolerance mask and edge preview alone" "$(window_ms MaskedPaint/WandAlone/24MP)"
printf '%-40s %9s\n' "colour mix command to the view" "$(window_ms ColorMix/Command/24MP)"
printf '%-40s %9s\n' "colour mix, library call alone" "$(window_ms ColorMix/Alone/24MP)"
printf '%-40s %9s\n' "HSV paint of half with preview" "$(window_ms MaskedPaint/Paint/24MP)"
printf '%-40s %9s\n' "HSV weighted paint alone" "$(window_ms MaskedPaint/PaintAlone/24MP)"
if [ -n "${KORVO_BENCH_BEFORE:-}" ]; then
  before_bench=$(build_bench_at "$KORVO_BENCH_BEFORE" "${KORVO_BENCH_BEFORE_DIR:-$root/build-before}" \
    "$bench")
  # An earlier benchmark may stop with a failure on its way out, its figures written.
  "$before_bench" --benchmark_filter='Analysis' --benchmark_repetitions="$runs" \
    --benchmark_report_aggregates_only=true --benchmark_format=csv >"$work/before.csv" \
    2>/dev/null || true
  before_ms() {
    awk -F, -v median="\"$1_median\"" '$1 == median { m = $3 } END { printf "%s", m != "" ? sprintf("%.1f", m) : "-" }' \
      "$work/before.csv"
  }
  printf '%-40s %9s\n' "area analysis at $KORVO_BENCH_BEFORE" "$(before_ms Analysis/Area/24MP)"
  printf '%-40s %9s\n' "area ranges alone at $KORVO_BENCH_BEFORE" "$(before_ms Analysis/MaskedRange/24MP)"
fi
rm -f "$picture"
