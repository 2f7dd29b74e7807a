#!/usr/bin/env bash
# Compares the Zoom View window's colour correction with libvips on the same 24-megapixel
# picture: the release of a curve drag to the repainted view, and the library's table mapping
# alone, beside `vips maplut` with the curves' red, green and blue tables (vips has no luminance
# table, so it maps the three colour tables only); and a red-eye repair over a 2000 x 2000
# rectangle (mask, records before and after, library call) beside the library's HSV scaling
# alone. Prints medians in milliseconds and the ratio window / tool (below 1 means the window is
# faster); it neither passes nor fails.
#
# Builds bench/zoom_view_curves_bench in Release (KORVO_BENCH_BUILD, default build-bench)
# unless it is there, and installs libvips-tools and hyperfine with apt-get when missing. The
# window's times are calls inside one process on a picture in memory; the tool's are whole
# processes, so `vips avg` (reading the picture alone) is printed as "io" and "net" compares
# with the tool's time less that.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KORVO_BENCH_BUILD:-$root/build-bench}
export KORVO_CURVES_BENCH_PPM=${KORVO_CURVES_BENCH_PPM:-/tmp/korvo-curves-bench-24mp.ppm}
export KORVO_CURVES_BENCH_LUT=${KORVO_CURVES_BENCH_LUT:-/tmp/korvo-curves-bench-lut.ppm}
runs=${KORVO_BENCH_RUNS:-5}
bench=zoom_view_curves_bench
bench_filter='.'
picture=$KORVO_CURVES_BENCH_PPM
export QT_QPA_PLATFORM=offscreen
source "$root/bench/compare_common.sh"

echo "6000 x 4000 RGB picture ($picture), median of $runs runs, $cores cores"
printf '%-40s %9s %9s %8s %7s %7s\n' "operation" "window" "tool" "io" "ratio" "net"
apply=$(window_ms ColorCorrect/Apply/24MP)
alone=$(window_ms ColorCorrect/MapAlone/24MP)
if command -v vips >/dev/null; then
  use_threads 0
  io=$(time_ms env "$vips_env" vips avg "$vips_picture")
  maplut=$(time_ms env "$vips_env" vips maplut "$vips_picture" "$work/mapped.v" "$KORVO_CURVES_BENCH_LUT")
  row "curve release to view vs vips maplut" "$apply" "$maplut" "$io"
  row "table mapping alone vs vips maplut" "$alone" "$maplut" "$io"
else
  echo "(vips is not available)"
fi
printf '%-40s %9s\n' "curve release to the repainted view" "$apply"
printf '%-40s %9s\n' "table mapping, library call alone" "$alone"
printf '%-40s %9s\n' "red-eye repair of 2000 x 2000" "$(window_ms Repair/RedEye/24MP)"
printf '%-40s %9s\n' "HSV scaling through its mask alone" "$(window_ms Repair/HSVScaledAlone/24MP)"
rm -f "$picture" "$KORVO_CURVES_BENCH_LUT"
