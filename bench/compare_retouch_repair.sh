#!/usr/bin/env bash
# Compares the Retouch window's area sample of a qualifying colour with vips on the same
# 6000 x 4000 JPEG: the sample (the full-size mask filled from a polygon over most of the
# picture, and the masked statistics with medians and cut ends) beside `vips hist_find` of the
# picture (a histogram of every band, no mask), and prints the window's red-eye repair through
# a 600 x 400 ellipse, from the press to its recorded patch. Prints medians in milliseconds and
# the ratio window / tool (below 1 means the window is faster); it neither passes nor fails.
#
# Builds bench/retouch_repair_bench in Release (KORVO_BENCH_BUILD, default build-bench) unless
# it is there, and installs libvips-tools and hyperfine with apt-get when missing. The window's
# times are inside one process on a picture in memory; vips's are whole processes, so its time
# for only reading the picture (`vips avg`) is printed as "io" and "net" compares the window
# with the tool's time less that.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KORVO_BENCH_BUILD:-$root/build-bench}
runs=${KORVO_BENCH_RUNS:-5}
source "$root/bench/bench_tools.sh"

missing=()
command -v vips >/dev/null || missing+=(libvips-tools)
command -v hyperfine >/dev/null || missing+=(hyperfine)
install_packages "${missing[@]}"
build_bench retouch_repair_bench

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export KORVO_RETOUCH_REPAIR_BENCH_DIR=$work/pictures
# One run a benchmark: their counters differ, and the CSV report refuses rows whose counters
# its header does not name.
for name in BM_QualifyingAreaSample BM_RedeyeRepair600x400; do
  QT_QPA_PLATFORM=offscreen "$build/bench/retouch_repair_bench" --benchmark_filter="^$name" \
    --benchmark_repetitions="$runs" --benchmark_report_aggregates_only=true \
    --benchmark_format=csv >>"$work/window.csv" 2>/dev/null
done
window_ms() {  # the median, or the one run's time when only one was asked for
  awk -F, -v n="\"$1" 'index($1, n) == 1 {
      if ($1 ~ /_median"$/) m = $3
      else if ($1 !~ /_(mean|stddev|cv)"$/) o = $3
    }
    END { printf "%.1f", m != "" ? m : o }' "$work/window.csv"
}
picture=$(ls "$KORVO_RETOUCH_REPAIR_BENCH_DIR"/pictures/*.jpg 2>/dev/null | head -n 1)

echo "6000 x 4000 RGB JPEG, median of $runs runs, $(nproc) cores"
printf '%-40s %9s %9s %8s %7s %7s\n' operation window tool io ratio net
if [ -n "$picture" ] && command -v vips >/dev/null; then
  io=$(time_ms vips avg "$picture")
  hist=$(time_ms vips hist_find "$picture" "$work/hist.v")
else
  io=0 hist=0
  echo "(vips or the kept picture is not available: tool columns are 0)"
fi
awk -v l="qualifying area sample (polygon)" -v a="$(window_ms BM_QualifyingAreaSample)" \
  -v b="$hist" -v io="$io" 'BEGIN {
    net = b - io
    printf "%-40s %9.1f %9.1f %8.1f %7.2f %7.2f\n", l, a, b, io, (b > 0 ? a / b : 0),
           (net > 0 ? a / net : 0) }'
printf '%-40s %9s\n' "red-eye repair, 600 x 400 ellipse" "$(window_ms BM_RedeyeRepair600x400)"
